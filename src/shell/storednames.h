#pragma once
#include <QDateTime>
#include <QString>

#include <functional>

// The pieces every kind's stored and restored file names are made of.
namespace StoredNames {

// The file systems' limit on one name, in bytes.
constexpr int kNameBytesLimit = 255;

// A picked file whose name is kept in the archive (survey drawings, their attachments and index
// sheets) must have a name that every desktop can open and restore again: no folder separator
// of either system, no control character, no leading dot (a hidden file, or a step out of the
// folder), and short enough that the longest name it is ever given stays within the limit: the
// stored name with storedPrefix (an index sheet's volume number and "_") and the time stamp and
// "_" of a taken name, with "re_" in the restore folder, and that while a copy across file
// systems is in flight under its private name. Throws AppError with the reason for the user
// otherwise.
void requireKeepableName(const QString& pickedFile, const QString& storedPrefix = QString());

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
