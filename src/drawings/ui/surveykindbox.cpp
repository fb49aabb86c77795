/*
 * Fills, selects and reads a survey-kind combo through the code that each item carries as its
 * data.
 */
#include "drawings/ui/surveykindbox.h"

#include <QComboBox>

namespace SurveyKindBox {

void fill(QComboBox* box, const QList<DrawingSearch::SurveyKind>& kinds)
{
    for (const DrawingSearch::SurveyKind& k : kinds)
        box->addItem(k.name, k.code);
}

void choose(QComboBox* box, int code)
{
    if (const int item = box->findData(code); item >= 0)
        box->setCurrentIndex(item);
}

int chosenCode(Tmodule& module, const QComboBox* box)
{
    const QVariant code = box->currentData();
    // With no current item the data is invalid and 0 comes back; otherwise the code is checked
    // again through listedKindCode.
    return code.isValid() ? DrawingSearch::listedKindCode(module, code.toInt()) : 0;
}

} // namespace SurveyKindBox
