#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The export of a window's list grid to a spreadsheet: a new workbook of text cells (so codes
// keep their leading zeros), written under the program folder's Tools/ and opened with the
// desktop's default program for the user to save or print.
namespace GridExport {

// The grid's texts: the heading row first, then every row of the grid, the empty last row too.
using Rows = QList<QStringList>;

// Column widths in characters, fitted to the widest text (a Hangul syllable counts two).
QList<double> columnWidths(const Rows& rows);

// Writes the rows as the one sheet of a workbook: every cell a text cell with a hairline border,
// every row 20 points high, the heading row filled light yellow. Throws AppError when it cannot.
void writeWorkbook(const Rows& rows, const QString& path);

// A file under appDir + "Tools/" (made when missing) that does not exist yet.
QString newWorkbookPath(const QString& appDir);

// The step that hands the workbook to the desktop; true when a program took it. Tests put a
// stand-in here so that no program is started; an empty function restores the desktop's.
using Opener = std::function<bool(const QString& path)>;
void setOpener(Opener opener);
bool openWorkbook(const QString& path);

} // namespace GridExport

// Exports a grid: nothing when it holds no data row (heading and empty row only); otherwise the
// workbook is written and opened, or, when no program opens it, kept and the warning shown with
// its path. Returns the workbook's path, or an empty text when none was written.
QString ExportGridToExcel(const GridExport::Rows& rows, const QString& appDir);
