/*
 * Helpers shared by the report windows: one fills a list grid with report rows, one builds the
 * export-and-close strip under it, and one makes a percentage bar. showReportRows rebuilds the
 * grid from nothing on each call, so calling it again replaces the previous report rather than
 * adding to it.
 */
#include "admin/ui/reportgrid.h"

#include "shell/ui/codegrid.h"
#include "shell/ui/gridexportui.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>


void showReportRows(CodeGrid* grid, const QList<ReportRow>& rows, const QColor& dataBackground,
                    const QList<Qt::Alignment>& alignments)
{
    // The grid's signals stay blocked while it is emptied and refilled, so no selection or
    // row-choice handler runs against half-built rows; the blocker lifts them when the function
    // returns.
    const QSignalBlocker quiet(grid);
    grid->clearSelection();
    grid->setCurrentCell(-1, -1);
    grid->setRowCount(0);
    // The row count is one more than the report's rows, and the last row gets no items: 3 report
    // rows give 4 grid rows.
    grid->setRowCount(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const ReportRow& row = rows[r];
        for (int c = 0; c < grid->columnCount(); ++c) {
            // value(c) gives an empty text when a row has fewer cells than the grid has columns,
            // so a short row leaves blank cells instead of failing.
            auto* item = new QTableWidgetItem(row.cells.value(c));
            if (c < alignments.size())
                item->setTextAlignment(alignments[c] | Qt::AlignVCenter);
            if (row.kind == ReportRow::Kind::Data && dataBackground.isValid())
                item->setBackground(dataBackground);
            if (c == 0 && row.kind != ReportRow::Kind::Data)
                item->setForeground(row.kind == ReportRow::Kind::Total ? QColor(Qt::red) : QColor(Qt::blue));
            grid->setItem(r, c, item);
        }
    }
}

QBoxLayout* exportAndCloseStrip(QWidget* window, CodeGrid* grid)
{
    auto* exportPanel = new QGroupBox("내보내기", window);
    auto* excel = new QPushButton("엑셀", exportPanel);
    excel->setObjectName("suiButton1");
    QObject::connect(excel, &QPushButton::clicked, window, guard([grid] { ExportGridToExcel(grid); }));
    (new QHBoxLayout(exportPanel))->addWidget(excel);
    auto* closeButton = FormKit::closeButton("suiButton4", window);
    auto* strip = new QHBoxLayout;
    strip->addWidget(exportPanel);
    strip->addStretch(1);
    strip->addWidget(closeButton, 0, Qt::AlignBottom);
    return strip;
}

QProgressBar* percentBar(const QString& objectName, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}
