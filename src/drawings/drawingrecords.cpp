/*
 * Builds the stored folders and name drawers for survey drawings, area books and index sheets, and
 * implements Store, which registers and reads the rows of one kind through that kind's
 * DrawingDescription. Registration checks the picked files first. Then, inside
 * ArchiveOperation::run, it moves each file into its archive folder under a name drawn by a
 * NameDrawer. Only after the moves does it write the file row, the lots and the attachments in one
 * DbTransaction that op.commit closes. The file row goes in first because its generated xbun links
 * the other rows. The reading methods run plain selects on the kind's tables and return nothing
 * for panels the kind lacks.
 */
#include "drawings/drawingrecords.h"

#include "platform/dberror.h"
#include "platform/filemove.h"
#include "shell/archiveoperation.h"
#include "shell/archivepath.h"
#include "shell/picturecheck.h"
#include "shell/storednames.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QFileInfo>

namespace DrawingRecords {

namespace {

// A name that follows its own rule once and then a second form once: the rule gives no third,
// and repeating a taken name would only spin.
NameDrawer ownThenStamped(const QString& own, const std::function<QString()>& stamped)
{
    // The counter sits in a shared_ptr because the lambda is not mutable and copies of the
    // std::function must advance one count; a by-value int could not be incremented.
    auto tries = std::make_shared<int>(0);
    return [own, stamped, tries]() -> QString {
        // stamped() is evaluated only on the second call, so the time stamp is read at the moment
        // of the retry, not when the drawer is made.
        switch ((*tries)++) {
        case 0:
            return own;
        case 1:
            return stamped();
        default:
            throw AppError(QString("같은 이름의 파일이 이미 있습니다. 잠시 후 다시 등록하십시오.\n%1").arg(own));
        }
    };
}

} // namespace

QString attachmentKindText(int kind)
{
    static const QStringList texts = {"뒷면", "첨부 도면", "첨부 서류"};
    // Indexed by Attachment::kind; out-of-range kinds such as -1 or 3 give an empty string.
    return kind >= 0 && kind < texts.size() ? texts[kind] : QString();
}

QString ckFolder(const QString& year)
{
    // For example, year "2019" gives "2019\", a relative folder with the trailing separator
    // Record::path keeps.
    return year + "\\";
}

QString mzFolder(const QString& firstRegionCode, const QString& year)
{
    // For example, region "41110" and year "2019" give "41110\2019\".
    return firstRegionCode + "\\" + year + "\\";
}

NameDrawer ckNames(const QString& pickedName, const Clock& clock)
{
    // [=] copies clock and pickedName into the drawer, so it outlives the caller's references.
    return ownThenStamped(pickedName, [=] { return timeStamp(clock()) + "_" + pickedName; });
}

QString indexPrefix(int xno)
{
    // For example, xno 12 gives "12_".
    return QString::number(xno) + "_";
}

NameDrawer indexNames(int xno, const QString& pickedName, const Clock& clock)
{
    const QString volume = indexPrefix(xno);
    // Both forms keep the volume first: xno 3 and "a.jpg" give "3_a.jpg", then "3_" + stamp +
    // "_a.jpg", then AppError.
    return ownThenStamped(volume + pickedName, [=] { return volume + timeStamp(clock()) + "_" + pickedName; });
}

NameDrawer mzNames(int memberCode, const Clock& clock)
{
    // This drawer ignores the picked name and never throws: every call reads the clock and a new
    // random pair.
    return [=] { return timeStamp(clock()) + "_" + QString::number(memberCode) + "_" + StoredNames::randomPair() + ".jpg"; };
}

// ---------------------------------------------------------------- Store

Store::Store(Tmodule& module, DrawingKind kind, QString archiveRoot, Clock clock)
    : m_module(module), m_desc(DrawingDescription::of(kind)), m_root(std::move(archiveRoot)), m_clock(std::move(clock))
{
}

QString Store::imageFile(const Record& r) const
{
    return ArchivePath::fileIn(m_root, r.path, r.name);
}

QString Store::attachmentFile(const Record& drawing, const Attachment& a) const
{
    return ArchivePath::fileIn(m_root, drawing.path, a.name);
}

QString Store::indexSheetFile(const IndexSheet& s) const
{
    return ArchivePath::fileIn(m_root, kIndexFolder, s.name);
}

void Store::requireRoot() const
{
    // Checked before any folder is made, so an unset or missing root is reported rather than
    // created.
    if (m_root.isEmpty() || !QFileInfo(m_root).isDir())
        throw AppError(QString("저장 폴더를 확인하십시오: %1").arg(m_root));
}

QString Store::archiveFolder(const QString& storedFolder) const
{
    requireRoot();
    const QString folder = ArchivePath::folderIn(m_root, storedFolder);
    // mkpath also returns true when the folder already exists, so only a real failure throws.
    if (!QDir().mkpath(folder))
        throw AppError(QString("폴더를 만들 수 없습니다: %1").arg(folder));
    return folder;
}

Saved<Record> Store::registerBundle(Record record, QList<Lot> lots, const QString& sourceFile,
                                    const QList<AttachmentSource>& attachments, int memberCode)
{
    // The first lot supplies a book's folder region, so a bundle without lots is refused before
    // anything moves.
    if (lots.isEmpty())
        throw AppError("지번이 없습니다.");
    // Every picture and name check runs before ArchiveOperation::run, so a refusal leaves all
    // files where they were.
    PictureCheck::require(sourceFile);
    for (const AttachmentSource& a : attachments)
        PictureCheck::require(a.file);
    // A survey drawing and its attachments keep the names they were picked under.
    if (m_desc.kind == DrawingKind::Ck)
        StoredNames::requireKeepableName(sourceFile);
    for (const AttachmentSource& a : attachments)
        StoredNames::requireKeepableName(a.file);
    // Read once, so idate and itime come from one instant even though the drawers read the clock
    // again later.
    const QDateTime now = m_clock();
    // record and lots are captured by reference and filled in here; the returned copy carries
    // path, name and key.
    return ArchiveOperation::run(m_module, m_desc.noun + " 등록", m_root, [&](ArchiveOperation& op) {
        MoveJournal& moves = op.moves();
        // The folder must be known before the move: it is both the move's target and the stored
        // path.
        record.path = m_desc.folderFor(lots.first().xcode, record.xdate);
        const QString folder = archiveFolder(record.path);
        // The name actually used is stored, e.g. the stamped one when the picked name was already
        // taken.
        record.name = moves.moveToFreshName(sourceFile, folder,
                                            m_desc.namesFor(QFileInfo(sourceFile).fileName(), memberCode, m_clock));
        if (m_desc.hasRegistrant) {
            record.iuser = memberCode;
            record.idate = now.toString("yyyyMMdd");
            record.itime = now.toString("HHmm");
        }
        QList<Attachment> stored;
        // Only kinds with an attachments panel move the attachment files; for other kinds the
        // attachments passed in are dropped. Each one goes into the drawing's folder under
        // ckNames, with key 0 until the file row exists.
        if (m_desc.has(DrawingPanel::Attachments))
            for (const AttachmentSource& a : attachments)
                stored << Attachment{0, a.kind,
                                     moves.moveToFreshName(a.file, folder, ckNames(QFileInfo(a.file).fileName(), m_clock))};

        // The transaction opens only after every file has moved, so no database work is held open
        // across file operations.
        DbTransaction tx(m_module);
        record.xbun = insertRecord(record);
        for (Lot& lot : lots) {
            // Sub-numbers are stored normalised, matching search(), which normalises the queried
            // one the same way.
            lot.juso2 = normalisedSub(lot.juso2);
            insertLot(record.xbun, lot);
        }
        for (Attachment& a : stored) {
            a.xbun = record.xbun;
            insertAttachment(a);
        }
        // Nothing is committed until every row is in; an insert that throws never reaches commit.
        op.commit(tx);
        return record;
    });
}

qint64 Store::insertRecord(const Record& r)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql(ColumnList::insertLines(m_desc.fileTable, m_desc.fileColumns));
    m_desc.bindRow(q, r);
    // The generated xbun is returned so registerBundle can key the lot and attachment rows on it.
    return q.insertReturningKey("xbun");
}

void Store::insertLot(qint64 xbun, const Lot& lot)
{
    DbQuery q(m_module, "ExeQuery");
    // xbun comes first, ahead of the kind's lot columns; bindLot must bind the same column list
    // that names() and binds() produce here.
    q.setSql({"insert into " + m_desc.lotTable + " (xbun, " + ColumnList::names(m_desc.lotColumns) + ")",
              " values (:xbun, " + ColumnList::binds(m_desc.lotColumns) + ")"});
    q.bind(":xbun", xbun);
    m_desc.bindLot(q, lot);
    q.execute();
}

void Store::insertAttachment(const Attachment& a)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into " + m_desc.attachmentTable + " (xbun, kind, name)", " values (:xbun, :kind, :name)"});
    bindAttachment(q, a);
    q.execute();
}

QString recordGoneMessage()
{
    return QStringLiteral("자료가 더 이상 없습니다. 다시 검색하십시오.");
}

void bindAttachment(DbQuery& q, const Attachment& a)
{
    q.bind(":xbun", a.xbun);
    q.bind(":kind", a.kind);
    q.bind(":name", a.name);
}

Saved<IndexSheet> Store::registerIndexSheet(int xno, const QString& sourceFile, int memberCode)
{
    PictureCheck::require(sourceFile);
    // As in registerBundle, the checks precede any move; the name check is told the volume prefix
    // the stored name will carry.
    StoredNames::requireKeepableName(sourceFile, indexPrefix(xno));
    const QDateTime now = m_clock();
    IndexSheet s;
    s.xno = xno;
    s.iuser = memberCode;
    s.idate = now.toString("yyyyMMdd");
    s.itime = now.toString("HHmm");
    return ArchiveOperation::run(m_module, m_desc.noun + " 색인 등록", m_root, [&](ArchiveOperation& op) {
        MoveJournal& moves = op.moves();
        // Index sheets share one folder under the root rather than a year folder; archiveFolder
        // creates it on first use.
        s.name = moves.moveToFreshName(sourceFile, archiveFolder(kIndexFolder),
                                       indexNames(xno, QFileInfo(sourceFile).fileName(), m_clock));
        DbTransaction tx(m_module);
        DbQuery q(m_module, "ExeQuery");
        q.setSql({"insert into " + m_desc.indexTable + " (xno, name, iuser, idate, itime)", " values (:xno, :name, :iuser, :idate, :itime)"});
        q.bind(":xno", s.xno);
        q.bind(":name", s.name);
        q.bind(":iuser", s.iuser);
        q.bind(":idate", s.idate);
        q.bind(":itime", s.itime);
        s.xbun = q.insertReturningKey("xbun");
        op.commit(tx);
        return s;
    });
}

qint64 Store::ReadBackByStoredFile(const QString& xdate, int xkind, const QString& path, const QString& name)
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun from " + m_desc.fileTable + " ",
              " where xdate = :xdate and xkind = :xkind and path = :path and name = :name order by xbun"});
    q.bind(":xdate", xdate);
    q.bind(":xkind", xkind);
    q.bind(":path", path);
    q.bind(":name", name);
    q.open();
    return q.eof() ? 0 : q.integer("xbun");
}

Record Store::record(qint64 xbun)
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun, " + ColumnList::names(m_desc.fileColumns) + " from " + m_desc.fileTable + " ",
              " where xbun = :xbun"});
    q.bind(":xbun", xbun);
    q.open();
    // A row removed since it was found gives the shared gone message instead of an empty Record.
    if (q.eof())
        throw AppError(recordGoneMessage());
    return m_desc.readRow(q);
}

QList<Lot> Store::lots(qint64 xbun)
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select " + ColumnList::names(m_desc.lotColumns) + " from " + m_desc.lotTable + " ",
              " where xbun = :xbun order by " + ColumnList::names(m_desc.lotColumns)});
    q.bind(":xbun", xbun);
    q.open();
    QList<Lot> out;
    for (; !q.eof(); q.next())
        out << m_desc.readLot(q);
    return out;
}

QList<Attachment> Store::attachments(qint64 xbun)
{
    // Kinds without the attachments panel get an empty list without any query.
    if (!m_desc.has(DrawingPanel::Attachments))
        return {};
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun, kind, name from " + m_desc.attachmentTable + " ", " where xbun = :xbun order by kind, name"});
    q.bind(":xbun", xbun);
    q.open();
    QList<Attachment> out;
    for (; !q.eof(); q.next())
        out << Attachment{q.integer("xbun"), int(q.integer("kind")), q.text("name")};
    return out;
}

QList<IndexSheet> Store::indexSheets(int xno)
{
    // Kinds without the index sheet panel get an empty list without any query.
    if (!m_desc.has(DrawingPanel::IndexSheets))
        return {};
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select xbun, xno, name, iuser, idate, itime from " + m_desc.indexTable + " ",
              " where xno = :xno order by xbun"});
    q.bind(":xno", xno);
    q.open();
    QList<IndexSheet> out;
    for (; !q.eof(); q.next())
        out << IndexSheet{q.integer("xbun"), int(q.integer("xno")), q.text("name"), int(q.integer("iuser")),
                          q.text("idate"), q.text("itime")};
    return out;
}

int Store::lotCount(qint64 xbun)
{
    return m_desc.lotCount(m_module, xbun);
}

} // namespace DrawingRecords
