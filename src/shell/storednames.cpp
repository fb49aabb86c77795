#include "shell/storednames.h"

#include "shell/p8_lib.h"

#include <memory>

namespace StoredNames {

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
    return QString::number(a) + QString::number(b);
}

QString restoredWithTime(const QDateTime& now)
{
    return "re_" + timeStamp(now) + randomPair() + ".jpg";
}

std::function<QString()> restoredNames(const QString& storedName, const Clock& clock)
{
    auto first = std::make_shared<bool>(true);
    return [storedName, clock, first] {
        if (*first) {
            *first = false;
            return "re_" + storedName;
        }
        return restoredWithTime(clock());
    };
}

} // namespace StoredNames
