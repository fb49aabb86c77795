#pragma once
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
    // than ":aa" to ":dd", which the step itself uses).
    QStringList conditions;
    QList<QPair<QString, QVariant>> binds;
};

struct Lot {
    QString main;
    QString sub;   // as stored: empty (or "0" for integer tables) when the lot has none
};

namespace LotStep {

// main and sub are the window's fields (digits, never empty: the window puts "0" in first).
std::optional<Lot> higher(Tmodule& module, const LotSource& source, const QString& regionCode,
                          const QString& main, const QString& sub);
std::optional<Lot> lower(Tmodule& module, const LotSource& source, const QString& regionCode,
                         const QString& main, const QString& sub);

} // namespace LotStep
