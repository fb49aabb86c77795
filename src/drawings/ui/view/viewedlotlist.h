#pragma once
#include "drawings/drawingrecords.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QGroupBox>

class Tmodule;

// "등록지번" of the viewing windows: the lots of the drawing shown. Where the kind marks its lots,
// each row carries its marker position, and choosing a row asks for its marker.
class ViewedLotList : public QGroupBox, public Panel {
    Q_OBJECT
public:
    ViewedLotList(const DrawingDescription& kind, Tmodule& module, QWidget* parent);

    QString caption() const override { return "등록지번"; }
    void clear() override;

    CodeGrid* grid() const { return zgrid; }
    const QList<DrawingRecords::Lot>& rows() const { return m_lots.rows(); }
    void show(const QList<DrawingRecords::Lot>& lots);
    // The searched row (or the first) chosen and brought into sight; the count in the title.
    void choose(int row);
    void showCount();

signals:
    void markerChosen(int row);

private:
    bool m_ready = false;   // off while the grid fills
    CodeGrid* zgrid = nullptr;
    GridRows<DrawingRecords::Lot> m_lots{nullptr, GridRows<DrawingRecords::Lot>::Texts()};
};

// The rows of the grid aligned by column, as the viewing windows show their numbers and codes.
void alignColumns(CodeGrid* grid, const QList<QPair<int, Qt::Alignment>>& columns);
