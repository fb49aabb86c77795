#pragma once
#include "drawings/drawingrecords.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QWidget>

class QLineEdit;
struct CorrectionView;

// "색인표" of the drawing correction window: the index sheets of a volume found by its number,
// shown in the drawing's place and restored out of the archive.
class IndexSheetPanel : public QWidget, public Panel {
    Q_OBJECT
public:
    IndexSheetPanel(CorrectionView& view, QWidget* parent);

    QString caption() const override { return "색인표"; }
    // The sheets found by a volume number are a search of their own: a new search of drawings
    // leaves them listed.
    void clear() override {}

    CodeGrid* grid() const { return igrid; }

    void SearchIndexSheets();   // suiButton17
    void ShowIndexSheet(int row);
    void RestoreIndexSheet();   // suiButton19

private:
    CorrectionView& m_view;
    bool m_indexReady = false;
    GridRows<DrawingRecords::IndexSheet> m_indexSheets{nullptr, GridRows<DrawingRecords::IndexSheet>::Texts()};
    QLineEdit* idxno = nullptr;
    CodeGrid* igrid = nullptr;
};
