#pragma once
#include "drawings/drawingrecords.h"
#include "lots/lotstep.h"
#include "shell/refusal.h"

#include <QList>
#include <QString>

#include <functional>

class Tmodule;
class MoveJournal;
class ArchiveOperation;

// What the correction windows of drawings and area books do to stored documents: searching them
// again, rewriting a document's attributes (moving its files when the year changes), correcting
// its lots and taking documents, attachments and index sheets back out of the archive. One class
// serves both kinds; the drawing-only parts (attachments, index sheets, volumes) refuse a book.
namespace DrawingCorrection {

using DrawingRecords::Attachment;
using DrawingRecords::IndexSheet;
using DrawingRecords::Record;

// ---------------------------------------------------------------- search

struct YearRange {
    bool on = false;
    QString from;   // four digits
    QString to;
};

// The lot search fields as the user left them (sub-number "0" already counts as none).
struct LotQuery {
    QString village;    // empty when not chosen
    QString regionCode;
    bool san = false;
    QString main;
    QString sub;
};

enum class SearchTab { Lot, Kind, FileName };

// The checks of "검색" per tab, in the order the user meets their messages.
CheckResult searchCheck(DrawingKind kind, SearchTab tab, const LotQuery& lot, const YearRange& years,
                        const QString& fileName);

// The result grid of the correction window: the columns of the search's results and, where the
// kind keeps volumes, the volume number (xno) after them.
QStringList resultHeadings(const DrawingDescription& kind);
QStringList resultRow(Tmodule& module, const DrawingDescription& kind, const Record& r);

// ---------------------------------------------------------------- lot edit checks

// The lot edit fields turned into codes.
struct LotEntry {
    QString village;
    DrawingRecords::Lot lot;   // xcode, san, juso1, juso2 (as typed), zimok (code, "" or "0" when unknown)
};

// "마커" of drawings, "수정" of both kinds, "추가" of books (which asks for the address in other words).
// registered: IsLotRegistered for the entry.
CheckResult lotEntryCheck(DrawingKind kind, bool adding, const LotEntry& entry, bool registered);
// "삭제": the last lot of a document stays.
CheckResult deleteLotCheck(int lotCount);
// The arrows of the correction windows: the down arrow does nothing from an empty main number
// (the up arrow starts from "0"); the year range is checked as the search checks it.
inline StepRules stepRules()
{
    StepRules r;
    r.downNeedsMain = true;
    return r;
}

// "일괄수정": the village must be chosen in both modes.
CheckResult batchCheck(const QString& village);
// "수정" of the attributes.
CheckResult modifyCheck(const QString& year, int kindCode);
// "검색" of the index sheets.
CheckResult indexSearchCheck(const QString& volume);

// ---------------------------------------------------------------- the operations

class Corrector {
public:
    Corrector(Tmodule& module, DrawingKind kind, QString archiveRoot, QString restoreFolder,
              DrawingRecords::Clock clock = DrawingRecords::systemClock);

    DrawingRecords::Store& store() { return m_store; }
    DrawingKind kind() const { return m_desc.kind; }

    // Result rows in the order the window lists them; every drawing once.
    QList<Record> searchByLot(const LotQuery& lot, const YearRange& years);
    QList<Record> searchByKind(int kindCode, const YearRange& years);
    QList<Record> searchByFileName(const QString& typed, const YearRange& years);   // ".jpg" appended

    // The stepping arrows: the next registered lot of the search region and forest flag, and with
    // the year range only lots of drawings within it.
    LotSource lotSource(bool san, const YearRange& years) const;

    // Rewrites the attributes of the open document (its xbun). A changed year moves the image
    // (and a drawing's attachments) into the new year's folder first; the rows follow in one
    // transaction and the files go back when they fail. Returns the stored record.
    Saved<Record> modifyBundle(const Record& edited, int memberCode);

    // Lots of the open document. Old lots are matched by their stored codes.
    bool isLotRegistered(qint64 xbun, const DrawingRecords::Lot& lot);
    void addLot(qint64 xbun, const DrawingRecords::Lot& lot);
    void modifyLot(qint64 xbun, const DrawingRecords::Lot& old, const DrawingRecords::Lot& now);
    void deleteLot(qint64 xbun, const DrawingRecords::Lot& lot);
    void batchRegion(qint64 xbun, const QString& regionCode);
    void batchSan(qint64 xbun, bool san);

    // Attachments of a drawing.
    Saved<Attachment> addAttachment(qint64 xbun, int kind, const QString& sourceFile);
    void changeAttachmentKind(const Attachment& a, int newKind);

    // Restore: the files go to the restore folder under the restored-name rule, never
    // overwriting; the rows go in one transaction afterwards. A failed move or a failed delete
    // leaves everything as it was. Returns the restored files' native paths.
    Saved<QStringList> restoreBundle(qint64 xbun);
    Saved<QString> restoreAttachment(const Attachment& a);
    // Every drawing of the volume, each one whole; progress gets the percentage after each. What
    // the drawings must tell comes back once, with the count or with the error that stops it.
    Saved<int> restoreVolume(int xno, const std::function<void(int)>& progress = {});
    Saved<QString> restoreIndexSheet(const IndexSheet& s);

private:
    QList<Record> recordsOf(const QList<qint64>& keys);
    QString folderOf(const QString& storedFolder) const;
    QString restoreTarget(const QString& source, const QString& storedName, MoveJournal& moves) const;
    void requirePart(bool kindHasIt) const;
    void lockDrawing(ArchiveOperation& op, const DrawingRecords::Record& loaded) const;

    Tmodule& m_module;
    const DrawingDescription& m_desc;
    QString m_root;
    QString m_restore;
    DrawingRecords::Clock m_clock;
    DrawingRecords::Store m_store;
};

} // namespace DrawingCorrection
