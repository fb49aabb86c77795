/*
 * Builds the file names the archive stores and restores, and checks a picked file's name before it
 * is kept. requireKeepableName refuses names with separators, control characters or a leading dot,
 * then measures the longest form the name can ever take (built by longestFormOf) in encoded bytes
 * against kNameBytesLimit. The time stamp and random pair make the second form of a restored name.
 * restoredNames hands out a generator: its first call gives "re_" plus the stored name, and each
 * later call gives a fresh timed name.
 */
#include "shell/storednames.h"

#include "platform/dberror.h"
#include "platform/filemove.h"
#include "shell/p8_lib.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

#include <algorithm>
#include <memory>

namespace StoredNames {

namespace {

// The longest name a kept picked name is ever given: restored ("re_") from its stamped form,
// as the private copy of a move across file systems, by the largest process number the kernel
// gives (4194304) and the largest serial of its copies.
QString longestFormOf(const QString& name, const QString& storedPrefix)
{
    // The stamp is always twelve digits ("yyMMddHHmmss"), so any fixed moment yields the same
    // length; only the name and prefix vary.
    const QString restored = "re_" + storedPrefix + timeStamp(QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59))) + "_" + name;
    // fileName() keeps only the last path part, so just the name's own bytes are measured.
    return QFileInfo(FileMove::partialName("/" + restored, 4194304, QString::number(INT_MAX))).fileName();
}

} // namespace

void requireKeepableName(const QString& pickedFile, const QString& storedPrefix)
{
    const QString name = QFileInfo(pickedFile).fileName();
    // Categories are checked per UTF-16 unit, so each control character anywhere in the name is
    // found.
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (name.isEmpty() || name.startsWith('.') || name.contains('\\') || name.contains('/') || control)
        throw AppError(QString("파일 이름에 쓸 수 없는 글자가 있습니다 (\\, /, 제어 문자, 맨 앞의 점). "
                               "파일 이름을 바꾼 뒤 다시 선택하십시오: %1").arg(name));
    // Counted in the bytes the file system is handed, not in characters, since the limit is in
    // bytes.
    const qsizetype longest = QFile::encodeName(longestFormOf(name, storedPrefix)).size();
    if (longest > kNameBytesLimit) {
        const qsizetype bytes = QFile::encodeName(name).size();
        throw AppError(QString("파일 이름이 너무 깁니다 (%1바이트): 보관하고 복구할 때 붙는 이름까지 %2바이트를 넘지 "
                               "않도록 %3바이트 이하로 줄인 뒤 다시 선택하십시오: %4")
                           .arg(bytes)
                           .arg(kNameBytesLimit)
                           .arg(bytes - (longest - kNameBytesLimit))
                           .arg(name));
    }
}

QDateTime systemClock()
{
    return QDateTime::currentDateTime();
}

QString timeStamp(const QDateTime& now)
{
    return now.toString("yyMMddHHmmss");
}

QString randomPair()
{
    const int a = P8_Lib::RandomPositive(100);
    const int b = P8_Lib::RandomPositive(100);
    // The numbers are joined with no separator, so the pair's length varies with the draws.
    return QString::number(a) + QString::number(b);
}

QString restoredWithTime(const QDateTime& now)
{
    return "re_" + timeStamp(now) + randomPair() + ".jpg";
}

std::function<QString()> restoredNames(const QString& storedName, const Clock& clock)
{
    // The flag lives on the heap and is shared, so every copy of the returned function sees the
    // first call used up, and the lambda can change it without being mutable.
    auto first = std::make_shared<bool>(true);
    return [storedName, clock, first] {
        if (*first) {
            *first = false;
            return "re_" + storedName;
        }
        // Each later call reads the clock again and draws a new pair, so a name found taken is not
        // offered twice in a row.
        return restoredWithTime(clock());
    };
}

} // namespace StoredNames
