#pragma once
#include "admin/landcategories.h"
#include "shell/ui/codetableform.h"
#include "shell/ui/gridrows.h"

class QLineEdit;

// "지목 리스트 관리": registers land categories with their typed codes and renames them or
// changes their details. Nothing is deleted, so every code a lot stores stays valid.
class Tzimok : public CodeTableForm {
    Q_OBJECT
public:
    explicit Tzimok(const WindowContext& context);

    void suiButton14Click();   // register
    void suiButton15Click();   // modify the selected category

protected:
    void FormActivate() override;

private:
    void pgridClick(int row);
    void LoadList();

    CodeGrid* pgrid = nullptr;
    GridRows<LandCategories::Category> m_categories;
    QLineEdit* zcode = nullptr;
    QLineEdit* zname = nullptr;
    QLineEdit* zmark = nullptr;
};
