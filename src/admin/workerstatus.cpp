/*
 * Builds the worker-status report. The date edits' texts are read as a range, then one worker's
 * registrations are walked in date and time order and folded into one row per day plus a total
 * row. For each registration, its attachments and its lots are counted with queries of their own,
 * so a day's pages and lots grow record by record. A day's pay is the base amount plus the rounded
 * pay for the lots above the threshold.
 */
#include "admin/workerstatus.h"

#include "platform/dberror.h"
#include "shell/dialect.h"
#include "shell/tmodule.h"

namespace WorkerStatus {

namespace {

// The text the date edits hold when no date was entered; only both edits at this value mean there
// is nothing to search.
const QString kNoDate = QStringLiteral("0000-00-00");

// "HHMM" as "HH시MM분".
QString clockText(const QString& hhmm)
{
    return hhmm.mid(0, 2) + "시" + hhmm.mid(2, 2) + "분";
}

// "YYYYMMDD" as "YYYY-MM-DD".
QString dayText(const QString& yyyymmdd)
{
    return yyyymmdd.mid(0, 4) + "-" + yyyymmdd.mid(4, 2) + "-" + yyyymmdd.mid(6, 2);
}

qint64 countOf(Tmodule& m, const QString& table, qint64 xbun)
{
    DbQuery q(m, "TempQuery2");
    // The count has no grouping, so the query gives one row; eof is still checked and gives 0.
    q.setSql({QString("select count(xbun) as xcount from %1 ").arg(table), " where xbun = :xbun"});
    q.bind(":xbun", xbun);
    q.open();
    return q.eof() ? 0 : q.integer("xcount");
}

struct Day {
    QString date;        // "YYYYMMDD"
    QString firstTime;   // "HHMM"
    QString lastTime;
    qint64 pages = 0;
    qint64 lots = 0;
};

struct Totals {
    qint64 pages = 0;
    qint64 lots = 0;
    qint64 excess = 0;
    qint64 pay = 0;
};

ReportRow closeDay(const Day& d, const QString& workerName, Totals& t)
{
    // Each closed day adds its figures to the running totals, so every day must be closed exactly
    // once. For 3000 lots the excess is 500 x 35 / 2 = 8750, and the pay column shows 8750 + 35000
    // = 43750.
    const qint64 excess = excessPay(d.lots);
    t.pages += d.pages;
    t.lots += d.lots;
    t.excess += excess;
    t.pay += excess + kBasePay;
    return {{workerName, dayText(d.date), clockText(d.firstTime) + " ~ " + clockText(d.lastTime),
             QString::number(d.pages), QString::number(d.lots), QString::number(excess),
             QString::number(excess + kBasePay)}};
}

} // namespace

QDate dateOfText(const QString& text)
{
    const QDate d = QDate::fromString(text, "yyyy-MM-dd");
    if (!d.isValid())
        throw AppError(QString("'%1'은(는) 올바른 날짜가 아닙니다.").arg(text));
    return d;
}

qint64 excessPay(qint64 lots)
{
    if (lots <= kLotThreshold)
        return 0;
    // Work is done on twice the amount so that a half can be seen in integers. For 2501 lots,
    // twice = 35 and whole = 17, which is odd, so 18 is returned. For 2503 lots, twice = 105 and
    // whole = 52, which is even, so 52 stays.
    const qint64 twice = (lots - kLotThreshold) * kRateTimesTwo;   // twice the exact amount
    const qint64 whole = twice / 2;
    if (twice % 2 == 0)
        return whole;
    return whole % 2 == 0 ? whole : whole + 1;   // a half: to the even neighbour
}

qint64 dayPay(qint64 lots)
{
    return excessPay(lots) + kBasePay;
}

DateRange readRange(const QString& fromText, const QString& toText)
{
    // Only both edits empty skip the search; one filled and one empty reaches dateOfText, which
    // throws for the "0000-00-00" text because month 0 is no date.
    if (fromText == kNoDate && toText == kNoDate)
        return {};
    const QDate from = dateOfText(fromText);
    const QDate to = dateOfText(toText);
    // An end before the start is not searched, but both dates are still handed back.
    return {to < from ? DateRange::Outcome::EndBeforeStart : DateRange::Outcome::Search, from, to};
}

QList<Worker> workers(Tmodule& module)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xcode, xname from c_member order by xcode"});
    q.open();
    QList<Worker> out;
    for (; !q.eof(); q.next())
        out.append({int(q.integer("xcode")), q.text("xname")});
    return out;
}

QList<ReportRow> dayRows(Tmodule& module, int memberCode, const QString& workerName, const QDate& from,
                         const QDate& to, const ReportProgress& progress)
{
    DbQuery q(module, "TempQuery");
    // Dates and times are compared and ordered as integers through the dialect's conversion, and
    // the bounds are bound as the yyyyMMdd digits read as one number, so the range and the order
    // follow the numeric values.
    q.setSql({"select xbun, idate, itime from c_ckfile ",
              QString(" where %1 >= :idatefrom and %1 <= :idateto ").arg(Dialect::intOfText("idate")), " and iuser = :iuser ",
              QString(" order by %1, %2, xbun").arg(Dialect::intOfText("idate"), Dialect::intOfText("itime"))});
    q.bind(":idatefrom", from.toString("yyyyMMdd").toInt());
    q.bind(":idateto", to.toString("yyyyMMdd").toInt());
    q.bind(":iuser", memberCode);
    q.open();
    // A worker with no registration in the range gets no rows at all, not even the total.
    if (q.eof())
        return {};

    QList<ReportRow> rows;
    Totals totals;
    Day day;
    const int count = q.recordCount();
    for (int done = 0; !q.eof(); q.next()) {
        const QString idate = q.text("idate");
        // A new day starts at the first record or when idate changes; because the rows come
        // ordered by date, each date forms one run. The day before it is closed first, and the
        // first registration's time becomes the new day's start.
        if (done == 0 || idate != day.date) {
            if (done > 0)
                rows.append(closeDay(day, workerName, totals));
            day = Day();
            day.date = idate;
            day.firstTime = q.text("itime");
        }
        day.lastTime = q.text("itime");
        // Each registration counts as one page, plus one for every attachment.
        day.pages += countOf(module, "c_ckextfile", q.integer("xbun")) + 1;
        day.lots += countOf(module, "c_ckjuso", q.integer("xbun"));
        ++done;
        // Progress is reported after every record, as done out of the query's record count.
        if (progress)
            progress(percentDone(done, count));
    }
    // The last day has no later record to close it, so it is closed after the loop.
    rows.append(closeDay(day, workerName, totals));
    rows.append({{"합계", QString(), QString(), QString::number(totals.pages), QString::number(totals.lots),
                  QString::number(totals.excess), QString::number(totals.pay)},
                 ReportRow::Kind::Total});
    return rows;
}

} // namespace WorkerStatus
