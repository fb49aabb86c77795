/*
 * Checks and writes the marker file that shows an archive root is connected, and words the
 * messages for a root that is not connected or a path that does not answer. A mutex guards the
 * share settings and the table of markers found as links. isConnected fills that table, and
 * notConnectedMessage reads it to explain a marker that was turned into a link. adopt and
 * adoptInUse create the marker with an exclusive open, so two desktops adopting at the same moment
 * leave one marker between them.
 */
#include "platform/archiveroot.h"

#include "platform/archivenotice.h"
#include "platform/durable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchiveRoot {

namespace {

QMutex g_shareLock;
QString g_server;
QString g_mountPoint;
QHash<QString, QString> g_linkedMarkers;   // root -> where its marker, a link, points

QString markerIn(const QString& root)
{
    return QDir(root).filePath(markerName());
}

bool under(const QString& path, const QString& folder)
{
    // An empty folder would resolve to the current directory, so it matches nothing instead.
    if (folder.isEmpty())
        return false;
    // Both paths are made absolute and cleaned, and a match needs a '/' after the folder, so a
    // folder /mnt/a does not contain /mnt/ab.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return p == base || p.startsWith(base + '/');
}

// The server that path lies on, when the configured share holds it.
QString serverOf(const QString& path)
{
    QMutexLocker lock(&g_shareLock);
    return under(path, g_mountPoint) ? g_server : QString();
}

// Where the root's marker pointed when isConnected last found it a link.
std::optional<QString> markerLinkOf(const QString& root)
{
    QMutexLocker lock(&g_shareLock);
    const auto it = g_linkedMarkers.constFind(root);
    return it == g_linkedMarkers.cend() ? std::nullopt : std::optional<QString>(*it);
}

} // namespace

QString markerName()
{
    return QStringLiteral(".nuridoc-archive");
}

void setShare(const QString& serverDir, const QString& mountPoint)
{
    QMutexLocker lock(&g_shareLock);
    g_server = serverDir;
    g_mountPoint = mountPoint;
}

bool isConnected(const QString& root)
{
    if (root.isEmpty())
        return false;
    // The marker is the root's own file: a link there (another account's doing) is not followed.
    const QString marker = markerIn(root);
    struct stat st {};
    // lstat examines the marker itself, not the target of a link.
    const bool found = ::lstat(QFile::encodeName(marker).constData(), &st) == 0;
    QMutexLocker lock(&g_shareLock);
    // A link records its target for notConnectedMessage; any other result drops an old entry for
    // this root, and the removal is skipped when the table is empty.
    if (found && S_ISLNK(st.st_mode))
        g_linkedMarkers.insert(root, QFile::symLinkTarget(marker));
    else if (!g_linkedMarkers.isEmpty())
        g_linkedMarkers.remove(root);
    // Only a regular file counts: a link, a directory or a missing marker all give false.
    return found && S_ISREG(st.st_mode);
}

bool adopt(const QString& root)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return false;
    if (isConnected(root))
        return true;
    const QString marker = markerIn(root);
    // O_EXCL makes the open fail when the marker already exists, so an existing file is never
    // overwritten; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::open(QFile::encodeName(marker).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return isConnected(root);   // another desktop wrote it at the same moment
    const QByteArray text = "누리문서 보관 폴더 " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    // Both a full write and a file sync are required; a short write or a failed sync removes the
    // partly made marker, so the root does not count as connected.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size() && Durable::syncFile(fd, marker);
    ::close(fd);
    if (!written) {
        ::unlink(QFile::encodeName(marker).constData());
        return false;
    }
    // The folder is synced so the new entry itself persists; the sync's result does not change the
    // return value.
    Durable::syncFolder(root);
    return true;
}

bool adoptInUse(const QString& root)
{
    if (isConnected(root))
        return true;
    const QDir dir(root);
    // Hidden and system entries count as content, so a folder holding only dot files is still
    // adopted.
    if (!dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return false;
    return adopt(root);
}

QString rootOf(const QStringList& roots, const QString& path)
{
    // The first matching root in list order wins, so with nested roots the order of the list
    // decides.
    for (const QString& root : roots)
        if (under(path, root))
            return root;
    return {};
}

bool isOnShare(const QString& path)
{
    return !serverOf(path).isEmpty();
}

QString notConnectedMessage(const QString& root)
{
    // The signal is emitted every time a message is built, before its wording is chosen.
    emit ArchiveNotice::instance().notConnected(root);
    if (const std::optional<QString> target = markerLinkOf(root)) {
        // An empty link target, or one that does not exist, makes the link broken, and that picks
        // the wording.
        const bool broken = target->isEmpty() || !QFileInfo::exists(*target);
        return QString("보관 폴더의 표시 파일(%1)이 %2 링크로 바뀌어 있어 이 보관 폴더에는 저장할 수 없습니다.\n%3 → %4\n다른 "
                       "계정이 보관 폴더를 바꾼 것일 수 있습니다. 파일 서버 관리자에게 알려 보관 폴더를 확인해 달라고 하십시오.")
            .arg(markerName(), broken ? QStringLiteral("가리키는 곳이 없는 깨진") : QStringLiteral("다른 곳을 가리키는"),
                 QDir::toNativeSeparators(markerIn(root)), QDir::toNativeSeparators(*target));
    }
    const QString server = serverOf(root);
    // The share's server is named only when the root lies under the configured mount point.
    const QString check = server.isEmpty()
        ? QStringLiteral("저장 폴더가 있는 디스크나 네트워크 연결을 확인한 뒤 다시 시도하십시오.")
        : QString("파일 서버(%1)의 공유 폴더가 연결되어 있는지 확인한 뒤 다시 시도하십시오.").arg(server);
    return QString("보관 폴더가 연결되어 있지 않습니다: %1\n%2 새로 만든 저장 폴더이면 환경 설정에서 저장 폴더를 다시 "
                   "적용하십시오.")
        .arg(QDir::toNativeSeparators(root), check);
}

QString notAnsweringMessage(const QString& path)
{
    const QString server = serverOf(path);
    const QString who = server.isEmpty() ? QString("저장 폴더가 응답하지 않습니다 (%1).").arg(QDir::toNativeSeparators(path))
                                         : QString("파일 서버가 응답하지 않습니다 (%1).").arg(server);
    return who + QStringLiteral(" 서버와 네트워크 상태를 확인한 뒤 다시 시도하십시오.\n"
                                "옮기던 파일은 서버가 다시 응답하면 프로그램이 마무리하거나 되돌립니다.");
}

// The end on the file server, else the one in an archive root; the other is the clerk's own folder
// (the scans, the restore folder).
QString notAnsweringMessage(const QStringList& roots, const QString& source, const QString& target)
{
    // The source is named when it is on the share, or when neither end is on the share and only
    // the source lies in a root; otherwise the target is named. For example, a move from a local
    // scan folder to a root on the share names the target, and a move from a root off the share to
    // a local restore folder names the source.
    const bool sourceFirst = isOnShare(source)
        || (!isOnShare(target) && rootOf(roots, target).isEmpty() && !rootOf(roots, source).isEmpty());
    return notAnsweringMessage(sourceFirst ? source : target);
}

} // namespace ArchiveRoot
