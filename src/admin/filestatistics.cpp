/*
 * Builds the rows of nine file-statistics reports, chosen by number in run(). Each report queries
 * the card, volume and drawing tables, appends data rows to a shared Run, adds to one or both
 * running totals, and passes progress to an optional callback. Some reports first fill the scratch
 * tables c_azck or c_azcard with one count per classification entry or year, then sum or reread
 * them by group; all of this runs inside the DbTransaction that run() opens. addClosingRows then
 * appends the total rows, whose shape depends on the report and, for most reports, on the column
 * count of its layout.
 */
#include "admin/filestatistics.h"

#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace FileStatistics {

namespace {

// The level-2 name that marks the card branch; every level-3 entry outside that branch is reported
// under kBook.
const QString kCard = QStringLiteral("카드");
const QString kBook = QStringLiteral("부책");

QString number(qint64 n)
{
    return QString::number(n);
}

// The state of one run: its rows so far and its two running totals.
struct Run {
    // Both references must outlive the Run; run() builds it on the stack from its own arguments.
    Tmodule& m;
    const ReportProgress& progress;
    qint64 volumeTotal = 0;   // volumes, drawings
    qint64 countTotal = 0;    // everything else
    QList<ReportRow> rows;

    void step(qsizetype done, qsizetype count) const
    {
        // Does nothing when no callback was given.
        if (progress)
            progress(percentDone(done, count));
    }
    // Every row added here is a data row; total rows come only from addClosingRows.
    void add(const QStringList& cells) { rows.append({cells, ReportRow::Kind::Data}); }
    QStringList region(const QString& code) const
    {
        // Three cells: the code, then what RegionName gives for it at levels 1 and 2.
        return {code, P8_Lib::RegionName(m, code, 1), P8_Lib::RegionName(m, code, 2)};
    }
    QStringList classes(int code3) const
    {
        // Three cells, one name per classification level for the level-3 code.
        return {P8_Lib::GubunNameOfLevel(m, code3, 1), P8_Lib::GubunNameOfLevel(m, code3, 2),
                P8_Lib::GubunNameOfLevel(m, code3, 3)};
    }
};

void execute(Tmodule& m, const QString& sql)
{
    // Each call opens its own ExeQuery; used for the scratch-table deletes.
    DbQuery exeQuery(m, "ExeQuery");
    exeQuery.setSql({sql});
    exeQuery.execute();
}

// A level-3 entry belongs to the card branch when its level-2 parent is named "카드".
bool IsCardBranch(Tmodule& m, int code2)
{
    DbQuery q(m, "FuncQuery");
    q.setSql({"select code2,name2 from c_gubun2 ", " where code2 = :code2"});
    q.bind(":code2", code2);
    q.open();
    // False both when no such level-2 row exists and when its name differs; the comparison is
    // exact.
    return !q.eof() && q.text("name2") == kCard;
}

// Walks the level-3 classification entries with their branch; progress after each.
void walkLevel3(Run& r, const std::function<void(int code3, bool card)>& each)
{
    // Each entry costs one further query in IsCardBranch, plus whatever each runs.
    DbQuery q(r.m, "TempQuery");
    q.setSql({"select code3, code2 from c_gubun3", " order by code3"});
    q.open();
    // Taken before the walk, as the denominator for step.
    const int count = q.recordCount();
    for (int done = 0; !q.eof(); q.next()) {
        each(int(q.integer("code3")), IsCardBranch(r.m, int(q.integer("code2"))));
        // The pre-increment makes the last step report done == count.
        r.step(++done, count);
    }
}

void cardBranches(Run& r)
{
    // Cleared first, so the sum below covers only the rows inserted by this walk.
    execute(r.m, "delete from c_azck");
    walkLevel3(r, [&r](int code3, bool card) {
        DbQuery q(r.m, "TempQuery2");
        q.setSql({"select count(gubun) as ctgubun from c_cardfile ", " where gubun = :gubun ", " group by gubun"});
        q.bind(":gubun", code3);
        q.open();
        // An entry with no cards adds no scratch row; grouping by the single bound gubun yields at
        // most one row.
        if (q.eof())
            return;
        DbQuery x(r.m, "ExeQuery");
        x.setSql({"insert into c_azck (xdate, xcount) ", " values (:xdate, :xcount)"});
        // xdate holds the branch here, 1 for card and 2 for book; for example, entries 5 (card, 3
        // cards), 6 (book, 4) and 7 (card, 2) sum to 1 → 5 and 2 → 4.
        x.bind(":xdate", card ? QStringLiteral("1") : QStringLiteral("2"));
        x.bind(":xcount", q.integer("ctgubun"));
        x.execute();
    });
    DbQuery q(r.m, "TempQuery");
    q.setSql({"select xdate, sum(xcount) as cttotal from c_azck ", " group by xdate order by xdate"});
    q.open();
    for (; !q.eof(); q.next()) {
        // Ordered by xdate, so card comes before book; a branch with no cards gives no row at all.
        r.add({q.text("xdate") == "1" ? kCard : kBook, number(q.integer("cttotal"))});
        r.countTotal += q.integer("cttotal");
    }
}

void cardBranchesByRegion(Run& r)
{
    // Cleared first for the same reason as c_azck above.
    execute(r.m, "delete from c_azcard");
    walkLevel3(r, [&r](int code3, bool card) {
        DbQuery q(r.m, "TempQuery2");
        // One row for each region (xcode) that holds cards of this entry.
        q.setSql({"select xcode, count(gubun) as ctgubun from c_cardfile ", " where gubun = :gubun ",
                  " group by xcode, gubun"});
        q.bind(":gubun", code3);
        q.open();
        for (; !q.eof(); q.next()) {
            DbQuery x(r.m, "ExeQuery");
            x.setSql({"insert into c_azcard (xcode, gubun, xzero, xcount) ", " values (:xcode, :gubun, :xzero, :xcount)"});
            x.bind(":xcode", q.text("xcode"));
            // Here the gubun column holds the branch, 1 or 2, instead of the entry code, so the
            // sum below merges all entries of one branch within a region.
            x.bind(":gubun", card ? 1 : 2);
            // xzero is always written as 0.
            x.bind(":xzero", 0);
            x.bind(":xcount", q.integer("ctgubun"));
            x.execute();
        }
    });
    DbQuery q(r.m, "TempQuery");
    q.setSql({"select xcode, gubun, sum(xcount) as cttotal from c_azcard ",
              " group by xcode, gubun order by xcode, gubun"});
    q.open();
    for (; !q.eof(); q.next()) {
        // The five cells are the region's three, the branch label, then the summed count.
        r.add(r.region(q.text("xcode")) << (q.integer("gubun") == 1 ? kCard : kBook) << number(q.integer("cttotal")));
        r.countTotal += q.integer("cttotal");
    }
}

// Reports 2 and 3: pages by region and classification, and by side too.
void classesByRegion(Run& r, bool bySide)
{
    DbQuery q(r.m, "TempQuery");
    if (bySide)
        q.setSql({"select xcode, gubun, frck, count(frck) as cttotal from c_cardfile ",
                  " group by xcode, gubun, frck order by xcode, gubun, frck"});
    else
        q.setSql({"select xcode, gubun, count(gubun) as cttotal from c_cardfile ",
                  " group by xcode, gubun order by xcode, gubun"});
    q.open();
    // The count is taken before the walk, for progress.
    const int count = q.recordCount();
    for (int done = 0; !q.eof(); q.next()) {
        QStringList cells = r.region(q.text("xcode")) + r.classes(int(q.integer("gubun")));
        if (bySide)
            cells << (q.flag("frck") ? "뒷면" : "앞면");
        // The count goes last, so by-side rows have eight cells and the others seven, matching the
        // two classification layouts.
        r.add(cells << number(q.integer("cttotal")));
        r.countTotal += q.integer("cttotal");
        r.step(++done, count);
    }
}

// Column 2 of each year row (column 0): the rows counted for each of the year's items (volumes,
// drawings), one count statement per item; progress after each year. itemsOfYear takes the year
// as :year, countOfItem the item's key as :<key>.
void countPerYear(Run& r, const QStringList& itemsOfYear, const QString& key, const QStringList& countOfItem,
                  const QString& countColumn)
{
    DbQuery q(r.m, "TempQuery");
    // Walks only the rows present at the call, which are the year rows just added; each one's
    // empty third cell is filled in.
    const qsizetype years = r.rows.size();
    for (qsizetype i = 0; i < years; ++i) {
        // The same query object is given the year statement again for each year.
        q.setSql(itemsOfYear);
        q.bind(":year", r.rows[i].cells[0]);
        q.open();
        qint64 counted = 0;
        for (; !q.eof(); q.next()) {
            DbQuery c(r.m, "TempQuery2");
            c.setSql(countOfItem);
            // With key "xcode", this binds :xcode to the item's xcode value.
            c.bind(":" + key, q.integer(key));
            c.open();
            // An item whose count query returns no row adds nothing.
            if (!c.eof())
                counted += c.integer(countColumn);
        }
        // For example, a year with volumes A (12 rows) and B (no rows) gets 12 here and adds 12 to
        // countTotal, while its volume count went to volumeTotal earlier.
        r.rows[i].cells[2] = number(counted);
        r.countTotal += counted;
        r.step(i + 1, years);
    }
}

// Reports 4 and 5: volumes per year, then the pages of each year's volumes.
void volumesByYear(Run& r, const QString& kind)
{
    // Kind "idn" names c_idnbook and c_idnfile and the count columns idntotal and idnftotal.
    const QString book = "c_" + kind + "book";
    const QString file = "c_" + kind + "file";
    DbQuery q(r.m, "TempQuery");
    q.setSql({QString("select sdate, count(xcode) as %1total from %2 ").arg(kind, book),
              " group by sdate order by sdate"});
    q.open();
    for (; !q.eof(); q.next()) {
        const qint64 volumes = q.integer(kind + "total");
        // The third cell is left empty for countPerYear to fill.
        r.add({q.text("sdate"), number(volumes), QString()});
        r.volumeTotal += volumes;
    }
    // A year's items are its volumes by xcode, each counted in the matching file table.
    countPerYear(r, {QString("select xcode from %1 ").arg(book), " where sdate = :year"}, "xcode",
                 {QString("select xcode, count(xcode) as %1ftotal from %2 ").arg(kind, file),
                  " where xcode = :xcode group by xcode"},
                 kind + "ftotal");
}

void areaBooksByYear(Run& r)
{
    DbQuery q(r.m, "TempQuery");
    q.setSql({"select xdate, count(name) as mztotal from c_mzfile ", " group by xdate order by xdate"});
    q.open();
    for (; !q.eof(); q.next()) {
        r.add({q.text("xdate"), number(q.integer("mztotal"))});
        r.countTotal += q.integer("mztotal");
    }
}

void drawingsByYear(Run& r)
{
    // c_azck is reused here, keyed by year in xdate.
    execute(r.m, "delete from c_azck");
    DbQuery q(r.m, "TempQuery");
    // Grouped but not ordered; the ordered read comes from the scratch table below.
    q.setSql({"select xdate, count(name) as cttotal from c_ckfile ", " group by xdate"});
    q.open();
    for (; !q.eof(); q.next()) {
        DbQuery x(r.m, "ExeQuery");
        x.setSql({"insert into c_azck (xdate, xcount) ", " values (:xdate, :xcount)"});
        x.bind(":xdate", q.text("xdate"));
        x.bind(":xcount", q.integer("cttotal"));
        x.execute();
    }
    // Rereads through the scratch table to get the years in order.
    q.setSql({"select * from c_azck order by xdate"});
    q.open();
    for (; !q.eof(); q.next()) {
        r.add({q.text("xdate"), number(q.integer("xcount")), QString()});
        // Drawings per year go to volumeTotal, and their attachments, counted in countPerYear, to
        // countTotal.
        r.volumeTotal += q.integer("xcount");
    }
    // A year's items are its drawings by xbun, each counted in c_ckextfile.
    countPerYear(r, {"select xbun from c_ckfile where xdate = :year"}, "xbun",
                 {"select xbun, count(name) as cttotal from c_ckextfile ", " where xbun = :xbun group by xbun"},
                 "cttotal");
}

void masterDrawingsByRegion(Run& r)
{
    DbQuery q(r.m, "TempQuery");
    q.setSql({"select xcode, count(name) as wdtotal from c_wdfile ", " group by xcode order by xcode"});
    q.open();
    for (; !q.eof(); q.next()) {
        r.add(r.region(q.text("xcode")) << number(q.integer("wdtotal")));
        r.countTotal += q.integer("wdtotal");
    }
}

void addClosingRows(Run& r, int report, qsizetype columns)
{
    using K = ReportRow::Kind;
    if (report == IdnByYear || report == HzByYear) {
        // Year reports with an item column close with one total row: label, volumes, items.
        r.rows.append({{"합계", number(r.volumeTotal), number(r.countTotal)}, K::Total});
    } else if (report == CkByYear) {
        // Ten drawings with 25 attachments give a subtotal row of 10 and 25, then a total row with
        // 35 in its last cell.
        r.rows.append({{"소계", number(r.volumeTotal), number(r.countTotal)}, K::Subtotal});
        r.rows.append({{"합계", QString(), number(r.volumeTotal + r.countTotal)}, K::Total});
    } else {
        // Any other report gets a row as wide as its layout, with the label first, countTotal last
        // and blanks between; three columns give 합계, empty, total.
        QStringList cells(columns);
        cells.first() = "합계";
        cells.last() = number(r.countTotal);
        r.rows.append({cells, K::Total});
    }
}

} // namespace

const QList<Layout>& layouts()
{
    // The statics are built on the first call, and every later call returns the same table.
    static const QList<Column> region = {{"코드", 60}, {"구읍면", 60}, {"동리", 60}};
    static const QList<Column> classes = region + QList<Column>{{"구분1", 60}, {"구분2", 39}, {"구분3", 106}};
    static const QList<Column> volumes = {{"연도", 80}, {"권", 80}, {"첨부서류/도면", 110}};
    // Each entry gives a title, a width and its columns with widths; the two volume-by-year
    // reports also carry a false flag.
    static const QList<Layout> table = {
        {"토지대장 : 카드/부책 검색", 200, {{"구분", 80}, {"갯수", 70}}},
        {"토지대장 : 지역별-카드/부책 검색", 400, region + QList<Column>{{"구분", 80}, {"갯수", 70}}},
        {"토지대장 : 지역별-구분 검색", 500, classes + QList<Column>{{"갯수", 70}}},
        {"토지대장 : 지역별-구분-면 검색", 600, classes + QList<Column>{{"면", 60}, {"갯수", 70}}},
        {"이동결의서 : 연도별 검색", 340, volumes, false},
        {"환지계획서 : 연도별 검색", 340, volumes, false},
        {"면적측정부 : 연도별 검색", 200, {{"연도", 80}, {"면적측정부", 80}}},
        {"측량결과도 : 연도별 검색", 340, {{"연도", 80}, {"측량결과도", 80}, {"첨부도면/서류", 110}}},
        {"세부측량원도 : 지역별 검색", 340, region + QList<Column>{{"세부측량원도", 110}}},
    };
    return table;
}

QList<ReportRow> run(Tmodule& module, int report, const ReportProgress& progress)
{
    // Totals start at zero and the row list starts empty.
    Run r{module, progress, 0, 0, {}};
    // Never committed: the scratch rows live only inside this run (see the header).
    DbTransaction scratch(module);
    switch (report) {
    case CardBranches: cardBranches(r); break;
    case CardBranchesByRegion: cardBranchesByRegion(r); break;
    case ClassesByRegion: classesByRegion(r, false); break;
    case SidesByRegion: classesByRegion(r, true); break;
    case IdnByYear: volumesByYear(r, "idn"); break;
    case HzByYear: volumesByYear(r, "hz"); break;
    case MzByYear: areaBooksByYear(r); break;
    case CkByYear: drawingsByYear(r); break;
    case WdByRegion: masterDrawingsByRegion(r); break;
    // An unknown report number returns no rows, before any closing rows or layout lookup.
    default: return {};
    }
    // Indexes layouts() by the report number itself, so the order of the table must follow the
    // report numbering.
    addClosingRows(r, report, layouts().at(report).columns.size());
    return r.rows;
}

} // namespace FileStatistics
