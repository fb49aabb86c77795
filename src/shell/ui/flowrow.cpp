/*
 * Lays items out left to right and wraps them onto new lines when the width runs out.
 * heightForWidth and setGeometry both go through arrange(), one only measuring and one placing, so
 * the height reported matches the placement. The layout owns its items: takeAt hands one back, and
 * the destructor deletes those still held.
 */
#include "shell/ui/flowrow.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

FlowRow::FlowRow(QWidget* parent) : QLayout(parent) {}

FlowRow::~FlowRow()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowRow::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowRow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowRow::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowRow::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize().expandedTo(item->sizeHint().boundedTo(item->maximumSize())));
    const QMargins m = contentsMargins();
    return size.grownBy(m);
}

QSize FlowRow::sizeHint() const
{
    // On one line: as wide as every item side by side.
    QSize size;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        size.setWidth(size.width() + (size.width() > 0 ? spacing() : 0) + hint.width());
        size.setHeight(std::max(size.height(), hint.height()));
    }
    return size.grownBy(contentsMargins());
}

void FlowRow::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRow::arrange(const QRect& rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    // Items of a line share its height, centred vertically as in a plain row.
    QList<std::pair<QLayoutItem*, QRect>> line;
    const auto finishLine = [&] {
        for (auto& [item, r] : line)
            item->setGeometry(QRect(r.x(), r.y() + (lineHeight - r.height()) / 2, r.width(), r.height()));
        line.clear();
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX)).expandedTo(item->minimumSize());
        // Testing x > area.x() puts an item wider than the row on a line of its own, with no empty
        // line before it. Example: area 100 wide, gap 6, items 60 and 50: the first ends at x =
        // 66, and 66 + 50 > 100 wraps the second.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            if (place)
                finishLine();
            x = area.x();
            y += lineHeight + gap;
            lineHeight = 0;
        }
        if (place)
            line.append({item, QRect(QPoint(x, y), size)});
        x += size.width() + gap;
        lineHeight = std::max(lineHeight, size.height());
    }
    if (place)
        finishLine();
    // Measured from rect's top, so the top margin comes in through y and the bottom one is added.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
