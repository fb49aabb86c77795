#pragma once
#include <QString>

// File names as people count them: runs of digits compare by their value ("2.jpg" before
// "10.jpg"), everything else without regard to case.
bool naturalLess(const QString& a, const QString& b);
