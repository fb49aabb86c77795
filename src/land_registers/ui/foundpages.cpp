#include "land_registers/ui/foundpages.h"

#include "shell/ui/codegrid.h"

#include <QGroupBox>

QStringList foundPageTexts(const FoundPage& f)
{
    return {f.shown.gubun1, f.shown.gubun2, f.shown.gubun3, f.shown.side, f.shown.name, f.page.path + f.page.name};
}

void showFoundPages(const QList<FoundPage>& found, bool byName, GridRows<FoundPage>& rows, QGroupBox* box)
{
    constexpr int kNameColumn = 4;
    CodeGrid* grid = rows.grid();
    grid->setColumnHidden(kNameColumn, !byName);
    if (byName)
        grid->setColumnWidth(kNameColumn, 200);
    rows.show(found);
    box->setTitle(QString("검색된 토지대장 (%1건)").arg(rows.size()));
    if (!rows.isEmpty())
        grid->selectRow(0);
}
