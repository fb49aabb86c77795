#pragma once
#include "resolutions_plans/volumes.h"

#include <QImage>

// Repairs of a registered volume: a page inserted at a position, one page or the whole volume
// restored, the volume's attributes corrected, a page image replaced. Each one is all or nothing:
// files move first and go back when the rows fail, and the page numbers stay 1..n without gaps.
namespace VolumeMaintenance {

using Volumes::Clock;
using Volumes::Progress;

// The position of an inserted page: the typed position (clamped to one past the last page), else
// the selected page (0: none), else one past the last page.
int insertPosition(int typed, int selectedPage, int lastPage);
QString insertQuestion(int position);
// A page of this number is already stored in the volume.
bool IsPageNumberTaken(Tmodule& module, const VolumeKind& t, qint64 volumeCode, int page);
// The message after a change-resolution page of this kind name was inserted, or empty.
QString insertedMessage(const VolumeKind& t, const QString& kindName);

// The checks of "수정": the year and the required name (replotting plans: also the area).
CheckResult checkModification(const VolumeKind& t, const Volume& edited);
// The files move when the year (replotting plans: or the trimmed district name) changes.
bool foldersChange(const VolumeKind& t, const Volume& listed, const Volume& edited);
// Writes the edited attributes of volume edited.xcode, moving its pages into the new folder when
// the folder changes. Throws AppError with the read-back message when the volume has no pages
// and its folder would change.
Saved<void> modifyVolume(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, const Volume& listed,
                         const Volume& edited);

bool restoreFolderExists(const QString& restoreFolder);
QString restoredMessage(const QString& restoreFolder);
QString volumeRestoreQuestion(const VolumeKind& t);
// Why the page cannot be restored (the only page, no page chosen, no restore folder), or empty.
QString pageRestoreRefusal(Tmodule& module, const VolumeKind& t, const QString& restoreFolder,
                           const VolumePage& page);
// Moves the page's file to the restore folder under its restored name, deletes its rows and
// closes the gap. Refused for the only page of a volume. Returns the restored file's path.
Saved<QString> restorePage(Tmodule& module, const VolumeKind& t, const QString& archiveRoot,
                           const QString& restoreFolder, const VolumePage& page,
                           const Clock& clock = Volumes::systemClock);
// Moves every page file of the volume to the restore folder and deletes the volume with all
// its rows.
Saved<void> restoreVolume(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, const QString& restoreFolder,
                          qint64 volumeCode, const Clock& clock = Volumes::systemClock, const Progress& progress = {});

// The viewer's file is the page's own stored file: only then may its picture replace the page.
bool showsPage(const QString& archiveRoot, const VolumePage& page, const QString& shownFile);
extern const QString kNotTheShownPage;
// Writes the image, shown from shownFile, as JPEG in place of the page's stored file; the old
// file stays whole until the new one is complete. A picture of another file (a picked file, the
// wait picture) is refused with kNotTheShownPage.
void replacePageImage(const QString& archiveRoot, const VolumePage& page, const QImage& image,
                      const QString& shownFile);

} // namespace VolumeMaintenance
