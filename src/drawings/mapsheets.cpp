/*
 * Registers, rewrites, restores and searches map-sheet rows, keeping each row's stored image file
 * in step with it. Every writing operation runs inside ArchiveOperation::run: file moves go
 * through the operation's MoveJournal, the row is written in a DbTransaction, and op.commit(tx)
 * ends the step, so the file and the row belong to one operation. The Kind picks the table and
 * wording through info(). Searches build their SQL line by line, adding an integer range condition
 * for each ticked range. Dates appear as "YYYY-MM-DD" in the boxes and are passed to queries as
 * YYYYMMDD integers.
 */
#include "drawings/mapsheets.h"

#include "platform/dberror.h"
#include "platform/filemove.h"
#include "shell/archiveoperation.h"
#include "shell/archivepath.h"
#include "shell/dialect.h"
#include "shell/p8_lib.h"
#include "shell/picturecheck.h"
#include "shell/storednames.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace MapSheets {

namespace {

const QString kReversedRange = "시작 도호가 범위 도호보다 큽니다! 확인하십시오.";
const QString kBadDate = "잘못된 일자 형식입니다! 확인하십시오.";
const QString kNoSheetToModify = "수정할 도면이 더 이상 없습니다. 다시 검색하십시오.";
const QString kNoSheetToRestore = "복구할 도면이 더 이상 없습니다. 다시 검색하십시오.";

// The native folder of a stored folder inside an existing archive root (the region folder is
// created by the move; the root itself must be there).
QString archiveFolder(const QString& root, const QString& storedFolder)
{
    // The archive root must already exist as a folder. Otherwise an AppError naming it is thrown
    // before anything is moved or written.
    if (!QFileInfo(root).isDir())
        throw AppError(QString("저장 폴더를 확인하십시오: %1").arg(root));
    return ArchivePath::folderIn(root, storedFolder);
}

// Binds only the four shared Fields columns. Callers bind path, name and xbun themselves, because
// each statement uses a different set of them.
void bindFields(DbQuery& q, const Fields& f)
{
    q.bind(":xcode", f.xcode);
    q.bind(":doho", f.doho);
    q.bind(":xscale", f.xscale);
    q.bind(":remark", f.remark);
}

// Only the shape is checked: four, two and two digits joined by dashes. A month or day that is out
// of range still matches.
bool completeDate(const QString& dashed)
{
    static const QRegularExpression form("^\\d{4}-\\d{2}-\\d{2}$");
    return form.match(dashed).hasMatch();
}

// The column's integer value between from and to, bound as :<column>from and :<column>to.
void addIntRange(DbQuery& q, const QString& column, const QVariant& from, const QVariant& to)
{
    // Dialect::intOfText wraps the column so that its text is compared as an integer. For column
    // "doho" with from 3 and to 12, the line binds :dohofrom and :dohoto, and a stored "10" falls
    // inside even though it sorts before "3" as text.
    q.addLine(QString(" and %1 >= :%2from and %1 <= :%2to ").arg(Dialect::intOfText(column), column));
    q.bind(":" + column + "from", from);
    q.bind(":" + column + "to", to);
}

} // namespace

// Function-local statics are built once and handed out by reference. Any Kind other than Wd gets
// the pd entry.
const KindInfo& info(Kind kind)
{
    static const KindInfo wd{"c_wdfile", DocKind::Wd, "세부측량원도", "세부측량원도를", "wd"};
    static const KindInfo pd{"c_pdfile", DocKind::Pd, "지적/폐도", "지적/폐도를", "pd"};
    return kind == Kind::Wd ? wd : pd;
}

// For example, xcode "12345" gives "12345\", which is both the folder under the root and the
// stored path column.
QString folderFor(const QString& xcode)
{
    return xcode + "\\";
}

QString drawStoredName(const QDateTime& now, int memberCode)
{
    return StoredNames::timeStamp(now) + "_" + QString::number(memberCode) + "_" + StoredNames::randomPair() + ".jpg";
}

Saved<Row> registerSheet(Tmodule& module, Kind kind, const QString& archiveRoot, const Fields& fields,
                         const QString& sourceFile, int memberCode, const Clock& clock)
{
    // The picked picture is checked first, before the archive operation starts or any file moves.
    PictureCheck::require(sourceFile);
    Row row;
    // Only the Fields part is copied from the caller. xbun, path and name are filled in below.
    static_cast<Fields&>(row) = fields;
    row.path = folderFor(fields.xcode);

    // The lambda captures row by reference and returns it, so the caller's saved value carries the
    // path, the name and the new key.
    return ArchiveOperation::run(module, info(kind).noun + " 등록", archiveRoot, [&](ArchiveOperation& op) {
        MoveJournal& moves = op.moves();
        // The name comes from a callable rather than a value, and clock() is read on each call.
        // The file is moved before the insert runs.
        row.name = moves.moveToFreshName(sourceFile, archiveFolder(archiveRoot, row.path),
                                         [&] { return drawStoredName(clock(), memberCode); });
        DbTransaction tx(module);
        DbQuery q(module, "ExeQuery");
        q.setSql({"insert into " + info(kind).table + " (xcode, doho, xscale, remark, path, name)",
                  " values (:xcode, :doho, :xscale, :remark, :path, :name)"});
        bindFields(q, row);
        q.bind(":path", row.path);
        q.bind(":name", row.name);
        // xbun is the key the database assigns on insert. It is read back into the returned row.
        row.xbun = q.insertReturningKey("xbun");
        op.commit(tx);
        return row;
    });
}

Saved<Row> modifySheet(Tmodule& module, Kind kind, const QString& archiveRoot, const Row& current,
                       const Fields& changed, int memberCode, const Clock& clock)
{
    Row row = current;
    static_cast<Fields&>(row) = changed;
    // Only a changed region code moves the file and rewrites path and name. Any other edit leaves
    // the file where it is.
    const bool moves = changed.xcode != current.xcode;

    return ArchiveOperation::run(module, info(kind).noun + " 수정", archiveRoot, [&](ArchiveOperation& op) {
        MoveJournal& journal = op.moves();
        DbTransaction tx(module);
        DbQuery q(module, "ExeQuery");
        if (moves) {
            // The stored row is required by its xbun, path and name before its file is touched.
            // kNoSheetToModify is the refusal text when the row is not there.
            op.requireRow(info(kind).table, ArchiveOperation::storedFile(current.xbun, current.path, current.name), kNoSheetToModify);
            row.path = folderFor(changed.xcode);
            // The source is the current stored file. It gets a fresh name in the new region's
            // folder, so the old name is not carried over.
            row.name = journal.moveToFreshName(ArchivePath::fileIn(archiveRoot, current.path, current.name), archiveFolder(archiveRoot, row.path),
                                               [&] { return drawStoredName(clock(), memberCode); });
            q.setSql({"update " + info(kind).table + " set xcode = :xcode, doho = :doho, xscale = :xscale, remark = :remark, ",
                      " path = :path, name = :name ", " where xbun = :xbun"});
            bindFields(q, row);
            q.bind(":path", row.path);
            q.bind(":name", row.name);
            q.bind(":xbun", row.xbun);
        } else {
            // Without a region change the statement leaves path and name out, so the stored file
            // and the row keep matching.
            q.setSql({"update " + info(kind).table + " set xcode = :xcode, doho = :doho, xscale = :xscale, remark = :remark ",
                      " where xbun = :xbun"});
            bindFields(q, row);
            q.bind(":xbun", row.xbun);
        }
        // Exactly one row must be updated. Zero rows, for example when the row was deleted in the
        // meantime, throws before the commit.
        if (q.execute() != 1)
            throw AppError(kNoSheetToModify);
        op.commit(tx);
        return row;
    });
}

Saved<QString> restoreSheet(Tmodule& module, Kind kind, const QString& archiveRoot, const QString& restoreFolder,
                            const Row& current, const Clock& clock)
{
    return ArchiveOperation::run(module, info(kind).noun + " 복구", archiveRoot, [&](ArchiveOperation& op) {
        // Here the transaction opens before requireRow, so the row check and the delete fall
        // within the same transaction.
        DbTransaction tx(module);
        op.requireRow(info(kind).table, ArchiveOperation::storedFile(current.xbun, current.path, current.name), kNoSheetToRestore);
        MoveJournal& moves = op.moves();
        // StoredNames::restoredNames supplies the candidate names from the stored name and the
        // clock. The file leaves the archive before its row is deleted.
        const QString name =
            moves.moveToFreshName(ArchivePath::fileIn(archiveRoot, current.path, current.name), restoreFolder, StoredNames::restoredNames(current.name, clock));
        DbQuery q(module, "ExeQuery");
        q.setSql({"delete from " + info(kind).table, " where xbun = :xbun"});
        q.bind(":xbun", current.xbun);
        if (q.execute() != 1)
            throw AppError(kNoSheetToRestore);
        op.commit(tx);
        // QDir::filePath joins the folder and the name whether or not restoreFolder ends with a
        // separator.
        return QDir(restoreFolder).filePath(name);
    });
}

CheckResult rangeCheck(const SheetRange& range)
{
    // Only a ticked range is checked, and equal ends pass: from 5 to 5 is a single sheet, while
    // from 7 to 3 is refused with focus on f_doho1.
    if (range.ticked && range.to < range.from)
        return Refusal{kReversedRange, "f_doho1", true};
    return std::nullopt;
}

QList<Row> searchSheets(Tmodule& module, Kind kind, const QString& xcode, const SheetRange& range)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xbun, xcode, doho, xscale, remark, path, name from " + info(kind).table,
              " where xcode = :xcode "});
    // When the range is not ticked, every sheet of the region is listed.
    if (range.ticked)
        addIntRange(q, "doho", range.from, range.to);
    // The ordering line goes after any range line, because addLine appends to the statement in
    // call order.
    q.addLine(" order by xbun");
    q.bind(":xcode", xcode);
    q.open();
    QList<Row> rows;
    for (; !q.eof(); q.next()) {
        Row r;
        r.xbun = q.integer("xbun");
        r.xcode = q.text("xcode");
        r.doho = q.text("doho");
        r.xscale = int(q.integer("xscale"));
        r.remark = q.text("remark");
        r.path = q.text("path");
        r.name = q.text("name");
        rows << r;
    }
    return rows;
}

CheckResult orgSearchCheck(const OrgSearch& s)
{
    // The sheet range is checked first, and its refusal is returned unchanged.
    if (CheckResult r = rangeCheck(s.sheets))
        return r;
    // When the start box is complete, the end box (sdate2) is blamed; otherwise the start box
    // (sdate1). If both are incomplete, focus goes to the start box.
    if (s.start.ticked && !(completeDate(s.start.from) && completeDate(s.start.to)))
        return Refusal{kBadDate, completeDate(s.start.from) ? "sdate2" : "sdate1", true};
    if (s.end.ticked && !(completeDate(s.end.from) && completeDate(s.end.to)))
        return Refusal{kBadDate, completeDate(s.end.from) ? "edate2" : "edate1", true};
    return std::nullopt;
}

QList<OrgSheet> searchOrgSheets(Tmodule& module, const OrgSearch& s)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xbun, xcode, doho, sdate, edate, xscale, path, name from c_orgwd ", " where xcode = :xcode "});
    q.bind(":xcode", s.xcode);
    if (s.sheets.ticked)
        addIntRange(q, "doho", s.sheets.from, s.sheets.to);
    // The date boxes are turned into YYYYMMDD integers, so they compare with the stored
    // eight-digit text read as integers.
    if (s.start.ticked)
        addIntRange(q, "sdate", dateParameter(s.start.from), dateParameter(s.start.to));
    if (s.end.ticked)
        addIntRange(q, "edate", dateParameter(s.end.from), dateParameter(s.end.to));
    q.addLine(" order by xbun");
    q.open();
    QList<OrgSheet> rows;
    for (; !q.eof(); q.next())
        rows << OrgSheet{q.text("xcode"), q.text("doho"), q.text("sdate"), q.text("edate"),
                         int(q.integer("xscale")), q.text("path"), q.text("name")};
    return rows;
}

QString dashedDate(const QString& stored)
{
    // Takes characters 0-3, 4-5 and 6-7 of the stored text. A shorter text gives shorter or empty
    // pieces instead of an error.
    return stored.mid(0, 4) + "-" + stored.mid(4, 2) + "-" + stored.mid(6, 2);
}

int dateParameter(const QString& dashed)
{
    // Skips the dashes at positions 4 and 7. toInt gives 0 for anything that is not a number, such
    // as an empty box.
    return (dashed.mid(0, 4) + dashed.mid(5, 2) + dashed.mid(8, 2)).toInt();
}

} // namespace MapSheets
