/*
 * Describes the two document kinds through one catalogue of column mappers. Each column name maps
 * to a pair of functions: one turns a record field into a bind value, the other reads it back from
 * a query. A kind's column lists select from that catalogue. drawings() and books() fill a
 * DrawingDescription for each kind, and of() builds both once and hands out references. The bind
 * and read methods walk the kind's lists, so insert, update and select share one mapping, while
 * folder and name choices dispatch on the kind.
 */
#include "drawings/drawingkind.h"

#include "drawings/drawingrecords.h"
#include "shell/dbquery.h"
#include "shell/p8_lib.h"

#include <QHash>

namespace {

using DrawingRow = DrawingRecords::Record;
using DrawingLot = DrawingRecords::Lot;

// How one column of a row is written from and read into its record. Every column of both kinds
// is listed once here; a kind's column list picks the ones its table has.
template <class Row>
struct Column {
    std::function<QVariant(const Row&)> value;
    std::function<void(Row&, const DbQuery&)> read;
};

template <class Row>
Column<Row> textColumn(QString Row::*field, const char* name)
{
    // The pointer-to-member lets one helper serve every QString field. The column name is captured
    // for the read side, while the bind placeholder comes from bindColumns.
    return {[field](const Row& r) { return QVariant(r.*field); },
            [field, name](Row& r, const DbQuery& q) { r.*field = q.text(name); }};
}

template <class Row>
Column<Row> intColumn(int Row::*field, const char* name)
{
    // The result of q.integer is narrowed to int for the record field.
    return {[field](const Row& r) { return QVariant(r.*field); },
            [field, name](Row& r, const DbQuery& q) { r.*field = int(q.integer(name)); }};
}

const char* const kCornerColumns[8] = {"ltx", "lty", "rtx", "rty", "rbx", "rby", "lbx", "lby"};

const QHash<QString, Column<DrawingRow>>& allRecordColumns()
{
    // The immediately invoked lambda builds the map on the first call only, so the corner loop
    // runs a single time.
    static const QHash<QString, Column<DrawingRow>> columns = [] {
        QHash<QString, Column<DrawingRow>> c{
            {"xdate", textColumn(&DrawingRow::xdate, "xdate")},   {"xkind", intColumn(&DrawingRow::xkind, "xkind")},
            {"xscale", intColumn(&DrawingRow::xscale, "xscale")}, {"doho", textColumn(&DrawingRow::doho, "doho")},
            {"xno", intColumn(&DrawingRow::xno, "xno")},          {"remark", textColumn(&DrawingRow::remark, "remark")},
            {"path", textColumn(&DrawingRow::path, "path")},      {"name", textColumn(&DrawingRow::name, "name")},
            {"iuser", intColumn(&DrawingRow::iuser, "iuser")},    {"idate", textColumn(&DrawingRow::idate, "idate")},
            {"itime", textColumn(&DrawingRow::itime, "itime")},
        };
        for (int i = 0; i < 8; ++i) {
            const char* name = kCornerColumns[i];
            // The corners share one array field, so each mapper captures its index. name points
            // into kCornerColumns, which lives for the whole program, so the captured pointer
            // stays valid.
            c.insert(name, {[i](const DrawingRow& r) { return QVariant(r.corners[i]); },
                            [i, name](DrawingRow& r, const DbQuery& q) { r.corners[i] = q.text(name); }});
        }
        return c;
    }();
    return columns;
}

const QHash<QString, Column<DrawingLot>>& allLotColumns()
{
    static const QHash<QString, Column<DrawingLot>> columns{
        {"xcode", textColumn(&DrawingLot::xcode, "xcode")},
        {"san", {[](const DrawingLot& l) { return QVariant(l.san ? 1 : 0); }, [](DrawingLot& l, const DbQuery& q) { l.san = q.flag("san"); }}},
        {"juso1", textColumn(&DrawingLot::juso1, "juso1")},
        // "0" is stored as no sub-number, so a lot is found by one form of its number
        {"juso2", {[](const DrawingLot& l) { return QVariant(DrawingRecords::normalisedSub(l.juso2)); },
                   [](DrawingLot& l, const DbQuery& q) { l.juso2 = q.text("juso2"); }}},
        {"zimok", textColumn(&DrawingLot::zimok, "zimok")},
        {"xv", intColumn(&DrawingLot::xv, "xv")},
        {"yv", intColumn(&DrawingLot::yv, "yv")},
    };
    return columns;
}

template <class Row>
void bindColumns(DbQuery& q, const QHash<QString, Column<Row>>& all, const QStringList& columns, const Row& row)
{
    for (const QString& c : columns)
        q.bind(":" + c, all[c].value(row));
}

template <class Row>
void readColumns(const DbQuery& q, const QHash<QString, Column<Row>>& all, const QStringList& columns, Row& row)
{
    for (const QString& c : columns)
        all[c].read(row, q);
}

DrawingDescription drawings()
{
    DrawingDescription d;
    d.kind = DrawingKind::Ck;
    d.archive = DocKind::Ck;
    d.fileTable = "c_ckfile";
    d.lotTable = "c_ckjuso";
    d.attachmentTable = "c_ckextfile";
    d.indexTable = "c_ckidx";
    // The order is xdate … xno, then the eight corners, then remark … itime. That gives 19 columns
    // in all, one for each of the 19 keys of allRecordColumns.
    d.fileColumns = QStringList{"xdate", "xkind", "xscale", "doho", "xno"};
    for (const char* corner : kCornerColumns)
        d.fileColumns << corner;
    d.fileColumns << QStringList{"remark", "path", "name", "iuser", "idate", "itime"};
    d.lotColumns = {"xcode", "san", "juso1", "juso2", "zimok", "xv", "yv"};
    d.panels = {DrawingPanel::Markers, DrawingPanel::Attachments, DrawingPanel::VolumeNumber, DrawingPanel::IndexSheets,
                DrawingPanel::Corners, DrawingPanel::FileNameSearch, DrawingPanel::ForestBatch};
    // hasRegistrant goes with the iuser, idate and itime columns listed above; books list none of
    // them.
    d.hasRegistrant = d.checksDigitsFirst = true;
    d.shortName = "ck";
    d.noun = "측량결과도";
    d.zimokHeading = "목";
    d.noLotToAdd = "주소를 선택하십시오!";
    d.registerQuestion = "측량결과도 한 묶음을 등록합니다. 등록하겠습니까?";
    d.deleteLotQuestion = "선택한 지번의 좌표를 삭제하겠습니까?";
    d.lotTabCaption = "지번";
    d.printCaption = "도면 출력";
    d.sendsToCad = d.keepsZoomOnOpen = d.opensOnDoubleClick = d.registrantIsLoginCode = d.printsToScreenRatio = true;
    d.parcelCount = P8_Lib::CkParcelCount;
    return d;
}

DrawingDescription books()
{
    DrawingDescription d;
    d.kind = DrawingKind::Mz;
    d.archive = DocKind::Mz;
    d.fileTable = "c_mzfile";
    d.lotTable = "c_mzjuso";
    // There are seven columns, with no volume, corners or registrant, so those fields of a book
    // record read back stay at their defaults.
    d.fileColumns = {"xdate", "xkind", "xscale", "doho", "remark", "path", "name"};
    d.lotColumns = {"xcode", "san", "juso1", "juso2", "zimok"};
    d.shortName = "mz";
    d.noun = "면적측정부";
    d.zimokHeading = "지목";
    d.noLotToAdd = "주소를 입력하십시오!";
    d.registerQuestion = "입력한 면적측정부를 등록합니다. 등록하겠습니까?";
    d.deleteLotQuestion = "선택한 지번을 삭제하겠습니까?";
    d.lotTabCaption = "지번수정";
    d.printCaption = "출력";
    d.entryKeepsYear = d.reopensFromMenu = true;
    d.parcelCount = P8_Lib::MzParcelCount;
    return d;
}

} // namespace

const DrawingDescription& DrawingDescription::of(DrawingKind kind)
{
    static const DrawingDescription ck = drawings();
    static const DrawingDescription mz = books();
    // Both descriptions are built on the first call and returned by reference for the rest of the
    // run; any kind other than Ck gets the book description.
    return kind == DrawingKind::Ck ? ck : mz;
}

QString DrawingDescription::folderFor(const QString& firstRegionCode, const QString& year) const
{
    // Drawings are filed by year alone and ignore the region; books use both the region and the
    // year.
    return kind == DrawingKind::Ck ? DrawingRecords::ckFolder(year) : DrawingRecords::mzFolder(firstRegionCode, year);
}

std::function<QString()> DrawingDescription::namesFor(const QString& pickedName, int memberCode,
                                                      const StoredNames::Clock& clock) const
{
    // Drawings take their names from the picked name and the clock, books from the member code and
    // the clock; the other argument goes unused.
    return kind == DrawingKind::Ck ? DrawingRecords::ckNames(pickedName, clock)
                                   : DrawingRecords::mzNames(memberCode, clock);
}

void DrawingDescription::bindRow(DbQuery& q, const DrawingRow& r) const
{
    // xbun is not among fileColumns, so it is never bound here.
    bindColumns(q, allRecordColumns(), fileColumns, r);
}

DrawingRow DrawingDescription::readRow(const DbQuery& q) const
{
    DrawingRow r;
    // The key is read separately, so the select must return an xbun column besides the kind's
    // fileColumns.
    r.xbun = q.integer("xbun");
    readColumns(q, allRecordColumns(), fileColumns, r);
    return r;
}

void DrawingDescription::bindLot(DbQuery& q, const DrawingLot& lot) const
{
    bindColumns(q, allLotColumns(), lotColumns, lot);
}

DrawingLot DrawingDescription::readLot(const DbQuery& q) const
{
    DrawingLot lot;
    // A book lot read here keeps xv and yv at their defaults, because its lotColumns leave them
    // out.
    readColumns(q, allLotColumns(), lotColumns, lot);
    return lot;
}
