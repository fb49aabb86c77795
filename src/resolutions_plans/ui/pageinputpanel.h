#pragma once
#include "resolutions_plans/pageinput.h"
#include "resolutions_plans/volumesearch.h"
#include "shell/ui/gridrows.h"

#include <QWidget>

#include <functional>
#include <memory>

class CodeGrid;
class DigitsMaskBox;
class ImageViewerPane;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class RegionPicker;
class Tmodule;

// The tab "서류속성입력 및 수정" of the page-input windows: the kind and codes of the open page,
// its owner and its lots, written by "입력" and rewritten by "수정".
class PageInputPanel : public QWidget {
    Q_OBJECT
public:
    // The page open in the window, as the panel needs it.
    struct OpenPage {
        bool listEmpty = true;
        PageInput::ShownPage shown;
        VolumeSearch::ListedPage page;
    };

    PageInputPanel(Tmodule& module, const VolumeKind& t, ImageViewerPane* viewer, QWidget* parent);

    std::function<OpenPage()> openPage;
    // Reopens the volume; reselects the page row given (or, with -1, opens the next standby page).
    std::function<void(int pageRow)> reopenVolume;
    std::function<int()> selectedPageRow;
    std::function<void()> focusPageList;

    CodeGrid* lots() const { return jgrid; }
    RegionPicker* region() const { return m_region; }
    QComboBox* kinds() const { return f_xkind; }

    void fillChoosers();
    void fillVillages();
    void ClearPageAttributes();
    // The window's reset: the page's attributes and (replotting plans) the serial number.
    void ResetPageInput();
    // Opening a page: its kind, codes, owner and lots (steps after the image is shown).
    void loadPage(const VolumeSearch::ListedPage& listed, bool inputTabActive);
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

private:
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
    QList<QWidget*> m_ownerInputs;
    CodeGrid* jgrid = nullptr;
    std::unique_ptr<GridRows<ListedLot>> m_lots;
};
