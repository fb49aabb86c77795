/*
 * The window for the survey kinds: a grid of the registered kinds and one name field with an add
 * button and a modify button. Clicking a grid row copies that kind's name into the field. Each
 * button builds a SurveyKinds for the module and hands runChange the required field, the check,
 * the question, the write, the done message, the reload and the focus field. After a change,
 * LoadList shows the kinds again and clears the field.
 */
#include "admin/ui/ck_guu.h"

#include "admin/surveykinds.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

Tck_gu::Tck_gu(const WindowContext& context)
    : CodeTableForm(context, "ck_gu", "측량결과도 등록종목 관리"),
      pgrid(new CodeGrid("pgrid", "등록된 종목 리스트", {"코드", "등록종목"})),
      m_kinds(pgrid, [](const SurveyKinds::Kind& k) { return QStringList{QString::number(k.code), k.name}; })
{
    connect(pgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { pgridClick(row); }); });

    zname = edit("zname", 50, "최대 한글 25자리");
    QPushButton* add = button("suiButton14", "추가");
    QPushButton* modify = button("suiButton15", "수정");
    connect(add, &QPushButton::clicked, this, guard([this] { suiButton14Click(); }));
    connect(modify, &QPushButton::clicked, this, guard([this] { suiButton15Click(); }));

    auto* entry = panel("종목 등록");
    auto* form = new QFormLayout(entry);
    addField(form, " 등록할 종목명 :", zname);
    addButtons(form, {add, modify});
    enterMovesFocus({zname, add});
    setBody(listAndEntry(pgrid, entry), pgrid);
    resize(640, 460);

    // The list is loaded once here; later it is reloaded only after a change.
    guarded([this] { LoadList(); });
}

void Tck_gu::FormActivate()
{
    focusField(zname);
}

void Tck_gu::LoadList()
{
    m_kinds.show(SurveyKinds(module()).kinds());
    // The field is emptied after every reload, so the next entry starts blank.
    zname->clear();
}

void Tck_gu::pgridClick(int row)
{
    // row indexes the kinds as the grid last showed them.
    zname->setText(m_kinds.at(row).name);
}

void Tck_gu::suiButton14Click()
{
    SurveyKinds kinds(module());
    runChange({.required = {zname},
               .check = [&] { return kinds.checkRegister(zname->text()); },
               .question = "입력한 종목을 등록하겠습니까?",
               .write = [&] { kinds.insert(zname->text()); },
               .done = "등록이 완료되었습니다.",
               .reload = [this] { LoadList(); },
               .focus = zname});
}

void Tck_gu::suiButton15Click()
{
    SurveyKinds kinds(module());
    // The selected kind is read before runChange; its code, not anything typed, picks the row that
    // update changes.
    const SurveyKinds::Kind* chosen = m_kinds.selected();
    runChange({.selectedIn = pgrid,
               .required = {zname},
               .check = [&] { return kinds.checkModify(zname->text()); },
               .question = "선택한 종목을 수정하겠습니까?",
               .write = [&] { kinds.update(chosen->code, zname->text()); },
               .done = "수정이 완료되었습니다.",
               .reload = [this] { LoadList(); },
               .focus = zname});
}
