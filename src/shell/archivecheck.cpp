#include "shell/archivecheck.h"

#include "platform/archiveroot.h"
#include "platform/beneath.h"
#include "platform/filemove.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "shell/archiveoperation.h"
#include "shell/archivepath.h"
#include "shell/dbquery.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <cerrno>
#include <csignal>

namespace ArchiveCheck {

namespace {

// Where each kind's rows keep their stored folder and name.
struct StoredFiles {
    DocKind kind;
    QString table;
    QStringList select;   // yields name, and path unless folder is given
    QString folder = {};  // the stored folder of every row, when the table keeps none
};

const QList<StoredFiles>& storedFiles()
{
    static const QList<StoredFiles> all{
        {DocKind::Card, "c_cardfile", {"select path, name from c_cardfile"}},
        {DocKind::Idn, "c_idnfile", {"select path, name from c_idnfile"}},
        {DocKind::Hz, "c_hzfile", {"select path, name from c_hzfile"}},
        {DocKind::Ck, "c_ckfile", {"select path, name from c_ckfile"}},
        // Attachments lie in their drawing's folder; index sheets in the index folder.
        {DocKind::Ck, "c_ckextfile", {"select f.path as path, e.name as name from c_ckextfile e ",
                                      " join c_ckfile f on f.xbun = e.xbun"}},
        {DocKind::Ck, "c_ckidx", {"select name from c_ckidx"}, QStringLiteral("색인표\\")},
        {DocKind::Mz, "c_mzfile", {"select path, name from c_mzfile"}},
        {DocKind::Wd, "c_wdfile", {"select path, name from c_wdfile"}},
        {DocKind::Pd, "c_pdfile", {"select path, name from c_pdfile"}},
        {DocKind::Orgwd, "c_orgwd", {"select path, name from c_orgwd"}},
    };
    return all;
}

// A private copy is in flight while its process of this desktop runs; one of another desktop's
// is judged by its age alone.
bool isLeftoverCopy(qint64 writer, const QFileInfo& copy)
{
    const bool writerRuns = ::kill(pid_t(writer), 0) == 0 || errno == EPERM;
    return !writerRuns || copy.lastModified().secsTo(QDateTime::currentDateTime()) > 3600;
}

// The kinds' names in the lines on their roots, in the order of DocKind.
const char* const kKindNames[kDocKindCount] = {"토지대장", "이동결의서", "환지계획서", "측량결과도",
                                               "면적측정부", "세부측량원도", "지적/폐도", "최초지적원도"};

// One line per configured root that is not there (a folder never made, a share not mounted),
// naming the kinds filed in it: nothing of theirs can be checked.
QStringList missingRoots(const Settings& settings)
{
    QMap<QString, QStringList> kinds;   // root -> its kinds
    for (int k = 0; k < kDocKindCount; ++k) {
        const QString root = settings.saveDir(static_cast<DocKind>(k));
        if (!root.isEmpty() && !QFileInfo(root).isDir())
            kinds[root] << QString(kKindNames[k]);
    }
    QStringList out;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        out << QString("보관 폴더가 없습니다: %1 (%2) - 저장 폴더 설정과 파일 서버 연결을 확인하십시오.")
                   .arg(QDir::toNativeSeparators(it.key()), it.value().join(", "));
    return out;
}

QString canonicalRoot(const QString& root)
{
    const QString canonical = QFileInfo(root).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + '/';
}

} // namespace

QStringList problems(Tmodule& module, IniFile& ini)
{
    const Settings settings(ini);
    QStringList out = missingRoots(settings);
    QMap<QString, QSet<QString>> named;   // root -> the canonical files its rows name
    for (const StoredFiles& s : storedFiles()) {
        const QString root = canonicalRoot(settings.saveDir(s.kind));
        if (root.isEmpty())
            continue;
        QSet<QString>& files = named[root];
        DbQuery q(module, "TempQuery");
        q.setSql(s.select);
        for (q.open(); !q.eof(); q.next()) {
            const QString folder = s.folder.isEmpty() ? q.text("path") : s.folder;
            const QString file = ArchivePath::join(root, folder, q.text("name"));
            if (!file.isEmpty() && QFileInfo(file).isFile())
                files.insert(QFileInfo(file).canonicalFilePath());
            else
                out << QString("파일이 없는 행: %1 %2").arg(s.table, file.isEmpty() ? folder + q.text("name") : file);
        }
    }
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        // Links are not walked into: what one points at is not the archive's, and is never offered
        // for clearing up.
        QDirIterator files(it.key(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        QStringList orphans;
        while (files.hasNext()) {
            const QFileInfo info(files.next());
            if (info.isSymLink()) {
                orphans << Beneath::linkLine(info.filePath());
                continue;
            }
            if (info.isDir())
                continue;
            const QString file = info.canonicalFilePath();
            if (it.value().contains(file) || file == it.key() + ArchiveRoot::markerName())
                continue;
            if (const qint64 writer = FileMove::partialOwner(info.fileName())) {
                if (isLeftoverCopy(writer, info))
                    orphans << QString("임시 파일이 남아 있습니다: %1").arg(file);
                continue;
            }
            if (FileMove::isClaimName(info.fileName())) {
                if (FileMove::isLeftoverClaim(info.absoluteFilePath()))
                    orphans << QString("임시 파일이 남아 있습니다: %1").arg(file);
                continue;
            }
            orphans << QString("행이 없는 파일: %1").arg(file);
        }
        orphans.sort();
        out << orphans;
    }
    return out + ArchiveRecovery::leftovers(module);
}

} // namespace ArchiveCheck
