/*
 * Declares the shared window for finding, reading and printing volumes, plus two thin subclasses
 * that fix its document kind, viewer host, object name, caption and help topic. The base keeps
 * three lists (found volumes, the open volume's pages and page matches), each a grid paired with a
 * typed row store and a ready flag. Its public accessors hand out widgets by role, so outside code
 * can reach them without knowing object names. The constructor is protected, so only a subclass
 * can create the window.
 */
#pragma once
#include "resolutions_plans/volumeview.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"
#include "viewer/viewerhost.h"

#include <memory>

class CodeGrid;
class DigitsMaskBox;
class YearBox;
class ImageViewerPane;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class LotSearchPanel;
class RegionPicker;
class ViewFormOutput;

// Reading volumes of one kind: find them by attributes, by a lot their pages list or by an owner
// (applicant) named on a page, open one, go through its pages and print them. Replotting plans
// show the volume's summary and print certified copies, singly or as a range; change resolutions
// print the shown page with the drawing print. Tidn_view and Thz_view are this window for their kind.
class VolumeViewForm : public ChildWindow {
    Q_OBJECT
public:
    enum SearchTab { VolumeTab, LotTab, OwnerTab };

    // Looks the widget up by object name among all descendants, since Qt's findChild searches
    // recursively by default; it returns null when no descendant of type T has that name.
    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    // These return the bare grids; the rows shown in them are held by m_volumes, m_pages and
    // m_matches.
    CodeGrid* volumes() const { return xgrid; }
    CodeGrid* pages() const { return fgrid; }
    CodeGrid* matches() const { return ogrid; }
    QGroupBox* matchPanel() const { return ownPanel; }
    QPlainTextEdit* summary() const { return memo1; }
    ImageViewerPane* viewer() const { return m_viewer; }
    ViewFormOutput* output() const { return m_output; }
    RegionPicker* lotRegion() const { return m_lotRegion; }
    QTabWidget* searchTabs() const { return f_sel; }
    QAction* printAction() const { return m_printAction; }

    void SearchVolumes();
    void OpenVolume(int row);
    void OpenPage(int row);
    void JumpToMatchingPage(int row);
    void StepToHigherLot();
    void StepToLowerLot();
    void ReopenSelectedRow();
    void PrintVolumePages();

protected:
    // Every difference between the two kinds comes in through these arguments; neither subclass
    // adds a member.
    VolumeViewForm(DocKind kind, ViewerHost host, const QString& formName, const QString& caption,
                   const QString& helpTopic, QWidget* parent);
    void firstShow() override;

private:
    void buildWindow(ViewerHost host);
    QWidget* buildSearchPanel();
    QWidget* buildPrintPanel();
    void ResetSearchView();
    VolumeView::Query query() const;
    void refuse(const Refusal& r);
    QWidget* activeSearchField() const;
    void showMatchPanel(bool show);
    QString storedFile(int row) const;
    void PrintPageCertifiedCopy(int row);
    void fillBlankFeeWithZero();

    // Held by reference, so the VolumeKind it names must outlive the window.
    const VolumeKind& m_kind;
    QString m_archiveRoot;
    // One flag for each list below, paired in order with m_volumes, m_pages and m_matches.
    bool m_volumesReady = false;
    bool m_pagesReady = false;
    bool m_matchesReady = false;

    QTabWidget* f_sel = nullptr;
    QButtonGroup* djck = nullptr;
    YearBox* f_sdate = nullptr;
    QLineEdit* f_second = nullptr;   // f_zname or f_kname
    QButtonGroup* jusock = nullptr;
    LotSearchPanel* m_lot = nullptr;
    RegionPicker* m_lotRegion = nullptr;
    QCheckBox* xsan = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QButtonGroup* ock = nullptr;
    QLineEdit* f_pname = nullptr;
    DigitsMaskBox* f_pid = nullptr;
    QProgressBar* suiProgressBar1 = nullptr;
    QProgressBar* suiProgressBar2 = nullptr;
    QGroupBox* m_volumePanel = nullptr;
    QGroupBox* m_pagePanel = nullptr;
    CodeGrid* xgrid = nullptr;
    CodeGrid* fgrid = nullptr;
    CodeGrid* ogrid = nullptr;
    // The window owns these typed row stores, which hold found volumes, listed pages and page
    // matches for the three grids.
    std::unique_ptr<GridRows<VolumeView::FoundVolume>> m_volumes;
    std::unique_ptr<GridRows<VolumeSearch::ListedPage>> m_pages;
    std::unique_ptr<GridRows<VolumeView::PageMatch>> m_matches;
    QGroupBox* ownPanel = nullptr;
    QPlainTextEdit* memo1 = nullptr;
    ImageViewerPane* m_viewer = nullptr;
    ViewFormOutput* m_output = nullptr;
    QAction* m_printAction = nullptr;
    QCheckBox* psel = nullptr;
    QLineEdit* pn1 = nullptr;
    QLineEdit* pn2 = nullptr;
    QComboBox* coms = nullptr;
};

// "이동결의서 조회"
class Tidn_view : public VolumeViewForm {
    Q_OBJECT
public:
    // Fixes the kind to Idn and the viewer host to Tidn_view; all behaviour comes from the base.
    explicit Tidn_view(QWidget* parent = nullptr)
        : VolumeViewForm(DocKind::Idn, ViewerHost::Tidn_view, "idn_view", "이동결의서 조회", "3_11", parent)
    {
    }
};

// "환지계획서 조회"
class Thz_view : public VolumeViewForm {
    Q_OBJECT
public:
    // Same as Tidn_view but for the Hz kind, with its own host, object name, caption and help
    // topic.
    explicit Thz_view(QWidget* parent = nullptr)
        : VolumeViewForm(DocKind::Hz, ViewerHost::Thz_view, "hz_view", "환지계획서 조회", "3_8", parent)
    {
    }
};
