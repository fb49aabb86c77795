#include "resolutions_plans/volumesearch.h"

#include "lots/lotstep.h"
#include "shell/dialect.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace VolumeSearch {

namespace {

const QString kStandby = "자료없음";

QString lotTable(const VolumeTables& t, bool after)
{
    return after ? t.after : t.before;
}

void bindLot(DbQuery& q, const Query& lot)
{
    q.bind(":aa", lot.regionCode);
    q.bind(":bb", lot.san ? 1 : 0);
    q.bind(":cc", lot.main);
    q.bind(":dd", lot.sub);
}

} // namespace

CheckResult checkQuery(const VolumeTables& t, const Query& query)
{
    if (query.by == By::SecondAttribute && query.second.trimmed().isEmpty()) {
        if (t.isIdn())
            return Refusal{"검색할 분류번호를 입력하십시오!", "f_kname", false};
        return Refusal{"검색할 지구명칭을 입력하십시오!", "f_zname", false};
    }
    if (query.by == By::Lot && (query.regionCode.isEmpty() || query.main == 0))
        return Refusal{"검색할 주소를 입력하십시오!", "sjuso1", false};
    return std::nullopt;
}

Refusal notFound(const VolumeTables& t, const Query& query)
{
    const QString message = "검색한 대장이 존재하지 않습니다.";
    switch (query.by) {
    case By::Code:
        return Refusal{message, "f_regcode", true};
    case By::Lot:
        return Refusal{message, "sjuso1", false};
    case By::SecondAttribute:
        return Refusal{message, t.isIdn() ? "f_kname" : "f_zname", true};
    case By::Year:
        break;
    }
    return Refusal{message, "f_sdate", true};
}

QList<QStringList> volumeRows(Tmodule& module, const VolumeTables& t, const Query& query)
{
    DbQuery q(module, "TempQuery");
    switch (query.by) {
    case By::Year:
        q.setSql({"select * from " + t.book, " where sdate = :aa", " order by xcode"});
        q.bind(":aa", query.year);
        break;
    case By::SecondAttribute: {
        // Classification numbers are found anywhere in the number, district names by their start.
        const QString text = query.second.trimmed();
        q.setSql({"select * from " + t.book,
                  " where " + Dialect::likeCondition(t.isIdn() ? "kname" : "zname", ":aa"), " order by xcode"});
        q.bind(":aa", t.isIdn() ? "%" + Dialect::prefixPattern(text) : Dialect::prefixPattern(text));
        break;
    }
    case By::Code:
        q.setSql({"select * from " + t.book, " where xcode = :aa"});
        q.bind(":aa", query.code);
        break;
    case By::Lot: {
        const QString lots = lotTable(t, query.after);
        // The listed columns differ by kind: replotting volumes have a district name and an end date.
        const QString columns = t.isIdn() ? "b.xcode, b.sdate, b.kname, b.bname" : "b.xcode, b.sdate, b.edate, b.zname";
        q.setSql({"select " + columns + " ",
                  " from " + t.book + " b, " + lots + " l ",
                  " where b.xcode = l.xcode and ",
                  " l.zipcode = :aa and l.san = :bb and ",
                  " l.juso1 = :cc and l.juso2 = :dd ",
                  " group by " + columns, " order by b.xcode"});
        bindLot(q, query);
        break;
    }
    }
    q.open();
    QList<QStringList> rows;
    for (; !q.eof(); q.next()) {
        if (t.isIdn())
            rows << QStringList{q.text("sdate"), q.text("kname"), q.text("bname"), q.text("xcode")};
        else
            rows << QStringList{q.text("sdate"), P8_Lib::CompactDateToDashed(q.text("edate")), q.text("zname"),
                                q.text("xcode")};
    }
    return rows;
}

QList<qint64> standbyCodes(Tmodule& module, const VolumeTables& t)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xcode from " + t.file, " where xkind = :aa ", " group by xcode order by xcode"});
    q.bind(":aa", 0);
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
    return second == 0 ? QString::number(first) : QString("%1-%2").arg(first).arg(second);
}

QList<QStringList> pageRows(Tmodule& module, const VolumeTables& t, qint64 volumeCode)
{
    QList<QStringList> rows;
    for (const VolumePage& p : Volumes::pagesOf(module, t, volumeCode)) {
        const QString entered = p.xkind != 0 ? "v" : "";
        if (t.isIdn()) {
            const QString gubun = p.gkind == 0 ? QString() : P8_Lib::IdnGubunName(module, p.gkind);
            rows << QStringList{QString::number(p.fcode), P8_Lib::IdnKindName(module, p.xkind), gubun, entered,
                                p.path, p.name};
        } else {
            rows << QStringList{QString::number(p.fcode), codePair(p.zcode1, p.zcode2), codePair(p.ct1, p.ct2),
                                P8_Lib::HzKindName(module, p.xkind), entered, p.path, p.name};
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
    return t.isIdn() ? 4 : 5;
}

int pageToOpen(const VolumeTables& t, const QList<QStringList>& rows)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].value(kindColumn(t)) == kStandby)
            return i;
    return rows.isEmpty() ? -1 : 0;
}

QList<int> pagesListingLot(Tmodule& module, const VolumeTables& t, qint64 volumeCode, const Query& lot)
{
    DbQuery q(module, "TempQuery2");
    q.setSql({"select fcode from " + lotTable(t, lot.after),
              " where xcode = :ee and zipcode = :aa and ", " san = :bb and juso1 = :cc and juso2 = :dd ",
              " order by fcode"});
    bindLot(q, lot);
    q.bind(":ee", volumeCode);
    q.open();
    QList<int> pages;
    for (; !q.eof(); q.next())
        pages << int(q.integer("fcode"));
    return pages;
}

} // namespace VolumeSearch
