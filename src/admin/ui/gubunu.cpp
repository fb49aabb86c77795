/*
 * Builds a three-page classification window with one page per level, from 3 down to 1, each
 * holding a grid of Classification rows, a name edit and register and modify buttons. Level 2
 * takes its parent from a level-1 chooser. Level 3 takes its parents from a level-1 chooser and a
 * level-2 chooser, whose list follows the level-1 pick. Registering and modifying both go through
 * runChange, with Classification::check run before insert or update. afterChange then refreshes
 * the choosers that list the changed level and reloads its grid. Switching pages refills the
 * choosers that page needs and reloads its grid.
 */
#include "admin/ui/gubunu.h"

#include "admin/classification.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The level as text, used in captions, object names and question texts.
QString n(int level)
{
    return QString::number(level);
}

// Level 3 takes "을", level 2 "를", level 1 "을" after its number.
QString particle(int level)
{
    return level == 2 ? "를" : "을";
}

} // namespace

Tgubun::Tgubun(const WindowContext& context) : CodeTableForm(context, "gubun", "토지대장 구분 관리")
{
    QList<QPair<QString, QWidget*>> levelPages;
    // The pages are added from level 3 down, so the first page is level 3. Each page pointer is
    // stored in m_levels so that selChange can find the level of a page.
    for (int level = 3; level >= 1; --level)
        levelPages.append({"구분" + n(level), m_levels[level].page = buildPage(level)});
    // The level-3 grid, the grid of the first page, is the one given to setBody.
    setBody(pages(levelPages), m_levels[3].grid);
    resize(820, 520);
}

QWidget* Tgubun::buildPage(int level)
{
    // Each level's grid and buttons run the same steps; their handlers pass the level on.
    struct Parts {
        const char* grid;
        const char* add;
        const char* modify;
        void (Tgubun::*gridClick)(int);
        void (Tgubun::*addClick)();
        void (Tgubun::*modifyClick)();
    };
    // Entry 0 is empty so that the table is indexed by the level itself, from 1 to 3.
    static const Parts byLevel[] = {
        {},
        {"ygrid", "suiButton7", "suiButton8", &Tgubun::ygridClick, &Tgubun::suiButton7Click, &Tgubun::suiButton8Click},
        {"xgrid", "suiButton1", "suiButton2", &Tgubun::xgridClick, &Tgubun::suiButton1Click, &Tgubun::suiButton2Click},
        {"sgrid", "suiButton14", "suiButton15", &Tgubun::sgridClick, &Tgubun::suiButton14Click,
         &Tgubun::suiButton15Click},
    };
    const Parts& parts = byLevel[level];

    QStringList headings{"코드"};
    // Level 3 gets the headings 코드, 구분1명, 구분2명, 구분3명: one name column for each level down to its
    // own.
    for (int l = 1; l <= level; ++l)
        headings << "구분" + n(l) + "명";
    Level& L = m_levels[level];
    L.grid = new CodeGrid(parts.grid, "등록된 구분" + n(level), headings);
    // A row shows its code and then its names, so names holds the ancestors' names first and the
    // row's own name last.
    L.rows.emplace(L.grid, [](const Classification::Row& r) { return QStringList{QString::number(r.code)} + r.names; });
    // Each lambda captures the level's member-function pointer, so the three grids share one
    // connect call and still reach their own handlers.
    connect(L.grid, &CodeGrid::rowChosen, this,
            [this, click = parts.gridClick](int row) { guarded([&] { (this->*click)(row); }); });

    L.name = edit("gname" + n(level), 20, "최대 10자리");
    L.add = button(parts.add, "등록");
    QPushButton* modify = button(parts.modify, "수정");
    connect(L.add, &QPushButton::clicked, this, guard([this, click = parts.addClick] { (this->*click)(); }));
    connect(modify, &QPushButton::clicked, this, guard([this, click = parts.modifyClick] { (this->*click)(); }));

    auto* entry = panel("구분" + n(level) + " 등록");
    auto* form = new QFormLayout(entry);
    // Only levels 2 and 3 have parent choosers; level 1 has just the name field.
    if (level == 3) {
        skind1 = chooser("skind1");
        skind2 = chooser("skind2");
        QPushButton* refresh1 = button("suiButton10", QString(), "구·읍·면 새로고침");
        QPushButton* refresh2 = button("suiButton19", QString(), "구·읍·면 새로고침");
        connect(refresh1, &QPushButton::clicked, this, guard([this] { FillLevel1Choosers(); }));
        connect(refresh2, &QPushButton::clicked, this, guard([this] { FillLevel2Chooser(); }));
        // The level-2 list follows the level-1 pick before the focus moves on.
        connect(skind1, &ListChooser::picked, this, guard([this] { FillLevel2Chooser(); }));
        addField(form, " 등록할 구분1명 :", skind1, besideButton(skind1, refresh1));
        addField(form, " 등록할 구분2명 :", skind2, besideButton(skind2, refresh2));
        enterMovesFocus({skind1, skind2, L.name, L.add});
    } else if (level == 2) {
        xkind1 = chooser("xkind1");
        QPushButton* refresh = button("suiButton9", QString(), "구·읍·면 새로고침");
        connect(refresh, &QPushButton::clicked, this, guard([this] { FillLevel1Choosers(); }));
        addField(form, " 등록할 구분1명 :", xkind1, besideButton(xkind1, refresh));
        enterMovesFocus({xkind1, L.name, L.add});
    } else {
        enterMovesFocus({L.name, L.add});
    }
    addField(form, " 등록할 구분" + n(level) + "명 :", L.name);
    addButtons(form, {L.add, modify});
    return listAndEntry(L.grid, entry);
}

void Tgubun::selChange(QWidget* page)
{
    // The level is found by walking down from 3 to the level whose page matches. A page that
    // matches none ends at level 1.
    int level = 3;
    while (level > 1 && m_levels[level].page != page)
        --level;
    // The level-1 lists must be filled before the level-2 list, because FillLevel2Chooser reads
    // skind1's current text.
    if (level >= 2)
        FillLevel1Choosers();
    if (level == 3)
        FillLevel2Chooser();
    LoadList(level);
    focusField(m_levels[level].name);
}

void Tgubun::LoadList(int level)
{
    m_levels[level].rows->show(Classification(module()).rows(level));
    // The name edit is emptied with each reload, so no name from a previous row stays after a
    // change.
    m_levels[level].name->clear();
}

void Tgubun::FillLevel1Choosers()
{
    const QStringList names = Classification(module()).level1Names();
    // Both level-1 choosers, on the level-2 and level-3 pages, get the same names.
    xkind1->fill(names);
    skind1->fill(names);
}

void Tgubun::FillLevel2Chooser()
{
    // The level-2 list depends on the level-1 pick; an empty pick passes an empty text.
    skind2->fill(Classification(module()).level2Names(skind1->currentText()));
}

void Tgubun::showRowInFields(int level, int row)
{
    const QStringList names = m_levels[level].rows->at(row).names;
    if (level == 3) {
        // The level-2 list is refilled for the row's level 1, so that what the choosers show is
        // also what they offer.
        skind1->showText(names.value(0));
        FillLevel2Chooser();
        skind2->showText(names.value(1));
    } else if (level == 2) {
        xkind1->showText(names.value(0));
    }
    // names.value(level - 1) is the row's own name, for example the third name of a level-3 row;
    // value gives an empty string when the list is shorter.
    m_levels[level].name->setText(names.value(level - 1));
}

// Parent names run from level 1 downward, read from the page's choosers. Level 1 has no parents.
QStringList Tgubun::parentNames(int level) const
{
    if (level == 3)
        return {skind1->currentText(), skind2->currentText()};
    if (level == 2)
        return {xkind1->currentText()};
    return {};
}

void Tgubun::afterChange(int level)
{
    // A change at level 2 shows up in the level-2 chooser of the level-3 page, and a change at
    // level 1 in both level-1 choosers. A level-3 change affects no chooser.
    if (level == 2)
        FillLevel2Chooser();
    if (level == 1)
        FillLevel1Choosers();
    LoadList(level);
}

void Tgubun::registerEntry(int level)
{
    Classification tree(module());
    QLineEdit* name = m_levels[level].name;
    // The question and done texts depend on the level: level 3 reports "등록" and the others "추가".
    runChange({.required = {name},
               .check = [&] { return tree.check(level, parentNames(level), name->text()); },
               .question = "입력한 구분" + n(level) + particle(level) + " 등록하겠습니까?",
               .write = [&] { tree.insert(level, parentNames(level), name->text()); },
               .done = level == 3 ? "등록이 완료되었습니다." : "추가가 완료되었습니다.",
               .reload = [this, level] { afterChange(level); },
               .focus = name});
}

void Tgubun::modifyEntry(int level)
{
    Classification tree(module());
    CodeGrid* grid = m_levels[level].grid;
    QLineEdit* name = m_levels[level].name;
    // The selected row is read before runChange and used only inside write, for the code of the
    // row that is updated.
    const Classification::Row* chosen = m_levels[level].rows->selected();
    runChange({.selectedIn = grid,
               .required = {name},
               .check = [&] { return tree.check(level, parentNames(level), name->text()); },
               .question = "선택한 구분" + n(level) + particle(level) + " 수정하겠습니까?",
               .write = [&] { tree.update(level, chosen->code, parentNames(level), name->text()); },
               .done = "수정이 완료되었습니다.",
               .reload = [this, level] { afterChange(level); },
               .focus = name});
}

// Levels 3, 2 and 1 use the button pairs 14/15, 1/2 and 7/8 and the grids s, x and y.
void Tgubun::suiButton14Click() { registerEntry(3); }
void Tgubun::suiButton15Click() { modifyEntry(3); }
void Tgubun::suiButton1Click() { registerEntry(2); }
void Tgubun::suiButton2Click() { modifyEntry(2); }
void Tgubun::suiButton7Click() { registerEntry(1); }
void Tgubun::suiButton8Click() { modifyEntry(1); }
void Tgubun::sgridClick(int row) { showRowInFields(3, row); }
void Tgubun::xgridClick(int row) { showRowInFields(2, row); }
void Tgubun::ygridClick(int row) { showRowInFields(1, row); }
