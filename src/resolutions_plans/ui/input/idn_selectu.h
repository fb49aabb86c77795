#pragma once
#include "resolutions_plans/viewedvolume.h"
#include "resolutions_plans/volumesearch.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"
#include "viewer/viewerhost.h"

#include <memory>

class CodeGrid;
class YearBox;
class ImageViewerPane;
class PageInputPanel;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QTabWidget;
class LotSearchFields;
class RegionPicker;
class VolumeRepairTabs;

// Page input of one volume kind: find a volume (by attributes, by its registration code among
// the volumes with standby pages, or — change resolutions — by a lot its pages list), open it
// and go through its pages. Tidn_select and Thz_select are this window for their kind.
class VolumeSelectForm : public ChildWindow {
    Q_OBJECT
public:
    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    CodeGrid* volumes() const { return xgrid; }
    CodeGrid* pages() const { return fgrid; }
    CodeGrid* duplicates() const { return ogrid; }
    QGroupBox* duplicatePanel() const { return ownPanel; }
    ImageViewerPane* viewer() const { return m_viewer; }
    RegionPicker* lotRegion() const { return m_lotRegion; }
    QTabWidget* searchTabs() const { return f_sel; }
    QTabWidget* workTabs() const { return sel; }
    PageInputPanel* input() const { return m_input; }
    VolumeRepairTabs* maintenance() const { return m_maintenance; }

    bool SearchVolumesForInput();      // suiButton18 "검색"; true when volumes are listed
    void FillStandbyCodes();           // also suiButton7
    void OpenVolumeForInput(int row);  // volume-list click
    void OpenPageForInput(int row);    // page-list click
    void f_regcodeEnter();

protected:
    VolumeSelectForm(const WindowContext& context, DocKind kind, const QString& formName,
                     const QString& caption);
    void firstShow() override;

private:
    void buildWindow();
    QWidget* buildSearchPanel();
    void ResetInputForm();
    VolumeSearch::Query query() const;
    void refuse(const struct Refusal& r);
    void connectPanels();
    // After a page or the volume was changed: the volume opened again and the page row given
    // chosen again (-1: the page the opening chooses).
    void reopenVolume(int pageRow);
    void addHotKeys();
    void toInputTab();

    const VolumeKind& m_kind;
    ViewedVolume m_open;
    bool m_volumesLoaded = false;
    bool m_pagesLoaded = false;
    bool m_duplicatesLoaded = false;

    QTabWidget* f_sel = nullptr;
    QButtonGroup* djck = nullptr;
    YearBox* f_sdate = nullptr;
    QLineEdit* f_second = nullptr;   // f_kname or f_zname
    QComboBox* f_regcode = nullptr;
    QButtonGroup* sjusock = nullptr;
    LotSearchFields* m_lot = nullptr;
    RegionPicker* m_lotRegion = nullptr;
    QCheckBox* ssan = nullptr;
    QLineEdit* sjuso3 = nullptr;
    QLineEdit* sjuso4 = nullptr;
    QProgressBar* SelBar = nullptr;
    QGroupBox* m_volumePanel = nullptr;
    QGroupBox* m_pagePanel = nullptr;
    CodeGrid* xgrid = nullptr;
    CodeGrid* fgrid = nullptr;
    CodeGrid* ogrid = nullptr;
    std::unique_ptr<GridRows<Volume>> m_volumes;
    std::unique_ptr<GridRows<VolumeSearch::ListedPage>> m_pages;
    std::unique_ptr<GridRows<int>> m_duplicates;   // page numbers
    QGroupBox* ownPanel = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    QTabWidget* sel = nullptr;
    PageInputPanel* m_input = nullptr;
    VolumeRepairTabs* m_maintenance = nullptr;
};

// "이동결의서 입력 및 수정"
class Tidn_select : public VolumeSelectForm {
    Q_OBJECT
public:
    explicit Tidn_select(const WindowContext& context)
        : VolumeSelectForm(context, DocKind::Idn, "idn_select", "이동결의서 입력 및 수정")
    {
    }
};

// "환지계획서 입력 및 수정"
class Thz_select : public VolumeSelectForm {
    Q_OBJECT
public:
    explicit Thz_select(const WindowContext& context)
        : VolumeSelectForm(context, DocKind::Hz, "hz_select", "환지계획서 입력 및 수정")
    {
    }
};
