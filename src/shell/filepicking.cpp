#include "shell/filepicking.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace FilePicking {

QString qtNameFilters(const QString& filter)
{
    if (!filter.contains('|'))
        return filter;
    const QStringList parts = filter.split('|');
    // The name usually repeats its patterns in brackets, ";"-separated; Qt would read those as the
    // patterns, so the name loses them and gets the real ones in Qt's form.
    static const QRegularExpression shownPatterns(R"(\s*\([^()]*\)\s*$)");
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty())
                patterns << p.trimmed();
        if (patterns.isEmpty())
            continue;
        QString name = parts[i].trimmed();
        name.remove(shownPatterns);
        const QString list = patterns.join(' ');
        filters << (name.isEmpty() ? list : QString("%1 (%2)").arg(name, list));
    }
    return filters.join(";;");
}

QString startFolder(const QString& wanted)
{
    // A relative or Windows-style path ("C:\", "?:") would resolve against the working folder.
    if (!wanted.isEmpty() && QDir::isAbsolutePath(wanted) && QFileInfo(wanted).isDir())
        return QDir::cleanPath(wanted);
    return QDir::homePath();
}

namespace {

bool isVirtualType(const QString& type)
{
    static const QSet<QString> types{"proc",      "sysfs",     "tmpfs",    "devtmpfs",  "devpts",     "overlay",
                                     "squashfs",  "cgroup",    "cgroup2",  "securityfs", "pstore",    "bpf",
                                     "debugfs",   "tracefs",   "configfs", "fusectl",    "mqueue",    "hugetlbfs",
                                     "autofs",    "binfmt_misc", "efivarfs", "nsfs",     "ramfs",     "rpc_pipefs",
                                     "selinuxfs", "nfsd",      "aufs",     "fuse.lxcfs", "fuse.snapfuse", "fuse.portal"};
    return types.contains(type);
}

bool isUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

bool isSystemFolder(const QString& root, const QString& type)
{
    // The desktop mounts removable media under /run/media and network shares under gvfs: those
    // stay, the rest of these folders belong to the system.
    if (isUnder(root, "/run/media") || type.startsWith("fuse.gvfsd"))
        return false;
    static const QStringList system{"/boot", "/efi", "/snap", "/proc", "/sys", "/dev", "/run", "/var", "/usr", "/etc"};
    return std::any_of(system.begin(), system.end(), [&root](const QString& s) { return isUnder(root, s); });
}

} // namespace

QStringList places(const QList<Volume>& mounted, const QString& home, const QString& share)
{
    const QString homePath = QDir::cleanPath(home);
    QStringList list{homePath};
    if (!share.isEmpty() && !list.contains(QDir::cleanPath(share)))
        list << QDir::cleanPath(share);
    for (const Volume& v : mounted) {
        const QString root = QDir::cleanPath(v.rootPath);
        if (!isVirtualType(v.type) && !isSystemFolder(root, v.type) && !isUnder(homePath, root) && !list.contains(root))
            list << root;
    }
    return list;
}

QString placeOf(const QString& folder, const QStringList& places)
{
    const QString path = QDir::cleanPath(folder);
    QString best;
    for (const QString& place : places)
        if (isUnder(path, place) && place.size() > best.size())
            best = place;
    return best;
}

} // namespace FilePicking
