#pragma once
#include "shell/mainstate.h"

#include <QString>
#include <QStringList>

#include <optional>

class IniFile;
class ShareMount;
class Tmodule;

// What the connection picture `ingicon` shows.
struct ConnectionIcon {
    bool connected = false;   // database connected and all eight archive folders there
    QString picture;          // file to load; empty: the window draws its own picture of the state
    QString hint;
};

// The status panel `todaymemo` and the connection picture.
struct StatusPanel {
    QStringList lines;        // the panel's lines, in order
    ConnectionIcon icon;
};

// After the login, and when the settings or users window closes: reads the settings into
// ViewerScale and NetDrive, puts the archive share on NetDrive unless this run already has it
// there, sets the KindDirOk flags and returns the status panel. With net_drive ":?" and no share
// yet it stops before the flags: nothing to refresh (std::nullopt).
std::optional<StatusPanel> loadSettingsAndConnect(MainState& state, IniFile& ini, ShareMount& share,
                                                  Tmodule& module);

// The status panel for the state as it stands (also the role button's refresh), with the
// registration statistics counted anew.
StatusPanel fillStatusMemo(const MainState& state, IniFile& ini, Tmodule& module);

// An operation found root not connected: its kinds, and every kind on the share when the share is
// gone from its mount point, are marked unavailable, and so is the share. The next
// loadSettingsAndConnect (the settings window's 닫기) looks again and puts the share back.
void archiveNotConnected(MainState& state, IniFile& ini, const QString& root);

// At shutdown, and when the settings window applies a new share or mount point: releases the
// share if this run mounted it (never by force) and clears NetDriveMapped.
void releaseShare(MainState& state, ShareMount& share);
