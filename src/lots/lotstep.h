#pragma once
#include "shell/refusal.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

class Tmodule;

// Stepping to the next higher or lower lot that has at least one record, the arrows of every
// search window. Each kind steps over its own lot table with its own filters; lots compare as
// integers (an empty stored sub-number counts as 0), and every record of the current lot is
// skipped, so one press always reaches another lot.
struct LotSource {
    QString from;                 // "c_cardfile", or "c_ckfile, c_ckjuso"
    QString region;               // the region-code column: "xcode", "c_ckjuso.xcode", "zipcode"
    QString main;                 // main-number column
    QString sub;                  // sub-number column
    bool textNumbers = true;      // numbers stored as texts of digits (else as integers)
    // Further conditions, each starting with " and ", with their bound values (names other
    // than ":region", ":main", ":sub" and ":typedmain", which the step itself uses).
    QStringList conditions;
    QList<QPair<QString, QVariant>> binds;
};

struct Lot {
    QString main;
    QString sub;   // as stored: empty (or "0" for integer tables) when the lot has none
};

// How a kind's arrows treat the typed lot before they step, in the order the user meets it:
// the village, the kind's own check (a year range), the down arrow on an empty main number,
// empty fields written as "0", the digits.
struct StepRules {
    QString noRegionMessage = QStringLiteral("지역을 선택하십시오!");
    QString townshipField = QStringLiteral("xjuso1");
    QString mainField = QStringLiteral("xjuso3");
    QString subField = QStringLiteral("xjuso4");
    bool downNeedsMain = false;   // the down arrow does nothing while the main number is empty
    bool writesZeros = true;      // else an empty field is only read as 0
    bool checksDigits = true;     // boxes that take digits only need no check
    // Integer tables give their numbers back as decimal text; text tables as stored (an empty
    // sub-number stays empty).
    bool showsNumbers = false;
};

// One press of an arrow: the fields as they stand after it, and the lot reached, if any.
struct StepOutcome {
    CheckResult refusal;       // shown; no step
    QString main;              // what the number fields hold now
    QString sub;
    std::optional<Lot> found;  // nothing found (or nothing done): the fields keep their values
};

namespace LotStep {

// The whole press: the checks, then higher() or lower() over the source. kindCheck is the
// kind's own refusal (checked after the village), or nothing.
StepOutcome step(Tmodule& module, const LotSource& source, const StepRules& rules, bool higherLot,
                 const QString& village, const QString& regionCode, const QString& main, const QString& sub,
                 const CheckResult& kindCheck = std::nullopt);

// main and sub are the window's fields (digits, never empty: the window puts "0" in first).
std::optional<Lot> higher(Tmodule& module, const LotSource& source, const QString& regionCode,
                          const QString& main, const QString& sub);
std::optional<Lot> lower(Tmodule& module, const LotSource& source, const QString& regionCode,
                         const QString& main, const QString& sub);

} // namespace LotStep
