#pragma once
#include "admin/surveykinds.h"
#include "shell/ui/codetableform.h"
#include "shell/ui/gridrows.h"

class QLineEdit;

// "측량결과도 등록종목 관리": registers and renames the kinds under which survey drawings and
// area books are filed. Nothing is deleted; a renamed kind keeps the code the drawings store.
class Tck_gu : public CodeTableForm {
    Q_OBJECT
public:
    explicit Tck_gu(const WindowContext& context);

    void suiButton14Click();   // register
    void suiButton15Click();   // rename the selected kind

protected:
    void FormActivate() override;

private:
    void pgridClick(int row);
    void LoadList();

    CodeGrid* pgrid = nullptr;
    GridRows<SurveyKinds::Kind> m_kinds;
    QLineEdit* zname = nullptr;
};
