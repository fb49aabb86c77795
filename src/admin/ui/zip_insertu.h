#pragma once
#include "admin/regioncodes.h"
#include "shell/ui/codetableform.h"
#include "shell/ui/gridrows.h"

#include <optional>

class QLineEdit;

// "소관청 코드 관리": registers townships and renames them, registers villages with their region
// codes and moves or renames them. Nothing is deleted, so every code stays valid.
class Tzip_insert : public CodeTableForm {
    Q_OBJECT
public:
    explicit Tzip_insert(const WindowContext& context);

    void suiButton14Click();   // register a village
    void suiButton15Click();   // modify the selected village
    void suiButton19Click();   // refill the township chooser
    void suiButton1Click();    // register a township
    void suiButton2Click();    // modify the selected township

protected:
    void selChange(QWidget* page) override;

private:
    QWidget* buildVillagePage();
    QWidget* m_villagePage = nullptr;
    QWidget* buildTownshipPage();
    void sgridClick(int row);
    void xgridClick(int row);
    void LoadVillageList();
    void LoadTownshipList();
    void FillTownshipChooser();

    CodeGrid* sgrid = nullptr;
    std::optional<GridRows<RegionCodes::Village>> m_villages;
    ListChooser* ukind = nullptr;
    QLineEdit* rname = nullptr;
    QLineEdit* xcode = nullptr;
    CodeGrid* xgrid = nullptr;
    std::optional<GridRows<RegionCodes::Township>> m_townships;
    QLineEdit* uname = nullptr;
};
