#pragma once
#include "drawings/drawingsearch.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

#include <memory>

class CodeGrid;
class DrawingViewOutputs;
class DrawingViewSearch;
class ImageViewerPane;
class QGroupBox;
class ViewFormOutput;
class ViewedDrawing;
class ViewedLotList;

// 측량결과도 조회 (Tck_view) and 면적측정부 조회 (Tmz_view): the drawings (books) that show a lot,
// within a survey kind and a range of years, opened into the viewer with their lots; drawings
// also with their volume number and remark, back side and attachments, the index sheets of their
// volume and a marker on the searched lot. One window configured by kind; nothing is written.
class Tck_view : public ChildWindow {
    Q_OBJECT
public:
    Tck_view(const WindowContext& context, DrawingKind kind);
    ~Tck_view() override;

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return xgrid; }
    CodeGrid* lotGrid() const;
    CodeGrid* attachmentGrid() const;
    CodeGrid* indexGrid() const;
    ImageViewerPane* viewer() const { return m_viewer; }
    ViewFormOutput* output() const;
    bool otherImageShown() const;

    void SearchBundles();
    void OpenBundle(int row);
    void ScrollToLotMarker(int row);
    void ReopenSelectedRow();
    void PrintDrawingClick();
    void suiButton2Click();   // "MicroStation": the drawing shown, to the CAD program

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildLowerPart();
    void ResetSearchView();
    void ResetDrawingView();
    void LocateSearchedLot();
    void MarkSelectedLot();
    void listLots(const QList<DrawingRecords::Lot>& lots);
    // The image the viewed drawing chose to show in its place.
    void showOtherImage();
    QString storedFile(int row) const;
    int zoomItem() const;
    void setProgress(int value);
    void hideProgress();
    void focusZoom();

    const DrawingDescription& m_desc;
    QString m_archiveRoot;
    std::unique_ptr<ViewedDrawing> m_drawing;
    // Off while the grid fills: its open and click operations do nothing then.
    bool m_resultsReady = false;
    GridRows<DrawingSearch::Found> m_results{nullptr, GridRows<DrawingSearch::Found>::Texts()};

    DrawingViewSearch* m_search = nullptr;
    QGroupBox* m_resultPanel = nullptr;
    CodeGrid* xgrid = nullptr;
    ViewedLotList* m_lotList = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    DrawingViewOutputs* m_outputs = nullptr;
};

class Tmz_view : public Tck_view {
    Q_OBJECT
public:
    explicit Tmz_view(const WindowContext& context) : Tck_view(context, DrawingKind::Mz) {}
};
