/*
 * Gathers every stored document that names one lot, across the land-register cards, change
 * resolutions, replotting plans, area books and survey drawings, as Hit rows for the total search
 * window. search calls the finders in that fixed order, before then after where both exist, and
 * stamps each hit with the lot's forest flag. Each finder reads its own tables through DbQuery and
 * builds the description from names looked up through P8_Lib. storedFile turns a hit back into a
 * file path through the archive its kind belongs to, and printScalePercent reads the zoom box.
 */
#include "land_registers/totalsearch.h"

#include "platform/dberror.h"
#include "shell/archivepath.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

namespace TotalSearch {

namespace {

using namespace P8_Lib;

// A page (volume code, page number) of a change resolution or replotting plan.
struct PageKey {
    qint64 xcode = 0;
    qint64 fcode = 0;
};

// The integer tables are bound with the lot's numbers as integers, unlike bindTextLot, which binds
// the text.
void bindIntegerLot(DbQuery& q, const Lot& lot)
{
    q.bind(":region", lot.region);
    q.bind(":san", lot.forest ? 1 : 0);
    q.bind(":juso1", lot.mainNumber());
    q.bind(":juso2", lot.subNumber());
}

// The pages whose lot table (c_idnbefor, c_hzafter ...) lists the lot; grouped, a page comes once.
QList<PageKey> pagesListingLot(Tmodule& m, const QString& table, const Lot& lot, bool grouped)
{
    // Grouping makes a page that lists the lot on several rows come back once.
    DbQuery q(m, "TempQuery");
    q.setSql({"select xcode, fcode from " + table + " ", " where zipcode = :region and san = :san ",
              " and juso1 = :juso1 and juso2 = :juso2 "});
    if (grouped)
        q.addLine(" group by xcode, fcode ");
    q.addLine(" order by xcode, fcode");
    bindIntegerLot(q, lot);
    q.open();
    QList<PageKey> out;
    for (; !q.eof(); q.next())
        out << PageKey{q.integer("xcode"), q.integer("fcode")};
    return out;
}

// The page's row joined with its volume, opened on q; false when the page has no row.
bool openPage(DbQuery& q, const QString& file, const QString& book, const QString& bookName, const PageKey& page)
{
    // The page row is joined to its volume by xcode; the volume name column differs between
    // archives, so it is passed in.
    q.setSql({QString("select %1.xkind, %1.path, %1.name, %2.sdate, %2.%3 from %1, %2 ").arg(file, book, bookName),
              QString(" where %1.xcode = :xcode and %1.fcode = :fcode ").arg(file),
              QString(" and %1.xcode = %2.xcode").arg(file, book)});
    q.bind(":xcode", page.xcode);
    q.bind(":fcode", page.fcode);
    q.open();
    return !q.eof();
}

Hit hitOfRow(const DbQuery& q, const QString& kind, const QString& description, const QString& side)
{
    return Hit{kind, description, side, q.text("path"), q.text("name")};
}

} // namespace

QList<int> landRegisterCodes(bool forest)
{
    // Codes 19 and 20 are in both lists, so those pages appear for forest and ordinary lots alike.
    if (forest)
        return {6, 7, 8, 9, 15, 16, 17, 18, 19, 20};
    return {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 19, 20};
}

QList<Hit> landRegisterHits(Tmodule& m, const Lot& lot)
{
    const QList<int> codes = landRegisterCodes(lot.forest);
    QStringList binds;
    // One bind per code; example: an ordinary lot gives ":gubun0" to ":gubun11" joined by " or ".
    for (int i = 0; i < codes.size(); ++i)
        binds << QString(":gubun%1").arg(i);
    QStringList conditions;
    for (const QString& b : binds)
        conditions << "gubun = " + b;

    DbQuery q(m, "TempQuery");
    // The card table is matched without san; the forest flag acts only through the classification
    // codes chosen.
    q.setSql({"select * from c_cardfile ", " where xcode = :region ", " and juso1 = :juso1 and juso2 = :juso2 ",
              " and (" + conditions.join(" or ") + ") ", " order by gubun, frck"});
    q.bind(":region", lot.region);
    q.bind(":juso1", lot.main);
    q.bind(":juso2", lot.sub);
    for (int i = 0; i < codes.size(); ++i)
        q.bind(binds[i], codes[i]);
    q.open();
    struct Page {
        int gubun;
        bool back;
        QString path, name;
    };
    QList<Page> pages;
    // All rows are read into the list before any classification name is looked up.
    for (; !q.eof(); q.next())
        pages << Page{int(q.integer("gubun")), q.flag("frck"), q.text("path"), q.text("name")};

    QList<Hit> out;
    for (const Page& p : pages) {
        const QString description = QStringList{GubunNameOfLevel(m, p.gubun, 1), GubunNameOfLevel(m, p.gubun, 2),
                                                GubunNameOfLevel(m, p.gubun, 3)}
                                        .join("-");
        out << Hit{kCard, description, p.back ? QStringLiteral("뒷면") : QStringLiteral("앞면"), p.path, p.name};
    }
    return out;
}

QList<Hit> changeResolutionHits(Tmodule& m, const Lot& lot, bool after)
{
    QList<Hit> out;
    // Change resolutions are grouped, so a page lists once per lot; replotting plans below are
    // not, and a plan page listing the lot on several rows gives a hit for each.
    for (const PageKey& page : pagesListingLot(m, after ? "c_idnafter" : "c_idnbefor", lot, true)) {
        DbQuery q(m, "TempQuery2");
        // A page listed in the lot table without its own row or volume is skipped.
        if (!openPage(q, "c_idnfile", "c_idnbook", "bname", page))
            continue;
        const QString description =
            QStringList{q.text("sdate"), IdnKindName(m, int(q.integer("xkind"))), q.text("bname")}.join("_");
        out << hitOfRow(q, kIdn, description, after ? QStringLiteral("이동후") : QStringLiteral("이동전"));
    }
    return out;
}

QList<Hit> replottingPlanHits(Tmodule& m, const Lot& lot, bool after)
{
    QList<Hit> out;
    for (const PageKey& page : pagesListingLot(m, after ? "c_hzafter" : "c_hzbefor", lot, false)) {
        DbQuery q(m, "TempQuery2");
        if (!openPage(q, "c_hzfile", "c_hzbook", "zname", page))
            continue;
        const QString description =
            QStringList{q.text("sdate"), q.text("zname"), HzKindName(m, int(q.integer("xkind")))}.join("_");
        out << hitOfRow(q, kHz, description, after ? QStringLiteral("환지") : QStringLiteral("종전"));
    }
    return out;
}

namespace {

// Year, survey kind, scale and sheet number of a drawing or book row.
QString drawingDescription(Tmodule& m, const DbQuery& q, const QString& separator)
{
    return QStringList{q.text("xdate"), CkKindName(m, int(q.integer("xkind"))), ScaleText(int(q.integer("xscale"))),
                       q.text("doho")}
        .join(separator);
}

void bindTextLot(DbQuery& q, const Lot& lot)
{
    q.bind(":region", lot.region);
    q.bind(":san", lot.forest ? 1 : 0);
    q.bind(":juso1", lot.main);
    q.bind(":juso2", lot.sub);
}

QString attachmentSide(qint64 kind)
{
    switch (kind) {
    // Kinds outside 0 to 2 give an empty side text.
    case 0: return QStringLiteral("뒷면");
    case 1: return QStringLiteral("첨부 도면");
    case 2: return QStringLiteral("첨부 서류");
    default: return {};
    }
}

} // namespace

QList<Hit> areaBookHits(Tmodule& m, const Lot& lot)
{
    DbQuery q(m, "TempQuery");
    q.setSql({"select c_mzfile.xbun, c_mzfile.xdate, c_mzfile.xkind, c_mzfile.xscale, c_mzfile.doho, c_mzfile.path, "
              "c_mzfile.name ",
              " from c_mzfile, c_mzjuso ", " where c_mzjuso.xcode = :region and c_mzjuso.san = :san ",
              " and c_mzjuso.juso1 = :juso1 and c_mzjuso.juso2 = :juso2 ", " and c_mzfile.xbun = c_mzjuso.xbun ",
              " group by c_mzfile.xbun, c_mzfile.xdate, c_mzfile.xkind, c_mzfile.xscale, c_mzfile.doho, "
              "c_mzfile.path, c_mzfile.name ",
              " order by c_mzfile.xbun, c_mzfile.xdate"});
    bindTextLot(q, lot);
    q.open();
    QList<Hit> out;
    for (; !q.eof(); q.next())
        out << hitOfRow(q, kMz, drawingDescription(m, q, "_"), QString());
    return out;
}

QList<Hit> surveyDrawingHits(Tmodule& m, const Lot& lot)
{
    DbQuery q(m, "TempQuery");
    q.setSql({"select xbun from c_ckjuso ", " where xcode = :region and san = :san ",
              " and juso1 = :juso1 and juso2 = :juso2 ", " group by xbun order by xbun"});
    bindTextLot(q, lot);
    q.open();
    QList<qint64> drawings;
    for (; !q.eof(); q.next())
        drawings << q.integer("xbun");

    QList<Hit> out;
    DbQuery row(m, "TempQuery2");
    for (qint64 xbun : drawings) {
        row.setSql({"select * from c_ckfile ", " where xbun = :xbun"});
        row.bind(":xbun", xbun);
        row.open();
        if (row.eof())
            continue;
        // The drawing and its attachment are read through the one query, reopened per statement.
        const Hit drawing = hitOfRow(row, kCk, drawingDescription(m, row, "-"), QStringLiteral("앞면"));
        out << drawing;
        // One attachment is listed: the back side when there is one, else the first attachment
        // by kind and name, so the row listed does not depend on the engine.
        row.setSql({"select * from c_ckextfile ", " where xbun = :xbun", " order by kind, name"});
        row.bind(":xbun", xbun);
        row.open();
        if (!row.eof())
            out << Hit{kCk, drawing.description, attachmentSide(row.integer("kind")), drawing.path, row.text("name")};
    }
    return out;
}

QList<Hit> search(Tmodule& m, const Lot& lot)
{
    QList<Hit> out = landRegisterHits(m, lot);
    out += changeResolutionHits(m, lot, false);
    out += changeResolutionHits(m, lot, true);
    out += replottingPlanHits(m, lot, false);
    out += replottingPlanHits(m, lot, true);
    out += areaBookHits(m, lot);
    out += surveyDrawingHits(m, lot);
    for (Hit& hit : out)
        hit.forest = lot.forest;
    return out;
}

std::optional<DocKind> archiveOf(const QString& kind)
{
    if (kind == kCard)
        return DocKind::Card;
    if (kind == kIdn)
        return DocKind::Idn;
    if (kind == kHz)
        return DocKind::Hz;
    if (kind == kMz)
        return DocKind::Mz;
    if (kind == kCk)
        return DocKind::Ck;
    return std::nullopt;
}

QString storedFile(const Settings& settings, const Hit& hit)
{
    const std::optional<DocKind> archive = archiveOf(hit.kind);
    // A kind without an archive of its own has no stored file: the same refusal as a bad folder.
    return ArchivePath::fileIn(archive ? settings.saveDir(*archive) : QString(), hit.path, hit.name);
}

std::optional<int> printScalePercent(const QString& zoomText)
{
    QString digits = zoomText;
    // Example: "150 %" becomes 150; "0%", "-20%" and "abc" give no scale.
    digits.remove('%').remove(' ');
    bool ok = false;
    const int percent = digits.toInt(&ok);
    if (!ok || percent <= 0)
        return std::nullopt;
    return percent;
}

} // namespace TotalSearch
