#pragma once
#include <QString>
#include <QStringList>

// An archive root (a kind's storage folder) carries a marker file written when the folder is set
// up. The program checks it before it makes a folder or moves a file into the root: a share that
// dropped leaves an empty mount point or a dangling link behind, and a page written there would
// sit on the local disk, out of sight of every other desktop, once the share is back.
namespace ArchiveRoot {

// The marker's name in the root; never a stored name (those never start with a dot).
QString markerName();

// The archive share as the settings name it, for messages; empty server: no share configured.
void setShare(const QString& serverDir, const QString& mountPoint);

// The root exists and holds the marker, a file of its own: a marker turned into a link does not count.
bool isConnected(const QString& root);
// Writes the marker into an existing root (the clerk set the folder up); true when it is there.
bool adopt(const QString& root);
// The same for a root already in use before roots carried a marker: only one that holds
// something, since an empty folder may be a mount point whose share is not there.
bool adoptInUse(const QString& root);

// The root of roots that path lies in; empty when none.
QString rootOf(const QStringList& roots, const QString& path);

// Whether path lies on the configured share.
bool isOnShare(const QString& path);

// "보관 폴더가 연결되어 있지 않습니다 …", naming the server when the root lies on the share; when
// isConnected found the marker turned into a link, that it is one, where it points and whom to ask.
// The refusal it words is announced through ArchiveNotice.
QString notConnectedMessage(const QString& root);
// "파일 서버가 응답하지 않습니다 …" for a file operation on path that got no answer in time.
QString notAnsweringMessage(const QString& path);
// The same for a move from source to target (roots: the operation's archive roots), naming the end
// that can hang.
QString notAnsweringMessage(const QStringList& roots, const QString& source, const QString& target);

} // namespace ArchiveRoot
