/*
 * Carries out corrections to a registered volume: choosing where a page is inserted, editing a
 * volume's attributes (which can move its page files into another folder), restoring one page or a
 * whole volume into a restore folder, and replacing a stored page image. Each operation that
 * changes rows runs inside ArchiveOperation::run. Files move through the operation's MoveJournal
 * before the rows change, and the DbTransaction is committed through op.commit as the last step.
 * Rows are locked with lockRows and checked with requireRow against the values the caller listed
 * before any file moves. After a page is deleted, fcode is shifted in every page-keyed table so
 * the page numbers stay contiguous.
 */
#include "resolutions_plans/volumemaintenance.h"

#include "platform/dberror.h"
#include "platform/filemove.h"
#include "shell/archiveoperation.h"
#include "shell/archivepath.h"
#include "shell/storednames.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace VolumeMaintenance {

namespace {

// Shared by pageRestoreRefusal and restoreVolume, so both refuse a missing restore folder with the
// same text.
const QString kNoRestoreFolder = "복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.";

// One statement per page-keyed table, in the order the tables are listed; where names the
// volume as :xcode and the page as :fcode.
void forPageTables(Tmodule& module, const VolumeKind& t, const QString& head, const QString& where,
                   qint64 code, int page)
{
    // The book table is never touched here. The before, after and owner rows of a page are deleted
    // or renumbered in the same transaction as its file row.
    for (const QString& table : {t.file, t.before, t.after, t.owner}) {
        DbQuery q(module, "ExeQuery");
        // head carries %1 for the table name, so "delete from %1 " becomes "delete from " +
        // t.before + " " on the second pass.
        q.setSql({head.arg(table), where});
        q.bind(":xcode", code);
        q.bind(":fcode", page);
        q.execute();
    }
}

// v is taken by value, so the trimming below changes only the copy that is written, not the
// caller's volume.
void updateVolumeRow(Tmodule& module, const VolumeKind& t, Volume v)
{
    v.kname = v.kname.trimmed();
    v.bname = v.bname.trimmed();
    v.zname = v.zname.trimmed();
    // sdate comes first, then the kind's own columns. xcode is bound only for the where clause.
    const QStringList columns = QStringList{"sdate"} + t.volumeColumns;
    DbQuery q(module, "ExeQuery");
    q.setSql({"update " + t.book + " set " + assignments(columns) + " ", " where xcode = :xcode"});
    VolumeKind::bindVolume(q, v, columns + QStringList{"xcode"});
    // Exactly one row must change. Zero rows means the volume is gone, and the throw leaves
    // op.commit unreached.
    if (q.execute() != 1)
        throw AppError(Volumes::readBackMessage(QString::number(v.xcode)));
}

} // namespace

bool restoreFolderExists(const QString& restoreFolder)
{
    // A blank or whitespace-only name fails before the file system is asked. A path that names a
    // file rather than a directory also fails.
    return !restoreFolder.trimmed().isEmpty() && QFileInfo(restoreFolder).isDir();
}

// With lastPage 5: typed 3 gives 3 and typed 7 gives 6. Typed 0 with selected 2 gives 2, and typed
// 0 with selected 0 gives 6.
int insertPosition(int typed, int selectedPage, int lastPage)
{
    if (typed != 0)
        return typed <= lastPage ? typed : lastPage + 1;
    return selectedPage > 0 ? selectedPage : lastPage + 1;
}

bool IsPageNumberTaken(Tmodule& module, const VolumeKind& t, qint64 volumeCode, int page)
{
    DbQuery q(module, "FuncQuery");
    q.setSql({"select fcode from " + t.file + " ", " where fcode = :fcode and xcode = :xcode"});
    q.bind(":fcode", page);
    q.bind(":xcode", volumeCode);
    q.open();
    // Any matching row counts as taken, whatever it holds.
    return !q.eof();
}

QString insertQuestion(int position)
{
    return "선택한 서류를 " + QString::number(position) + " 번으로 추가하겠습니까?";
}

QString insertedMessage(const VolumeKind& t, const QString& kindName)
{
    // With insertPromptsEveryKind, every insert gets the prompt. Otherwise only kind names listed
    // in ownerKinds do, and other kinds get the empty string.
    if (t.insertPromptsEveryKind || t.ownerKinds.contains(kindName))
        return "서류가 추가되었습니다. " + t.pageEntryWindow + "을 선택하여 서류 정보를 입력하십시오.";
    return {};
}

CheckResult checkModification(const VolumeKind& t, const Volume& edited)
{
    // A replotting plan without its area could not be summarised.
    if (edited.sdate == "0000" || t.requiredName(edited).trimmed().isEmpty() || (t.planned && edited.xarea == 0))
        return Refusal{"필수 정보를 입력한 후 수정하십시오!", "s_sdate", false};
    return std::nullopt;
}

bool foldersChange(const VolumeKind& t, const Volume& listed, const Volume& edited)
{
    // A year change counts as a folder change on its own. The district counts only for
    // foldersByDistrict kinds, and it is compared trimmed, so spacing alone moves nothing.
    if (edited.sdate != listed.sdate)
        return true;
    return t.foldersByDistrict && edited.zname.trimmed() != listed.zname.trimmed();
}

Saved<void> modifyVolume(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, const Volume& listed,
                         const Volume& edited)
{
    return ArchiveOperation::run(module, t.noun + " 수정", archiveRoot, [&](ArchiveOperation& op) {
        MoveJournal& moves = op.moves();
        DbTransaction tx(module);
        if (foldersChange(t, listed, edited)) {
            // The volume still in the folder it was listed in, its pages read once no other desktop moves them.
            ArchiveOperation::RowMatch asListed{{"xcode", listed.xcode}, {"sdate", listed.sdate}};
            if (t.foldersByDistrict)
                asListed.append({"zname", listed.zname});
            op.requireRow(t.book, asListed);
            op.lockRows(t.file, {{"xcode", listed.xcode}});
            const QString folder = t.folderOf(edited);
            // Pages are read after the lock, so the list matches the rows the move is made for.
            const QList<VolumePage> pages = Volumes::pagesOf(module, t, edited.xcode);
            if (pages.isEmpty())
                throw AppError(Volumes::readBackMessage(QString::number(edited.xcode)));
            for (const VolumePage& p : pages) {
                // Pages already in the target folder stay where they are.
                if (p.path == folder)
                    continue;
                const QString target = ArchivePath::fileIn(archiveRoot, folder, p.name);
                // A file of that name already in the new folder would be taken for this page's image.
                if (moves.move(ArchivePath::fileIn(archiveRoot, p.path, p.name), target) != FileMove::Result::Done)
                    throw AppError("파일을 이동할 수 없습니다: " + QDir::toNativeSeparators(target));
            }
            // All page rows of the volume get the new folder in one statement, after every file
            // has moved. A failed move throws before this update, so the rows never name a folder
            // the files are not in.
            DbQuery q(module, "ExeQuery");
            q.setSql({"update " + t.file + " set path = :path ", " where xcode = :xcode"});
            q.bind(":path", folder);
            q.bind(":xcode", edited.xcode);
            q.execute();
        }
        // Runs whether or not the folder changed, inside the same transaction, so the attributes
        // and page paths commit together.
        updateVolumeRow(module, t, edited);
        op.commit(tx);
    });
}

QString restoredMessage(const QString& restoreFolder)
{
    return restoreFolder + " 으로 복구가 완료되었습니다.";
}

QString volumeRestoreQuestion(const VolumeKind& t)
{
    return "선택한 " + t.noun + " 한 권을 복구하겠습니까?";
}

QString pageRestoreRefusal(Tmodule& module, const VolumeKind& t, const QString& restoreFolder,
                           const VolumePage& page)
{
    // The page count comes from the database, not from the caller's list. With one page or none,
    // the refusal points to the whole-volume restore instead.
    if (Volumes::pagesOf(module, t, page.xcode).size() <= 1)
        return "최소 한 장의 서류는 존재해야합니다! 우측의 한 권 복구를 실행하십시오";
    if (page.path.isEmpty() || page.name.isEmpty())
        return "복구할 서류를 선택하십시오!";
    if (!restoreFolderExists(restoreFolder))
        return kNoRestoreFolder;
    return {};
}

Saved<QString> restorePage(Tmodule& module, const VolumeKind& t, const QString& archiveRoot,
                           const QString& restoreFolder, const VolumePage& page, const Clock& clock)
{
    // The dialog's checks are run again here. Any refusal becomes an AppError before anything is
    // locked or moved.
    if (const QString refusal = pageRestoreRefusal(module, t, restoreFolder, page); !refusal.isEmpty())
        throw AppError(refusal);

    return ArchiveOperation::run(module, t.noun + " 쪽 복구", archiveRoot, [&](ArchiveOperation& op) {
        DbTransaction tx(module);
        // The page keeps its number only while no other page before it is restored or inserted: the
        // volume's pages are taken whole (two restores in one volume renumber each other's pages).
        op.lockRows(t.file, {{"xcode", page.xcode}});
        // The row must still hold the number, folder and name the caller saw, or the file about to
        // move would not be this page.
        op.requireRow(t.file, {{"xcode", page.xcode}, {"fcode", page.fcode}, {"path", page.path}, {"name", page.name}});
        MoveJournal& moves = op.moves();
        // The file moves before the rows change. The name it is given in restoreFolder is returned
        // and used for the result path.
        const QString name = moves.moveToFreshName(ArchivePath::fileIn(archiveRoot, page.path, page.name), restoreFolder,
                                                   StoredNames::restoredNames(page.name, clock));
        // With pages 1 to 5, restoring page 3 deletes its rows in all four tables. The next
        // statement then turns pages 4 and 5 into 3 and 4, keeping the numbers 1..n.
        forPageTables(module, t, "delete from %1 ", " where xcode = :xcode and fcode = :fcode", page.xcode, page.fcode);
        forPageTables(module, t, "update %1 set fcode = fcode - 1 ", " where xcode = :xcode and fcode > :fcode", page.xcode,
                      page.fcode);
        op.commit(tx);
        return QDir(restoreFolder).filePath(name);
    });
}

Saved<void> restoreVolume(Tmodule& module, const VolumeKind& t, const QString& archiveRoot, const QString& restoreFolder,
                          qint64 volumeCode, const Clock& clock, const Progress& progress)
{
    // Checked before the operation starts, so nothing is locked or moved when the folder is
    // missing.
    if (!restoreFolderExists(restoreFolder))
        throw AppError(kNoRestoreFolder);
    return ArchiveOperation::run(module, t.noun + " 복구", archiveRoot, [&](ArchiveOperation& op) {
        DbTransaction tx(module);
        op.requireRow(t.book, {{"xcode", volumeCode}});
        op.lockRows(t.file, {{"xcode", volumeCode}});
        const QList<VolumePage> pages = Volumes::pagesOf(module, t, volumeCode);
        MoveJournal& moves = op.moves();
        int done = 0;
        for (const VolumePage& p : pages) {
            moves.moveToFreshName(ArchivePath::fileIn(archiveRoot, p.path, p.name), restoreFolder,
                                  StoredNames::restoredNames(p.name, clock));
            ++done;
            // With 3 pages this reports 33, 66 and 100. The qint64 product cannot overflow, and an
            // empty volume never reaches the division.
            if (progress)
                progress(int(qint64(done) * 100 / pages.size()));
        }
        // Rows are deleted only after every file has moved. An empty page list still deletes the
        // volume's rows.
        for (const QString& table : {t.book, t.file, t.owner, t.before, t.after}) {
            DbQuery q(module, "ExeQuery");
            q.setSql({"delete from " + table + " ", " where xcode = :xcode"});
            q.bind(":xcode", volumeCode);
            q.execute();
        }
        op.commit(tx);
    });
}

const QString kNotTheShownPage = "선택한 서류의 이미지가 아닙니다! 서류를 다시 선택하십시오.";

bool showsPage(const QString& archiveRoot, const VolumePage& page, const QString& shownFile)
{
    const QFileInfo stored(ArchivePath::fileIn(archiveRoot, page.path, page.name));
    // An empty shownFile or a missing stored file never matches. Otherwise the two QFileInfo
    // objects are compared, not the raw path strings.
    return !shownFile.isEmpty() && stored.exists() && QFileInfo(shownFile) == stored;
}

void replacePageImage(const QString& archiveRoot, const VolumePage& page, const QImage& image,
                      const QString& shownFile)
{
    const QString path = ArchivePath::fileIn(archiveRoot, page.path, page.name);
    // The image and the stored file are checked before the viewer's file, so a missing image is
    // reported first.
    if (image.isNull() || !QFileInfo::exists(path))
        throw AppError("변환/저장할 이미지가 없습니다.");
    if (!showsPage(archiveRoot, page, shownFile))
        throw AppError(kNotTheShownPage);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit. The || chain stops at
    // the first failure, so a failed open or write never commits and the old file stays whole.
    if (!file.open(QIODevice::WriteOnly) || !QImageWriter(&file, "jpg").write(image) || !file.commit())
        throw AppError("이미지를 저장할 수 없습니다: " + QDir::toNativeSeparators(path));
}

} // namespace VolumeMaintenance
