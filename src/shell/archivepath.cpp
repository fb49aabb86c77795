/*
 * Turns a stored folder from a row into a path under an archive root. join rejects bad names and
 * folders and refuses any cleaned path that is not below the root. folderIn and fileIn throw
 * AppError where join gives an empty text, and toStored gives the backslash form that rows keep.
 */
#include "shell/archivepath.h"

#include "platform/dberror.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace ArchivePath {

QString join(const QString& root, const QString& storedFolder, const QString& name)
{
    // An empty root or name, a name holding either separator, and the entries "." and ".." are
    // refused before any path is built.
    if (root.isEmpty() || name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..")
        return QString();
    QString folder = storedFolder;
    folder.replace('\\', '/');
    // Once backslashes are slashes, a leading slash or a drive letter such as "C:" marks an
    // absolute folder.
    if (folder.startsWith('/') || (folder.size() >= 2 && folder.at(1) == ':'))
        return QString();
    for (const QString& part : folder.split('/', Qt::SkipEmptyParts))
        if (part == "..")
            return QString();

    const QString cleanRoot = QDir::cleanPath(QDir(root).absolutePath());
    const QString joined = QDir::cleanPath(cleanRoot + '/' + folder + '/' + name);
    // cleanPath has already folded "." and "x/.." away, so a prefix test suffices; a root of "/"
    // needs its own case, since "//" is never a prefix of a cleaned path.
    if (!joined.startsWith(cleanRoot + '/') && !(cleanRoot == "/" && joined.startsWith('/')))
        return QString();
    return QDir::toNativeSeparators(joined);
}

QString folderIn(const QString& root, const QString& storedFolder)
{
    // The dummy name sends the folder through join's checks, and the folder is the probe's parent.
    const QString probe = join(root, storedFolder, "x");
    if (probe.isEmpty())
        throw AppError(QString("저장 폴더를 확인하십시오: %1%2").arg(root, storedFolder));
    return QFileInfo(probe).absolutePath();
}

QString fileIn(const QString& root, const QString& storedFolder, const QString& name)
{
    const QString file = join(root, storedFolder, name);
    if (file.isEmpty())
        throw AppError(QString("저장된 파일 위치가 올바르지 않습니다: %1%2").arg(storedFolder, name));
    return file;
}

QString toStored(const QString& relativeFolder)
{
    QString s = relativeFolder;
    // For example "2012/0001" becomes "2012\0001\".
    s.replace('/', '\\');
    if (!s.isEmpty() && !s.endsWith('\\'))
        s += '\\';
    return s;
}

} // namespace ArchivePath
