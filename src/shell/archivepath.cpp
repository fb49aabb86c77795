#include "shell/archivepath.h"

#include <QDir>
#include <QStringList>

namespace ArchivePath {

QString join(const QString& root, const QString& storedFolder, const QString& name)
{
    if (root.isEmpty() || name.isEmpty() || name.contains('/') || name.contains('\\') || name == "." || name == "..")
        return QString();
    QString folder = storedFolder;
    folder.replace('\\', '/');
    if (folder.startsWith('/') || (folder.size() >= 2 && folder.at(1) == ':'))
        return QString();
    for (const QString& part : folder.split('/', Qt::SkipEmptyParts))
        if (part == "..")
            return QString();

    const QString cleanRoot = QDir::cleanPath(QDir(root).absolutePath());
    const QString joined = QDir::cleanPath(cleanRoot + '/' + folder + '/' + name);
    if (!joined.startsWith(cleanRoot + '/') && !(cleanRoot == "/" && joined.startsWith('/')))
        return QString();
    return QDir::toNativeSeparators(joined);
}

QString toStored(const QString& relativeFolder)
{
    QString s = relativeFolder;
    s.replace('/', '\\');
    if (!s.isEmpty() && !s.endsWith('\\'))
        s += '\\';
    return s;
}

} // namespace ArchivePath
