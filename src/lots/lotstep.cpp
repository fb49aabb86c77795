#include "lots/lotstep.h"

#include "lots/lotnumbers.h"
#include "shell/dialect.h"
#include "shell/tmodule.h"

namespace {

QString asInt(const LotSource& s, const QString& column)
{
    return s.textNumbers ? Dialect::intOfText(column) : column;
}

// Runs one candidate query and returns its first row's lot.
std::optional<Lot> firstLot(Tmodule& module, const LotSource& s, const QString& regionCode,
                            const QString& numberCondition, const QList<QPair<QString, QVariant>>& numberBinds,
                            const QString& order)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select " + s.main + " as lotmain, " + s.sub + " as lotsub from " + s.from,
              " where " + s.region + " = :aa"});
    for (const QString& c : s.conditions)
        q.addLine(c);
    q.addLine(numberCondition);
    q.addLine(" order by " + order + " limit 1");
    q.bind(":aa", regionCode);
    for (const auto& b : s.binds)
        q.bind(b.first, b.second);
    for (const auto& b : numberBinds)
        q.bind(b.first, b.second);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Lot{q.text("lotmain"), q.text("lotsub")};
}

QVariant mainValue(const LotSource& s, const QString& main)
{
    return s.textNumbers ? QVariant(main) : QVariant(main.toLongLong());
}

} // namespace

namespace LotStep {

std::optional<Lot> higher(Tmodule& module, const LotSource& s, const QString& regionCode, const QString& main,
                          const QString& sub)
{
    const QString mainInt = asInt(s, s.main);
    const QString subInt = asInt(s, s.sub);
    // The next sub-number under the same main number (the main number matched as stored)...
    if (auto lot = firstLot(module, s, regionCode, " and " + s.main + " = :bb and " + subInt + " > :cc",
                            {{":bb", mainValue(s, main)}, {":cc", sub.toLongLong()}}, subInt))
        return lot;
    // ...else the lowest lot of a higher main number.
    return firstLot(module, s, regionCode, " and " + mainInt + " > :bb", {{":bb", main.toLongLong()}},
                    mainInt + ", " + subInt);
}

std::optional<Lot> lower(Tmodule& module, const LotSource& s, const QString& regionCode, const QString& main,
                         const QString& sub)
{
    // The walk "main numbers not above the typed one, highest first, up to the first lot that
    // is not the current one or lies below it" is the same as these two queries.
    const QString mainInt = asInt(s, s.main);
    const QString subInt = asInt(s, s.sub);
    if (auto lot = firstLot(module, s, regionCode, " and " + mainInt + " = :bb and " + subInt + " < :cc",
                            {{":bb", main.toLongLong()}, {":cc", sub.toLongLong()}}, subInt + " desc"))
        return lot;
    return firstLot(module, s, regionCode, " and " + mainInt + " < :bb", {{":bb", main.toLongLong()}},
                    mainInt + " desc, " + subInt + " desc");
}

StepOutcome step(Tmodule& module, const LotSource& source, const StepRules& rules, bool higherLot,
                 const QString& village, const QString& regionCode, const QString& main, const QString& sub,
                 const CheckResult& kindCheck)
{
    StepOutcome out{std::nullopt, main, sub, std::nullopt};
    if (village.isEmpty()) {
        out.refusal = Refusal{rules.noRegionMessage, rules.townshipField};
        return out;
    }
    if (kindCheck) {
        out.refusal = kindCheck;
        return out;
    }
    if (!higherLot && rules.downNeedsMain && main.isEmpty())
        return out;
    if (rules.writesZeros) {
        if (out.main.isEmpty())
            out.main = "0";
        if (out.sub.isEmpty())
            out.sub = "0";
    }
    if (rules.checksDigits)
        if ((out.refusal = LotNumbers::digitsCheck(out.main, out.sub, rules.mainField, rules.subField)))
            return out;
    const QString m = out.main.isEmpty() ? "0" : out.main;
    const QString s = out.sub.isEmpty() ? "0" : out.sub;
    out.found = higherLot ? higher(module, source, regionCode, m, s) : lower(module, source, regionCode, m, s);
    if (out.found && rules.showsNumbers)
        out.found = Lot{QString::number(out.found->main.toLongLong()), QString::number(out.found->sub.toLongLong())};
    return out;
}

} // namespace LotStep
