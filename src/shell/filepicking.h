#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// What every file and folder picker of the program agrees on, whichever window asks.
namespace FilePicking {

// The windows keep their filters in the older form "All (*.jpg;*.bmp)|*.jpg;*.bmp;|Bitmaps (*.bmp)|*.bmp";
// Qt's dialogs read "All (*.jpg *.bmp);;Bitmaps (*.bmp)" and match nothing in the older form.
// A filter without "|" is Qt's form already and comes back unchanged.
QString qtNameFilters(const QString& filter);

// The folder a picker opens in: the wanted folder when it exists, else the user's home; never
// the folder the program happened to be started from.
QString startFolder(const QString& wanted);

// A mounted file system, as the drive list of the source browsers sees it.
struct Volume {
    QString rootPath;
    QString type;      // "ext4", "proc", "fuse.gvfsd-fuse", ...
};

// The drive list: the user's home first, then the archive share's folder (when given), then the
// mounted volumes a clerk keeps files on. The system's own and virtual file systems (proc, sys,
// tmpfs, overlay, boot partitions, ...) are left out: scans are never found there. So is a volume
// the home lies on ("/", "/home"): home stands for it, and its other folders (the system's, other
// users' homes) are not the clerk's.
QStringList places(const QList<Volume>& mounted, const QString& home, const QString& share = QString());

// Of the places, the one that holds the folder (the longest that does); empty when none does.
QString placeOf(const QString& folder, const QStringList& places);

} // namespace FilePicking
