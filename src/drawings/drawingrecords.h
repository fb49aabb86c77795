#pragma once
#include "drawings/drawingkind.h"
#include "lots/lotnumbers.h"
#include "platform/usernotices.h"
#include "shell/storednames.h"
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class DbQuery;
class Tmodule;

// The stored form of survey result drawings (c_ckfile, c_ckjuso, c_ckextfile, c_ckidx under the
// ck archive root) and area measurement books (c_mzfile, c_mzjuso under the mz root). The two kinds
// are twins: one class, configured by the kind's DrawingDescription, serves both; what only
// drawings have (corner coordinates, volume number, marker positions, attachments, index sheets)
// is ignored for books.

namespace DrawingRecords {

using StoredNames::Clock;
using StoredNames::systemClock;

// A name drawer for MoveJournal::moveToFreshName: called again while the drawn name is taken.
using NameDrawer = std::function<QString()>;

// One lot of a drawing or book. A lot is identified by its first six columns (with xbun).
struct Lot {
    QString xcode;     // region code, "00000" for a pair that is not registered
    bool san = false;  // forest lot
    QString juso1;     // main number
    QString juso2;     // sub-number; empty for none
    QString zimok;     // land category code
    int xv = 0;        // marker centre in image pixels (drawings only)
    int yv = 0;

    bool sameLot(const Lot& o) const
    {
        return xcode == o.xcode && san == o.san && juso1 == o.juso1 && juso2 == o.juso2 && zimok == o.zimok;
    }
};

// The file row of a drawing (all columns) or a book (xbun .. name, the rest unused).
struct Record {
    qint64 xbun = 0;
    QString xdate;     // year, four digits
    int xkind = 0;     // c_ckkind code
    int xscale = 0;    // scale index 0..7
    QString doho;      // sheet number as typed
    QString remark;
    QString path;      // stored folder, "\" separators, trailing "\"
    QString name;      // stored file name
    // drawings only
    int xno = 0;       // volume number, 0 when not given
    std::array<QString, 8> corners{"0", "0", "0", "0", "0", "0", "0", "0"};   // ltx lty rtx rty rbx rby lbx lby
    int iuser = 0;
    QString idate;     // "YYYYMMDD"
    QString itime;     // "HHMM"
};

// A further image of a drawing: kind 0 back side, 1 attached drawing, 2 attached document.
struct Attachment {
    qint64 xbun = 0;
    int kind = 0;
    QString name;      // stored name, in the drawing's folder
};
QString attachmentKindText(int kind);   // "뒷면", "첨부 도면", "첨부 서류"
// Every statement on one attachment row names it by document key, kind and name as :xbun, :kind, :name.
void bindAttachment(DbQuery& q, const Attachment& a);
// What the clerk is told of a drawing whose row is gone.
QString recordGoneMessage();

// A file to register as an attachment.
struct AttachmentSource {
    int kind = 0;
    QString file;      // native path of the picked file
};

struct IndexSheet {
    qint64 xbun = 0;
    int xno = 0;
    QString name;      // stored name inside ArchiveRoot + "색인표\"
    int iuser = 0;
    QString idate;
    QString itime;
};

inline const QString kIndexFolder = QStringLiteral("색인표\\");

// ---------------------------------------------------------------- folders and names

// Drawings: the year + "\". Books: the first lot's region code + "\" + year + "\".
QString ckFolder(const QString& year);
QString mzFolder(const QString& firstRegionCode, const QString& year);

// Drawings, their attachments (and relocated drawings): the picked name, then once
// "YYMMDDHHMMSS_" + the picked name; a third draw (the stamped name is taken too) throws AppError.
NameDrawer ckNames(const QString& pickedName, const Clock& clock);
// What an index sheet's stored name starts with: the volume number and "_".
QString indexPrefix(int xno);
// Index sheets: xno + "_" + name, then xno + "_" + "YYMMDDHHMMSS" + "_" + name, then AppError.
NameDrawer indexNames(int xno, const QString& pickedName, const Clock& clock);
// Books: "YYMMDDHHMMSS" + "_" + member code + "_" + r1 + r2 + ".jpg", drawn afresh each call.
NameDrawer mzNames(int memberCode, const Clock& clock);
// Restore: "re_" + the stored name, then "re_" + "YYMMDDHHMMSS" + r1 + r2 + ".jpg" drawn afresh.
inline NameDrawer restoreNames(const QString& storedName, const Clock& clock)
{
    return StoredNames::restoredNames(storedName, clock);
}

using StoredNames::timeStamp;

// ---------------------------------------------------------------- the records of one kind

class Store {
public:
    Store(Tmodule& module, DrawingKind kind, QString archiveRoot, Clock clock = systemClock);

    DrawingKind kind() const { return m_desc.kind; }
    const DrawingDescription& description() const { return m_desc; }
    QString archiveRoot() const { return m_root; }
    QString fileTable() const { return m_desc.fileTable; }
    QString lotTable() const { return m_desc.lotTable; }

    // Native paths of stored images; AppError when the stored folder or name would leave the root.
    QString imageFile(const Record& r) const;
    QString attachmentFile(const Record& drawing, const Attachment& a) const;
    QString indexSheetFile(const IndexSheet& s) const;

    // Registration: moves the picked file (and the attachments, drawings only) into the archive,
    // then writes the file row, the lots in list order and the attachments in one transaction.
    // Fills path, name (and for drawings iuser, idate, itime) and returns the row with its key.
    // A failed move writes nothing; a failed row moves every file back. Throws AppError/DbError.
    // memberCode names the registering user: iuser of a drawing, the stored name of a book.
    Saved<Record> registerBundle(Record record, QList<Lot> lots, const QString& sourceFile,
                                 const QList<AttachmentSource>& attachments, int memberCode);

    // Index sheet of a volume: moved into ArchiveRoot + "색인표\", then its row.
    Saved<IndexSheet> registerIndexSheet(int xno, const QString& sourceFile, int memberCode);

    // The key of the row stored with these values, 0 when none.
    qint64 ReadBackByStoredFile(const QString& xdate, int xkind, const QString& path, const QString& name);

    // Reading. record() throws AppError when the row is gone.
    Record record(qint64 xbun);
    QList<Lot> lots(qint64 xbun);                  // ordered by xcode, san, juso1, juso2, zimok
    QList<Attachment> attachments(qint64 xbun);    // ordered by kind (then name)
    QList<IndexSheet> indexSheets(int xno);        // ordered by key
    int lotCount(qint64 xbun);

    // For the corrections: one more lot or attachment row of a document, and the native folder
    // of a stored folder inside the archive root (made when missing).
    void insertLot(qint64 xbun, const Lot& lot);
    void insertAttachment(const Attachment& a);
    QString archiveFolder(const QString& storedFolder) const;

private:
    qint64 insertRecord(const Record& r);
    void requireRoot() const;

    Tmodule& m_module;
    const DrawingDescription& m_desc;
    QString m_root;
    Clock m_clock;
};

using LotNumbers::normalisedSub;

} // namespace DrawingRecords
