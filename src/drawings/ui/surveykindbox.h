#pragma once
#include "drawings/drawingsearch.h"

class QComboBox;
class Tmodule;

// A box of survey kinds: each item shows the kind's name and carries its code, so what was
// picked is never looked up again by the name shown.
namespace SurveyKindBox {

void fill(QComboBox* box, const QList<DrawingSearch::SurveyKind>& kinds);
// The item of the code made current; the box is left as it is when no item has it.
void choose(QComboBox* box, int code);
// The picked kind's code, 0 when none is picked or the kind has been removed since.
int chosenCode(Tmodule& module, const QComboBox* box);

} // namespace SurveyKindBox
