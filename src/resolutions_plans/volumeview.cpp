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

const QString kNoNumber = "000000-0000000";

QString lotTable(const VolumeTables& t, bool after)
{
    return after ? t.after : t.before;
}

// The two kind columns each volume list shows after the year.
QString kindColumns(const VolumeTables& t)
{
    const QString b = t.book + ".";
    return t.isIdn() ? b + "kname, " + b + "bname" : b + "edate, " + b + "zname";
}

QString residentDigits(const QString& typed)
{
    return QString(typed).remove('-');
}

bool ownerSearch(const Query& q)
{
    return q.by == By::OwnerName || q.by == By::OwnerNumber;
}

} // namespace

CheckResult checkQuery(const VolumeTables& t, const Query& q)
{
    const QString person = t.isIdn() ? "신청인" : "소유자";
    switch (q.by) {
    case By::SecondAttribute:
        if (q.second.trimmed().isEmpty())
            return t.isIdn() ? Refusal{"검색할 분류번호를 입력하십시오!", "f_kname", false}
                             : Refusal{"검색할 지구명칭을 입력하십시오!", "f_zname", false};
        break;
    case By::Lot:
        if (q.regionCode.isEmpty() || q.main == 0)
            return Refusal{"검색할 주소를 입력하십시오!", "xjuso1", false};
        break;
    case By::OwnerName:
    case By::OwnerNumber:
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
    case By::OwnerNumber: break;
    }
    return Refusal{message, "f_pid", false};
}

QList<QStringList> volumeRows(Tmodule& module, const VolumeTables& t, const Query& q)
{
    DbQuery s(module, "TempQuery");
    const QString book = t.book;
    const QString columns = book + ".xcode, " + book + ".sdate, " + kindColumns(t);
    switch (q.by) {
    case By::Year:
        s.setSql({"select * from " + book, " where sdate = :aa", " order by xcode"});
        s.bind(":aa", q.year);
        break;
    case By::SecondAttribute: {
        // Classification numbers are found anywhere in the number, district names by their start.
        const QString text = q.second.trimmed();
        s.setSql({"select * from " + book, " where " + Dialect::likeCondition(t.isIdn() ? "kname" : "zname", ":aa"),
                  " order by xcode"});
        s.bind(":aa", t.isIdn() ? "%" + Dialect::prefixPattern(text) : Dialect::prefixPattern(text));
        break;
    }
    case By::Lot: {
        const QString lots = lotTable(t, q.after);
        s.setSql({"select " + columns, " from " + book + ", " + lots,
                  " where " + book + ".xcode = " + lots + ".xcode and ",
                  " " + lots + ".zipcode = :aa and " + lots + ".san = :bb and ",
                  " " + lots + ".juso1 = :cc and " + lots + ".juso2 = :dd ", " group by " + columns,
                  " order by " + book + ".xcode"});
        s.bind(":aa", q.regionCode);
        s.bind(":bb", q.san ? 1 : 0);
        s.bind(":cc", q.main);
        s.bind(":dd", q.sub);
        break;
    }
    case By::OwnerName:
    case By::OwnerNumber: {
        const QString own = t.owner;
        const QString grouped = own + ".oname, " + own + ".oreg, " + columns;
        const bool byName = q.by == By::OwnerName;
        s.setSql({"select " + grouped, " from " + book + ", " + own, " where " + book + ".xcode = " + own + ".xcode and ",
                  byName ? " " + Dialect::likeCondition(own + ".oname", ":aa") : " " + own + ".oreg = :aa ",
                  " group by " + grouped, " order by " + own + ".oname, " + own + ".oreg, " + book + ".xcode"});
        s.bind(":aa", byName ? Dialect::prefixPattern(q.ownerName.trimmed()) : residentDigits(q.ownerNumber));
        break;
    }
    }
    s.open();
    const bool owners = ownerSearch(q);
    QList<QStringList> rows;
    for (; !s.eof(); s.next()) {
        QStringList row{s.text("xcode"), owners ? s.text("oname") : QString(),
                        owners ? P8_Lib::FormatResidentNo(s.text("oreg")) : QString(), s.text("sdate")};
        if (t.isIdn())
            row << s.text("kname") << s.text("bname");
        else
            row << P8_Lib::CompactDateToDashed(s.text("edate")) << s.text("zname");
        rows << row;
    }
    return rows;
}

QList<QStringList> pageRows(Tmodule& module, const VolumeTables& t, qint64 volumeCode)
{
    using VolumeSearch::codePair;
    QList<QStringList> rows;
    for (const VolumePage& p : Volumes::pagesOf(module, t, volumeCode)) {
        if (t.isIdn()) {
            rows << QStringList{QString::number(p.fcode),
                                p.xkind == 0 ? QString() : P8_Lib::IdnKindName(module, p.xkind),
                                p.gkind == 0 ? QString() : P8_Lib::IdnGubunName(module, p.gkind), p.path, p.name};
        } else {
            rows << QStringList{QString::number(p.fcode), codePair(p.zcode1, p.zcode2), codePair(p.ct1, p.ct2),
                                P8_Lib::HzKindName(module, p.xkind), p.path, p.name};
        }
    }
    return rows;
}

int kindColumn(const VolumeTables& t)
{
    return t.isIdn() ? 1 : 3;
}

int pathColumn(const VolumeTables& t)
{
    return t.isIdn() ? 3 : 4;
}

QList<QStringList> matchRows(Tmodule& module, const VolumeTables& t, qint64 volumeCode, const Query& q,
                             const QString& rowOwnerName, const QString& rowOwnerNumber)
{
    DbQuery s(module, "TempQuery2");
    const QString file = t.file;
    const QString source = q.by == By::Lot ? lotTable(t, q.after) : t.owner;
    const QString numbers =
        t.isIdn() ? QString() : ", " + file + ".zcode1, " + file + ".zcode2, " + file + ".ct1, " + file + ".ct2";
    s.setSql({"select " + file + ".fcode" + numbers + " ",
              " from " + source + ", " + file, " where " + source + ".xcode = " + file + ".xcode and ",
              " " + source + ".fcode = " + file + ".fcode and ", " " + file + ".xcode = :aa and "});
    if (q.by == By::Lot) {
        s.addLine(" " + source + ".zipcode = :bb and " + source + ".san = :cc and ");
        s.addLine(" " + source + ".juso1 = :dd and " + source + ".juso2 = :ee ");
        s.bind(":bb", q.regionCode);
        s.bind(":cc", q.san ? 1 : 0);
        s.bind(":dd", q.main);
        s.bind(":ee", q.sub);
    } else {
        // The row names one owner exactly: a longer name beginning with it is someone else.
        s.addLine(" " + source + ".oname = :bb and " + source + ".oreg = :cc ");
        s.bind(":bb", rowOwnerName);
        s.bind(":cc", P8_Lib::UnformatResidentNo(rowOwnerNumber));
    }
    s.addLine(" order by " + file + ".fcode");
    s.bind(":aa", volumeCode);
    s.open();
    QList<QStringList> rows;
    QList<int> seen;
    for (; !s.eof(); s.next()) {
        const int page = int(s.integer("fcode"));
        if (seen.contains(page))
            continue;   // a page listing the lot twice is one match
        seen << page;
        if (t.isIdn())
            rows << QStringList{QString::number(page)};
        else
            rows << QStringList{QString::number(page),
                                VolumeSearch::codePair(int(s.integer("zcode1")), int(s.integer("zcode2"))),
                                VolumeSearch::codePair(int(s.integer("ct1")), int(s.integer("ct2")))};
    }
    return rows;
}

QStringList summaryLines(const Volume& v)
{
    const QLocale grouped(QLocale::English);
    const auto count = [&](int n) { return grouped.toString(n); };
    return {" 면적 : " + grouped.toString(v.xarea, 'f', 1) + "㎡",
            " 필지 : 종전 " + count(v.jbct) + ", 환지 " + count(v.jact),
            " 소유자 : 종전 " + count(v.obct) + ", 환지 " + count(v.oact)};
}

LotSource lotSource(const VolumeTables& t, bool after, bool san)
{
    LotSource s{lotTable(t, after), "zipcode", "juso1", "juso2", false, {}, {}};
    if (t.isIdn()) {
        s.conditions << " and san = :ee";
        s.binds << qMakePair(QString(":ee"), QVariant(san ? 1 : 0));
    }
    return s;
}

bool opensWhole(const QString& kindName)
{
    return DrawingPrint::kindFollowsPSize(kindName);
}

CheckResult checkRange(int from, int to)
{
    if (to < from)
        return Refusal{"시작 순번이 범위 순번보다 큽니다! 확인하십시오.", "pn1", true};
    return std::nullopt;
}

QList<int> rangePages(int from, int to, int pageCount)
{
    QList<int> pages;
    for (int b = qMax(from, 1); b <= qMin(to, pageCount); ++b)
        pages << b;
    return pages;
}

} // namespace VolumeView
