/*
 * Finds the drawings or books that hold one lot by joining the kind's file and lot tables, and
 * builds the checks, grid rows and kind lists the views use. The optional kind and year conditions
 * are built by filters() and shared by search() and lotSource(). A search and the arrows' stepping
 * therefore apply the same restrictions. Each check returns a Refusal naming the field to focus,
 * or nullopt when the input passes.
 */
#include "drawings/drawingsearch.h"

#include "lots/lotnumbers.h"
#include "shell/dialect.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace DrawingSearch {

namespace {

const QString kNoAddress = QStringLiteral("주소를 입력하십시오!");
const QString kYearsReversed = QStringLiteral("시작 연도가 범위 연도보다 큽니다! 확인하십시오.");

QString fileTable(DrawingKind kind)
{
    return DrawingDescription::of(kind).fileTable;
}

QString lotTable(DrawingKind kind)
{
    return DrawingDescription::of(kind).lotTable;
}

// The kind and year conditions both the search and the arrows add, with their binds.
struct Filters {
    QStringList conditions;
    QList<QPair<QString, QVariant>> binds;
};

// Every condition starts with " and " so it can follow the fixed where clause. Each bind is
// collected beside its condition, so callers bind exactly the placeholders they added.
Filters filters(DrawingKind kind, const Query& q)
{
    const QString file = fileTable(kind);
    Filters f;
    if (q.kindFilter) {
        f.conditions << QString(" and %1.xkind = :xkind ").arg(file);
        f.binds << qMakePair(QString(":xkind"), QVariant(q.kind));
    }
    if (q.yearFilter) {
        // xdate is text, so it is converted to an integer in SQL; "2019" passes with fromYear
        // "2010" and toYear "2020".
        const QString year = Dialect::intOfText(file + ".xdate");
        f.conditions << QString(" and %1 >= :yearfrom and %1 <= :yearto ").arg(year);
        f.binds << qMakePair(QString(":yearfrom"), QVariant(q.fromYear.toInt()))
                << qMakePair(QString(":yearto"), QVariant(q.toYear.toInt()));
    }
    return f;
}

} // namespace

CheckResult yearsCheck(bool yearFilter, const QString& fromYear, const QString& toYear)
{
    // Compared as integers and only with the filter ticked: 2020 to 2010 is refused, 2010 to 2010
    // passes.
    if (yearFilter && toYear.toInt() < fromYear.toInt())
        return Refusal{kYearsReversed, "fdate", true};
    return std::nullopt;
}

CheckResult searchCheck(const QString& village, const QString& main, const QString& sub, bool yearFilter,
                        const QString& fromYear, const QString& toYear)
{
    // The checks run in order (address, years, digits) and the first failure is returned.
    if (village.isEmpty() || main.isEmpty())
        return Refusal{kNoAddress, "xjuso1"};
    if (auto r = yearsCheck(yearFilter, fromYear, toYear))
        return r;
    // The sub-number is normalised before the digit check, the same form search() binds.
    return LotNumbers::digitsCheck(main, DrawingRecords::normalisedSub(sub), "xjuso3", "xjuso4");
}

QList<Found> search(Tmodule& module, DrawingKind kind, const Query& query)
{
    const QString file = fileTable(kind);
    const QString lot = lotTable(kind);
    const QString columns = QString("%1.xbun, %1.xdate, %1.xkind, %1.xscale, %1.doho, %1.path, %1.name").arg(file);
    const Filters f = filters(kind, query);
    DbQuery q(module, "TempQuery");
    q.setSql({"select " + columns, QString(" from %1, %2 ").arg(file, lot),
              QString(" where %1.xcode = :xcode and %1.san = :san ").arg(lot),
              QString(" and %1.juso1 = :juso1 and %1.juso2 = :juso2 ").arg(lot)});
    for (const QString& c : f.conditions)
        q.addLine(c);
    q.addLine(QString(" and %1.xbun = %2.xbun ").arg(file, lot));
    // A drawing with several lots at the queried address, differing in zimok, would appear once
    // per lot; grouping by every selected column leaves one row per drawing.
    q.addLine(" group by " + columns);
    q.addLine(QString(" order by %1.xbun, %1.xdate").arg(file));
    q.bind(":xcode", query.regionCode);
    q.bind(":san", query.san ? 1 : 0);
    q.bind(":juso1", query.main);
    // Normalised the same way registerBundle stores it, so both sides compare one form.
    q.bind(":juso2", DrawingRecords::normalisedSub(query.sub));
    for (const auto& [name, value] : f.binds)
        q.bind(name, value);
    q.open();
    QList<Found> out;
    for (; !q.eof(); q.next())
        out << Found{q.integer("xbun"), q.text("xdate"), int(q.integer("xkind")), int(q.integer("xscale")),
                     q.text("doho"), q.text("path"), q.text("name")};
    return out;
}

QStringList resultRow(Tmodule& module, DrawingKind kind, const Found& f)
{
    // One count query per result row.
    const int lots = DrawingDescription::of(kind).lotCount(module, f.xbun);
    return {f.xdate, P8_Lib::CkKindName(module, f.xkind), P8_Lib::ScaleText(f.xscale), f.doho,
            QString::number(lots), QString::number(f.xbun), f.path, f.name};
}

LotSource lotSource(DrawingKind kind, const Query& query)
{
    const QString lot = lotTable(kind);
    const Filters f = filters(kind, query);
    LotSource s;
    s.from = fileTable(kind) + ", " + lot;
    s.region = lot + ".xcode";
    s.main = lot + ".juso1";
    s.sub = lot + ".juso2";
    s.textNumbers = true;
    // san is fixed by the query, while region and numbers are left to the stepper. The join to the
    // file table is needed because the kind and year filters name its columns.
    s.conditions << QString(" and %1.san = :san").arg(lot)
                 << QString(" and %1.xbun = %2.xbun").arg(fileTable(kind), lot) << f.conditions;
    s.binds << qMakePair(QString(":san"), QVariant(query.san ? 1 : 0)) << f.binds;
    return s;
}

QStringList lotRow(Tmodule& module, const DrawingRecords::Lot& lot)
{
    return {P8_Lib::RegionName(module, lot.xcode, 1), P8_Lib::RegionName(module, lot.xcode, 2),
            lot.san ? "임야" : "토지", lot.juso1, lot.juso2, P8_Lib::ZimokNameOfCode(module, lot.zimok),
            QString::number(lot.xv), QString::number(lot.yv)};
}

int searchedLot(const QList<DrawingRecords::Lot>& lots, const Query& q)
{
    const QString sub = DrawingRecords::normalisedSub(q.sub);
    for (int i = 0; i < lots.size(); ++i) {
        const DrawingRecords::Lot& l = lots[i];
        // Same fields as search(), zimok ignored, so of several category rows at one address the
        // first in list order is returned.
        if (l.san == q.san && l.xcode == q.regionCode && l.juso1 == q.main && l.juso2 == sub)
            return i;
    }
    return -1;
}

QString remarkText(const DrawingRecords::Record& drawing)
{
    // A drawing without a volume shows "0".
    return QString("권 번호 : %1\n\n%2").arg(drawing.xno).arg(drawing.remark);
}

QList<SurveyKind> kinds(Tmodule& module)
{
    DbQuery q(module, "FuncQuery");
    q.setSql({"select xcode, xname from c_ckkind ", " order by xcode"});
    q.open();
    QList<SurveyKind> found;
    for (; !q.eof(); q.next())
        found << SurveyKind{int(q.integer("xcode")), q.text("xname")};
    return found;
}

QStringList kindNames(Tmodule& module)
{
    QStringList names;
    for (const SurveyKind& k : kinds(module))
        names << k.name;
    return names;
}

int listedKindCode(Tmodule& module, int code)
{
    DbQuery q(module, "FuncQuery");
    q.setSql({"select xcode from c_ckkind ", " where xcode = :xcode"});
    q.bind(":xcode", code);
    q.open();
    // Returns the code itself when c_ckkind still lists it, so 0 stands for none.
    return q.eof() ? 0 : code;
}

} // namespace DrawingSearch
