#pragma once
#include "drawings/drawingcorrection.h"
#include "drawings/ui/drawingtabs.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

#include <memory>
#include <optional>

class CodeGrid;
class CorrectionLotPanel;
class DrawingAttributePanel;
class ImageViewerPane;
class LotSearchFields;
class OpenDrawing;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class RegionPicker;
class SearchedLotMark;
class ViewFormOutput;
struct CorrectionView;

// 측량결과도 수정 (Tck_select) and 면적측정부 수정 (Tmz_select): stored drawings (books) found
// again by lot, survey kind or file name, opened with their attributes, lots and attachments,
// and corrected: attributes (a changed year moves the files), lots, attachments; documents,
// attachments, volumes and index sheets restored out of the archive. One window per kind.
class Tck_select : public ChildWindow {
    Q_OBJECT
public:
    Tck_select(const WindowContext& context, DrawingKind kind);
    ~Tck_select() override;

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return xgrid; }
    CodeGrid* lotGrid() const;
    CodeGrid* attachmentGrid() const;
    CodeGrid* indexGrid() const;
    ImageViewerPane* viewer() const { return m_viewer; }
    bool documentOpen() const;

    void SearchBundlesToEdit();
    void LoadBundleForEdit(int row);
    void RestoreBundle();

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildSearchTab();
    void ResetEditFields();
    void ResetSearchView();
    SearchPage currentSearch() const;
    std::optional<DrawingRecords::Lot> searchedLot() const;
    DrawingCorrection::YearRange years() const;

    const DrawingDescription& m_desc;
    std::unique_ptr<OpenDrawing> m_drawing;
    std::unique_ptr<CorrectionView> m_view;
    bool m_resultsReady = false;
    GridRows<DrawingRecords::Record> m_results{nullptr, GridRows<DrawingRecords::Record>::Texts()};

    ImageViewerPane* m_viewer = nullptr;
    QProgressBar* ImgBar = nullptr;   // under the view while a drawing of this kind loads
    ViewFormOutput* m_output = nullptr;
    QTabWidget* xsel = nullptr;
    QWidget* m_searchPage = nullptr;   // "조회/정보수정", where the window goes back to
    QTabWidget* sel = nullptr;
    QList<SearchPage> m_searchPages;   // the lot page first
    QWidget* m_runPanel = nullptr;
    LotSearchFields* m_lot = nullptr;
    RegionPicker* m_search = nullptr;
    QCheckBox* san = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QComboBox* xkind = nullptr;
    QCheckBox* extck = nullptr;
    QLineEdit* fdate = nullptr;
    QLineEdit* rdate = nullptr;
    SearchedLotMark* m_mark = nullptr;
    QGroupBox* m_resultPanel = nullptr;
    CodeGrid* xgrid = nullptr;
    DrawingAttributePanel* m_attributes = nullptr;
    CorrectionLotPanel* m_lots = nullptr;
    QList<DrawingTab> m_tabs;   // those of the kind's parts
};

class Tmz_select : public Tck_select {
    Q_OBJECT
public:
    explicit Tmz_select(const WindowContext& context) : Tck_select(context, DrawingKind::Mz) {}
};
