#pragma once
#include <QList>

#include <functional>
#include <utility>

class QLineEdit;

// The function keys that count a lot number field up or down, as every lot window binds them.
namespace LotNumberKeys {

// One more in the box. A number that would not fit the box (10000 in a four-digit field) leaves
// the field as it is, with a beep: the box would cut it to "1000", a lower lot that the next search
// or registration would take without a word.
void countUp(QLineEdit* box);
// One less; emptied from empty, "0" or "1".
void countDown(QLineEdit* box);

// A function key and what it does, bound by the window wherever the focus is.
using FunctionKey = std::pair<int, std::function<void()>>;
// F1/F2 count the main number up and down, F3 empties the sub-number, F5/F9 count it up and down.
QList<FunctionKey> numberKeys(QLineEdit* main, QLineEdit* sub);

} // namespace LotNumberKeys
