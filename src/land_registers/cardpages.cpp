/*
 * Files land-register page images in the archive and keeps their c_cardfile rows in step with
 * them, and reads and copies what was filed. Registration, correction and restore each run inside
 * ArchiveOperation::run: the image is moved through the operation's MoveJournal first, then the
 * row is written in a DbTransaction, and op.commit finishes both. registerPages cuts a batch into
 * groups of at most kGroupPages and runs one such operation per group. pagesOfLot, lotSource,
 * pageCount and pageTitle only read the table, while batchCopy copies every stored image into a
 * separate tree under a JournalFile. A sub-number of "0" is stored and searched as empty
 * throughout.
 */
#include "land_registers/cardpages.h"

#include "lots/lotnumbers.h"
#include "lots/lotstep.h"
#include "platform/archiveroot.h"
#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "platform/filemove.h"
#include "platform/journalfile.h"
#include "shell/archiveoperation.h"
#include "shell/archivepath.h"
#include "shell/dialect.h"
#include "shell/p8_lib.h"
#include "shell/picturecheck.h"
#include "shell/storednames.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <exception>

namespace CardPages {

namespace {

// The first name is the one isCollectiveBuilding tests for; allowsName accepts any of the three.
const QStringList kNamedLevel3 = {"집합건물", "공유지연명부", "임야공유지연명부"};
const QString kNoPageToModify = QStringLiteral("수정할 서류가 더 이상 없습니다. 다시 검색하십시오.");
const QString kNoPageToRestore = QStringLiteral("복구할 서류가 더 이상 없습니다. 다시 검색하십시오.");

// A sub-number typed as "0" means none; stored as "0" the page could never be found again.
void normalise(Fields& f)
{
    // Only the exact text "0" is cleared, so "00" or " 0" stays as typed.
    if (f.juso2 == "0")
        f.juso2.clear();
}

// The columns of a page that the insert and the update write, each bound by its own name.
const QStringList kRowColumns{"xcode", "gubun", "juso1", "juso2", "juso3", "frck", "path", "name"};

// The bound names match kRowColumns one for one, which is what lets the insert lines and the
// update's assignments share this binder; a column added there needs its bind here too.
void bindRow(DbQuery& q, const Row& row)
{
    q.bind(":xcode", row.xcode);
    q.bind(":gubun", row.gubun);
    q.bind(":juso1", row.juso1);
    q.bind(":juso2", row.juso2);
    q.bind(":juso3", row.juso3);
    q.bind(":frck", row.frck);
    q.bind(":path", row.path);
    q.bind(":name", row.name);
}

// The frck flag is folded to 0 or 1, so any true stored value reads as a back side.
Row readRow(const DbQuery& q)
{
    Row r;
    r.xbun = q.integer("xbun");
    r.xcode = q.text("xcode");
    r.gubun = int(q.integer("gubun"));
    r.juso1 = q.text("juso1");
    r.juso2 = q.text("juso2");
    r.juso3 = q.text("juso3");
    r.frck = q.flag("frck") ? 1 : 0;
    r.path = q.text("path");
    r.name = q.text("name");
    return r;
}

} // namespace

// Example: xcode "4711025" with gubun 3 gives "4711025\3\" for ByRegion and "471\3\" for
// ByRegionPrefix; the trailing separator is the one Row::path keeps.
QString folderFor(const Fields& f, Layout layout)
{
    const QString region = layout == Layout::ByRegionPrefix ? f.xcode.left(3) : f.xcode;
    return region + "\\" + QString::number(f.gubun) + "\\";
}

QString drawStoredName(const QDateTime& now)
{
    return StoredNames::timeStamp(now) + StoredNames::randomPair() + ".jpg";
}

QString drawRestoredName(const QDateTime& now)
{
    return "re_" + drawStoredName(now);
}

bool isCollectiveBuilding(const QString& level3Name)
{
    return level3Name == kNamedLevel3.first();
}

bool allowsName(const QString& level3Name)
{
    return kNamedLevel3.contains(level3Name);
}

namespace {

// At most this many pages share an operation: enough that the journal's and the commit's syncs
// are spread thin, few enough that a failing page costs the clerk little waiting.
constexpr int kGroupPages = 50;

// Every image is reserved a fresh name before any is moved, and all are moved before the
// transaction opens, so the inserts run only once the files are in place. The loop pairs
// names.at(i) with rows[i], so it relies on the names coming back in the order the pages were
// reserved. Each row's xbun is filled in from its insert.
Saved<QList<Row>> registerGroup(Tmodule& module, const QString& archiveRoot, const QList<Staged>& pages,
                                const Clock& clock)
{
    return ArchiveOperation::run(module, "토지대장 등록", archiveRoot, [&](ArchiveOperation& op) {
        QList<Row> rows;
        MoveJournal& moves = op.moves();
        for (const Staged& page : pages) {
            Row row;
            static_cast<Fields&>(row) = page.fields;
            normalise(row);
            row.path = folderFor(row, Layout::ByRegion);
            moves.reserveFreshName(page.source, ArchivePath::folderIn(archiveRoot, row.path),
                                   [&] { return drawStoredName(clock()); });
            rows << row;
        }
        const QStringList names = moves.moveReserved();
        DbTransaction tx(module);
        DbQuery q(module, "ExeQuery");
        q.setSql(ColumnList::insertLines("c_cardfile", kRowColumns));
        for (int i = 0; i < rows.size(); ++i) {
            rows[i].name = names.at(i);
            bindRow(q, rows[i]);
            rows[i].xbun = q.insertReturningKey("xbun");
        }
        op.commit(tx);
        return rows;
    });
}

} // namespace

Saved<Row> registerPage(Tmodule& module, const QString& archiveRoot, Fields fields, const QString& sourceFile,
                        const Clock& clock)
{
    // The scan is checked before any operation starts, so a refused picture leaves both archive
    // and table untouched.
    PictureCheck::require(sourceFile);
    const Saved<QList<Row>> saved = registerGroup(module, archiveRoot, {Staged{fields, sourceFile}}, clock);
    // The group held one page, so its one row is the result.
    return {saved.value.constFirst(), saved.notices};
}

Saved<void> registerPages(Tmodule& module, const QString& archiveRoot, const QList<Staged>& pages,
                          const std::function<void(int)>& stored, const Clock& clock)
{
    return keepNotices([&](QStringList& notices) {
        // Worked case with 120 pages where the scan at index 74 is refused: the first group stores
        // pages 0 to 49 and reports 50; the second gathers 50 to 73, stops at 74, stores those 24
        // and reports 24; then the refusal is rethrown with next at 74. If the refused scan is the
        // first of a group, nothing is stored and the error comes straight back.
        for (qsizetype next = 0; next < pages.size();) {
            QList<Staged> group;
            std::exception_ptr refused;
            while (group.size() < kGroupPages && next + group.size() < pages.size()) {
                const Staged& page = pages.at(next + group.size());
                try {
                    PictureCheck::require(page.source);
                } catch (const AppError&) {
                    refused = std::current_exception();
                    break;
                }
                group << page;
            }
            // The group is stored before the refusal is rethrown, so the pages ahead of the
            // refused one are never lost with it.
            if (!group.isEmpty()) {
                notices += registerGroup(module, archiveRoot, group, clock).notices;
                next += group.size();
                if (stored)
                    stored(int(group.size()));
            }
            if (refused)
                std::rethrow_exception(refused);
        }
    });
}

Saved<Row> modifyPage(Tmodule& module, const QString& archiveRoot, const Row& current, Fields changed, Layout layout,
                      const Clock& clock)
{
    // The row is built before the operation, so the new folder depends only on the changed fields
    // and the layout, never on the stored path.
    normalise(changed);
    Row row;
    static_cast<Fields&>(row) = changed;
    row.xbun = current.xbun;
    row.path = folderFor(changed, layout);

    return ArchiveOperation::run(module, "토지대장 수정", archiveRoot, [&](ArchiveOperation& op) {
        DbTransaction tx(module);
        // The row is checked under the open transaction, before the file moves, so a page already
        // changed or restored elsewhere is refused with kNoPageToModify.
        op.requireRow("c_cardfile", ArchiveOperation::storedFile(current.xbun, current.path, current.name), kNoPageToModify);
        MoveJournal& moves = op.moves();
        row.name = moves.moveToFreshName(ArchivePath::fileIn(archiveRoot, current.path, current.name), ArchivePath::folderIn(archiveRoot, row.path),
                                         [&] { return drawStoredName(clock()); });
        DbQuery q(module, "ExeQuery");
        q.setSql({"update c_cardfile set " + ColumnList::assignments(kRowColumns), " where xbun = :xbun"});
        bindRow(q, row);
        q.bind(":xbun", row.xbun);
        // Any count other than one aborts the operation, so the moved image and the row are not
        // committed apart.
        if (q.execute() != 1)
            throw AppError(kNoPageToModify);
        op.commit(tx);
        return row;
    });
}

Saved<QString> restorePage(Tmodule& module, const QString& archiveRoot, const QString& restoreFolder, const Row& current,
                           const Clock& clock)
{
    return ArchiveOperation::run(module, "토지대장 복구", archiveRoot, [&](ArchiveOperation& op) {
        DbTransaction tx(module);
        op.requireRow("c_cardfile", ArchiveOperation::storedFile(current.xbun, current.path, current.name), kNoPageToRestore);
        MoveJournal& moves = op.moves();
        // The image leaves the archive under a "re_" name in the restore folder, and only then is
        // its row deleted in the same transaction.
        const QString name = moves.moveToFreshName(ArchivePath::fileIn(archiveRoot, current.path, current.name), restoreFolder,
                                                   [&] { return drawRestoredName(clock()); });
        DbQuery q(module, "ExeQuery");
        q.setSql({"delete from c_cardfile ", " where xbun = :xbun"});
        q.bind(":xbun", current.xbun);
        if (q.execute() != 1)
            throw AppError(kNoPageToRestore);
        op.commit(tx);
        // The returned path is built from the fresh name actually chosen, not from the stored
        // name.
        return QDir(restoreFolder).filePath(name);
    });
}

QList<Row> pagesOfLot(Tmodule& module, const QString& xcode, const QString& juso1, const QString& juso2,
                      const QString& namePrefix)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xbun, xcode, gubun, juso1, juso2, juso3, frck, path, name from c_cardfile ",
              " where xcode = :xcode ", " and juso1 = :juso1 and juso2 = :juso2 "});
    // Without a prefix, rows come by classification, then front before back, then registration
    // order; with one, by name first, so a building's sides stay together.
    if (namePrefix.isEmpty()) {
        q.addLine(" order by gubun, frck, xbun");
    } else {
        q.addLine(" and " + Dialect::likeCondition("juso3", ":juso3"));
        q.addLine(" order by juso3, frck, xbun");
        q.bind(":juso3", Dialect::prefixPattern(namePrefix));
    }
    q.bind(":xcode", xcode);
    q.bind(":juso1", juso1);
    // A window sub-number of "0" is searched as the empty text that normalise stores.
    q.bind(":juso2", juso2 == "0" ? QString() : juso2);
    q.open();
    QList<Row> rows;
    for (; !q.eof(); q.next())
        rows << readRow(q);
    return rows;
}

LotSource lotSource(const QString& namePrefix)
{
    // The name filter uses ":juso3", which stays clear of the step's own ":aa" to ":dd" binds.
    LotSource s{"c_cardfile", "xcode", "juso1", "juso2", true, {}, {}};
    if (!namePrefix.isEmpty()) {
        s.conditions << " and " + Dialect::likeCondition("juso3", ":juso3");
        s.binds << qMakePair(QString(":juso3"), QVariant(Dialect::prefixPattern(namePrefix)));
    }
    return s;
}

qint64 pageCount(Tmodule& module)
{
    DbQuery q(module, "FuncQuery");
    // Counting xbun counts rows, so front and back of one card count as two.
    q.setSql({"select count(xbun) as n from c_cardfile"});
    q.open();
    return q.integer("n");
}

QString pageTitle(Tmodule& module, const Row& page)
{
    return LotNumbers::lotTitle(module, page.xcode, false, page.juso1, page.juso2) + ' '
           + (page.frck ? QStringLiteral("뒷면") : QStringLiteral("앞면"));
}

CopyReport batchCopy(Tmodule& module, const QString& archiveRoot, const QString& target,
                     const std::function<void(int percent)>& progress)
{
    DbQuery q(module, "TempQuery");
    // Rows go by xbun, so the progress runs in registration order and, of two pages meeting one
    // copy name, the earlier registered is the one copied.
    q.setSql({"select xbun, xcode, gubun, juso1, juso2, juso3, frck, path, name from c_cardfile", " order by xbun"});
    q.open();
    // Each copy is written under a private name and renamed when complete; a copy cut short by a
    // crash is removed by recovery, which finds the folder in the journal.
    std::shared_ptr<JournalFile> journal;
    // Without a journal folder the copy runs unguarded and recovery has nothing to clean.
    if (!JournalFile::folder().isEmpty()) {
        journal = JournalFile::begin("토지대장 일괄 복사");
        journal->recordScratch(QDir(target).filePath("복사데이터"));
    }
    CopyReport report;
    QSet<QString> writtenThisRun;
    const int n = q.recordCount();
    int i = 0;
    for (; !q.eof(); q.next()) {
        const Row row = readRow(q);
        ++i;
        // The copy tree is cut by the first three characters of the region code, not by the stored
        // path, so pages filed in different folders can meet under one copy name.
        const QString copy = ArchivePath::join(target, "복사데이터\\" + row.xcode.left(3) + "\\" +
                                                           QString::number(row.gubun) + "\\", row.name);
        const QString source = ArchivePath::join(archiveRoot, row.path, row.name);
        if (copy.isEmpty() || source.isEmpty()) {
            report.failed << CopyProblem{row, row.path + row.name};
        } else if (writtenThisRun.contains(copy)) {
            report.sharedNames << CopyProblem{row, copy};
        } else {
            // An earlier copy is replaced only once the new one is complete. A copy given up on
            // keeps the journal locked until it has ended.
            bool copied = false;
            try {
                copied = BoundedIo::call<bool>(
                    [source, copy, journal] { return FileMove::copyReplacing(source, copy) == FileMove::Result::Done; },
                    ArchiveRoot::notAnsweringMessage(source));
            } catch (const BoundedIo::Stalled&) {
                // A stalled copy releases the journal rather than removing it, so recovery can
                // still find the scratch folder.
                if (journal)
                    journal->release();
                throw;
            }
            if (copied) {
                writtenThisRun.insert(copy);
                ++report.copied;
            } else {
                report.failed << CopyProblem{row, source};
            }
        }
        // The product is taken in 64 bits before dividing; example: the third of eight rows
        // reports 3 * 100 / 8 = 37 percent.
        if (progress)
            progress(int(qint64(i) * 100 / n));
    }
    // The journal is removed only after the whole table has been walked; an exception from the
    // loop leaves it in place.
    if (journal)
        journal->remove();
    return report;
}

} // namespace CardPages
