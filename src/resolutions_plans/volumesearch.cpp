/*
 * Finds volumes for the search screen by year, by a pattern on a second attribute, by code or by a
 * land lot, and turns volumes and their pages into list texts. checkQuery screens a query before
 * volumeRows runs it, and notFound gives the refusal for an empty result. pageColumns defines the
 * page list once for each VolumeKind and list mode. The texts, headings and column indexes all
 * come from that definition, so reordering a column there moves kindColumn and pathColumn with it.
 */
#include "resolutions_plans/volumesearch.h"

#include "lots/lotstep.h"
#include "resolutions_plans/volumeview.h"
#include "shell/dialect.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace VolumeSearch {

namespace {

// pageToOpen compares kind names against this label to find the first standby page.
const QString kStandby = "자료없음";

QString lotTable(const VolumeKind& t, bool after)
{
    return after ? t.after : t.before;
}

void bindLot(DbQuery& q, const Query& lot)
{
    q.bind(":region", lot.regionCode);
    // san is bound as 1 or 0, never as a bool.
    q.bind(":san", lot.san ? 1 : 0);
    q.bind(":juso1", lot.main);
    q.bind(":juso2", lot.sub);
}

} // namespace

CheckResult checkQuery(const VolumeKind& t, const Query& query)
{
    // A whitespace-only second attribute counts as missing.
    if (query.by == By::SecondAttribute && query.second.trimmed().isEmpty()) {
        return Refusal{t.secondMissing, t.secondField, false};
    }
    // A main number of 0 counts as missing. A sub number of 0 is allowed.
    if (query.by == By::Lot && (query.regionCode.isEmpty() || query.main == 0))
        return Refusal{"검색할 주소를 입력하십시오!", "sjuso1", false};
    return std::nullopt;
}

Refusal notFound(const VolumeKind& t, const Query& query)
{
    const QString message = "검색한 대장이 존재하지 않습니다.";
    switch (query.by) {
    case By::Code:
        return Refusal{message, "f_regcode", true};
    case By::Lot:
        return Refusal{message, "sjuso1", false};
    case By::SecondAttribute:
        return Refusal{message, t.secondField, true};
    case By::Year:
        break;
    }
    // A year search falls through to here, so its refusal names the year field.
    return Refusal{message, "f_sdate", true};
}

QList<Volume> volumeRows(Tmodule& module, const VolumeKind& t, const Query& query)
{
    DbQuery q(module, "TempQuery");
    const QString all = "xcode, " + t.volumeRowColumns().join(", ");
    switch (query.by) {
    case By::Year:
        q.setSql({"select " + all + " from " + t.book, " where sdate = :sdate", " order by xcode"});
        q.bind(":sdate", query.year);
        break;
    case By::SecondAttribute: {
        q.setSql({"select " + all + " from " + t.book, " where " + Dialect::likeCondition(t.secondColumn, ":second"),
                  " order by xcode"});
        // The kind turns the typed text into its pattern, and Dialect builds the LIKE condition
        // for the database in use.
        q.bind(":second", t.secondPattern(query.second));
        break;
    }
    case By::Code:
        q.setSql({"select " + all + " from " + t.book, " where xcode = :xcode"});
        q.bind(":xcode", query.code);
        break;
    case By::Lot: {
        const QString lots = lotTable(t, query.after);
        // "xcode, sdate" becomes "b.xcode, b.sdate": the leading "b." plus the replace prefixes
        // every column.
        const QString columns = "b." + QString(all).replace(", ", ", b.");
        q.setSql({"select " + columns + " ",
                  " from " + t.book + " b, " + lots + " l ",
                  " where b.xcode = l.xcode and ",
                  " l.zipcode = :region and l.san = :san and ",
                  " l.juso1 = :juso1 and l.juso2 = :juso2 ",
                  " group by " + columns, " order by b.xcode"});
        bindLot(q, query);
        break;
    }
    }
    q.open();
    QList<Volume> rows;
    for (; !q.eof(); q.next())
        rows << t.readVolume(q);
    return rows;
}

QStringList volumeTexts(const VolumeKind& t, const Volume& v)
{
    // The year comes first, then the kind's own texts, then the code last.
    return QStringList{v.sdate} + t.listTexts(v) + QStringList{QString::number(v.xcode)};
}

QList<qint64> standbyCodes(Tmodule& module, const VolumeKind& t)
{
    DbQuery q(module, "TempQuery");
    // xkind 0 marks a standby page. Grouping by xcode lists each volume with any standby page
    // once.
    q.setSql({"select xcode from " + t.file, " where xkind = :xkind ", " group by xcode order by xcode"});
    q.bind(":xkind", 0);
    q.open();
    QList<qint64> codes;
    for (; !q.eof(); q.next())
        codes << q.integer("xcode");
    return codes;
}

QString codePair(int first, int second)
{
    if (first == 0)
        return QString();
    // (12, 0) gives "12", (12, 3) gives "12-3", and a first value of 0 gives an empty text
    // whatever the second is.
    return second == 0 ? QString::number(first) : QString("%1-%2").arg(first).arg(second);
}

QList<ListedPage> pageRows(Tmodule& module, const VolumeKind& t, qint64 volumeCode)
{
    QList<ListedPage> rows;
    for (const VolumePage& p : Volumes::pagesOf(module, t, volumeCode)) {
        // The change name is looked up only for kinds whose page columns include gkind, and only
        // when it is set.
        const bool changes = t.pageColumns.contains("gkind") && p.gkind != 0;
        rows << ListedPage{p, t.kindName(module, p.xkind), changes ? P8_Lib::IdnGubunName(module, p.gkind) : QString()};
    }
    return rows;
}

QList<PageColumn> pageColumns(const VolumeKind& t, PageList list)
{
    const bool input = list == PageList::Input;
    QList<PageColumn> c;
    c.append({"순번", [](const ListedPage& l) { return QString::number(l.page.fcode); }});
    // The input list shows the stored kind name. Other lists show what VolumeView::kindShown gives
    // for the page.
    const auto kind = [input, &t](const ListedPage& l) { return input ? l.kindName : VolumeView::kindShown(t, l); };
    if (t.planned) {
        c.append({"지구", [](const ListedPage& l) { return codePair(l.page.zcode1, l.page.zcode2); }});
        c.append({"연번", [](const ListedPage& l) { return codePair(l.page.ct1, l.page.ct2); }});
        c.append({"문서종류", kind});
    } else {
        c.append({"문서종류", kind});
        c.append({"이동종목", [](const ListedPage& l) { return l.changeName; }});
    }
    if (input)
        c.append({"입력", [](const ListedPage& l) { return l.page.xkind != 0 ? QString("v") : QString(); }});
    // Only the input list names this column "file", so pathColumn finds it only there.
    c.append({input ? "file" : "path", [](const ListedPage& l) { return l.page.path; }, 0});
    c.append({"name", [](const ListedPage& l) { return l.page.name; }, 0});
    return c;
}

QStringList pageTexts(const QList<PageColumn>& columns, const ListedPage& p)
{
    QStringList out;
    for (const PageColumn& c : columns)
        out << c.text(p);
    return out;
}

QStringList pageHeadings(const QList<PageColumn>& columns)
{
    QStringList out;
    for (const PageColumn& c : columns)
        out << c.heading;
    return out;
}

int columnOf(const QList<PageColumn>& columns, const QString& heading)
{
    // Returns the first column with that heading, or -1 when none has it.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].heading == heading)
            return i;
    return -1;
}

QStringList pageTexts(const VolumeKind& t, const ListedPage& l)
{
    return pageTexts(pageColumns(t, PageList::Input), l);
}

QStringList pageHeadings(const VolumeKind& t)
{
    return pageHeadings(pageColumns(t, PageList::Input));
}

int kindColumn(const VolumeKind& t)
{
    // Planned kinds give 3 here and 5 from pathColumn. Other kinds give 1 and 4.
    return columnOf(pageColumns(t, PageList::Input), "문서종류");
}

int pathColumn(const VolumeKind& t)
{
    return columnOf(pageColumns(t, PageList::Input), "file");
}

int pageToOpen(const QList<ListedPage>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].kindName == kStandby)
            return i;
    // When no page is standby, the first row opens. An empty list gives -1.
    return rows.isEmpty() ? -1 : 0;
}

QList<int> pagesListingLot(Tmodule& module, const VolumeKind& t, qint64 volumeCode, const Query& lot)
{
    DbQuery q(module, "TempQuery2");
    q.setSql({"select fcode from " + lotTable(t, lot.after),
              " where xcode = :xcode and zipcode = :region and ", " san = :san and juso1 = :juso1 and juso2 = :juso2 ",
              " order by fcode"});
    bindLot(q, lot);
    q.bind(":xcode", volumeCode);
    q.open();
    QList<int> pages;
    // The lot table's rows for this volume, as page numbers in ascending order.
    for (; !q.eof(); q.next())
        pages << int(q.integer("fcode"));
    return pages;
}

} // namespace VolumeSearch
