#pragma once
#include "shell/mainstate.h"

#include <QMap>
#include <optional>
#include <QString>

class Settings;

// The two share applies of the settings window.
namespace ConfigApply {

// The archive roots as the settings window's edits hold them, by kind.
using Roots = QMap<DocKind, QString>;

// The mount point of the archive share changed: the roots of land registers, change
// resolutions, replotting plans, area books, survey drawings and parcel maps that lie under the
// old mount point move under the new one (detailed master drawings and first master maps keep
// theirs, as they always did); then the mount point, the share and the roots (all but the first
// master maps) are written. Returns the roots to show, or nothing when the mount point is the
// stored one (then nothing is written, not even the share).
std::optional<Roots> applyNetDrive(Settings& settings, const QString& newMountPoint, const QString& serverDir,
                                   Roots roots);

// A root lying under the old mount point, moved under the new one; any other root unchanged.
QString moveUnder(const QString& root, const QString& oldMountPoint, const QString& newMountPoint);

} // namespace ConfigApply
