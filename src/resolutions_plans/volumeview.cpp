/*
 * Supports the windows that read volumes. It finds volumes by year, by second attribute, by lot or
 * by owner, then the pages of a chosen volume that name the searched lot or owner, and it checks a
 * certified-copy print range. Searches build SQL on the kind's table names and bind the query's
 * values. Each search's rows become list texts whose order follows VolumeColumn. Page lists reuse
 * VolumeSearch's reading columns, so the input and reading grids share one column definition. The
 * caller passes a lot or owner query to volumeRows, and later the same query, together with the
 * chosen row's owner, to matchRows.
 */
#include "resolutions_plans/volumeview.h"

#include "lots/lotstep.h"
#include "resolutions_plans/volumesearch.h"
#include "shell/dialect.h"
#include "shell/p8_lib.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "viewer/drawingprint.h"

#include <QLocale>

namespace VolumeView {

namespace {

// The owner number a query holds when nothing was typed; checkQuery treats it, with an empty name,
// as no owner given.
const QString kNoNumber = "000000-0000000";

// Picks the kind's after-move or before-move lot table by the query's side.
QString lotTable(const VolumeKind& t, bool after)
{
    return after ? t.after : t.before;
}

// Strips the dashes a clerk types, so "123456-1234567" is bound as "1234561234567".
QString residentDigits(const QString& typed)
{
    return QString(typed).remove('-');
}

bool ownerSearch(const Query& q)
{
    return q.by == By::OwnerName || q.by == By::OwnerNumber;
}

} // namespace

CheckResult checkQuery(const VolumeKind& t, const Query& q)
{
    const QString& person = t.personNoun;
    switch (q.by) {
    case By::SecondAttribute:
        if (q.second.trimmed().isEmpty())
            return Refusal{t.secondMissing, t.secondField, false};
        break;
    case By::Lot:
        if (q.regionCode.isEmpty() || q.main == 0)
            return Refusal{"검색할 주소를 입력하십시오!", "xjuso1", false};
        break;
    case By::OwnerName:
    case By::OwnerNumber:
        // Both owner fields must be blank to refuse; the focus goes to the box of the chosen
        // search.
        if (q.ownerName.isEmpty() && q.ownerNumber == kNoNumber)
            return Refusal{"검색할 " + person + " 정보를 입력하십시오!", q.by == By::OwnerName ? "f_pname" : "f_pid",
                           false};
        // A Hangul syllable counts two bytes, so one syllable alone is too short.
        if (q.by == By::OwnerName && TextWidth::cp949Bytes(q.ownerName.trimmed()) < 3)
            return Refusal{person + "명 검색은 최소 2글자 이상입니다!", "f_pname", false};
        break;
    case By::Year:
        break;
    }
    return std::nullopt;
}

Refusal notFound(const Query& q)
{
    const QString message = "검색한 대장이 존재하지 않습니다.";
    switch (q.by) {
    case By::Year: return Refusal{message, "f_sdate", false};
    case By::SecondAttribute: return Refusal{message, "f_second", false};
    case By::Lot: return Refusal{message, "xjuso1", false};
    case By::OwnerName: return Refusal{message, "f_pname", false};
    // Falls through to the number field below.
    case By::OwnerNumber: break;
    }
    return Refusal{message, "f_pid", false};
}

QList<FoundVolume> volumeRows(Tmodule& module, const VolumeKind& t, const Query& q)
{
    DbQuery s(module, "TempQuery");
    const QString book = t.book;
    // Prefixes every column with the book table, since the lot and owner joins share column names.
    // For example, book "b" with row columns {"sdate","kname"} gives "b.xcode, b.sdate, b.kname".
    const QString columns = book + "." + QString("xcode, " + t.volumeRowColumns().join(", ")).replace(", ", ", " + book + ".");
    switch (q.by) {
    case By::Year:
        s.setSql({"select " + columns + " from " + book, " where sdate = :sdate", " order by xcode"});
        s.bind(":sdate", q.year);
        break;
    case By::SecondAttribute:
        s.setSql({"select " + columns + " from " + book, " where " + Dialect::likeCondition(t.secondColumn, ":second"),
                  " order by xcode"});
        s.bind(":second", t.secondPattern(q.second));
        break;
    case By::Lot: {
        const QString lots = lotTable(t, q.after);
        // Grouping by every selected column folds a volume that lists the lot on several pages
        // into one row.
        s.setSql({"select " + columns, " from " + book + ", " + lots,
                  " where " + book + ".xcode = " + lots + ".xcode and ",
                  " " + lots + ".zipcode = :region and " + lots + ".san = :san and ",
                  " " + lots + ".juso1 = :juso1 and " + lots + ".juso2 = :juso2 ", " group by " + columns,
                  " order by " + book + ".xcode"});
        s.bind(":region", q.regionCode);
        s.bind(":san", q.san ? 1 : 0);
        s.bind(":juso1", q.main);
        s.bind(":juso2", q.sub);
        break;
    }
    case By::OwnerName:
    case By::OwnerNumber: {
        const QString own = t.owner;
        // Grouping by owner name, number and volume columns gives one row per owner and volume, as
        // FoundVolume expects.
        const QString grouped = own + ".oname, " + own + ".oreg, " + columns;
        const bool byName = q.by == By::OwnerName;
        s.setSql({"select " + grouped, " from " + book + ", " + own, " where " + book + ".xcode = " + own + ".xcode and ",
                  byName ? " " + Dialect::likeCondition(own + ".oname", ":owner") : " " + own + ".oreg = :owner ",
                  " group by " + grouped, " order by " + own + ".oname, " + own + ".oreg, " + book + ".xcode"});
        // A name search matches names that begin with the trimmed text; a number search matches
        // the stored digits exactly.
        s.bind(":owner", byName ? Dialect::prefixPattern(q.ownerName.trimmed()) : residentDigits(q.ownerNumber));
        break;
    }
    }
    s.open();
    // The owner columns exist only in the owner selects, so they are read only for those searches.
    const bool owners = ownerSearch(q);
    QList<FoundVolume> rows;
    for (; !s.eof(); s.next())
        rows << FoundVolume{t.readVolume(s), owners ? s.text("oname") : QString(), owners ? s.text("oreg") : QString()};
    return rows;
}

QStringList volumeTexts(const VolumeKind& t, const FoundVolume& f)
{
    // Formats only a stored number; attribute and lot rows keep the column empty.
    const QString number = f.ownerNumber.isEmpty() ? QString() : P8_Lib::FormatResidentNo(f.ownerNumber);
    // The order follows VolumeColumn: code, owner name, owner number, year, then the kind's two
    // list texts.
    return QStringList{QString::number(f.volume.xcode), f.ownerName, number, f.volume.sdate} + t.listTexts(f.volume);
}

QStringList pageTexts(const VolumeKind& t, const VolumeSearch::ListedPage& l)
{
    return VolumeSearch::pageTexts(VolumeSearch::pageColumns(t, VolumeSearch::PageList::Reading), l);
}

QStringList pageHeadings(const VolumeKind& t)
{
    return VolumeSearch::pageHeadings(VolumeSearch::pageColumns(t, VolumeSearch::PageList::Reading));
}

QString kindShown(const VolumeKind& t, const VolumeSearch::ListedPage& p)
{
    // A page with kind 0 shows its name ("자료없음") only in a replotting plan.
    return p.page.xkind == 0 && !t.planned ? QString() : p.kindName;
}

int pathColumn(const VolumeKind& t)
{
    // -1 when the reading columns have no "path" heading.
    return VolumeSearch::columnOf(VolumeSearch::pageColumns(t, VolumeSearch::PageList::Reading), "path");
}

QList<PageMatch> matchRows(Tmodule& module, const VolumeKind& t, qint64 volumeCode, const Query& q,
                           const QString& rowOwnerName, const QString& rowOwnerNumber)
{
    DbQuery s(module, "TempQuery2");
    const QString file = t.file;
    // A lot search joins the chosen side's lot table; an owner search joins the owner table.
    const QString source = q.by == By::Lot ? lotTable(t, q.after) : t.owner;
    QString numbers;
    for (const QString& c : t.pageColumns)
        if (c != "gkind")
            numbers += ", " + file + "." + c;
    // The last line ends in "and", so one of the branches below must add the closing conditions
    // before the order by.
    s.setSql({"select " + file + ".fcode" + numbers + " ",
              " from " + source + ", " + file, " where " + source + ".xcode = " + file + ".xcode and ",
              " " + source + ".fcode = " + file + ".fcode and ", " " + file + ".xcode = :xcode and "});
    if (q.by == By::Lot) {
        s.addLine(" " + source + ".zipcode = :region and " + source + ".san = :san and ");
        s.addLine(" " + source + ".juso1 = :juso1 and " + source + ".juso2 = :juso2 ");
        s.bind(":region", q.regionCode);
        s.bind(":san", q.san ? 1 : 0);
        s.bind(":juso1", q.main);
        s.bind(":juso2", q.sub);
    } else {
        // The row names one owner exactly: a longer name beginning with it is someone else.
        s.addLine(" " + source + ".oname = :oname and " + source + ".oreg = :oreg ");
        s.bind(":oname", rowOwnerName);
        s.bind(":oreg", rowOwnerNumber);
    }
    s.addLine(" order by " + file + ".fcode");
    s.bind(":xcode", volumeCode);
    s.open();
    QList<PageMatch> rows;
    QList<int> seen;
    for (; !s.eof(); s.next()) {
        // Rows arrive in page order, so the first row of each page is the one kept.
        const int page = int(s.integer("fcode"));
        if (seen.contains(page))
            continue;   // a page listing the lot twice is one match
        seen << page;
        PageMatch m{page};
        // Only replotting plans read the district and serial pairs; other kinds keep them 0.
        if (t.planned)
            m = PageMatch{page, int(s.integer("zcode1")), int(s.integer("zcode2")), int(s.integer("ct1")),
                          int(s.integer("ct2"))};
        rows << m;
    }
    return rows;
}

QStringList matchHeadings(const VolumeKind& t)
{
    if (t.planned)
        return {"fcode", "지구", "연번"};
    return {"순번"};
}

QStringList matchTexts(const VolumeKind& t, const PageMatch& m)
{
    using VolumeSearch::codePair;
    if (t.planned)
        return {QString::number(m.page), codePair(m.zcode1, m.zcode2), codePair(m.ct1, m.ct2)};
    return {QString::number(m.page)};
}

QStringList summaryLines(const Volume& v)
{
    // The English locale groups thousands with commas: an area of 1234.56 shows as "1,234.6㎡" and
    // a count of 12345 as "12,345".
    const QLocale grouped(QLocale::English);
    const auto count = [&](int n) { return grouped.toString(n); };
    return {" 면적 : " + grouped.toString(v.xarea, 'f', 1) + "㎡",
            " 필지 : 종전 " + count(v.jbct) + ", 환지 " + count(v.jact),
            " 소유자 : 종전 " + count(v.obct) + ", 환지 " + count(v.oact)};
}

LotSource lotSource(const VolumeKind& t, bool after, bool san)
{
    // Without lotsBySan no san condition is added, so the arrows step over land and forest lots
    // together.
    LotSource s{lotTable(t, after), "zipcode", "juso1", "juso2", false, {}, {}};
    if (t.lotsBySan) {
        s.conditions << " and san = :san";
        s.binds << qMakePair(QString(":san"), QVariant(san ? 1 : 0));
    }
    return s;
}

bool opensWhole(const QString& kindName)
{
    return DrawingPrint::kindFollowsPSize(kindName);
}

CheckResult checkRange(int from, int to, int pageCount)
{
    // A reversed range is checked first, so a range such as 5..2 that is also out of bounds is
    // reported as reversed.
    if (to < from)
        return Refusal{"시작 순번이 범위 순번보다 큽니다! 확인하십시오.", "pn1", true};
    // A clerk who asked for pages that are not there is told so, rather than handed fewer copies.
    const QString outside = QString("인쇄 범위는 1부터 %1까지입니다! 확인하십시오.").arg(pageCount);
    // With 10 pages, a range of 0..4 focuses the start box and a range of 3..12 focuses the end
    // box. Both show "1부터 10까지".
    if (from < 1)
        return Refusal{outside, "pn1", true};
    if (to > pageCount)
        return Refusal{outside, "pn2", true};
    return std::nullopt;
}

QList<int> rangePages(int from, int to, int pageCount)
{
    QList<int> pages;
    // The range is clamped to 1..pageCount: a range of 0..5 over 3 pages gives 1, 2, 3, and a
    // reversed range gives none.
    for (int b = qMax(from, 1); b <= qMin(to, pageCount); ++b)
        pages << b;
    return pages;
}

} // namespace VolumeView
