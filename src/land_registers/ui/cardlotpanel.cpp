/*
 * Wraps the shared lot search fields as the search panel of the card windows, adding the name
 * prefix field and "검색" as one more row of their form. Both "검색" and the fields' lotReached signal
 * re-emit searchAsked, and the window answers by calling acceptSearch and then findPages. The name
 * prefix also decides the lot source the arrows step through.
 */
#include "land_registers/ui/cardlotpanel.h"

#include "land_registers/cardentry.h"
#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/refuseentry.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CardLotSearch::CardLotSearch(Tmodule& module, QWidget* window)
    : QObject(window), m_module(module), m_window(window)
{
    LotSearchConfig config;
    config.caption = "지번 검색";
    config.rules = CardPages::stepRules();
    // The source is read from xjuso5 each time the fields step, so a prefix typed after
    // construction still applies.
    config.source = [this] { return CardPages::lotSource(xjuso5->text()); };
    m_lot = new LotSearchFields(module, window, window, config);
    connect(m_lot, &LotSearchFields::lotReached, this, &CardLotSearch::searchAsked);

    QWidget* box = m_lot->widget();
    xjuso5 = FormKit::byteLimitedEdit("xjuso5", 80, box, "최대 한글 40자리");
    xjuso5->setAccessibleName("건물명");
    m_searchButton = new QPushButton("검색", box);
    m_searchButton->setObjectName("suiButton18");
    connect(m_searchButton, &QPushButton::clicked, this, &CardLotSearch::searchAsked);
    auto* nameLabel = FormKit::captionFor("건물 :", xjuso5);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(xjuso5);
    nameRow->addWidget(m_searchButton);
    m_lot->form()->addRow(nameLabel, nameRow);
}

QGroupBox* CardLotSearch::panel() const
{
    return static_cast<QGroupBox*>(m_lot->widget());
}

RegionPicker* CardLotSearch::region() const
{
    return m_lot->region();
}

QLineEdit* CardLotSearch::main() const
{
    return m_lot->main();
}

QLineEdit* CardLotSearch::sub() const
{
    return m_lot->sub();
}

void CardLotSearch::addEnterOrder(EnterOrder* enter) const
{
    enter->add({main(), sub(), m_searchButton});
    enter->add({xjuso5, m_searchButton});
}

bool CardLotSearch::acceptSearch()
{
    // A sub-number "0" is emptied before the check, so lot 12-0 is searched as lot 12.
    if (sub()->text() == "0")
        sub()->clear();
    if (const CheckResult r =
            CardEntry::searchCheck(region()->villageText(), main()->text(), sub()->text(), "xjuso3", "xjuso4")) {
        // The refusal's message is shown and its field gets the focus back.
        refuseEntry(m_window, *r);
        return false;
    }
    return true;
}

QList<FoundPage> CardLotSearch::findPages() const
{
    const QList<CardPages::Row> pages =
        CardPages::pagesOfLot(m_module, region()->regionCode(), main()->text(), sub()->text(), xjuso5->text());
    // The listed parts are paired with pages by index, one found row for each page.
    const QList<CardView::Listed> shown = CardView::listed(m_module, pages);
    QList<FoundPage> found;
    for (qsizetype i = 0; i < pages.size(); ++i)
        found.append({pages[i], shown[i]});
    return found;
}
