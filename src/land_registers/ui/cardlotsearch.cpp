/*
 * Builds the lot search panel of the card windows directly: region picker, main and sub-number,
 * name prefix, the arrows and "검색", and runs the window's search callback from "검색" and from an
 * arrow that reached another lot. stepLot fills empty numbers with "0", checks them, asks LotStep
 * for the neighbouring lot in the source the name prefix picks, writes it back and searches.
 * listPages puts the found rows into the window's grid. The free helpers build the number fields
 * and arrows and show a refusal, for use by other windows too.
 */
#include "land_registers/ui/cardlotsearch.h"

#include "drawings/ui/regionpicker.h"
#include "land_registers/cardentry.h"
#include "land_registers/lotstep.h"
#include "shell/dialogs.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// Lays the widgets out left to right in a new layout that the caller adds as a row of the form.
QHBoxLayout* inRow(std::initializer_list<QWidget*> widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        r->addWidget(w);
    return r;
}

} // namespace

CardLotSearch::CardLotSearch(QWidget* window, std::function<void()> search)
    : QObject(window), m_window(window), m_search(std::move(search))
{
    m_panel = new QGroupBox("지번 검색", window);
    auto* form = new QFormLayout(m_panel);
    m_region = new RegionPicker(window, "xjuso1", "xjuso2");
    xjuso3 = lotNumberEdit("xjuso3", "본번", m_panel);
    xjuso4 = lotNumberEdit("xjuso4", "부번", m_panel);
    xjuso5 = new QLineEdit(m_panel);
    xjuso5->setObjectName("xjuso5");
    xjuso5->setToolTip("최대 한글 40자리");
    xjuso5->setValidator(new ByteLimitValidator(80, xjuso5));
    xjuso5->setAccessibleName("건물명");
    // xjuso3 is named as the field that follows the region picker.
    m_region->setNextField(xjuso3);
    auto* up = lotArrowButton("SuiArrowButton1", Qt::UpArrow, "전 지번 빠른 검색", m_panel);
    connect(up, &QToolButton::clicked, this, guard([this] { StepToHigherLot(); }));
    auto* down = lotArrowButton("SuiArrowButton2", Qt::DownArrow, "후 지번 빠른 검색", m_panel);
    connect(down, &QToolButton::clicked, this, guard([this] { StepToLowerLot(); }));
    m_searchButton = new QPushButton("검색", m_panel);
    m_searchButton->setObjectName("suiButton18");
    connect(m_searchButton, &QPushButton::clicked, this, guard([this] { m_search(); }));

    auto* regionLabel = new QLabel("지역 :", m_panel);
    regionLabel->setBuddy(m_region->township());
    form->addRow(regionLabel, inRow({m_region->township(), m_region->village()}));
    auto* lotLabel = new QLabel("지번 :", m_panel);
    lotLabel->setBuddy(xjuso3);
    form->addRow(lotLabel, inRow({xjuso3, new QLabel("-", m_panel), xjuso4, up, down}));
    auto* nameLabel = new QLabel("건물 :", m_panel);
    nameLabel->setBuddy(xjuso5);
    form->addRow(nameLabel, inRow({xjuso5, m_searchButton}));
}

void CardLotSearch::addEnterOrder(EnterOrder* enter) const
{
    enter->add({xjuso3, xjuso4, m_searchButton});
    enter->add({xjuso5, m_searchButton});
}

bool CardLotSearch::acceptSearch()
{
    // A sub-number "0" is emptied before the check, so lot 12-0 is searched as lot 12.
    if (xjuso4->text() == "0")
        xjuso4->clear();
    if (const CheckResult r =
            CardEntry::searchCheck(m_region->villageText(), xjuso3->text(), xjuso4->text(), "xjuso3", "xjuso4")) {
        refuseEntry(m_window, *r);
        return false;
    }
    return true;
}

QList<CardPages::Row> CardLotSearch::pages() const
{
    return CardPages::pagesOfLot(*Tmodule::instance(), m_region->regionCode(), xjuso3->text(), xjuso4->text(),
                                 xjuso5->text());
}

void CardLotSearch::listPages(CodeGrid* grid, QGroupBox* panel, const QList<QStringList>& rows) const
{
    constexpr int kNameColumn = 4;
    // The name column shows only with a name prefix: an empty xjuso5 hides it, a typed one shows
    // it 200 wide.
    grid->setColumnHidden(kNameColumn, xjuso5->text().isEmpty());
    if (!xjuso5->text().isEmpty())
        grid->setColumnWidth(kNameColumn, 200);
    grid->load(rows, CodeGrid::lighterRow());
    panel->setTitle(QString("검색된 토지대장 (%1건)").arg(rows.size()));
    // The first row is selected only when rows were found.
    if (!rows.isEmpty())
        grid->selectRow(0);
}

void CardLotSearch::stepLot(bool higher)
{
    // Empty numbers become "0" so the check and LotStep always get numbers: main 12 with an empty
    // sub-number steps from 12-0.
    if (xjuso3->text().isEmpty())
        xjuso3->setText("0");
    if (xjuso4->text().isEmpty())
        xjuso4->setText("0");
    if (const CheckResult r =
            CardEntry::stepCheck(m_region->villageText(), xjuso3->text(), xjuso4->text(), "xjuso3", "xjuso4")) {
        refuseEntry(m_window, *r);
        return;
    }
    const LotSource source = CardPages::lotSource(xjuso5->text());
    Tmodule& m = *Tmodule::instance();
    const auto lot = higher ? LotStep::higher(m, source, m_region->regionCode(), xjuso3->text(), xjuso4->text())
                            : LotStep::lower(m, source, m_region->regionCode(), xjuso3->text(), xjuso4->text());
    // With no neighbouring lot the fields keep what they hold, including any "0" just written, and
    // no search runs.
    if (!lot)
        return;
    xjuso3->setText(lot->main);
    xjuso4->setText(lot->sub);
    // The new lot's numbers are in the fields before the search callback reads them.
    m_search();
}

void CardLotSearch::StepToHigherLot()
{
    stepLot(true);
}

void CardLotSearch::StepToLowerLot()
{
    stepLot(false);
}

QToolButton* lotArrowButton(const QString& name, Qt::ArrowType type, const QString& hint, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(type);
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    return b;
}

QLineEdit* lotNumberEdit(const QString& name, const QString& caption, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // At most 4 characters: "1234" fits, and a fifth typed character is refused.
    e->setMaxLength(4);
    e->setToolTip("최대 숫자 4자리");
    e->setAccessibleName(caption);
    return e;
}

void refuseEntry(QWidget* window, const Refusal& r)
{
    // The message shows first, then the field named in the refusal (for example "xjuso3") is found
    // in the window and given the focus, with its text selected as selectText asks.
    Dialogs::current().message(r.message);
    EnterOrder::focusField(window->findChild<QWidget*>(r.field), r.selectText);
}
