#pragma once
#include "land_registers/totalsearch.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"
#include "viewer/printpicture.h"

#include <optional>

class CodeGrid;
class ImageViewerPane;
class LotSearchFields;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class RegionPicker;
class ViewFormOutput;

// 지번 통합 검색 (Ttotal_view): every archived document of one lot (land-register pages, change
// resolutions, replotting plans, area books, survey drawings) in one list; a hit is shown in the
// viewer and printed, a land-register page as a certified copy and the others as plain pages. The
// window only reads.
class Ttotal_view : public ChildWindow {
    Q_OBJECT
public:
    explicit Ttotal_view(const WindowContext& context);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* results() const { return ygrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    ViewFormOutput* output() const { return m_output; }
    // suiButton13 and F9.
    QAction* printAction() const { return m_printAction; }

    void SearchAllKinds();
    void OpenSearchHit(int row);
    void PrintSearchHit();
    void PrintLandRegisterHit(const QString& file);
    void PrintDocumentHit(const QString& file);
    // The hidden lot arrows: this window does not step through lots.
    void StepToHigherLot();
    void StepToLowerLot();

protected:
    void firstShow() override;

private:
    void buildWindow();
    QGroupBox* buildSearchPanel();
    void ClearSearchFields();
    void ResetSearchView();
    // The hit listed in that row; an empty one for a row that lists none.
    TotalSearch::Hit hitOf(int row) const;
    // The page as edited in the viewer when "수정출력" is ticked, else the stored file read for
    // the print.
    PrintPicture printedPicture(const QString& file, int dpi, bool stretched, int scalePercent) const;

    bool m_searched = false;
    QString m_searchedLot;      // the lot of the last search, as the prints' names in the queue say it

    LotSearchFields* m_lot = nullptr;
    RegionPicker* m_region = nullptr;
    QCheckBox* san = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QPushButton* m_searchButton = nullptr;
    CodeGrid* ygrid = nullptr;
    std::optional<GridRows<TotalSearch::Hit>> m_hits;
    ImageViewerPane* m_viewer = nullptr;
    ViewFormOutput* m_output = nullptr;
    QAction* m_printAction = nullptr;
    QCheckBox* scprnck = nullptr;
    QList<QToolButton*> m_inertButtons;
};
