#include "lots/ui/lotnumberkeys.h"

#include "lots/lotnumbers.h"

#include <QApplication>
#include <QLineEdit>

namespace LotNumberKeys {

void countUp(QLineEdit* box)
{
    const QString next = LotNumbers::incremented(box->text());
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

} // namespace LotNumberKeys
