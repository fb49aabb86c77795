#pragma once
#include "resolutions_plans/pageinput.h"
#include "resolutions_plans/volumesearch.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QWidget>

#include <memory>

class CodeGrid;
class DigitsMaskBox;
class ImageViewerPane;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RegionPicker;
class Tmodule;
class ViewedVolume;

// The tab "서류속성입력 및 수정" of the page-input windows: the kind and codes of the page the
// volume has chosen, its owner and its lots, written by "입력" and rewritten by "수정". The panel
// loads each page as the volume chooses it.
class PageInputPanel : public QWidget, public Panel {
    Q_OBJECT
public:
    PageInputPanel(Tmodule& module, const ViewedVolume& volume, ImageViewerPane* viewer, QWidget* parent);

    CodeGrid* lots() const { return jgrid; }
    RegionPicker* region() const { return m_region; }
    QComboBox* kinds() const { return f_xkind; }

    void fillChoosers();
    void fillVillages();
    QString caption() const override { return "서류속성입력 및 수정"; }
    // The window's reset: the page's attributes and (replotting plans) the serial number.
    void clear() override;
    void chooseKind(const QString& name);   // the hot keys
    void toggleSide();
    void bumpSerial(int part);              // replotting plans: F2, F3

    void f_xkindChange();
    void InputPageAttributes();    // suiButton2 "입력"
    void ModifyPageAttributes();   // suiButton4 "수정"
    void AddPageLot();             // suiButton10 "추가"
    void ModifyPageLot();          // suiButton3 "수정"
    void RemovePageLot();          // suiButton11 "취소"
    void LoadPageLot(int row);
    void FillOwnerIdByName();

signals:
    // After a page is written: the volume opened again, the page row given chosen again (or, with
    // -1, the next standby page opened).
    void reopenRequested(int pageRow);
    // A page refused for input or correction: the clerk chooses one in the page list.
    void pageListWanted();

private:
    QGroupBox* buildKindBox();
    QGroupBox* buildLotBox();
    // Enter moves on through the fields in the order they are typed.
    void orderEnter();
    // The chosen page: its kind, codes, owner and lots (the window shows its image first).
    void loadChosenPage();
    void loadPage(const VolumeSearch::ListedPage& listed, bool inputTabActive);
    PageInput::ShownPage shownPage() const;
    void ClearPageAttributes();

    // A row of the lot list. Rows read from the page show a number 0 as empty; a row the clerk
    // added or corrected shows its numbers as they were typed.
    struct ListedLot {
        PageLot lot;
        bool typed = false;
        QString main, sub;
    };
    QList<PageLot> listedLots() const;
    ListedLot typedLot() const;
    QStringList lotTexts(const ListedLot& row) const;

    PageInput::Entry entry() const;
    bool askSoftQuestions(const PageInput::Entry& e);
    PageLot lotInput() const;
    bool refuseLot();

    Tmodule& m_module;
    const ViewedVolume& m_volume;
    const VolumeKind& m_kind;
    ImageViewerPane* m_viewer;
    bool m_lotsLoaded = false;

    QComboBox* f_xkind = nullptr;
    QComboBox* f_gkind = nullptr;
    QLineEdit* f_zcode1 = nullptr;
    QLineEdit* f_zcode2 = nullptr;
    QLineEdit* f_ct1 = nullptr;
    QLineEdit* f_ct2 = nullptr;
    QLineEdit* f_oname = nullptr;   // f_pname
    DigitsMaskBox* f_oreg = nullptr;   // f_pid
    QButtonGroup* jusock = nullptr;
    RegionPicker* m_region = nullptr;
    QLabel* mjuso = nullptr;
    QCheckBox* xsan = nullptr;
    QLineEdit* xjuso3 = nullptr;
    QLineEdit* xjuso4 = nullptr;
    QPushButton* m_addLot = nullptr;
    QList<QWidget*> m_ownerInputs;
    CodeGrid* jgrid = nullptr;
    std::unique_ptr<GridRows<ListedLot>> m_lots;
};
