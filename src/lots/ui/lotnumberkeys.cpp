/*
 * Binds function keys that count a lot's main and sub-number boxes up and down through LotNumbers,
 * writing the result into the box.
 */
#include "lots/ui/lotnumberkeys.h"

#include "lots/lotnumbers.h"

#include <QApplication>
#include <QLineEdit>

namespace LotNumberKeys {

void countUp(QLineEdit* box)
{
    const QString next = LotNumbers::incremented(box->text());
    // Only counting up can lengthen the text, so countDown writes without this check.
    if (next.size() > box->maxLength()) {
        QApplication::beep();
        return;
    }
    box->setText(next);
}

void countDown(QLineEdit* box)
{
    box->setText(LotNumbers::decremented(box->text()));
}

QList<FunctionKey> numberKeys(QLineEdit* main, QLineEdit* sub)
{
    return {
        {Qt::Key_F1, [main] { countUp(main); }},
        {Qt::Key_F2, [main] { countDown(main); }},
        {Qt::Key_F3, [sub] { sub->clear(); }},
        {Qt::Key_F5, [sub] { countUp(sub); }},
        {Qt::Key_F9, [sub] { countDown(sub); }},
    };
}

} // namespace LotNumberKeys
