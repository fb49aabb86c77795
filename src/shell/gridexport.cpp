/*
 * Turns a grid's rows into a single-sheet xlsx workbook with libxlsxwriter and hands it to the
 * desktop. columnWidths sizes each column from its widest text, and writeWorkbook writes every
 * cell as text with the first row as heading. ExportGridToExcel ties these to a fresh path under
 * Tools/ and to the opener, which tests can replace.
 */
#include "shell/gridexport.h"

#include "platform/dberror.h"
#include "shell/textwidth.h"
#include "shell/toolsfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>

namespace GridExport {

namespace {

constexpr double kRowHeight = 20;
constexpr lxw_color_t kHeaderFill = 0xFFFF99;   // the spreadsheet palette's entry 36

Opener& opener()
{
    // Starts empty, and an empty opener means the desktop's default program is used.
    static Opener o;
    return o;
}

void failIf(lxw_error e, const QString& path)
{
    if (e != LXW_NO_ERROR)
        throw AppError(QString("엑셀 파일을 쓸 수 없습니다: %1 (%2)").arg(QDir::toNativeSeparators(path), lxw_strerror(e)));
}

} // namespace

QList<double> columnWidths(const Rows& rows)
{
    int columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, int(r.size()));
    QList<double> widths(columns, 0);
    for (const QStringList& r : rows)
        for (int c = 0; c < r.size(); ++c)
            widths[c] = std::max(widths[c], double(TextWidth::cp949Bytes(r[c])));
    for (double& w : widths)
        w = std::min(std::max(w, 2.0) + 2, 255.0);
    return widths;
}

void writeWorkbook(const Rows& rows, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw AppError(QString("엑셀 파일을 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(path)));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    lxw_format* cell = workbook_add_format(book);
    format_set_num_format(cell, "@");
    format_set_border(cell, LXW_BORDER_HAIR);
    lxw_format* heading = workbook_add_format(book);
    format_set_num_format(heading, "@");
    format_set_border(heading, LXW_BORDER_HAIR);
    format_set_bg_color(heading, kHeaderFill);

    const QList<double> widths = columnWidths(rows);
    lxw_error e = LXW_NO_ERROR;
    for (int c = 0; c < widths.size() && e == LXW_NO_ERROR; ++c)
        e = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    for (int r = 0; r < rows.size() && e == LXW_NO_ERROR; ++r) {
        lxw_format* f = r == 0 ? heading : cell;
        e = worksheet_set_row(sheet, lxw_row_t(r), kRowHeight, nullptr);
        for (int c = 0; c < widths.size() && e == LXW_NO_ERROR; ++c) {
            // A row shorter than the widest one reads empty texts, so it still gets bordered blank
            // cells out to the last column.
            const QString text = rows[r].value(c);
            e = text.isEmpty() ? worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), f)
                               : worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), f);
        }
    }
    if (e != LXW_NO_ERROR) {
        // The workbook is closed to free it and the partial file removed; failIf then throws the
        // first error.
        workbook_close(book);
        QFile::remove(path);
        failIf(e, path);
    }
    failIf(workbook_close(book), path);
}

QString newWorkbookPath(const QString& appDir)
{
    return newToolsFile(appDir, "grid", "xlsx");
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

bool openWorkbook(const QString& path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace GridExport

QString ExportGridToExcel(const GridExport::Rows& rows, const QString& appDir)
{
    // Two rows are only the heading and the empty last row; three rows already hold one data row
    // and are exported.
    if (rows.size() <= 2)
        return {};
    const QString path = GridExport::newWorkbookPath(appDir);
    GridExport::writeWorkbook(rows, path);
    if (!GridExport::openWorkbook(path))
        tellNoProgramOpened("MicroSoft Exel이 설치되어 있지 않습니다!", path);
    return path;
}
