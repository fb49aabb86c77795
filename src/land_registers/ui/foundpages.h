#pragma once
#include "land_registers/cardpages.h"
#include "land_registers/cardview.h"
#include "shell/ui/gridrows.h"

#include <QList>
#include <QStringList>

class QGroupBox;

// A page found by the lot search, with what it is listed as. What a window opens, prints or
// changes is the page; the listed names only show it and decide the print pairing.
struct FoundPage {
    CardPages::Row page;
    CardView::Listed shown;
};
// The texts of a found page's row: 구분1, 구분2, 구분3, 면, 집합건물명, path + name.
QStringList foundPageTexts(const FoundPage& found);
// Shows found pages in a window's list: the name column (4) shown, 200 wide, only when they were
// found by a name prefix; the list's box captioned "검색된 토지대장 (n건)"; the first row selected
// (as a click would).
void showFoundPages(const QList<FoundPage>& found, bool byName, GridRows<FoundPage>& rows, QGroupBox* box);
