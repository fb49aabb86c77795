#pragma once
#include "drawings/drawingdraft.h"
#include "drawings/drawingentry.h"
#include "lots/ui/lotnumberkeys.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <utility>

class CodeGrid;
class EnterOrder;
class LotMarkerTool;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class RegionPicker;
class Settings;
struct RegistrationView;

// "앞면" of the registration windows: the scan picked for the drawing, its description (year,
// kind, sheet, scale; by kind the volume number with the entry from the picked name, and the
// corners) and its lots, listed one by one. Where the kind has a marker panel, every lot is given
// its marker on the drawing before the bundle can be registered.
class DrawingFrontPanel : public QWidget, public Panel {
    Q_OBJECT
public:
    using ListedLot = DrawingDraft::ListedLot;
    using FunctionKey = LotNumberKeys::FunctionKey;

    DrawingFrontPanel(RegistrationView& view, QWidget* parent);

    RegionPicker* region() const { return m_region; }
    CodeGrid* lotList() const { return jusogrid; }
    bool markerPending() const;
    // " 도면정보 자동입력" (where the kind has a volume number) as the settings keep it.
    void restore(const Settings& settings);
    void keep(Settings& settings) const;
    // The keys of the lot entry, which the window binds wherever the focus is.
    QList<FunctionKey> functionKeys();

    void fillChoosers();
    // The villages of the first township and the focus on "도면선택": the window's first showing.
    void startEntry();
    QString caption() const override { return "앞면"; }
    // What every reset empties: the draft, the viewer and the lot entry.
    void clear() override;
    // "신규": cleared, and a new series begins at year (unless the kind keeps it), sheet and volume "0".
    void startNewSeries();

    // What "등록" checks of the bundle, and the record and lots it then stores.
    DrawingEntry::Bundle bundle() const;
    DrawingRecords::Record record(const DrawingEntry::Bundle& checked) const;
    QList<DrawingRecords::Lot> lots() const;

    void PickDrawingFile();     // suiButton7
    void AddLotToList();        // suiButton4, F6
    void RemoveLotFromList();   // suiButton5
    void StartLotMarker();      // suiButton6, F7
    void ApplyLotMarker();      // suiButton16, F8
    void ConvertEraYear();      // suiButton12
    void jusogridClick(int row);

private:
    QTabWidget* buildDescription();
    QGroupBox* buildLotEntry();
    void buildLotList();
    void addEnterOrder();
    QStringList lotTexts(const ListedLot& l) const;
    bool IsLotListed() const;
    const ListedLot* selectedLot() const;
    void showDrawingAgain();
    void showLots();

    RegistrationView& m_view;
    QPushButton* m_pick = nullptr;
    QLineEdit* pathname = nullptr;
    QLineEdit* imgname = nullptr;
    QTabWidget* xsel = nullptr;
    QWidget* m_infoPage = nullptr;              // "도면정보", where every new entry starts
    QHash<QWidget*, QWidget*> m_firstField;     // a page of xsel and the field its choosing focuses
    QLineEdit* mdate = nullptr;
    QComboBox* mxkind = nullptr;
    QLineEdit* mdoho = nullptr;
    QComboBox* mscale = nullptr;
    QLineEdit* mxno = nullptr;
    QList<QLineEdit*> m_corners;   // mltx mlty mrtx mrty mrbx mrby mlbx mlby: the stored order
    QLineEdit* remark = nullptr;
    QCheckBox* dminsck = nullptr;
    QComboBox* xdtgu = nullptr;
    QLineEdit* xdt = nullptr;
    QPushButton* m_convert = nullptr;
    RegionPicker* m_region = nullptr;
    QCheckBox* san = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QComboBox* zimok = nullptr;
    QPushButton* m_add = nullptr;
    LotMarkerTool* m_markers = nullptr;   // where the kind has a marker panel
    CodeGrid* jusogrid = nullptr;
    GridRows<ListedLot> m_lots{nullptr, GridRows<ListedLot>::Texts()};
};
