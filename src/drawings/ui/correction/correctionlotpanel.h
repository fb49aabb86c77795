#pragma once
#include "drawings/drawingcorrection.h"
#include "lots/ui/lotnumberkeys.h"
#include "shell/p8_lib.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QWidget>

class CodeGrid;
class LotMarkerTool;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RegionPicker;
struct CorrectionView;

// The lot tab of the correction windows: the stored lots of the open drawing and the entry that
// adds, corrects, deletes and batch-corrects them; where the kind has markers, a lot is added by
// placing its marker on the drawing.
class CorrectionLotPanel : public QWidget, public Panel {
    Q_OBJECT
public:
    CorrectionLotPanel(CorrectionView& view, QWidget* parent);

    QString caption() const override;   // the kind's own
    void clear() override;

    CodeGrid* grid() const { return zgrid; }
    RegionPicker* region() const { return m_edit; }
    QLineEdit* mainNumber() const { return rexjuso3; }
    QLineEdit* subNumber() const { return rexjuso4; }

    // The keys of the lot entry, which the window binds wherever the focus is.
    QList<LotNumberKeys::FunctionKey> functionKeys();
    void fillChoosers(const QList<P8_Lib::Zimok>& categories);
    // The open drawing's lots read again, the searched one (or the first) chosen, the bar of a
    // drawing being opened running on while they are read. Done by itself when a drawing opens.
    void reload();
    // The chosen lot's marker burnt into the shown bitmap, never into the file.
    void markSelectedLot();

    void LoadLotForEdit(int row);
    void StartLotMarker();         // suiButton7, F7
    void AddRegisteredLot();       // suiButton4, F8
    void ModifyRegisteredLot();    // suiButton5
    void DeleteRegisteredLot();    // suiButton10
    void BatchModifyLots();        // suiButton6

private:
    void build();
    bool refused(const CheckResult& r);
    DrawingCorrection::LotEntry lotEntry() const;
    DrawingRecords::Lot selectedLot() const;
    void afterChange(const QString& message);
    void addMarkedLot();

    CorrectionView& m_view;
    bool m_lotsReady = false;
    GridRows<DrawingRecords::Lot> m_lots{nullptr, GridRows<DrawingRecords::Lot>::Texts()};

    QGroupBox* m_lotPanel = nullptr;
    CodeGrid* zgrid = nullptr;
    RegionPicker* m_edit = nullptr;
    QCheckBox* resan = nullptr;
    QLineEdit* rexjuso3 = nullptr;
    QLineEdit* rexjuso4 = nullptr;
    QComboBox* zimok2 = nullptr;
    QRadioButton* m_batchRegion = nullptr;
    LotMarkerTool* m_markers = nullptr;   // where the kind has markers
};
