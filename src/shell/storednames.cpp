#include "shell/storednames.h"

#include "platform/dberror.h"
#include "shell/p8_lib.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace StoredNames {

void requireKeepableName(const QString& pickedFile)
{
    const QString name = QFileInfo(pickedFile).fileName();
    const bool control = std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
    if (name.isEmpty() || name.startsWith('.') || name.contains('\\') || name.contains('/') || control)
        throw AppError(QString("파일 이름에 쓸 수 없는 글자가 있습니다 (\\, /, 제어 문자, 맨 앞의 점). "
                               "파일 이름을 바꾼 뒤 다시 선택하십시오: %1").arg(name));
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
