#pragma once
#include "shell/ui/codegrid.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

// The rows behind a list grid. The window keeps its working data here as records; the grid only
// shows their texts. What is registered, printed, exported or moved is always the record, never
// text read back from a cell, so a column's display form (a name for a code, a date with dashes)
// can change without touching what the window does with the row.
//
// The grid's heading, its trailing empty row and its row colour stay the grid's own; row i of the
// grid always shows record i.
template <class Row>
class GridRows {
public:
    using Texts = std::function<QStringList(const Row&)>;
    // For grids whose texts depend on the row's place as well, such as a running number.
    using PlacedTexts = std::function<QStringList(const Row&, int index)>;

    GridRows(CodeGrid* grid, Texts texts)
        : m_grid(grid), m_texts([texts = std::move(texts)](const Row& r, int) { return texts(r); })
    {
    }
    GridRows(CodeGrid* grid, PlacedTexts texts) : m_grid(grid), m_texts(std::move(texts)) {}

    CodeGrid* grid() const { return m_grid; }
    const QList<Row>& rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const Row& at(int i) const { return m_rows.at(i); }
    bool contains(int i) const { return i >= 0 && i < m_rows.size(); }

    // The record of the grid's selected data row, or null when none is selected.
    const Row* selected() const
    {
        const int i = m_grid->selectedIndex();
        return contains(i) ? &m_rows[i] : nullptr;
    }

    void show(QList<Row> rows)
    {
        m_rows = std::move(rows);
        refill();
    }
    void append(Row row)
    {
        m_rows.append(std::move(row));
        refill();
    }
    void replace(int i, Row row)
    {
        m_rows[i] = std::move(row);
        refill();
    }
    // Rewrites row i's texts in place: the grid keeps its selection and sends no choice.
    void update(int i, Row row)
    {
        m_rows[i] = std::move(row);
        const QStringList texts = m_texts(m_rows[i], i);
        for (int c = 0; c < m_grid->columnCount(); ++c)
            if (QTableWidgetItem* item = m_grid->item(i, c))
                item->setText(texts.value(c));
    }
    void removeAt(int i)
    {
        m_rows.removeAt(i);
        refill();
    }
    void clear() { show({}); }

    void setColour(const QColor& colour) { m_colour = colour; }

private:
    void refill()
    {
        QList<QStringList> texts;
        texts.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i)
            texts.append(m_texts(m_rows[i], i));
        m_grid->load(texts, m_colour);
    }

    CodeGrid* m_grid;
    PlacedTexts m_texts;
    QList<Row> m_rows;
    QColor m_colour = CodeGrid::lightRow();
};
