#include "resolutions_plans/volumemaintenance.h"

#include "platform/dberror.h"
#include "platform/filemove.h"
#include "shell/archivepath.h"
#include "shell/storednames.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace VolumeMaintenance {

namespace {

const QString kNoRestoreFolder = "복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.";

// One statement per page-keyed table, in the order the tables are listed.
void forPageTables(Tmodule& module, const VolumeTables& t, const QString& head, const QString& where,
                   qint64 code, int page)
{
    for (const QString& table : {t.file, t.before, t.after, t.owner}) {
        DbQuery q(module, "ExeQuery");
        q.setSql({head.arg(table), where});
        q.bind(":aa", code);
        q.bind(":bb", page);
        q.execute();
    }
}

void updateVolumeRow(Tmodule& module, const VolumeTables& t, const Volume& v)
{
    DbQuery q(module, "ExeQuery");
    if (t.isIdn()) {
        q.setSql({"update c_idnbook set sdate = :aa, kname = :bb, bname = :cc ", " where xcode = :dd"});
        q.bind(":bb", v.kname.trimmed());
        q.bind(":cc", v.bname.trimmed());
        q.bind(":dd", v.xcode);
    } else {
        q.setSql({"update c_hzbook set sdate = :aa, edate = :bb, zname = :cc, xarea = :dd, ",
                  " jbct = :ee, jact = :ff, obct = :gg, oact = :hh ", " where xcode = :ii"});
        q.bind(":bb", v.edate);
        q.bind(":cc", v.zname.trimmed());
        q.bind(":dd", v.xarea);
        q.bind(":ee", v.jbct);
        q.bind(":ff", v.jact);
        q.bind(":gg", v.obct);
        q.bind(":hh", v.oact);
        q.bind(":ii", v.xcode);
    }
    q.bind(":aa", v.sdate);
    if (q.execute() != 1)
        throw AppError(Volumes::readBackMessage(QString::number(v.xcode)));
}

} // namespace

bool restoreFolderExists(const QString& restoreFolder)
{
    return !restoreFolder.trimmed().isEmpty() && QFileInfo(restoreFolder).isDir();
}

int insertPosition(int typed, int selectedPage, int lastPage)
{
    if (typed != 0)
        return typed <= lastPage ? typed : lastPage + 1;
    return selectedPage > 0 ? selectedPage : lastPage + 1;
}

bool IsPageNumberTaken(Tmodule& module, const VolumeTables& t, qint64 volumeCode, int page)
{
    DbQuery q(module, "FuncQuery");
    q.setSql({"select fcode from " + t.file + " ", " where fcode = :aa and xcode = :bb"});
    q.bind(":aa", page);
    q.bind(":bb", volumeCode);
    q.open();
    return !q.eof();
}

QString insertQuestion(int position)
{
    return "선택한 서류를 " + QString::number(position) + " 번으로 추가하겠습니까?";
}

QString insertedMessage(const VolumeTables& t, const QString& kindName)
{
    if (!t.isIdn())
        return "서류가 추가되었습니다. 환지계획서 등록(입력)을 선택하여 서류 정보를 입력하십시오.";
    if (kindName == "신청서" || kindName == "토지이동지조서")
        return "서류가 추가되었습니다. 서류속성입력 및 수정을 선택하여 서류 정보를 입력하십시오.";
    return {};
}

CheckResult checkModification(const VolumeTables& t, const Volume& edited)
{
    const QString required = t.isIdn() ? edited.bname : edited.zname;
    if (edited.sdate == "0000" || required.trimmed().isEmpty() || (!t.isIdn() && edited.xarea == 0))
        return Refusal{"필수 정보를 입력한 후 수정하십시오!", "s_sdate", false};
    return std::nullopt;
}

bool foldersChange(const VolumeTables& t, const Volume& listed, const Volume& edited)
{
    if (edited.sdate != listed.sdate)
        return true;
    return !t.isIdn() && edited.zname.trimmed() != listed.zname.trimmed();
}

void modifyVolume(Tmodule& module, const VolumeTables& t, const QString& archiveRoot, const Volume& listed,
                  const Volume& edited)
{
    MoveJournal moves;
    DbTransaction tx(module.ParzDB());
    if (foldersChange(t, listed, edited)) {
        const QString folder = Volumes::volumeFolder(t, edited);
        const QList<VolumePage> pages = Volumes::pagesOf(module, t, edited.xcode);
        if (pages.isEmpty())
            throw AppError(Volumes::readBackMessage(QString::number(edited.xcode)));
        for (const VolumePage& p : pages) {
            if (p.path == folder)
                continue;
            const QString target = ArchivePath::fileIn(archiveRoot, folder, p.name);
            // A file of that name already in the new folder would be taken for this page's image.
            if (moves.move(ArchivePath::fileIn(archiveRoot, p.path, p.name), target) != FileMove::Result::Done)
                throw AppError("파일을 이동할 수 없습니다: " + QDir::toNativeSeparators(target));
        }
        DbQuery q(module, "ExeQuery");
        q.setSql({"update " + t.file + " set path = :aa ", " where xcode = :bb"});
        q.bind(":aa", folder);
        q.bind(":bb", edited.xcode);
        q.execute();
    }
    updateVolumeRow(module, t, edited);
    tx.commit();
    moves.commit();
}

QString restoredMessage(const QString& restoreFolder)
{
    return restoreFolder + " 으로 복구가 완료되었습니다.";
}

QString volumeRestoreQuestion(const VolumeTables& t)
{
    return t.isIdn() ? "선택한 이동결의서 한 권을 복구하겠습니까?" : "선택한 환지계획서 한 권을 복구하겠습니까?";
}

QString pageRestoreRefusal(Tmodule& module, const VolumeTables& t, const QString& restoreFolder,
                           const VolumePage& page)
{
    if (Volumes::pagesOf(module, t, page.xcode).size() <= 1)
        return "최소 한 장의 서류는 존재해야합니다! 우측의 한 권 복구를 실행하십시오";
    if (page.path.isEmpty() || page.name.isEmpty())
        return "복구할 서류를 선택하십시오!";
    if (!restoreFolderExists(restoreFolder))
        return kNoRestoreFolder;
    return {};
}

QString restorePage(Tmodule& module, const VolumeTables& t, const QString& archiveRoot,
                    const QString& restoreFolder, const VolumePage& page, const Clock& clock)
{
    if (const QString refusal = pageRestoreRefusal(module, t, restoreFolder, page); !refusal.isEmpty())
        throw AppError(refusal);

    MoveJournal moves;
    const QString name = moves.moveToFreshName(ArchivePath::fileIn(archiveRoot, page.path, page.name), restoreFolder,
                                               StoredNames::restoredNames(page.name, clock));
    DbTransaction tx(module.ParzDB());
    forPageTables(module, t, "delete from %1 ", " where xcode = :aa and fcode = :bb", page.xcode, page.fcode);
    forPageTables(module, t, "update %1 set fcode = fcode - 1 ", " where xcode = :aa and fcode > :bb", page.xcode,
                  page.fcode);
    tx.commit();
    moves.commit();
    return QDir(restoreFolder).filePath(name);
}

void restoreVolume(Tmodule& module, const VolumeTables& t, const QString& archiveRoot, const QString& restoreFolder,
                   qint64 volumeCode, const Clock& clock, const Progress& progress)
{
    if (!restoreFolderExists(restoreFolder))
        throw AppError(kNoRestoreFolder);
    const QList<VolumePage> pages = Volumes::pagesOf(module, t, volumeCode);
    MoveJournal moves;
    int done = 0;
    for (const VolumePage& p : pages) {
        moves.moveToFreshName(ArchivePath::fileIn(archiveRoot, p.path, p.name), restoreFolder,
                              StoredNames::restoredNames(p.name, clock));
        ++done;
        if (progress)
            progress(int(qint64(done) * 100 / pages.size()));
    }
    DbTransaction tx(module.ParzDB());
    for (const QString& table : {t.book, t.file, t.owner, t.before, t.after}) {
        DbQuery q(module, "ExeQuery");
        q.setSql({"delete from " + table + " ", " where xcode = :aa"});
        q.bind(":aa", volumeCode);
        q.execute();
    }
    tx.commit();
    moves.commit();
}

void replacePageImage(const QString& archiveRoot, const VolumePage& page, const QImage& image)
{
    const QString path = ArchivePath::fileIn(archiveRoot, page.path, page.name);
    if (image.isNull() || !QFileInfo::exists(path))
        throw AppError("변환/저장할 이미지가 없습니다.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !QImageWriter(&file, "jpg").write(image) || !file.commit())
        throw AppError("이미지를 저장할 수 없습니다: " + QDir::toNativeSeparators(path));
}

} // namespace VolumeMaintenance
