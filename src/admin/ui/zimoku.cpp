/*
 * Land-category window: a grid of the registered categories beside an entry panel for code, name
 * and detail. Choosing a row copies it into the three fields. Register and modify pass their
 * required fields, check, question, write and reload to runChange. A successful change reloads the
 * list, and reloading also empties the fields.
 */
#include "admin/ui/zimoku.h"

#include "admin/landcategories.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

// m_categories is built from pgrid, so pgrid must exist first; the class declares pgrid before
// m_categories, which is what makes this initialisation order hold.
Tzimok::Tzimok(const WindowContext& context)
    : CodeTableForm(context, "zimok", "지목 리스트 관리"),
      pgrid(new CodeGrid("pgrid", "등록된 지목 리스트", {"코드", "지목", "지목 상세"})),
      m_categories(pgrid, [](const LandCategories::Category& c) { return QStringList{c.code, c.name, c.mark}; })
{
    connect(pgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { pgridClick(row); }); });

    zcode = edit("zcode", 2, "최대 숫자 2자리");
    zname = edit("zname", 2, "최대 한글 1자리");
    zmark = edit("zmark", 10, "최대 한글 5자리");
    QPushButton* add = button("suiButton14", "추가");
    QPushButton* modify = button("suiButton15", "수정");
    connect(add, &QPushButton::clicked, this, guard([this] { suiButton14Click(); }));
    connect(modify, &QPushButton::clicked, this, guard([this] { suiButton15Click(); }));

    auto* entry = panel("지목 등록");
    auto* form = new QFormLayout(entry);
    addField(form, " 등록할 지목 코드 :", zcode);
    addField(form, " 등록할 지목명 :", zname);
    addField(form, " 등록할 지목 상세 :", zmark);
    addButtons(form, {add, modify});
    enterMovesFocus({zcode, zname, zmark, add});
    setBody(listAndEntry(pgrid, entry), pgrid);
    resize(640, 460);

    // The list is read once here; activating the window only moves the focus and does not reload
    // it.
    guarded([this] { LoadList(); });
}

void Tzimok::FormActivate()
{
    focusField(zcode);
}

void Tzimok::LoadList()
{
    m_categories.show(LandCategories(module()).categories());
    zcode->clear();
    zname->clear();
    zmark->clear();
}

void Tzimok::pgridClick(int row)
{
    const LandCategories::Category& c = m_categories.at(row);
    zcode->setText(c.code);
    zname->setText(c.name);
    zmark->setText(c.mark);
}

void Tzimok::suiButton14Click()
{
    LandCategories categories(module());
    // Registering names no selectedIn, so it needs no chosen row, and only code and name are
    // required; an empty detail is written as it stands.
    runChange({.required = {zcode, zname},
               .check = [&] { return categories.checkRegister(zcode->text(), zname->text()); },
               .question = "입력한 지목을 등록하겠습니까?",
               .write = [&] { categories.insert(zcode->text(), zname->text(), zmark->text()); },
               .done = "등록이 완료되었습니다.",
               .reload = [this] { LoadList(); },
               .focus = zcode});
}

void Tzimok::suiButton15Click()
{
    LandCategories categories(module());
    // The key is the chosen row's code, taken before runChange. The code typed in zcode only goes
    // to checkModify, and update writes just the name and detail, so a stored code never changes
    // here. With no row chosen the key is empty.
    const QString rowCode = m_categories.selected() ? m_categories.selected()->code : QString();
    runChange({.selectedIn = pgrid,
               .required = {zcode, zname},
               .check = [&] { return categories.checkModify(rowCode, zcode->text(), zname->text()); },
               .question = "선택한 지목을 수정하겠습니까?",
               .write = [&] { categories.update(rowCode, zname->text(), zmark->text()); },
               .done = "수정이 완료되었습니다.",
               .reload = [this] { LoadList(); },
               .focus = zcode});
}
