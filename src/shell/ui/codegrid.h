#pragma once
#include <QColor>
#include <QList>
#include <QStringList>
#include <QTableWidget>

// A list grid of the code tables: a heading, one row per item and always one empty row after
// them, so the grid holds data exactly when it has more than that row. Data rows are painted in a
// light colour; whole rows are selected; cells are not edited in place. Tab leaves the grid.
//
// Selecting a data row whose code (column 0) is filled, by click, by keyboard or from code,
// reports it as rowChosen, and the window copies it into its fields; a reload clears the
// selection, so a modification always concerns the row shown in the fields. One click reports
// its row once; a click on the row already selected reports it again.
class CodeGrid : public QTableWidget {
    Q_OBJECT
public:
    static QColor lightRow() { return QColor(0xFF, 0xFF, 0xF7); }      // $F7FFFF
    static QColor lighterRow() { return QColor(0xFF, 0xFF, 0xDF); }    // $DFFFFF

    // caption: the panel caption, which is also the grid's accessible name.
    CodeGrid(const QString& objectName, const QString& caption, const QStringList& headings,
             QWidget* parent = nullptr);

    void load(const QList<QStringList>& rows, const QColor& rowColour = lightRow());

    bool hasData() const { return rowCount() > 1; }
    int dataRowCount() const { return rowCount() - 1; }
    // The selected data row with a filled code, or -1.
    int selectedRow() const;
    // The selected data row whatever its cells hold, or -1 (for grids whose rows are records).
    int selectedIndex() const;
    QString cell(int row, int column) const;

    // After a search, in a list whose rows open with rowOpened: the focus goes to the list when
    // it has rows, on its selected row (the first when none is), so that Enter opens it.
    // Answers whether the list took the focus.
    bool focusFoundRows();

signals:
    void rowChosen(int row);
    // A data row opened with a double click, or with Enter on the selected row (Enter is taken
    // only while something listens).
    void rowOpened(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowSelected(int row);

    int m_selected = -1;
    bool m_pressing = false;        // a mouse press is being handled
    bool m_pressSelected = false;   // and it selected a row, which its click need not report again
};
