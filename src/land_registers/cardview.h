#pragma once
#include "land_registers/cardpages.h"

#include <QImage>
#include <QList>
#include <QStringList>

class Tmodule;

// The rules of the land-register view behind its window: the texts of a result row, which pages
// a print takes with the selected one, and the page images a certified copy is made from.
namespace CardView {

const QString kFront = QStringLiteral("앞면");
const QString kBack = QStringLiteral("뒷면");
const QString kRoster = QStringLiteral("공유지연명부");

// A result row as the print rules see it.
struct Listed {
    QString gubun1, gubun2, gubun3;   // classification names (columns 0 to 2)
    QString side;                     // "앞면" or "뒷면"
    QString name;                     // building or roster name
    qint64 key = 0;                   // the row key (xbun)
};

// A page as it is listed: the names of its classification, its side ("뒷면" for a back, else
// "앞면"), its building or roster name and its row key.
Listed listed(Tmodule& module, const CardPages::Row& page);
// The same for a list of pages: each classification's names are read once, however many of its
// pages the list holds.
QList<Listed> listed(Tmodule& module, const QList<CardPages::Row>& pages);

// The third classification level under the two names shown above it, each with its code, as the
// choosers list them (by code); none when the names lead nowhere.
struct Level3 {
    int code = 0;
    QString name;
};
QList<Level3> level3Choices(Tmodule& module, const QString& name1, const QString& name2);

// The other side of the card of the selected row, or -1. The card's pages are the rows of the
// same classification and name, taken in the order of their row keys (a card's sides are
// registered one after the other): a front pairs with the next of them when that is a back, a
// back with the one before it when that is a front. A page of another classification never
// counts, so a pair never mixes two cards.
int otherSide(const QList<Listed>& rows, int selected);

// The rows of the roster bundle of the selected row: every row, in list order, whose
// classification names (columns 0 to 2 joined) equal the selected row's.
QList<int> bundle(const QList<Listed>& rows, int selected);

// A page drawn in black and white, one bit a pixel: each pixel takes the nearer of the two.
QImage monochrome(const QImage& page);

// The halves of a page for the split prints: the left Trunc(W / 2) columns, and the remaining
// columns scaled to that width (one column more for an odd width).
QImage leftHalf(const QImage& page);
QImage rightHalf(const QImage& page);

} // namespace CardView
