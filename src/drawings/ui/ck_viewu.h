#pragma once
#include "drawings/drawingrecords.h"
#include "drawings/drawingsearch.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

class CodeGrid;
class DrawingViewOutputs;
class DrawingViewSearch;
class ImageViewerPane;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;
class ViewFormOutput;

// 측량결과도 조회 (Tck_view) and 면적측정부 조회 (Tmz_view): the drawings (books) that show a lot,
// within a survey kind and a range of years, opened into the viewer with their lots; drawings
// also with their volume number and remark, back side and attachments, the index sheets of their
// volume and a marker on the searched lot. One window configured by kind; nothing is written.
class Tck_view : public ChildWindow {
    Q_OBJECT
public:
    Tck_view(const WindowContext& context, DrawingKind kind);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return xgrid; }
    CodeGrid* lotGrid() const { return zgrid; }
    CodeGrid* attachmentGrid() const { return ygrid; }
    CodeGrid* indexGrid() const { return igrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    ViewFormOutput* output() const;
    bool otherImageShown() const { return m_otherImage; }

    void SearchBundles();
    void OpenBundle(int row);
    void OpenAttachment(int row);
    void OpenIndexSheet(int row);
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
    // Another image of the drawing in place of it, at the zoom it asks.
    void showOtherImage(const QString& file, int zoomItem, const QString& kindText);
    DrawingRecords::Store store() const;
    QString storedFile(int row) const;
    int zoomItem() const;
    void setProgress(int value);
    void hideProgress();
    void focusZoom();

    const DrawingDescription& m_desc;
    QString m_archiveRoot;
    // Off while the grid fills: its open and click operations do nothing then.
    bool m_resultsReady = false;
    bool m_lotsReady = false;
    bool m_attachmentsReady = false;
    bool m_indexReady = false;
    bool m_otherImage = false;
    QString m_otherFile;        // the attachment or index sheet shown
    QString m_otherKind;        // its kind text
    DrawingRecords::Record m_drawing;   // the drawing opened last
    GridRows<DrawingSearch::Found> m_results{nullptr, GridRows<DrawingSearch::Found>::Texts()};
    GridRows<DrawingRecords::Lot> m_lots{nullptr, GridRows<DrawingRecords::Lot>::Texts()};
    GridRows<DrawingRecords::Attachment> m_attachments{nullptr, GridRows<DrawingRecords::Attachment>::Texts()};
    GridRows<DrawingRecords::IndexSheet> m_indexSheets{nullptr, GridRows<DrawingRecords::IndexSheet>::Texts()};

    DrawingViewSearch* m_search = nullptr;
    QGroupBox* m_resultPanel = nullptr;
    CodeGrid* xgrid = nullptr;
    QTabWidget* suiPageControl1 = nullptr;
    QGroupBox* m_lotPanel = nullptr;
    CodeGrid* zgrid = nullptr;
    QGroupBox* m_attachmentPanel = nullptr;
    CodeGrid* ygrid = nullptr;
    QPlainTextEdit* remark = nullptr;
    CodeGrid* igrid = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    DrawingViewOutputs* m_outputs = nullptr;
};

class Tmz_view : public Tck_view {
    Q_OBJECT
public:
    explicit Tmz_view(const WindowContext& context) : Tck_view(context, DrawingKind::Mz) {}
};
