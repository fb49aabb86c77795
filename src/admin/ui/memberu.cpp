/*
 * Builds the user-management window over a Members object made for the logged-in session. It shows
 * a grid of members, the entry fields and register, modify and delete buttons, each of which runs
 * through runChange with the matching Members check before writing. An officer (actingIsOfficer)
 * gets all three buttons and the role chooser. Any other user gets only modify, with the role
 * chooser disabled and the first row selected. The close button is rewired so that the session's
 * reloadSettings callback runs before the window closes.
 */
#include "admin/ui/memberu.h"

#include "shell/p8_lib.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Code is the hidden first column and Name the cell used to select a row.
enum Column { Code, Name };

// Without a session (no login) the window acts for nobody, with the narrowest rights.
Members membersOfLogin(Tmodule& module, const QWidget* window)
{
    if (const MainState* main = ChildWindow::stateOf(window))
        return Members(module, main->LoginId, main->LoginPower);
    return Members(module, QString(), 2);
}

} // namespace

Tmember::Tmember(const WindowContext& context)
    : CodeTableForm(context, "member", "사용자 관리"),
      m_members(std::make_unique<Members>(membersOfLogin(module(), this))),
      sgrid(new CodeGrid("sgrid", "등록된 사용자", {"코드", "성명", "아이디", "소속", "연락처", "권한"})),
      m_rows(sgrid, [](const Members::Member& m) {
          // The role column shows the role's name from RoleName rather than its number.
          return QStringList{QString::number(m.code), m.name, m.id, m.mark, m.tel, P8_Lib::RoleName(m.power)};
      })
{
    // The code stays in the grid but hidden; rowCode reads it from the selected row object.
    sgrid->setColumnHidden(Code, true);
    connect(sgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { sgridClick(row); }); });

    mname = edit("mname", 20, "최대 한글 10자리");
    mid = edit("mid", 10, "최대 10자리");
    mpass = edit("mpass", 10, "최대 10자리");
    mpass->setEchoMode(QLineEdit::Password);
    mlabel = edit("mlabel", 50, "최대 한글 25자리");
    mtel = edit("mtel", 15, "최대 15자리");
    mpower = chooser("mpower", "사용자 권한");
    // The item data are the role numbers 0 to 2, which entry() reads back through currentCode.
    mpower->fill({P8_Lib::RoleName(0), P8_Lib::RoleName(1), P8_Lib::RoleName(2)}, {0, 1, 2});
    suiButton14 = button("suiButton14", "등록");
    suiButton15 = button("suiButton15", "수정");
    suiButton3 = button("suiButton3", "삭제");
    connect(suiButton14, &QPushButton::clicked, this, guard([this] { suiButton14Click(); }));
    connect(suiButton15, &QPushButton::clicked, this, guard([this] { suiButton15Click(); }));
    connect(suiButton3, &QPushButton::clicked, this, guard([this] { suiButton3Click(); }));

    auto* entry = panel("사용자 등록");
    auto* form = new QFormLayout(entry);
    addField(form, " 등록할 성명 :", mname);
    addField(form, " 등록할 아이디 :", mid);
    addField(form, " 등록할 패스워드 :", mpass);
    addField(form, " 등록할 사용자 소속 :", mlabel);
    addField(form, " 등록할 전화번호 :", mtel);
    addField(form, " 등록할 권한 :", mpower);
    addButtons(form, {suiButton14, suiButton15, suiButton3});
    enterMovesFocus({mname, mid, mpass, mlabel, mtel, mpower});
    setBody(listAndEntry(sgrid, entry), nullptr);   // no export: the list holds the users' ids

    // The close button first makes the main window read the settings and reconnect.
    auto* close = findChild<QPushButton*>("suiButton4");
    // The close button's earlier handlers are removed so that a click runs only suiButton4Click.
    disconnect(close, &QPushButton::clicked, this, nullptr);
    connect(close, &QPushButton::clicked, this, guard([this] { suiButton4Click(); }));
    resize(820, 480);

    guarded([this] { LoadMemberList(); });
    // FormShow runs after the list is loaded, so that a general user's first row can be selected.
    FormShow();
}

Tmember::~Tmember() = default;

void Tmember::FormShow()
{
    if (m_members->actingIsOfficer())
        return;
    mpower->setEnabled(false);
    suiButton3->hide();
    suiButton14->hide();   // "수정" takes its place at the front of the row
    // Selecting the first row happens only when the list has at least one row.
    if (sgrid->dataRowCount() > 0)
        sgrid->setCurrentCell(0, Name);
}

void Tmember::FormActivate()
{
    focusField(mname);
}

void Tmember::LoadMemberList()
{
    m_rows.show(m_members->members());
    for (QLineEdit* e : {mname, mid, mpass, mlabel, mtel})
        e->clear();
    // After every reload, the fields are empty and the role chooser is set to the narrowest role.
    mpower->showText(P8_Lib::RoleName(2));
}

void Tmember::sgridClick(int row)
{
    const Members::Member& m = m_rows.at(row);
    mname->setText(m.name);
    mid->setText(m.id);
    // The stored password is never shown; the password field is emptied on every row click.
    mpass->clear();
    mlabel->setText(m.mark);
    mtel->setText(m.tel);
    // A role number the table does not know counts as the narrowest role.
    mpower->showText(P8_Lib::RoleName(m.power >= 0 && m.power <= 2 ? m.power : 2));
}

int Tmember::rowCode() const
{
    const Members::Member* chosen = m_rows.selected();
    // With no row selected, the code is 0.
    return chosen ? chosen->code : 0;
}

Members::Entry Tmember::entry() const
{
    // With no role chosen, the role comes from RoleOfName of an empty name instead of from the
    // chooser.
    return {mname->text(), mid->text(), mpass->text(), mlabel->text(), mtel->text(),
            mpower->currentIndex() < 0 ? P8_Lib::RoleOfName(QString()) : mpower->currentCode().toInt()};
}

void Tmember::suiButton14Click()
{
    // Registering needs a name, an id and a password.
    runChange({.required = {mname, mid, mpass},
               .check = [this] { return m_members->checkRegister(entry()); },
               .question = "입력한 사용자들 등록하겠습니까?",
               .write = [this] { m_members->insert(entry()); },
               .done = "등록이 완료되었습니다.",
               .reload = [this] { LoadMemberList(); },
               .focus = mname});
}

void Tmember::suiButton15Click()
{
    const int code = rowCode();
    const int row = sgrid->selectedRow();
    // A general user's fields show his own row again after a refusal of his id and after the change.
    const auto ownRowAgain = [this, row] {
        if (m_members->actingIsOfficer() || row < 0 || row >= sgrid->dataRowCount())
            return;
        sgrid->setCurrentCell(row, Name);
        sgridClick(row);
    };
    runChange({.selectedIn = sgrid,
               .required = {mname, mid},   // an empty password keeps the stored one
               .check =
                   [&] {
                       CheckResult r = m_members->checkModify(code, entry());
                       // When the check's result carries Members::kIdFixed, the fields are
                       // refilled from the selected row.
                       if (r && r->message == Members::kIdFixed)
                           ownRowAgain();
                       return r;
                   },
               .question = "선택한 사용자들 수정하겠습니까?",
               .write = [&] { m_members->update(code, entry()); },
               .done = "수정이 완료되었습니다.",
               .reload = [&] { LoadMemberList(); ownRowAgain(); },
               .focus = mname});
}

void Tmember::suiButton3Click()
{
    // The code is read before runChange, from the row selected when delete was pressed.
    const int code = rowCode();
    runChange({.selectedIn = sgrid,
               .required = {},
               .check = [&] { return m_members->checkDelete(code); },
               .question = "선택한 사용자들 삭제하겠습니까?",
               .write = [&] { m_members->remove(code); },
               .done = "삭제가 완료되었습니다.",
               .reload = [this] { LoadMemberList(); },
               .focus = mname});
}

void Tmember::suiButton4Click()
{
    // The callback is called only when the session has one set; the window closes in either case.
    if (session().reloadSettings)
        session().reloadSettings();
    close();
}
