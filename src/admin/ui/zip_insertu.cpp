/*
 * Region-code window with two tabs: villages, each with a text code, a township and a name, and
 * townships, each with a numeric code and a name. Each tab pairs a grid with an entry panel, and
 * choosing a row copies it into that panel's fields. The register and modify buttons pass their
 * checks, question, write and reload to runChange. Switching tabs reloads the page being shown,
 * and the village tab also refills the township chooser, so a township added on the other tab can
 * be picked there. Township changes refill the chooser as well.
 */
#include "admin/ui/zip_insertu.h"

#include "admin/regioncodes.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/guard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

Tzip_insert::Tzip_insert(const WindowContext& context) : CodeTableForm(context, "zip_insert", "소관청 코드 관리")
{
    // The village page is kept because selChange tells the two tabs apart by comparing against it;
    // any other page counts as the township tab.
    m_villagePage = buildVillagePage();
    QTabWidget* sel = pages({{"코드 등록", m_villagePage}, {"구읍면 등록", buildTownshipPage()}});
    setBody(sel, sgrid);   // the village list is the one exported
    resize(720, 520);
}

QWidget* Tzip_insert::buildVillagePage()
{
    sgrid = new CodeGrid("sgrid", "등록된 소관청 코드", {"코드", "구읍면", "동리"});
    // The row holders are optionals because their grids only exist once the page builders run;
    // emplace creates them here, so they must not be used before the constructor has built both
    // pages.
    m_villages.emplace(sgrid, [](const RegionCodes::Village& v) { return QStringList{v.code, v.umguName, v.name}; });
    connect(sgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { sgridClick(row); }); });

    ukind = chooser("ukind");
    rname = edit("rname", 20, "최대 10자리");
    xcode = edit("xcode", 5, "코드 5자리");
    QPushButton* refresh = button("suiButton19", QString(), "구·읍·면 새로고침");
    QPushButton* add = button("suiButton14", "등록");
    QPushButton* modify = button("suiButton15", "수정");
    connect(refresh, &QPushButton::clicked, this, guard([this] { suiButton19Click(); }));
    connect(add, &QPushButton::clicked, this, guard([this] { suiButton14Click(); }));
    connect(modify, &QPushButton::clicked, this, guard([this] { suiButton15Click(); }));

    auto* entry = panel("소관청 코드 등록");
    auto* form = new QFormLayout(entry);
    // The refresh button sits beside the chooser and only refills it from the township list,
    // leaving the village grid as it is.
    addField(form, " 등록할 구·읍·면 :", ukind, besideButton(ukind, refresh));
    addField(form, " 등록할 동·리 :", rname);
    addField(form, " 등록할 코드 :", xcode);
    addButtons(form, {add, modify});
    enterMovesFocus({ukind, rname, xcode, add});
    return listAndEntry(sgrid, entry);
}

QWidget* Tzip_insert::buildTownshipPage()
{
    xgrid = new CodeGrid("xgrid", "등록된 구·읍·면", {"코드", "구읍면"});
    m_townships.emplace(xgrid, [](const RegionCodes::Township& t) { return QStringList{QString::number(t.code), t.name}; });
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { xgridClick(row); }); });

    uname = edit("uname", 20, "최대 10자리");
    QPushButton* add = button("suiButton1", "등록");
    QPushButton* modify = button("suiButton2", "수정");
    connect(add, &QPushButton::clicked, this, guard([this] { suiButton1Click(); }));
    connect(modify, &QPushButton::clicked, this, guard([this] { suiButton2Click(); }));

    auto* entry = panel("구·읍·면 등록");
    auto* form = new QFormLayout(entry);
    addField(form, " 등록할 구·읍·면 :", uname);
    addButtons(form, {add, modify});
    return listAndEntry(xgrid, entry);
}

void Tzip_insert::selChange(QWidget* page)
{
    if (page == m_villagePage) {
        FillTownshipChooser();
        LoadVillageList();
        focusField(ukind);
    } else {
        LoadTownshipList();
        focusField(uname);
    }
}

void Tzip_insert::LoadVillageList()
{
    // Reloading empties the name and code but leaves the chooser on its current township, so
    // several villages of one township can be entered in a row.
    m_villages->show(RegionCodes(module()).villages());
    rname->clear();
    xcode->clear();
}

void Tzip_insert::LoadTownshipList()
{
    m_townships->show(RegionCodes(module()).townships());
    uname->clear();
}

void Tzip_insert::FillTownshipChooser()
{
    ukind->fill(RegionCodes(module()).townshipNamesByName());
}

void Tzip_insert::sgridClick(int row)
{
    const RegionCodes::Village& v = m_villages->at(row);
    // The chooser is shown the row's township name, not filled; its entries come from
    // FillTownshipChooser.
    ukind->showText(v.umguName);
    rname->setText(v.name);
    xcode->setText(v.code);
}

void Tzip_insert::xgridClick(int row)
{
    uname->setText(m_townships->at(row).name);
}

void Tzip_insert::suiButton14Click()
{
    RegionCodes codes(module());
    // The township comes from the chooser's current text and is not among the required fields;
    // only the village name and code must be filled.
    runChange({.required = {rname, xcode},
               .check = [&] { return codes.checkVillageRegister(ukind->currentText(), rname->text(), xcode->text()); },
               .question = "입력한 동·리들 등록하겠습니까?",
               .write = [&] { codes.insertVillage(xcode->text(), ukind->currentText(), rname->text()); },
               .done = "등록이 완료되었습니다.",
               .reload = [this] { LoadVillageList(); },
               .focus = rname});
}

void Tzip_insert::suiButton15Click()
{
    RegionCodes codes(module());
    // The key is the chosen row's code. The typed code only goes to the check, and updateVillage
    // gets the township and name, so a village can move to another township or be renamed while
    // its code stays. With no row chosen the key is empty.
    const QString rowCode = m_villages->selected() ? m_villages->selected()->code : QString();
    runChange({.selectedIn = sgrid,
               .required = {rname, xcode},
               .check = [&] { return codes.checkVillageModify(ukind->currentText(), rname->text(), xcode->text(), rowCode); },
               .question = "선택한 동·리들 수정하겠습니까?",
               .write = [&] { codes.updateVillage(rowCode, ukind->currentText(), rname->text()); },
               .done = "수정이 완료되었습니다.",
               .reload = [this] { LoadVillageList(); },
               .focus = ukind});
}

void Tzip_insert::suiButton19Click()
{
    FillTownshipChooser();
}

void Tzip_insert::suiButton1Click()
{
    RegionCodes codes(module());
    // After a township is registered, the reload refills the chooser before the list, so the
    // village tab offers the new name at once.
    runChange({.required = {uname},
               .check = [&] { return codes.checkTownshipRegister(uname->text()); },
               .question = "입력한 구·읍·면을 등록하겠습니까?",
               .write = [&] { codes.insertTownship(uname->text()); },
               .done = "등록이 완료되었습니다.",
               .reload = [this] { FillTownshipChooser(); LoadTownshipList(); },
               .focus = uname});
}

void Tzip_insert::suiButton2Click()
{
    RegionCodes codes(module());
    // Townships are keyed by their number, 0 when no row is chosen. The check receives only the
    // new name, while the write pairs that name with the key.
    const int rowCode = m_townships->selected() ? m_townships->selected()->code : 0;
    runChange({.selectedIn = xgrid,
               .required = {uname},
               .check = [&] { return codes.checkTownshipModify(uname->text()); },
               .question = "선택한 구·읍·면을 수정하겠습니까?",
               .write = [&] { codes.updateTownship(rowCode, uname->text()); },
               .done = "수정이 완료되었습니다.",
               .reload = [this] { FillTownshipChooser(); LoadTownshipList(); },
               .focus = uname});
}
