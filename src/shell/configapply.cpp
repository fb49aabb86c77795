#include "shell/configapply.h"

#include "shell/settings.h"

#include <QDir>

namespace ConfigApply {

QString moveUnder(const QString& root, const QString& oldMountPoint, const QString& newMountPoint)
{
    if (oldMountPoint.isEmpty() || newMountPoint.isEmpty())
        return root;
    QString old = QDir::cleanPath(oldMountPoint);
    if (root == old || root == old + '/')
        return QDir::cleanPath(newMountPoint) + root.mid(old.size());
    if (!old.endsWith('/'))
        old += '/';
    if (!root.startsWith(old))
        return root;
    return QDir::cleanPath(newMountPoint) + '/' + root.mid(old.size());
}

std::optional<Roots> applyNetDrive(Settings& settings, const QString& newMountPoint, const QString& serverDir,
                                   Roots roots)
{
    const QString old = settings.netDrive();
    if (old == newMountPoint)
        return std::nullopt;
    for (DocKind k : {DocKind::Card, DocKind::Idn, DocKind::Hz, DocKind::Mz, DocKind::Ck, DocKind::Pd})
        roots[k] = moveUnder(roots.value(k), old, newMountPoint);
    settings.setNetDrive(newMountPoint);
    settings.setServerDir(serverDir);
    for (DocKind k : {DocKind::Card, DocKind::Idn, DocKind::Hz, DocKind::Mz, DocKind::Ck, DocKind::Wd, DocKind::Pd})
        settings.setSaveDir(k, roots.value(k));
    return roots;
}

} // namespace ConfigApply
