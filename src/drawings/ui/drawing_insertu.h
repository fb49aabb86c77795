#pragma once
#include "drawings/drawingrecords.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/gridrows.h"

class AttachmentListPanel;
class CodeGrid;
class EnterOrder;
class ImageViewerPane;
class IndexSheetEntryPanel;
class LotMarkerPanel;
class QCheckBox;
class QComboBox;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class RegionPicker;
class ViewFormOutput;

// The registration window of survey result drawings (Tck_insert) and of area measurement books
// (Tmz_insert): one picked scan, its description and its lots; for drawings also a marker for
// every lot, the back side and attachments, and the index sheets of a volume on a tab of their own.
class DrawingInsert : public ChildWindow {
    Q_OBJECT
public:
    DrawingInsert(const WindowContext& context, DrawingKind kind);

    template <class T>
    T* part(const QString& name) const { return findChild<T*>(name); }
    ImageViewerPane* viewer() const { return m_viewer; }
    RegionPicker* region() const { return m_region; }
    CodeGrid* lotList() const { return jusogrid; }
    // A lot of the list as it will be stored, with the names it is shown by.
    struct ListedLot {
        DrawingRecords::Lot lot;   // codes, numbers and (once marked) the marker position
        QString township;
        QString village;
        QString category;
        bool marked = false;
    };
    const QList<ListedLot>& listedLots() const { return m_lots.rows(); }
    CodeGrid* attachmentList() const;
    bool markerPending() const;

    // Handlers, by the operations they run.
    void PickDrawingFile();
    void AddLotToList();
    void RemoveLotFromList();
    void StartLotMarker();
    void ApplyLotMarker();
    void PickAttachmentFile();
    void AddAttachmentToList();
    void RemoveAttachmentFromList();
    void ConvertEraYear();
    void RegisterBundle();
    void suiButton2Click();   // 신규
    void PickIndexSheetFile();
    void RegisterIndexSheet();
    void jusogridClick(int row);
    void xgridClick(int row);
    // "출력" and "화면 출력" of the view's menu.
    void CapturePrint();

protected:
    void firstShow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QStringList lotTexts(const ListedLot& l) const;
    void buildWindow();
    QWidget* buildFrontTab();
    QLayout* buildPrintRow();
    void addFunctionKeys();
    enum class ZoomAfter { Kept, HundredPercent };
    bool showPicked(const QString& file, ZoomAfter zoom, int barStep = 50);
    void ResetRegistration();
    void ResetAfterRegistration();
    void clearEntry();
    bool IsLotListed() const;
    bool HasUnmarkedLot() const;
    QString pendingLabel() const;
    const ListedLot* selectedLot() const;
    void showFrontAgain();
    int selectedLotRow() const;
    QString pickFile();

    const DrawingDescription& m_desc;
    QString m_archiveRoot;
    QString m_sourceFolder;
    QString m_lastPickedFolder;
    bool m_previewDialog = false;
    bool m_attachmentShown = false;
    // The picked drawing, as its native path; the two boxes above the tabs only show it.
    QString m_pickedDrawing;

    ImageViewerPane* m_viewer = nullptr;
    QProgressBar* ImgBar = nullptr;   // under the view while a drawing's file loads
    ViewFormOutput* m_output = nullptr;
    QTabWidget* sel = nullptr;
    QTabWidget* xsel = nullptr;
    QLineEdit* pathname = nullptr;
    QLineEdit* imgname = nullptr;
    QLineEdit* mdate = nullptr;
    QComboBox* mxkind = nullptr;
    QLineEdit* mdoho = nullptr;
    QComboBox* mscale = nullptr;
    QLineEdit* mxno = nullptr;
    QList<QLineEdit*> m_corners;   // mltx mlty mrtx mrty mrbx mrby mlbx mlby: the stored order
    QLineEdit* remark = nullptr;
    QCheckBox* dminsck = nullptr;
    QCheckBox* capck = nullptr;
    QComboBox* xdtgu = nullptr;
    QLineEdit* xdt = nullptr;
    RegionPicker* m_region = nullptr;
    QCheckBox* san = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QComboBox* zimok = nullptr;
    LotMarkerPanel* m_markers = nullptr;   // where the kind has markers
    CodeGrid* jusogrid = nullptr;
    GridRows<ListedLot> m_lots{nullptr, GridRows<ListedLot>::Texts()};
    QStringList m_categoryCodes;   // the code of each item of zimok
    AttachmentListPanel* m_attachments = nullptr;   // where the kind has attachments
    IndexSheetEntryPanel* m_indexSheets = nullptr;   // where the kind has index sheets
    QWidget* m_runPanel = nullptr;
    EnterOrder* m_enter = nullptr;
};

// 측량결과도 등록
class Tck_insert : public DrawingInsert {
    Q_OBJECT
public:
    explicit Tck_insert(const WindowContext& context) : DrawingInsert(context, DrawingKind::Ck) {}
};

// 면적측정부 등록
class Tmz_insert : public DrawingInsert {
    Q_OBJECT
public:
    explicit Tmz_insert(const WindowContext& context) : DrawingInsert(context, DrawingKind::Mz) {}
};
