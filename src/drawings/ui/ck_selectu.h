/*
 * Declares the correction window for stored drawings of one kind, with Tmz_select as the same
 * window fixed to the Mz kind. Tck_select keeps its search results, lots, attachments and index
 * sheets in GridRows lists, shown through CodeGrid widgets, and owns a
 * DrawingCorrection::Corrector for the duration of the window. The record opened last (m_open) and
 * its result-grid row (m_openRow) are the state that documentOpen reports on. Widget pointers
 * start as nullptr and are only filled once the window's parts are built.
 */
#pragma once
#include "drawings/drawingcorrection.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

#include <memory>

// Forward declarations are enough here because the header only holds pointers to these types.
class CodeGrid;
class ImageViewerPane;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class LotSearchPanel;
class RegionPicker;
class PageLoading;
class ViewFormOutput;

// 측량결과도 수정 (Tck_select) and 면적측정부 수정 (Tmz_select): stored drawings (books) found
// again by lot, survey kind or file name, opened with their attributes, lots and attachments,
// and corrected: attributes (a changed year moves the files), lots, attachments; documents,
// attachments, volumes and index sheets restored out of the archive. One window per kind.
class Tck_select : public ChildWindow {
    Q_OBJECT
public:
    // The kind defaults to Ck, so a window built with no arguments is a Tck_select for that kind.
    explicit Tck_select(DrawingKind kind = DrawingKind::Ck, QWidget* parent = nullptr);
    ~Tck_select() override;

    // Finds a descendant widget by object name and type through QObject::findChild, searching
    // recursively; the result is nullptr when no child has that name or it is not a T.
    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    // These accessors hand out the raw grid and viewer pointers without passing ownership, and
    // return nullptr until the widgets exist.
    CodeGrid* results() const { return xgrid; }
    CodeGrid* lotGrid() const { return zgrid; }
    CodeGrid* attachmentGrid() const { return ygrid; }
    CodeGrid* indexGrid() const { return igrid; }
    ImageViewerPane* viewer() const { return m_viewer; }
    // True once a record with a nonzero xbun has been opened; the 0 test relies on the convention
    // stated at m_open.
    bool documentOpen() const { return m_open.xbun != 0; }

    void SearchBundlesToEdit();
    void LoadBundleForEdit(int row);
    void ModifyBundle();
    void LoadLotForEdit(int row);
    void StartLotMarker();
    void AddRegisteredLot();
    void ModifyRegisteredLot();
    void DeleteRegisteredLot();
    void BatchModifyLots();
    void StepToHigherLot();
    void StepToLowerLot();
    void ShowAttachmentForEdit(int row);
    void PickAttachmentFile();
    void AddAttachmentToBundle();
    void ChangeAttachmentKind();
    void RestoreBundle();
    void RestoreAttachment();
    void RestoreBundlesOfVolume();
    void SearchIndexSheets();
    void ShowIndexSheet(int row);
    void RestoreIndexSheet();

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* buildSearchTab();
    QWidget* buildAttributePanel();
    QWidget* buildLotTab();
    QWidget* buildAttachmentTab();
    QWidget* buildVolumeTab();
    QWidget* buildIndexTab();
    void ResetEditFields();
    void ResetSearchView();
    void ReloadLotGrid(PageLoading* loading = nullptr);
    void ReloadAttachmentGrid();
    void RefreshCountCaptions();
    // Names the zoom choice that showOtherImage takes as its third argument.
    enum class ZoomAfter { Kept, Default, PickedFile };
    void showOtherImage(const QString& file, int barFrom, ZoomAfter zoom);
    void endPendingMarker();
    void markSearchedLot();
    bool refused(const CheckResult& r);
    DrawingCorrection::YearRange years() const;
    DrawingCorrection::LotEntry lotEntry() const;
    DrawingRecords::Lot selectedLot() const;
    QString restoredText(const QString& restoredFile) const;

    // Held as a reference, so the described object must outlive the window, and the class cannot
    // be copy-assigned.
    const DrawingDescription& m_desc;
    QString m_root;
    QString m_restore;
    // Owned solely by the window and destroyed with it.
    std::unique_ptr<DrawingCorrection::Corrector> m_corrector;
    bool m_resultsReady = false;
    bool m_lotsReady = false;
    bool m_attachmentsReady = false;
    bool m_indexReady = false;
    bool m_otherImage = false;
    bool m_markerPending = false;
    DrawingRecords::Record m_open;   // the document opened last; xbun 0 when none
    int m_openRow = -1;              // its row in the result grid
    // The four row lists are constructed with no grid and empty texts.
    GridRows<DrawingRecords::Record> m_results{nullptr, GridRows<DrawingRecords::Record>::Texts()};
    GridRows<DrawingRecords::Lot> m_lots{nullptr, GridRows<DrawingRecords::Lot>::Texts()};
    GridRows<DrawingRecords::Attachment> m_attachments{nullptr, GridRows<DrawingRecords::Attachment>::Texts()};
    GridRows<DrawingRecords::IndexSheet> m_indexSheets{nullptr, GridRows<DrawingRecords::IndexSheet>::Texts()};
    QStringList m_categoryCodes;   // the code of each item of zimok2
    QString m_pickedFile;

    ImageViewerPane* m_viewer = nullptr;
    QProgressBar* ImgBar = nullptr;   // under the view while a drawing of this kind loads
    ViewFormOutput* m_output = nullptr;
    QTabWidget* xsel = nullptr;
    QTabWidget* sel = nullptr;
    QWidget* m_runPanel = nullptr;
    LotSearchPanel* m_lot = nullptr;
    RegionPicker* m_search = nullptr;
    QCheckBox* san = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QComboBox* xkind = nullptr;
    QLineEdit* finddate = nullptr;
    QCheckBox* extck = nullptr;
    QLineEdit* fdate = nullptr;
    QLineEdit* rdate = nullptr;
    QCheckBox* marked = nullptr;
    QGroupBox* m_resultPanel = nullptr;
    CodeGrid* xgrid = nullptr;
    QLineEdit* mdate = nullptr;
    QComboBox* mxkind = nullptr;
    QLineEdit* mdoho = nullptr;
    QComboBox* mscale = nullptr;
    QLineEdit* mxno = nullptr;
    QList<QLineEdit*> m_corners;   // mltx mlty mrtx mrty mrbx mrby mlbx mlby
    QPlainTextEdit* remark = nullptr;
    QGroupBox* m_lotPanel = nullptr;
    CodeGrid* zgrid = nullptr;
    RegionPicker* m_edit = nullptr;
    QCheckBox* resan = nullptr;
    QLineEdit* rexjuso3 = nullptr;
    QLineEdit* rexjuso4 = nullptr;
    QComboBox* zimok2 = nullptr;
    QRadioButton* m_batchRegion = nullptr;
    QLineEdit* vx = nullptr;
    QLineEdit* vy = nullptr;
    QGroupBox* m_attachmentPanel = nullptr;
    CodeGrid* ygrid = nullptr;
    QLineEdit* pathname2 = nullptr;
    QLineEdit* imgname2 = nullptr;
    QComboBox* kindbox = nullptr;
    QPushButton* m_addAttachment = nullptr;
    QLineEdit* batxno = nullptr;
    QProgressBar* suiProgressBar1 = nullptr;
    QLineEdit* idxno = nullptr;
    CodeGrid* igrid = nullptr;
};

// Adds no members of its own; Q_OBJECT gives it a distinct meta-object, so Qt type checks can tell
// it apart from Tck_select.
class Tmz_select : public Tck_select {
    Q_OBJECT
public:
    // Takes no kind argument, so every Tmz_select is built for DrawingKind::Mz.
    explicit Tmz_select(QWidget* parent = nullptr) : Tck_select(DrawingKind::Mz, parent) {}
};
