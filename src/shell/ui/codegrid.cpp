/*
 * A read-only grid of code rows with one row selected at a time. load fills it with a blank row
 * after the data and clears the selection without signals. m_selected tracks the current row.
 * rowChosen fires only for a row whose first cell is not empty, and rowOpened fires on a double
 * click or Enter. The press flags keep a single mouse click from selecting the same row twice.
 */
#include "shell/ui/codegrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QSignalBlocker>

#include <utility>

CodeGrid::CodeGrid(const QString& objectName, const QString& caption, const QStringList& headings, QWidget* parent)
    : QTableWidget(0, int(headings.size()), parent)
{
    setObjectName(objectName);
    setAccessibleName(caption);
    setHorizontalHeaderLabels(headings);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Tab moves on to the window's next control, as in every other field; the arrow keys move
    // between the rows.
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    // An empty grid still shows one blank row, as load leaves after the data.
    setRowCount(1);
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Records whether this change came from a mouse press, so the cellClicked of that same
        // press is skipped.
        m_pressSelected = m_pressing;
        rowSelected(row);
    });
    // A second click on the shown row copies it again, over whatever was typed meanwhile.
    connect(this, &QTableWidget::cellClicked, this, [this](int row) {
        // std::exchange clears the flag while testing it; a click on the already current row has
        // no cell change before it, so it selects again here.
        if (!std::exchange(m_pressSelected, false))
            rowSelected(row);
    });
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        // The trailing blank row and any row past the data never open.
        if (row >= 0 && row < dataRowCount())
            emit rowOpened(row);
    });
}

void CodeGrid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter is taken only when a listener exists and a row is selected; otherwise the table's own
    // key handling gets it.
    if (enter && isSignalConnected(QMetaMethod::fromSignal(&CodeGrid::rowOpened)) && selectedIndex() >= 0) {
        emit rowOpened(selectedIndex());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool CodeGrid::focusFoundRows()
{
    if (!hasData())
        return false;
    // A grid with data but no selection starts at its first row before taking focus.
    if (selectedIndex() < 0)
        selectRow(0);
    setFocus(Qt::OtherFocusReason);
    return true;
}

void CodeGrid::mousePressEvent(QMouseEvent* event)
{
    // Both flags bracket the base handler, during which currentCellChanged may fire and read
    // m_pressing.
    m_pressing = true;
    m_pressSelected = false;
    QTableWidget::mousePressEvent(event);
    m_pressing = false;
}

void CodeGrid::load(const QList<QStringList>& rows, const QColor& rowColour)
{
    {
        // Signals are blocked so clearing and refilling emit no rowChosen for rows that are going
        // away; m_selected is therefore reset by hand.
        const QSignalBlocker quiet(this);
        clearSelection();
        setCurrentCell(-1, -1);
        setRowCount(0);
        // Emptying first drops the old items; the extra row is the blank one after the data.
        setRowCount(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columnCount(); ++c) {
                // value(c) gives an empty text for a row shorter than the headings.
                auto* item = new QTableWidgetItem(rows[r].value(c));
                item->setBackground(rowColour);
                setItem(r, c, item);
            }
        m_selected = -1;
    }
    viewport()->update();
}

int CodeGrid::selectedRow() const
{
    // Unlike selectedIndex, this also refuses a row whose first cell is empty, such as the
    // trailing blank row.
    if (m_selected < 0 || m_selected >= dataRowCount() || cell(m_selected, 0).isEmpty())
        return -1;
    return m_selected;
}

int CodeGrid::selectedIndex() const
{
    return m_selected >= 0 && m_selected < dataRowCount() ? m_selected : -1;
}

QString CodeGrid::cell(int row, int column) const
{
    const QTableWidgetItem* i = item(row, column);
    return i ? i->text() : QString();
}

void CodeGrid::rowSelected(int row)
{
    m_selected = row;
    // m_selected is kept even for a blank row, so selectedIndex still reports it while rowChosen
    // stays silent.
    if (selectedRow() >= 0)
        emit rowChosen(row);
}
