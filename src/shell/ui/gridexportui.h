#pragma once
#include "shell/gridexport.h"

class QTableWidget;

// The texts of a list grid as the export takes them: the heading row, then every row, the
// empty last row included.
GridExport::Rows gridRows(const QTableWidget* grid);

// The "엑셀" button of a window: exports its grid into the program folder's Tools/.
void ExportGridToExcel(const QTableWidget* grid);
