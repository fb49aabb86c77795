#pragma once
#include "shell/refusal.h"

#include <QString>

class Tmodule;

// What every lot field of every kind accepts: the digits of a main and sub-number, a typed "0"
// sub-number, the function keys that count a number up or down. Field names are the windows'
// component names, so a refusal puts the focus back where it belongs.
namespace LotNumbers {

// A main number and a sub-number hold digits only (an empty one passes). The refused field's
// text is selected, ready to be typed over.
CheckResult digitsCheck(const QString& main, const QString& sub, const QString& mainField, const QString& subField);

// A sub-number typed as "0" stands for none, so what is stored can be found again.
QString normalisedSub(const QString& sub);

// F1 / F2 / F5 on a number field: one more; an empty field becomes "1". Throws AppError for a
// field that holds no number.
QString incremented(const QString& number);
// One less; emptied from empty, "0" or "1" (no lot has main number 0).
QString decremented(const QString& number);

// A lot as the clerk reads it: township, village, "산" before the number of a forest lot, and
// the main number with its sub-number ("가온면 가온리 123-4"); a print's name in the queue says it.
QString lotTitle(Tmodule& module, const QString& regionCode, bool forest, const QString& main, const QString& sub);

} // namespace LotNumbers
