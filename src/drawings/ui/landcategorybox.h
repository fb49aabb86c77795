#pragma once
#include "shell/p8_lib.h"

#include <QString>

class QComboBox;

// A land-category chooser: each item carries its category's code, so that two categories of one
// name stay apart and no list of codes travels beside the box.
namespace LandCategoryBox {

void fill(QComboBox* box, const QList<P8_Lib::Zimok>& categories);
// The item of the code made current; the box is left as it is when no item has it.
void choose(QComboBox* box, const QString& code);
// The picked category's code, or none when nothing is picked.
QString chosenCode(const QComboBox* box, const QString& none = QString());

} // namespace LandCategoryBox
