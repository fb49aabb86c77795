#pragma once
#include "admin/members.h"
#include "shell/ui/codetableform.h"
#include "shell/ui/gridrows.h"

#include <memory>

class QLineEdit;
class QPushButton;

// "사용자 관리": the officer in charge registers, modifies and deletes users; anyone else sees
// only his own row and changes his own name, password, affiliation and telephone. Passwords are
// never shown: the password field stays empty when a row is chosen, and left empty on "수정" it
// keeps the stored password. Closing with "닫기" makes the main window read the settings again.
class Tmember : public CodeTableForm {
    Q_OBJECT
public:
    explicit Tmember(const WindowContext& context);
    ~Tmember() override;

    void suiButton14Click();   // register (officer)
    void suiButton15Click();   // modify the selected row
    void suiButton3Click();    // delete the selected row (officer)
    void suiButton4Click();    // re-read the settings, then close

protected:
    void FormActivate() override;

private:
    void FormShow();
    void sgridClick(int row);
    void LoadMemberList();
    int rowCode() const;
    Members::Entry entry() const;

    std::unique_ptr<Members> m_members;
    CodeGrid* sgrid = nullptr;
    GridRows<Members::Member> m_rows;
    QLineEdit* mname = nullptr;
    QLineEdit* mid = nullptr;
    QLineEdit* mpass = nullptr;
    QLineEdit* mlabel = nullptr;
    QLineEdit* mtel = nullptr;
    ListChooser* mpower = nullptr;
    QPushButton* suiButton3 = nullptr;
    QPushButton* suiButton14 = nullptr;
    QPushButton* suiButton15 = nullptr;
};
