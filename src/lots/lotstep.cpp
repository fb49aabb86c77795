#include "lots/lotstep.h"

#include "lots/lotnumbers.h"
#include "shell/dialect.h"
#include "shell/tmodule.h"

namespace {

QString asInt(const LotSource& s, const QString& column)
{
    return s.textNumbers ? Dialect::intOfText(column) : column;
}

// The nearest lot beyond (main, sub) in the direction given, in one statement: a step is one trip
// to the server. The pair of integer forms compared as a row is what the lot-number index is
// ordered by, so the engine starts its walk right at the typed lot.
std::optional<Lot> nearestLot(Tmodule& module, const LotSource& s, const QString& regionCode, const QString& main,
                              const QString& sub, bool higherLot)
{
    const QString mainInt = asInt(s, s.main);
    const QString subInt = asInt(s, s.sub);
    DbQuery q(module, "TempQuery");
    q.setSql({"select " + s.main + " as lotmain, " + s.sub + " as lotsub from " + s.from,
              " where " + s.region + " = :region"});
    for (const QString& c : s.conditions)
        q.addLine(c);
    // SQLite starts an index walk only at a single column's bound, not at a row's.
    q.addLine(QString(" and %1 %2 :main").arg(mainInt, higherLot ? ">=" : "<="));
    q.addLine(QString(" and (%1, %2) %3 (:main, :sub)").arg(mainInt, subInt, higherLot ? ">" : "<"));
    // Upwards, the sub-numbers under the typed main number count only where that main number is
    // stored as typed ("012" is not "12"); downwards they count whatever its form. The stored
    // text is compared through an expression no index holds, else SQLite would rather find the
    // lot through the text index and sort it.
    if (higherLot && s.textNumbers) {
        q.addLine(QString(" and (%1 > :main or %2 || '' = :typedmain)").arg(mainInt, s.main));
        q.bind(":typedmain", main);
    }
    q.addLine(higherLot ? QString(" order by %1, %2 limit 1").arg(mainInt, subInt)
                        : QString(" order by %1 desc, %2 desc limit 1").arg(mainInt, subInt));
    q.bind(":region", regionCode);
    q.bind(":main", main.toLongLong());
    q.bind(":sub", sub.toLongLong());
    for (const auto& b : s.binds)
        q.bind(b.first, b.second);
    q.open();
    if (q.eof())
        return std::nullopt;
    return Lot{q.text("lotmain"), q.text("lotsub")};
}

} // namespace

namespace LotStep {

std::optional<Lot> higher(Tmodule& module, const LotSource& s, const QString& regionCode, const QString& main,
                          const QString& sub)
{
    return nearestLot(module, s, regionCode, main, sub, true);
}

// The walk "main numbers not above the typed one, highest first, up to the first lot that is not
// the current one or lies below it" is the nearest lot below.
std::optional<Lot> lower(Tmodule& module, const LotSource& s, const QString& regionCode, const QString& main,
                         const QString& sub)
{
    return nearestLot(module, s, regionCode, main, sub, false);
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
