#pragma once
#include "admin/classification.h"
#include "shell/ui/codetableform.h"
#include "shell/ui/gridrows.h"

#include <array>
#include <optional>

class QLineEdit;
class QPushButton;

// "토지대장 구분 관리": registers and renames the entries of the three-level land-register
// classification and moves entries of levels 2 and 3 under another parent. Nothing is deleted,
// so a code that a page stores never disappears.
class Tgubun : public CodeTableForm {
    Q_OBJECT
public:
    explicit Tgubun(const WindowContext& context);

    void suiButton14Click();   // level 3: register
    void suiButton15Click();   // level 3: modify
    void suiButton1Click();    // level 2: register
    void suiButton2Click();    // level 2: modify
    void suiButton7Click();    // level 1: register
    void suiButton8Click();    // level 1: modify
    void sgridClick(int row);  // level 3
    void xgridClick(int row);  // level 2
    void ygridClick(int row);  // level 1

protected:
    void selChange(QWidget* page) override;

private:
    // The page of a level: its grid, name edit and register button.
    struct Level {
        QWidget* page = nullptr;
        CodeGrid* grid = nullptr;
        std::optional<GridRows<Classification::Row>> rows;
        QLineEdit* name = nullptr;
        QPushButton* add = nullptr;
    };

    QWidget* buildPage(int level);
    void showRowInFields(int level, int row);
    void LoadList(int level);
    void FillLevel1Choosers();
    void FillLevel2Chooser();
    QStringList parentNames(int level) const;
    void registerEntry(int level);
    void modifyEntry(int level);
    void afterChange(int level);

    ListChooser* skind1 = nullptr;
    ListChooser* skind2 = nullptr;
    ListChooser* xkind1 = nullptr;
    std::array<Level, 4> m_levels{};   // indexed by level, 1 to 3
};
