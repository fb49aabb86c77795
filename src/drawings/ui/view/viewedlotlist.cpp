/*
 * Shows the lots of the open drawing in a CodeGrid filled through GridRows. When the kind has
 * markers it adds two hidden coordinate columns and turns a chosen row into markerChosen. show()
 * fills the grid and centres its code columns. m_ready blocks marker requests while it fills.
 */
#include "drawings/ui/view/viewedlotlist.h"

#include "drawings/drawingsearch.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"

#include <QVBoxLayout>

namespace {

// These indexes follow the headings built in the constructor; Xv and Yv exist only for kinds with
// markers.
enum LotColumn { Township, Village, Gubun, Main, Sub, Category, Xv, Yv };

} // namespace

ViewedLotList::ViewedLotList(const DrawingDescription& kind, Tmodule& module, QWidget* parent)
    : QGroupBox("등록된 지번", parent)
{
    QStringList headings{"구읍면", "동리", "구분", "본번", "부번", kind.zimokHeading};
    if (kind.has(DrawingPanel::Markers))
        headings << "xv" << "yv";
    zgrid = new CodeGrid("zgrid", title(), headings, this);
    m_lots = GridRows<DrawingRecords::Lot>(zgrid, [this, &module](const DrawingRecords::Lot& lot) {
        // lotRow is cut to the grid's column count, so a kind without markers drops anything
        // lotRow gives past the category column.
        return DrawingSearch::lotRow(module, lot).mid(0, zgrid->columnCount());
    });
    if (kind.has(DrawingPanel::Markers)) {
        zgrid->setColumnHidden(Xv, true);
        zgrid->setColumnHidden(Yv, true);
        connect(zgrid, &CodeGrid::rowChosen, this, [this](int r) {
            if (m_ready && m_lots.contains(r))
                emit markerChosen(r);
        });
    }
    (new QVBoxLayout(this))->addWidget(zgrid);
}

void ViewedLotList::clear()
{
    m_lots.clear();
}

void ViewedLotList::show(const QList<DrawingRecords::Lot>& lots)
{
    // Any rowChosen raised while the rows are replaced finds m_ready off and emits nothing.
    m_ready = false;
    m_lots.show(lots);
    alignColumns(zgrid, {{Gubun, Qt::AlignHCenter}, {Category, Qt::AlignHCenter}});
    m_ready = true;
}

void ViewedLotList::choose(int row)
{
    zgrid->selectRow(row);
    zgrid->scrollToItem(zgrid->item(row, 0));
}

void ViewedLotList::showCount()
{
    setTitle(QString("등록된 지번 (%1건)").arg(m_lots.size()));
}

void alignColumns(CodeGrid* grid, const QList<QPair<int, Qt::Alignment>>& columns)
{
    // Only data rows are touched and missing items are skipped; vertical centring is always added
    // to the given alignment.
    for (int r = 0; r < grid->dataRowCount(); ++r)
        for (const auto& [column, alignment] : columns)
            if (QTableWidgetItem* item = grid->item(r, column))
                item->setTextAlignment(alignment | Qt::AlignVCenter);
}
