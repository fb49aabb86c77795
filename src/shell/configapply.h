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

// A storage or restore folder just applied: a missing one is made when the clerk agrees (on a local
// disk, or under the mount point while the share is there, never on the empty mount point of a
// share that is away); a storage folder is then adopted as its kind's archive root. Every problem
// is said through Dialogs; the setting stays written either way.
void prepareFolder(const QString& folder, bool storage, const QString& mountPoint);

// The share is in place at the mount point: it leads to another file system than the folder it
// lies in (an empty folder or a dangling link at the mount point does not).
bool shareIsThere(const QString& mountPoint);

} // namespace ConfigApply
