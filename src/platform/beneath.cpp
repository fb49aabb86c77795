#include "platform/beneath.h"

#include "platform/archiveroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace Beneath {

namespace {

QMutex g_lock;
QStringList g_roots;   // longest first, so that the innermost of nested roots is found first

QString cleanFolder(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The levels below root down to path ("root/a", "root/a/b", ...); none when path is not below it.
QStringList levelsBelow(const QString& root, const QString& path)
{
    const QString top = cleanFolder(root);
    const QString prefix = top.endsWith('/') ? top : top + '/';
    const QString p = cleanFolder(path);
    QStringList levels;
    if (!p.startsWith(prefix))
        return levels;
    QString level = top;
    for (const QString& part : p.mid(prefix.size()).split('/', Qt::SkipEmptyParts)) {
        level = level.endsWith('/') ? level + part : level + '/' + part;
        levels << level;
    }
    return levels;
}

} // namespace

void guard(const QString& root)
{
    if (root.isEmpty())
        return;
    const QString clean = cleanFolder(root) + '/';
    QMutexLocker lock(&g_lock);
    if (g_roots.contains(clean))
        return;
    g_roots << clean;
    std::stable_sort(g_roots.begin(), g_roots.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QString rootOf(const QString& path)
{
    QMutexLocker lock(&g_lock);
    return ArchiveRoot::rootOf(g_roots, path);
}

QString linkBelow(const QString& root, const QString& path)
{
    for (const QString& level : levelsBelow(root, path)) {
        struct stat st {};
        if (::lstat(QFile::encodeName(level).constData(), &st) != 0)
            return QString();
        if (S_ISLNK(st.st_mode))
            return level;
    }
    return QString();
}

int makeFolders(const QString& root, const QString& folder)
{
    const auto isFolder = [](const QByteArray& path) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            return errno;
        return S_ISLNK(st.st_mode) ? ELOOP : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    };
    // The root itself is never made: a root that is not there is a share that is not there, and
    // the first level then fails with ENOENT.
    for (const QString& level : levelsBelow(root, folder)) {
        const QByteArray path = QFile::encodeName(level);
        int cause = isFolder(path);
        // mkdir never follows a link; one made meanwhile by another desktop is looked at again.
        if (cause == ENOENT)
            cause = ::mkdir(path.constData(), 0777) == 0 ? 0 : errno == EEXIST ? isFolder(path) : errno;
        if (cause != 0)
            return cause;
    }
    return 0;
}

QString linkLine(const QString& link)
{
    const QString target = QFile::symLinkTarget(link);
    return QString("보관 폴더 안에 링크가 있습니다: %1 → %2")
        .arg(QDir::toNativeSeparators(link), target.isEmpty() ? QStringLiteral("(알 수 없음)") : QDir::toNativeSeparators(target));
}

} // namespace Beneath
