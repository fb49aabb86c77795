/*
 * Turns a table widget's header and cell texts into export rows and passes them, with the program
 * folder, to the export.
 */
#include "shell/ui/gridexportui.h"

#include "shell/ui/childwindow.h"

#include <QDir>
#include <QTableWidget>

GridExport::Rows gridRows(const QTableWidget* grid)
{
    GridExport::Rows rows;
    QStringList heading;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* h = grid->horizontalHeaderItem(c);
        heading << (h ? h->text() : QString());
    }
    rows << heading;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            // A missing header or cell item gives an empty text, so every row has columnCount
            // entries.
            row << (item ? item->text() : QString());
        }
        rows << row;
    }
    return rows;
}

void ExportGridToExcel(const QTableWidget* grid)
{
    const MainState* main = ChildWindow::stateOf(grid);
    // With no window state found, the temporary folder with a trailing slash is used.
    const QString appDir = main ? main->AppDir : QDir::tempPath() + '/';
    ExportGridToExcel(gridRows(grid), appDir);
}
