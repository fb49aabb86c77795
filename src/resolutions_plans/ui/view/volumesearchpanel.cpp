/*
 * Builds the three search tabs in the order of SearchTab: volume attributes, lot, then owner.
 * query and activeSearchField compare the current tab index with SearchTab, so the tabs must stay
 * in this order. A search is asked for through searchRequested: from "검색", from Enter along a
 * field's order, or from a lot reached with the arrows. The window then reads query and runs the
 * search, calling refuse when it is turned down. The panel's title follows the current tab's text.
 */
#include "resolutions_plans/ui/view/volumesearchpanel.h"

#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "resolutions_plans/ui/volumefields.h"
#include "shell/dialogs.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace VolumeView;

VolumeSearchPanel::VolumeSearchPanel(Tmodule& module, const VolumeKind& t, QWidget* parent)
    : QGroupBox(parent), m_kind(t)
{
    setObjectName("searchPanel");
    f_sel = new QTabWidget(this);
    f_sel->setObjectName("f_sel");

    const AttributeSearch volumes = AttributeSearch::build(m_kind, f_sel, this);
    djck = volumes.choice;
    f_sdate = volumes.year;
    f_second = volumes.second;
    f_sel->addTab(volumes.tab, "대장검색");
    // The year field starts at the current year, written with four digits.
    f_sdate->setValue(QDate::currentDate().toString("yyyy"));

    LotSearchConfig config = volumeLotPanel("x", "xsan", "jusock", m_kind.beforeNoun, m_kind.afterNoun);
    config.rules = stepRules(m_kind);
    // The lot source reads the side and forest settings each time it is called, not once at build
    // time.
    config.source = [this] { return lotSource(m_kind, m_lot->afterSide(), m_lot->forest()); };
    m_lot = new LotSearchFields(module, this, f_sel, config);
    // Reaching a lot with the arrows asks for a search straight away.
    connect(m_lot, &LotSearchFields::lotReached, this, &VolumeSearchPanel::searchRequested);
    f_sel->addTab(m_lot->widget(), "지번검색");

    auto* owners = new QWidget(f_sel);
    ock = new QButtonGroup(this);
    // Name is the default owner search, so the resident-number field starts disabled.
    groupRadio(ock, 0, "성명 :", "ock0", owners)->setChecked(true);
    groupRadio(ock, 1, "주민등록번호 :", "ock1", owners);
    f_pname = FormKit::byteLimitedEdit("f_pname", 50, owners, "최대 한글 25자리");
    f_pid = new DigitsMaskBox(DigitsMaskBox::Kind::ResidentNo, "f_pid", owners);
    f_pid->setEnabled(false);
    auto* ownerForm = new QFormLayout(owners);
    ownerForm->addRow(ock->button(0), f_pname);
    ownerForm->addRow(ock->button(1), f_pid);
    // Button id 1 is the resident-number choice; each click makes the chosen field the working
    // one, in place of the other.
    connect(ock, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 1)
            chooseField(f_pid, f_pname);
        else
            chooseField(f_pname, f_pid);
    });
    f_sel->addTab(owners, m_kind.personNoun + "검색");

    const auto caption = [this] {
        QString tab = f_sel->tabText(f_sel->currentIndex());
        // For example, "지번검색" becomes "지번 검색" by inserting a space before the last two characters;
        // a tab text not ending in "검색" is kept as it is.
        if (tab.endsWith("검색"))
            tab.insert(tab.size() - 2, ' ');
        setTitle(tab);
    };
    // Run once for the first tab, then on each change of tab.
    caption();
    connect(f_sel, &QTabWidget::currentChanged, this, caption);
    connect(f_sel, &QTabWidget::currentChanged, this, [this](int tab) {
        // The window hears about the change before the focus moves to the new tab's field.
        emit tabChosen(tab);
        if (QWidget* field = activeSearchField())
            field->setFocus();
    });

    auto* searchButton = new QPushButton("검색", this);
    searchButton->setObjectName("suiButton18");
    connect(searchButton, &QPushButton::clicked, this, &VolumeSearchPanel::searchRequested);
    suiProgressBar1 = new QProgressBar(this);
    suiProgressBar1->setObjectName("suiProgressBar1");
    suiProgressBar1->setRange(0, 100);
    auto* enter = new EnterOrder(this);
    // Along the lot fields Enter goes main, sub, then search; each other field goes straight to
    // the search button.
    enter->add({m_lot->main(), m_lot->sub(), searchButton});
    for (QWidget* field : std::initializer_list<QWidget*>{f_sdate, f_second, f_pname, f_pid})
        enter->add({field, searchButton});

    // The button and its bar share a row, to leave the window's column to the page list.
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchButton);
    searchRow->addWidget(suiProgressBar1, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(f_sel);
    column->addLayout(searchRow);
}

void VolumeSearchPanel::clear()
{
    suiProgressBar1->setValue(0);
}

RegionPicker* VolumeSearchPanel::lotRegion() const
{
    return m_lot->region();
}

Query VolumeSearchPanel::query() const
{
    Query q;
    // The default branch covers the volume tab.
    switch (f_sel->currentIndex()) {
    case LotTab:
        readLotQuery(q, *m_lot);
        break;
    case OwnerTab:
        // Both the owner name and the owner number are read; by says which of them counts.
        q.by = ock->checkedId() == 1 ? By::OwnerNumber : By::OwnerName;
        q.ownerName = f_pname->text();
        q.ownerNumber = f_pid->value();
        break;
    default:
        readAttributeQuery(q, djck, f_sdate, f_second);
    }
    return q;
}

QWidget* VolumeSearchPanel::activeSearchField() const
{
    switch (f_sel->currentIndex()) {
    // Choice id 1 searches by the second attribute, and any other choice by year.
    case VolumeTab: return djck->checkedId() == 1 ? static_cast<QWidget*>(f_second) : f_sdate;
    case OwnerTab: return ock->checkedId() == 1 ? f_pid : f_pname;
    default: return lotRegion()->township();
    }
}

void VolumeSearchPanel::refuse(const Refusal& r)
{
    Dialogs::current().message(r.message);
    // Two names are mapped by hand. "xjuso1" stands for the township picker. "f_second" is used
    // directly because that field's object name is the kind's own. Any other name is looked up
    // among the panel's children.
    QWidget* field = r.field == "xjuso1" ? lotRegion()->township()
                   : r.field == "f_second" ? f_second
                                          : findChild<QWidget*>(r.field);
    EnterOrder::focusField(field, r.selectText);
}
