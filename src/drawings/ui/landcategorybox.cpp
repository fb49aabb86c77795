/*
 * Stores each land category's code as the item data of a QComboBox, so choosing and reading go by
 * code rather than by shown name.
 */
#include "drawings/ui/landcategorybox.h"

#include <QComboBox>

namespace LandCategoryBox {

void fill(QComboBox* box, const QList<P8_Lib::Zimok>& categories)
{
    for (const P8_Lib::Zimok& c : categories)
        box->addItem(c.name, c.code);
}

void choose(QComboBox* box, const QString& code)
{
    if (const int item = box->findData(code); item >= 0)
        box->setCurrentIndex(item);
}

QString chosenCode(const QComboBox* box, const QString& none)
{
    const QVariant code = box->currentData();
    // currentData is invalid when no item is current, for example in an empty box.
    return code.isValid() ? code.toString() : none;
}

} // namespace LandCategoryBox
