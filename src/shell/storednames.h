#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// The pieces every kind's stored and restored file names are made of.
namespace StoredNames {

// Where the names take their time from; tests hand in a fixed clock.
using Clock = std::function<QDateTime()>;
QDateTime systemClock();

// "YYMMDDHHMMSS" of the moment.
QString timeStamp(const QDateTime& now);

// Two draws of RandomPositive(100) written one after the other ("386", "2027").
QString randomPair();

// The second form of a restored name: "re_" + time stamp + random pair + ".jpg".
QString restoredWithTime(const QDateTime& now);

// The restored-name rule: "re_" + the stored name first, then the second form drawn afresh
// for as long as the caller finds the name taken (for MoveJournal::moveToFreshName).
std::function<QString()> restoredNames(const QString& storedName, const Clock& clock);

} // namespace StoredNames
