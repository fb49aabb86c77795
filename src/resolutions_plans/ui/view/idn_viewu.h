#pragma once
#include "resolutions_plans/ui/view/volumesearchpanel.h"
#include "resolutions_plans/viewedvolume.h"
#include "resolutions_plans/volumeview.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"
#include "viewer/viewerhost.h"

#include <memory>

class CodeGrid;
class ImageViewerPane;
class QAction;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class RegionPicker;
class ViewFormOutput;
class VolumePagesPanel;
class VolumePrintPanel;

// Reading volumes of one kind: find them by attributes, by a lot their pages list or by an owner
// (applicant) named on a page, open one, go through its pages and print them. Replotting plans
// show the volume's summary and print certified copies, singly or as a range; change resolutions
// print the shown page with the drawing print. Tidn_view and Thz_view are this window for their kind.
class VolumeViewForm : public ChildWindow {
    Q_OBJECT
public:
    using SearchTab = VolumeSearchPanel::SearchTab;
    static constexpr SearchTab VolumeTab = VolumeSearchPanel::VolumeTab;
    static constexpr SearchTab LotTab = VolumeSearchPanel::LotTab;
    static constexpr SearchTab OwnerTab = VolumeSearchPanel::OwnerTab;

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* volumes() const { return xgrid; }
    CodeGrid* pages() const { return fgrid; }
    CodeGrid* matches() const { return ogrid; }
    QGroupBox* matchPanel() const { return ownPanel; }
    QPlainTextEdit* summary() const;
    ImageViewerPane* viewer() const { return m_viewer; }
    ViewFormOutput* output() const { return m_output; }
    RegionPicker* lotRegion() const;
    QTabWidget* searchTabs() const;
    QAction* printAction() const;

    void SearchVolumes();
    void OpenVolume(int row);
    void OpenPage(int row);
    void JumpToMatchingPage(int row);
    void ReopenSelectedRow();

protected:
    VolumeViewForm(const WindowContext& context, DocKind kind, const QString& formName,
                   const QString& caption);
    void firstShow() override;

private:
    void buildWindow();
    void buildVolumeList();
    void buildMatchPanel();
    QWidget* buildOutputs();   // the box "화면"
    void addReopenToViewerMenu();
    void layOut(QWidget* outputBox);
    void ResetSearchView();
    void showMatchPanel(bool show);

    const VolumeKind& m_kind;
    ViewedVolume m_open;
    bool m_volumesReady = false;
    bool m_matchesReady = false;

    VolumeSearchPanel* m_search = nullptr;
    VolumePrintPanel* m_print = nullptr;
    QGroupBox* m_volumePanel = nullptr;
    VolumePagesPanel* m_pagePanel = nullptr;
    CodeGrid* xgrid = nullptr;
    CodeGrid* fgrid = nullptr;
    CodeGrid* ogrid = nullptr;
    std::unique_ptr<GridRows<VolumeView::FoundVolume>> m_volumes;
    std::unique_ptr<GridRows<VolumeView::PageMatch>> m_matches;
    QGroupBox* ownPanel = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    ViewFormOutput* m_output = nullptr;
};

// "이동결의서 조회"
class Tidn_view : public VolumeViewForm {
    Q_OBJECT
public:
    explicit Tidn_view(const WindowContext& context)
        : VolumeViewForm(context, DocKind::Idn, "idn_view", "이동결의서 조회")
    {
    }
};

// "환지계획서 조회"
class Thz_view : public VolumeViewForm {
    Q_OBJECT
public:
    explicit Thz_view(const WindowContext& context)
        : VolumeViewForm(context, DocKind::Hz, "hz_view", "환지계획서 조회")
    {
    }
};
