#pragma once
#include "admin/reportrow.h"

#include <QList>
#include <QString>

class Tmodule;

// The counts of what has been registered so far, kind by kind: the nine reports of "파일 분석".
// Each report gives its data rows and closing rows ("소계", "합계") ready for the grid.
//
// Reports 0, 1 and 7 count through the scratch tables c_azck and c_azcard. The office's desktops
// share one database and the tables carry no column for the desktop, so a report empties, fills
// and reads them inside one transaction that it rolls back: its rows are never committed, no
// other desktop ever sees them, and its own reads see none of another desktop's rows.
namespace FileStatistics {

enum Report {
    CardBranches, CardBranchesByRegion, ClassesByRegion, SidesByRegion, IdnByYear, HzByYear, MzByYear,
    CkByYear, WdByRegion
};

struct Column {
    QString heading;
    int width = 0;
};

// The chooser item of a report and the grid it fills.
struct Layout {
    QString item;
    int gridWidth = 0;
    QList<Column> columns;
    bool paintedRows = true;   // data rows in the light colour; the volume reports keep them plain
};

// The nine reports in the chooser's order.
const QList<Layout>& layouts();

// Runs a report (an index of layouts()); throws DbError when a statement fails.
QList<ReportRow> run(Tmodule& module, int report, const ReportProgress& progress = {});

} // namespace FileStatistics
