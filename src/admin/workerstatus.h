#pragma once
#include "admin/reportrow.h"

#include <QDate>
#include <QString>

class Tmodule;

// The survey drawings one worker registered in a range of days: per day the span of the
// registration times, the pages (each drawing and its attachments), the lots and the day's pay.
namespace WorkerStatus {

constexpr int kLotThreshold = 2500;   // lots a day that the base amount covers
constexpr int kBasePay = 35000;       // per day
// The rate per lot above the threshold is 17.5, kept exact as 35 / 2.
constexpr int kRateTimesTwo = 35;

// Round((lots - 2500) x 17.5) with halves to the even neighbour; 0 up to the threshold.
qint64 excessPay(qint64 lots);
qint64 dayPay(qint64 lots);

// A date edit's text "YYYY-MM-DD" as a date; throws AppError for a text that is no date.
QDate dateOfText(const QString& text);

// The two date edits as the search reads them.
struct DateRange {
    enum class Outcome { Nothing, EndBeforeStart, Search };
    Outcome outcome = Outcome::Nothing;
    QDate from;
    QDate to;
};
// "0000-00-00" in both edits: nothing to do. Otherwise both must be dates "YYYY-MM-DD";
// throws AppError for one that is not.
DateRange readRange(const QString& fromText, const QString& toText);

// A user whose registrations the officer may look at: every user, by code, so that two users of
// the same name stay apart.
struct Worker {
    int code = 0;
    QString name;
};
QList<Worker> workers(Tmodule& module);

// The day rows and the total row "합계" of the worker's drawings in the range; no row at all when
// he registered none. workerName fills the first column of the day rows.
QList<ReportRow> dayRows(Tmodule& module, int memberCode, const QString& workerName, const QDate& from,
                         const QDate& to, const ReportProgress& progress = {});

} // namespace WorkerStatus
