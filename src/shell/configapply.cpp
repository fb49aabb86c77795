/*
 * Carries the settings window's share changes into settings and onto disk. moveUnder rewrites the
 * mount-point prefix of one root, and applyNetDrive uses it for the listed kinds before writing
 * the mount point, the share and the roots. prepareFolder makes a missing folder only when
 * shareIsThere confirms the share and the clerk agrees. Every problem is told through Dialogs
 * instead of thrown.
 */
#include "shell/configapply.h"

#include "platform/archiveroot.h"
#include "shell/dialogs.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ConfigApply {

QString moveUnder(const QString& root, const QString& oldMountPoint, const QString& newMountPoint)
{
    // With either mount point empty nothing moves, so an empty old point cannot match every root.
    if (oldMountPoint.isEmpty() || newMountPoint.isEmpty())
        return root;
    QString old = QDir::cleanPath(oldMountPoint);
    // A root equal to the old mount point keeps its trailing slash: "/mnt/a/" with new "/mnt/b"
    // gives "/mnt/b/".
    if (root == old || root == old + '/')
        return QDir::cleanPath(newMountPoint) + root.mid(old.size());
    // The added slash keeps a root such as "/mnt/ab" from matching an old point of "/mnt/a".
    if (!old.endsWith('/'))
        old += '/';
    if (!root.startsWith(old))
        return root;
    // For example "/mnt/a/2012" with old "/mnt/a" and new "/mnt/b" gives "/mnt/b/2012".
    return QDir::cleanPath(newMountPoint) + '/' + root.mid(old.size());
}

std::optional<Roots> applyNetDrive(Settings& settings, const QString& newMountPoint, const QString& serverDir,
                                   Roots roots)
{
    const QString old = settings.netDrive();
    if (old == newMountPoint)
        return std::nullopt;
    // Wd is left out of the move but is still written below with the value passed in.
    for (DocKind k : {DocKind::Card, DocKind::Idn, DocKind::Hz, DocKind::Mz, DocKind::Ck, DocKind::Pd})
        roots[k] = moveUnder(roots.value(k), old, newMountPoint);
    settings.setNetDrive(newMountPoint);
    settings.setServerDir(serverDir);
    for (DocKind k : {DocKind::Card, DocKind::Idn, DocKind::Hz, DocKind::Mz, DocKind::Ck, DocKind::Wd, DocKind::Pd})
        settings.setSaveDir(k, roots.value(k));
    return roots;
}

bool shareIsThere(const QString& mountPoint)
{
    // Compares the device of the mount point with that of its parent folder; stat follows links,
    // so the point's device is that of its target.
    const QString point = QDir::cleanPath(mountPoint);
    struct stat at {}, holder {};
    return ::stat(QFile::encodeName(point).constData(), &at) == 0 && S_ISDIR(at.st_mode)
        && ::stat(QFile::encodeName(QFileInfo(point).path()).constData(), &holder) == 0 && at.st_dev != holder.st_dev;
}

void prepareFolder(const QString& folder, bool storage, const QString& mountPoint)
{
    // A blank folder setting leaves nothing to prepare.
    if (folder.trimmed().isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir()) {
        // A relative mount point is never treated as a share; otherwise the folder counts as on
        // the share when rootOf finds a root for it under the mount point.
        const bool onShare = QDir::isAbsolutePath(mountPoint) && !ArchiveRoot::rootOf({mountPoint}, folder).isEmpty();
        if (onShare && !shareIsThere(mountPoint)) {
            Dialogs::current().message(
                QString("폴더가 없습니다: %1\n이 폴더는 파일 서버의 공유 폴더(%2) 아래에 있는데, 공유 폴더가 연결되어 있지 "
                        "않아 만들 수 없습니다. 설정만 저장했습니다.\n'시스템' 탭의 네트워크 드라이브와 폴더를 확인하고 [닫기]로 "
                        "연결한 뒤 다시 적용하십시오.")
                    .arg(shown, QDir::toNativeSeparators(mountPoint)));
            // Making the folder now would create it on the local disk beneath the empty mount
            // point.
            return;
        }
        const QString ask = storage
            ? QString("저장 폴더가 없습니다: %1\n이 폴더를 만들까요?\n[아니요]를 누르면 설정만 저장되고, 폴더가 생길 때까지 "
                      "이 문서는 등록하거나 볼 수 없습니다.")
            : QString("복구 폴더가 없습니다: %1\n이 폴더를 만들까요?\n[아니요]를 누르면 설정만 저장되고, 폴더가 생길 때까지 "
                      "이 문서의 복구를 할 수 없습니다.");
        if (!Dialogs::current().question(ask.arg(shown), "폴더 만들기"))
            return;
        // mkpath also creates any missing parent folders.
        if (!QDir().mkpath(folder)) {
            Dialogs::current().message(QString("폴더를 만들 수 없습니다: %1\n위 폴더에 쓸 권한이 있는지 확인하십시오. "
                                               "설정만 저장했습니다.")
                                           .arg(shown));
            return;
        }
    }
    // Adoption runs for a folder that already existed as well as a newly made one; a restore
    // folder is never adopted.
    if (storage && !ArchiveRoot::adopt(folder))
        Dialogs::current().message(QString("저장 폴더에 쓸 수 없습니다: %1\n폴더에 쓸 권한이 있는지 확인하십시오. "
                                           "설정만 저장했습니다.")
                                       .arg(shown));
}

} // namespace ConfigApply
