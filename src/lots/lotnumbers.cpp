/*
 * Lot-number helpers: a digits check that returns a refusal naming the refused field, the "0"
 * sub-number rule, a readable lot title, and counting a number text up or down.
 */
#include "lots/lotnumbers.h"

#include "platform/dberror.h"
#include "shell/p8_lib.h"

#include <QStringList>

namespace LotNumbers {

CheckResult digitsCheck(const QString& main, const QString& sub, const QString& mainField, const QString& subField)
{
    if (P8_Lib::HasNonDigit(main))
        return Refusal{"본번이 숫자가 아닙니다! 확인하십시오.", mainField, true};
    if (P8_Lib::HasNonDigit(sub))
        return Refusal{"부번이 숫자가 아닙니다! 확인하십시오.", subField, true};
    return std::nullopt;
}

QString normalisedSub(const QString& sub)
{
    return sub == "0" ? QString() : sub;
}

QString lotTitle(Tmodule& module, const QString& regionCode, bool forest, const QString& main, const QString& sub)
{
    // An empty sub-number or "0" yields only the main number: main "123" with sub "0" gives "123",
    // and with sub "4" gives "123-4".
    const QString number = normalisedSub(sub).isEmpty() ? main : main + "-" + sub;
    QStringList parts{P8_Lib::RegionName(module, regionCode, 1), P8_Lib::RegionName(module, regionCode, 2)};
    if (forest)
        parts << QStringLiteral("산");
    // The region names, the optional 산 and the number are joined by single spaces.
    return (parts << number).join(' ');
}

QString incremented(const QString& number)
{
    if (number.isEmpty())
        return "1";
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    // The text must both parse as a 64-bit integer and pass HasNonDigit; a number too long for
    // qint64 fails to parse and throws.
    if (!ok || P8_Lib::HasNonDigit(number))
        throw AppError(QString("'%1'은(는) 올바른 정수가 아닙니다.").arg(number));
    return QString::number(n + 1);
}

QString decremented(const QString& number)
{
    // Empty, "0" and "1" all give an empty text; "5" gives "4".
    if (number.isEmpty() || number == "0" || number == "1")
        return QString();
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    if (!ok || P8_Lib::HasNonDigit(number))
        throw AppError(QString("'%1'은(는) 올바른 정수가 아닙니다.").arg(number));
    return QString::number(n - 1);
}

} // namespace LotNumbers
