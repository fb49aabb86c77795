/*
 * Checks the input of a drawing kind's correction window and carries out its searches and changes
 * through Corrector. The free check functions return a Refusal naming the field to point at, or
 * std::nullopt to let the action go on; Corrector methods that enforce the same rules throw
 * AppError with the refusal's message instead. Changes that move files run inside
 * ArchiveOperation::run: a transaction opens, the drawing's row is locked, files go through the
 * operation's move journal, rows are written, and the transaction commits last. Lot, region,
 * forest-flag and attachment-kind edits each run a single statement outside such an operation.
 */
#include "drawings/drawingcorrection.h"

#include "drawings/drawingsearch.h"
#include "lots/lotnumbers.h"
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

namespace DrawingCorrection {

using namespace DrawingRecords;

namespace {

// Wraps a refusal into a CheckResult, so callers test the result as a boolean and read its message
// through ->. The field is the object name of the widget the refusal points at.
CheckResult refuse(const QString& message, const QString& field, bool select = false)
{
    return Refusal{message, field, select};
}

// Appends inclusive bounds on the column's integer value, so text years compare as numbers; with
// the range off, it adds nothing. The bounds come from toInt, so text that is not a number binds
// as 0.
void addYearRange(DbQuery& q, const YearRange& years, const QString& column = "xdate")
{
    if (!years.on)
        return;
    const QString year = Dialect::intOfText(column);
    q.addLine(" and " + year + " >= :yearfrom and " + year + " <= :yearto");
    q.bind(":yearfrom", years.from.toInt());
    q.bind(":yearto", years.to.toInt());
}

// The same inclusive test, run in memory for records read one at a time: with from "1990" and to
// "1995", an xdate of "1995" passes and "1996" does not.
bool inRange(const Record& r, const YearRange& years)
{
    const int y = r.xdate.toInt();
    return !years.on || (y >= years.from.toInt() && y <= years.to.toInt());
}

// The six columns that name a stored lot, bound from ":l1" on.
const QString kLotMatch = " and xcode = :l1 and san = :l2 and juso1 = :l3 and juso2 = :l4 and zimok = :l5";

// Binds the five lot values under the prefix with 1 to 5, in kLotMatch's column order: san as 1 or
// 0, and the sub number normalised. modifyLot binds the new values under ":n" beside the old ones
// under ":l".
void bindLot(DbQuery& q, const DrawingRecords::Lot& lot, const QString& prefix = ":l")
{
    q.bind(prefix + "1", lot.xcode);
    q.bind(prefix + "2", lot.san ? 1 : 0);
    q.bind(prefix + "3", lot.juso1);
    q.bind(prefix + "4", normalisedSub(lot.juso2));
    q.bind(prefix + "5", lot.zimok);
}

// A category that resolves to no code would store a lot that no search finds.
void requireCategory(const DrawingRecords::Lot& lot)
{
    if (lot.zimok.toInt() == 0)
        throw AppError("지목을 선택하십시오!");
}

// The keys a select of "xbun" gives, read out before the next statement reuses the query.
QList<qint64> keysOf(DbQuery& q)
{
    // An empty result gives an empty list; the keys keep the order of the query's order clause.
    q.open();
    QList<qint64> keys;
    for (; !q.eof(); q.next())
        keys << q.integer("xbun");
    return keys;
}

} // namespace

// ---------------------------------------------------------------- checks

QStringList resultHeadings(const DrawingDescription& kind)
{
    // The xno heading is added under the same test as the extra cell in resultRow, so each row has
    // as many cells as there are headings.
    QStringList headings{"연도", "종목", "축척", "도호", "지번수", "xbun", "path", "name"};
    if (kind.has(DrawingPanel::VolumeNumber))
        headings << "xno";
    return headings;
}

QStringList resultRow(Tmodule& module, const DrawingDescription& kind, const Record& r)
{
    QStringList row = DrawingSearch::resultRow(
        module, kind.kind, DrawingSearch::Found{r.xbun, r.xdate, r.xkind, r.xscale, r.doho, r.path, r.name});
    if (kind.has(DrawingPanel::VolumeNumber))
        row << QString::number(r.xno);
    return row;
}

CheckResult searchCheck(DrawingKind kind, SearchTab tab, const LotQuery& lot, const YearRange& years,
                        const QString& fileName)
{
    const bool lotTab = tab == SearchTab::Lot;
    if (lotTab && (lot.village.isEmpty() || lot.main.isEmpty()))
        return refuse("주소를 입력하십시오!", "xjuso1");
    // Drawings check the numbers before the year range, books after it.
    const bool digitsFirst = DrawingDescription::of(kind).checksDigitsFirst;
    // The check order decides which refusal shows first. On the lot tab of a kind that checks
    // digits last, a bad sub number together with a range from "2005" to "2000" gets the range
    // refusal; a kind that checks digits first reports the digits instead.
    if (lotTab && digitsFirst)
        if (CheckResult r = LotNumbers::digitsCheck(lot.main, normalisedSub(lot.sub), "xjuso3", "xjuso4"))
            return r;
    if (tab == SearchTab::Kind && !years.on)
        return refuse("대량의 정보 검색입니다. 연도 범위를 지정하십시오.", "fdate", true);
    if (tab == SearchTab::FileName && fileName.isEmpty())
        return refuse("등록된 파일명을 입력하십시오!", "finddate");
    if (years.on && years.from.toInt() > years.to.toInt())
        return refuse("시작 연도가 범위 연도보다 큽니다! 확인하십시오.", "fdate", true);
    if (lotTab && !digitsFirst)
        if (CheckResult r = LotNumbers::digitsCheck(lot.main, normalisedSub(lot.sub), "xjuso3", "xjuso4"))
            return r;
    return std::nullopt;
}

// The format checks run before the duplicate test, so a badly typed lot is reported as such even
// when registered is true. Registered is the caller's answer and is not looked up here.
CheckResult lotEntryCheck(DrawingKind kind, bool adding, const LotEntry& entry, bool registered)
{
    if (entry.village.isEmpty() || entry.lot.juso1.isEmpty())
        return refuse(adding ? DrawingDescription::of(kind).noLotToAdd : "주소를 선택하십시오!", "rexjuso1");
    if (CheckResult r = LotNumbers::digitsCheck(entry.lot.juso1, normalisedSub(entry.lot.juso2), "rexjuso3", "rexjuso4"))
        return r;
    if (entry.lot.zimok.toInt() == 0)
        return refuse("지목을 선택하십시오!", "zimok2");
    if (registered)
        return refuse("이미 추가된 지번입니다! 확인하십시오.", "rexjuso3");
    return std::nullopt;
}

// A drawing keeps at least one lot: with two lots, deleting one is allowed and leaves one; with
// one or none, the delete is refused.
CheckResult deleteLotCheck(int lotCount)
{
    if (lotCount <= 1)
        return refuse("한개 이상의 지번은 존재해야 합니다! 복구를 선택하여 다시 입력하십시오.", "suiButton26");
    return std::nullopt;
}

CheckResult batchCheck(const QString& village)
{
    if (village.isEmpty())
        return refuse("지역을 선택하십시오!", "rexjuso1");
    return std::nullopt;
}

// The year must be exactly four characters, all digits, and not flagged by IsBadYear4, so "199a"
// and "98" are refused; a kind code of 0 means none was chosen.
CheckResult modifyCheck(const QString& year, int kindCode)
{
    if (year.size() != 4 || P8_Lib::HasNonDigit(year) || P8_Lib::IsBadYear4(year))
        return refuse("수정할 연도의 형식이 잘못 입력되었습니다! 확인하십시오.", "mdate", true);
    if (kindCode == 0)
        return refuse("종목을 선택하십시오!", "mxkind");
    return std::nullopt;
}

CheckResult indexSearchCheck(const QString& volume)
{
    if (volume.toInt() == 0)
        return refuse("권 번호가 입력되지 않았습니다.! 확인하십시오.", "idxno", true);
    return std::nullopt;
}

// ---------------------------------------------------------------- Corrector

QList<Record> Corrector::recordsOf(const QList<qint64>& keys)
{
    QList<Record> out;
    for (qint64 xbun : keys)
        out << m_store.record(xbun);
    return out;
}

// The store is built from m_root, not from archiveRoot, since that parameter has already been
// moved into m_root.
Corrector::Corrector(Tmodule& module, DrawingKind kind, QString archiveRoot, QString restoreFolder,
                     DrawingRecords::Clock clock)
    : m_module(module), m_desc(DrawingDescription::of(kind)), m_root(std::move(archiveRoot)), m_restore(std::move(restoreFolder)),
      m_clock(clock), m_store(module, kind, m_root, clock)
{
}

// The drawing's row, locked for the operation while it still names the stored file the window
// loaded; its attachments move with it, so this also keeps them from two desktops at once.
void Corrector::lockDrawing(ArchiveOperation& op, const Record& loaded) const
{
    op.requireRow(m_desc.fileTable, ArchiveOperation::storedFile(loaded.xbun, loaded.path, loaded.name),
                  recordGoneMessage());
}

void Corrector::requirePart(bool kindHasIt) const
{
    // Stops an action that the kind's description does not offer, before any query or file move
    // runs.
    if (!kindHasIt)
        throw AppError("측량결과도에만 있는 자료입니다.");
}

// Collects distinct drawing keys whose lots match the region, forest flag, main number and
// normalised sub number. For each key, it confirms the drawing row still exists, then applies the
// year range in memory through inRange rather than in SQL. Results follow key order.
QList<Record> Corrector::searchByLot(const LotQuery& lot, const YearRange& years)
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select distinct xbun from " + m_store.lotTable() + " ",
              " where xcode = :xcode and san = :san and juso1 = :juso1 and juso2 = :juso2 order by xbun"});
    q.bind(":xcode", lot.regionCode);
    q.bind(":san", lot.san ? 1 : 0);
    q.bind(":juso1", lot.main);
    q.bind(":juso2", normalisedSub(lot.sub));
    QList<Record> out;
    for (qint64 xbun : keysOf(q)) {
        DbQuery f(m_module, "TempQuery2");
        f.setSql({"select xbun from " + m_store.fileTable() + " ", " where xbun = :xbun"});
        f.bind(":xbun", xbun);
        f.open();
        if (f.eof())
            continue;   // a lot whose drawing is gone lists nothing
        const Record r = m_store.record(xbun);
        if (inRange(r, years))
            out << r;
    }
    return out;
}

QList<Record> Corrector::searchByKind(int kindCode, const YearRange& years)
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun from " + m_store.fileTable() + " ", " where xkind = :xkind"});
    q.bind(":xkind", kindCode);
    addYearRange(q, years);
    // The order clause is appended after addYearRange so that the year condition stays inside the
    // where part.
    q.addLine(" order by xdate, xbun");
    return recordsOf(keysOf(q));
}

// Only kinds with a file-name search allow this. The typed name gets ".jpg" added and must match a
// stored name exactly, so "A001" finds "A001.jpg" and nothing else.
QList<Record> Corrector::searchByFileName(const QString& typed, const YearRange& years)
{
    requirePart(m_desc.has(DrawingPanel::FileNameSearch));
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun from " + m_desc.fileTable + " ", " where name = :name"});
    q.bind(":name", typed + ".jpg");
    addYearRange(q, years);
    q.addLine(" order by xno, xbun");
    return recordsOf(keysOf(q));
}

// Describes the lot rows to list: always limited to the given forest flag. With the year range on,
// the lot table is joined to the file table on xbun and bounded on the file's year, using the same
// bind names as addYearRange.
LotSource Corrector::lotSource(bool san, const YearRange& years) const
{
    const QString lots = m_store.lotTable();
    LotSource s{lots, lots + ".xcode", lots + ".juso1", lots + ".juso2", true, {" and " + lots + ".san = :ss"},
                {{":ss", san ? 1 : 0}}};
    if (years.on) {
        const QString files = m_store.fileTable();
        const QString year = Dialect::intOfText(files + ".xdate");
        s.from = lots + ", " + files;
        s.conditions << " and " + files + ".xbun = " + lots + ".xbun"
                     << " and " + year + " >= :yearfrom and " + year + " <= :yearto";
        s.binds << qMakePair(QString(":yearfrom"), QVariant(years.from.toInt()))
                << qMakePair(QString(":yearto"), QVariant(years.to.toInt()));
    }
    return s;
}

// ---------------------------------------------------------------- attributes

QString Corrector::folderOf(const QString& storedFolder) const
{
    return m_store.archiveFolder(storedFolder);
}

// Refuses a bad year or a missing kind code before the operation starts. Inside it, the old record
// supplies the path, name, and insert user, date and time, so an edit cannot change them.
Saved<Record> Corrector::modifyBundle(const Record& edited, int memberCode)
{
    if (CheckResult r = modifyCheck(edited.xdate, edited.xkind))
        throw AppError(r->message);
    return ArchiveOperation::run(m_module, m_desc.noun + " 수정", m_root, [&](ArchiveOperation& op) {
        DbTransaction tx(m_module);
        lockDrawing(op, edited);
        const Record old = m_store.record(edited.xbun);
        Record now = edited;
        now.path = old.path;
        now.name = old.name;
        now.iuser = old.iuser;
        now.idate = old.idate;
        now.itime = old.itime;

        MoveJournal& moves = op.moves();
        QList<QPair<QString, QString>> renamedAttachments;   // old name, new name
        // Only a change of year moves files. With xdate "1998" changed to "2001", the image and
        // every attachment go into folderFor's folder for the first lot's region and "2001", each
        // under a fresh name; a drawing without lots uses "00000" as its region.
        const bool relocate = edited.xdate != old.xdate;
        if (relocate) {
            const QList<DrawingRecords::Lot> lots = m_store.lots(old.xbun);
            now.path = m_desc.folderFor(lots.isEmpty() ? QString("00000") : lots.first().xcode, edited.xdate);
            const QString folder = folderOf(now.path);
            now.name = moves.moveToFreshName(m_store.imageFile(old), folder, m_desc.namesFor(old.name, memberCode, m_clock));
            for (const Attachment& a : m_store.attachments(old.xbun)) {
                const QString from = m_store.attachmentFile(old, a);
                const QString to = moves.moveToFreshName(from, folder, ckNames(a.name, m_clock));
                // Only attachments whose name changed in the move need their row rewritten.
                if (to != a.name)
                    renamedAttachments << qMakePair(a.name, to);
            }
        }

        DbQuery q(m_module, "ExeQuery");
        q.setSql({"update " + m_desc.fileTable + " set " + ColumnList::assignments(m_desc.fileColumns),
                  " where xbun = :xbun"});
        m_desc.bindRow(q, now);
        q.bind(":xbun", now.xbun);
        q.execute();
        for (const auto& renamed : renamedAttachments) {
            q.setSql({"update " + m_desc.attachmentTable + " set name = :newname ", " where xbun = :xbun and name = :name"});
            q.bind(":newname", renamed.second);
            q.bind(":xbun", now.xbun);
            q.bind(":name", renamed.first);
            q.execute();
        }
        op.commit(tx);
        return now;
    });
}

// ---------------------------------------------------------------- lots

bool Corrector::isLotRegistered(qint64 xbun, const DrawingRecords::Lot& lot)
{
    // Looks for a lot row of this drawing that equals lot in all five columns, with the sub number
    // normalised.
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun from " + m_store.lotTable() + " ", " where xbun = :xbun" + kLotMatch});
    q.bind(":xbun", xbun);
    bindLot(q, lot);
    q.open();
    return !q.eof();
}

void Corrector::addLot(qint64 xbun, const DrawingRecords::Lot& lot)
{
    requireCategory(lot);
    if (isLotRegistered(xbun, lot))
        throw AppError("이미 추가된 지번입니다! 확인하십시오.");
    m_store.insertLot(xbun, lot);
}

// The new values must name a category and must not match any lot the drawing already has, the old
// lot included, so saving a lot unchanged is refused as already registered. Only the row matching
// old in all five columns is updated.
void Corrector::modifyLot(qint64 xbun, const DrawingRecords::Lot& old, const DrawingRecords::Lot& now)
{
    requireCategory(now);
    if (isLotRegistered(xbun, now))
        throw AppError("이미 추가된 지번입니다! 확인하십시오.");
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update " + m_store.lotTable() + " ",
              " set xcode = :n1, san = :n2, juso1 = :n3, juso2 = :n4, zimok = :n5", " where xbun = :xbun" + kLotMatch});
    q.bind(":xbun", xbun);
    bindLot(q, now, ":n");
    bindLot(q, old);
    q.execute();
}

void Corrector::deleteLot(qint64 xbun, const DrawingRecords::Lot& lot)
{
    // The count is read before the delete, so the last lot of a drawing cannot be removed.
    if (CheckResult r = deleteLotCheck(m_store.lotCount(xbun)))
        throw AppError(r->message);
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"delete from " + m_store.lotTable() + " ", " where xbun = :xbun" + kLotMatch});
    q.bind(":xbun", xbun);
    bindLot(q, lot);
    q.execute();
}

// Sets the region code of every lot of the drawing at once; the code itself is not checked.
void Corrector::batchRegion(qint64 xbun, const QString& regionCode)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update " + m_store.lotTable() + " ", " set xcode = :xcode ", " where xbun = :xbun"});
    q.bind(":xcode", regionCode);
    q.bind(":xbun", xbun);
    q.execute();
}

// Sets the forest flag of every lot of the drawing, for kinds with the forest batch panel only.
void Corrector::batchSan(qint64 xbun, bool san)
{
    requirePart(m_desc.has(DrawingPanel::ForestBatch));
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update " + m_desc.lotTable + " ", " set san = :san ", " where xbun = :xbun"});
    q.bind(":san", san ? 1 : 0);
    q.bind(":xbun", xbun);
    q.execute();
}

// ---------------------------------------------------------------- attachments

Saved<Attachment> Corrector::addAttachment(qint64 xbun, int kind, const QString& sourceFile)
{
    // The picture and name checks run before the operation opens. Inside it, the drawing row is
    // read and locked, and the source file goes through the move journal into the drawing's
    // folder, under a fresh name that ckNames builds from its file name. The attachment row stores
    // the name the journal gave.
    requirePart(m_desc.has(DrawingPanel::Attachments));
    PictureCheck::require(sourceFile);
    StoredNames::requireKeepableName(sourceFile);
    return ArchiveOperation::run(m_module, m_desc.noun + " 첨부 등록", m_root, [&](ArchiveOperation& op) {
        DbTransaction tx(m_module);
        const Record drawing = m_store.record(xbun);
        lockDrawing(op, drawing);
        MoveJournal& moves = op.moves();
        Attachment a{xbun, kind, moves.moveToFreshName(sourceFile, folderOf(drawing.path),
                                                       ckNames(QFileInfo(sourceFile).fileName(), m_clock))};
        m_store.insertAttachment(a);
        op.commit(tx);
        return a;
    });
}

// Rewrites only the kind of the attachment matching its drawing, old kind and name; the file keeps
// its name and folder, so no archive operation runs.
void Corrector::changeAttachmentKind(const Attachment& a, int newKind)
{
    requirePart(m_desc.has(DrawingPanel::Attachments));
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update " + m_desc.attachmentTable + " set kind = :newkind ", " where xbun = :xbun and kind = :kind and name = :name"});
    q.bind(":newkind", newKind);
    q.bind(":xbun", a.xbun);
    q.bind(":kind", a.kind);
    q.bind(":name", a.name);
    q.execute();
}

// ---------------------------------------------------------------- restore

QString Corrector::restoreTarget(const QString& source, const QString& storedName, MoveJournal& moves) const
{
    // An empty restore folder, or one that is not a directory, stops the restore before any file
    // is moved. The journal picks a fresh name in that folder, and the full path is returned.
    if (m_restore.isEmpty() || !QFileInfo(m_restore).isDir())
        throw AppError("복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.");
    const QString name = moves.moveToFreshName(source, m_restore, restoreNames(storedName, m_clock));
    return QDir(m_restore).filePath(name);
}

// Moves the image and then each attachment into the restore folder, so the returned list starts
// with the image's path. After that, the drawing's rows are deleted from the file and lot tables,
// and from the attachment table for kinds that have attachments.
Saved<QStringList> Corrector::restoreBundle(qint64 xbun)
{
    return ArchiveOperation::run(m_module, m_desc.noun + " 복구", m_root, [&](ArchiveOperation& op) {
        DbTransaction tx(m_module);
        const Record r = m_store.record(xbun);
        lockDrawing(op, r);
        const QList<Attachment> attachments = m_store.attachments(xbun);
        MoveJournal& moves = op.moves();
        QStringList restored{restoreTarget(m_store.imageFile(r), r.name, moves)};
        for (const Attachment& a : attachments)
            restored << restoreTarget(m_store.attachmentFile(r, a), a.name, moves);

        DbQuery q(m_module, "ExeQuery");
        QStringList tables{m_store.fileTable(), m_store.lotTable()};
        if (m_desc.has(DrawingPanel::Attachments))
            tables << m_desc.attachmentTable;
        for (const QString& table : tables) {
            q.setSql({"delete from " + table + " ", " where xbun = :xbun"});
            q.bind(":xbun", xbun);
            q.execute();
        }
        op.commit(tx);
        return restored;
    });
}

Saved<QString> Corrector::restoreAttachment(const Attachment& a)
{
    requirePart(m_desc.has(DrawingPanel::Attachments));
    return ArchiveOperation::run(m_module, m_desc.noun + " 첨부 복구", m_root, [&](ArchiveOperation& op) {
        DbTransaction tx(m_module);
        const Record drawing = m_store.record(a.xbun);
        lockDrawing(op, drawing);
        // The attachment's own row is required as well as the drawing's, matching drawing, kind
        // and name.
        op.requireRow(m_desc.attachmentTable, {{"xbun", a.xbun}, {"kind", a.kind}, {"name", a.name}});
        MoveJournal& moves = op.moves();
        const QString restored = restoreTarget(m_store.attachmentFile(drawing, a), a.name, moves);
        DbQuery q(m_module, "ExeQuery");
        q.setSql({"delete from " + m_desc.attachmentTable + " ", " where xbun = :xbun and kind = :kind and name = :name"});
        bindAttachment(q, a);
        q.execute();
        op.commit(tx);
        return restored;
    });
}

// Reads every key of the volume first, then restores each drawing in its own restoreBundle
// operation, so each one commits on its own; the notices from all of them are gathered. With three
// drawings, progress gets 33, 66 and 100. An empty volume returns 0 and never calls progress.
Saved<int> Corrector::restoreVolume(int xno, const std::function<void(int)>& progress)
{
    requirePart(m_desc.has(DrawingPanel::VolumeNumber));
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun from " + m_desc.fileTable + " ", " where xno = :xno ", " order by xbun"});
    q.bind(":xno", xno);
    const QList<qint64> keys = keysOf(q);
    return keepNotices([&](QStringList& notices) {
        for (int i = 0; i < keys.size(); ++i) {
            notices += restoreBundle(keys[i]).notices;
            if (progress)
                progress((i + 1) * 100 / int(keys.size()));
        }
        return int(keys.size());
    });
}

Saved<QString> Corrector::restoreIndexSheet(const IndexSheet& s)
{
    requirePart(m_desc.has(DrawingPanel::IndexSheets));
    return ArchiveOperation::run(m_module, m_desc.noun + " 색인 복구", m_root, [&](ArchiveOperation& op) {
        DbTransaction tx(m_module);
        op.requireRow(m_desc.indexTable, {{"xbun", s.xbun}, {"name", s.name}});
        MoveJournal& moves = op.moves();
        const QString restored = restoreTarget(m_store.indexSheetFile(s), s.name, moves);
        DbQuery q(m_module, "ExeQuery");
        // The index row is required to match both key and name, but this delete matches the key
        // alone, so every index row of that drawing is removed.
        q.setSql({"delete from " + m_desc.indexTable + " ", " where xbun = :xbun"});
        q.bind(":xbun", s.xbun);
        q.execute();
        op.commit(tx);
        return restored;
    });
}

} // namespace DrawingCorrection
