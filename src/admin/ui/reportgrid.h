#pragma once
#include "admin/reportrow.h"

#include <QColor>
#include <QList>

class CodeGrid;
class QBoxLayout;
class QProgressBar;
class QWidget;

// Puts report rows into a list grid in place of its rows, before its empty last row: data rows in
// the given background (an invalid colour keeps them plain), a subtotal's first cell in blue and a
// total's in red. alignments, when given, hold one per column.
void showReportRows(CodeGrid* grid, const QList<ReportRow>& rows, const QColor& dataBackground = QColor(),
                    const QList<Qt::Alignment>& alignments = {});

// The strip under a report grid: the "내보내기" panel with "엑셀", which exports the grid, and
// "닫기", which closes the window.
QBoxLayout* exportAndCloseStrip(QWidget* window, CodeGrid* grid);

// A progress bar of 0 to 100, at 0.
QProgressBar* percentBar(const QString& objectName, QWidget* parent);
