/*
 * Builds the lot search of a viewing window on top of LotSearchFields, adding a survey-kind
 * filter, a year range and the searched-lot mark, and turns the fields into a
 * DrawingSearch::Query. The search button and LotSearchFields' lotReached both end in searchAsked.
 * refused() runs the checks and reports the first failure; query() reads the fields as they stand.
 * The only field either one changes is the sub-number, which refused() may clear.
 */
#include "drawings/ui/view/drawingviewsearch.h"

#include "drawings/ui/searchedlotmark.h"
#include "drawings/ui/surveykindbox.h"
#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "shell/p8_lib.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/refuseentry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DrawingViewSearch::DrawingViewSearch(const DrawingDescription& kind, Tmodule& module, QWidget* window)
    : QObject(window), m_kind(kind), m_module(module), m_window(window)
{
    LotSearchConfig config;
    config.caption = "지번 검색";
    config.sanName = "san";
    config.rules = DrawingSearch::stepRules();
    // Both lambdas read the fields only when LotSearchFields calls them. extck, fdate and rdate
    // are created further down and are null until then.
    config.source = [this] { return DrawingSearch::lotSource(m_kind.kind, query()); };
    config.kindCheck = [this] { return DrawingSearch::yearsCheck(extck->isChecked(), fdate->text(), rdate->text()); };
    m_lot = new LotSearchFields(module, window, window, config);
    connect(m_lot, &LotSearchFields::lotReached, this, &DrawingViewSearch::searchAsked);
    QWidget* panel = m_lot->widget();
    QFormLayout* form = m_lot->form();
    san = m_lot->san();
    xjuso3 = m_lot->main();
    xjuso4 = m_lot->sub();

    dhck = new QCheckBox(" 이동종목 :", panel);
    dhck->setObjectName("dhck");
    xkind = new QComboBox(panel);
    xkind->setObjectName("xkind");
    xkind->setAccessibleName("이동종목");
    extck = new QCheckBox(" 연도범위 :", panel);
    extck->setObjectName("extck");
    fdate = new YearBox("fdate", panel);
    fdate->setAccessibleName("시작 연도");
    rdate = new YearBox("rdate", panel);
    rdate->setAccessibleName("범위 연도");
    // Clicking either box, whether it ticks or unticks it, moves the focus to the start year.
    for (QCheckBox* box : {dhck, extck})
        connect(box, &QCheckBox::clicked, this, [this] { EnterOrder::focusField(fdate); });
    m_searchButton = new QPushButton("검색", panel);
    m_searchButton->setObjectName("suiButton18");
    connect(m_searchButton, &QPushButton::clicked, this, &DrawingViewSearch::searchAsked);

    auto* enter = new EnterOrder(this);
    enter->add({xjuso3, xjuso4, m_searchButton});
    // The two chains share the search button as their end.
    enter->add({xkind, m_searchButton});
    // A year goes on only when it is usable.
    const auto yearEnter = [this](QLineEdit* year, QWidget* next) {
        // For example, a start year that IsBadYear4 rejects keeps the focus in fdate. A good one
        // moves it to rdate, and a good rdate moves it to the search button.
        connect(year, &QLineEdit::returnPressed, this, [year, next] {
            if (P8_Lib::IsBadYear4(year->text()))
                EnterOrder::focusField(year, true);
            else
                EnterOrder::focusField(next);
        });
    };
    yearEnter(fdate, rdate);
    yearEnter(rdate, m_searchButton);

    form->addRow(dhck, xkind);
    form->addRow(extck, FormKit::inRow({fdate, new QLabel("~", panel), rdate}));
    // The mark is built from the kind and shares the form's last row with the search button.
    m_mark = new SearchedLotMark(kind, panel);
    form->addRow(m_mark, m_searchButton);
}

QWidget* DrawingViewSearch::widget() const
{
    return m_lot->widget();
}

RegionPicker* DrawingViewSearch::region() const
{
    return m_lot->region();
}

void DrawingViewSearch::fillChoosers()
{
    region()->fillTownships();
    SurveyKindBox::fill(xkind, DrawingSearch::kinds(m_module));
    // Index 0 is chosen so that chosenCode always has a current item once the filter is ticked.
    xkind->setCurrentIndex(0);
}

DrawingSearch::Query DrawingViewSearch::query() const
{
    DrawingSearch::Query q;
    q.regionCode = region()->regionCode();
    q.san = san->isChecked();
    q.main = xjuso3->text();
    q.sub = xjuso4->text();
    q.kindFilter = dhck->isChecked();
    // The kind is read only under the filter; otherwise q.kind keeps its default.
    if (q.kindFilter)
        q.kind = SurveyKindBox::chosenCode(m_module, xkind);
    q.yearFilter = extck->isChecked();
    // The years are copied whether or not extck is ticked; yearFilter tells the search whether to
    // use them.
    q.fromYear = fdate->text();
    q.toYear = rdate->text();
    return q;
}

bool DrawingViewSearch::refused()
{
    const CheckResult refused = DrawingSearch::searchCheck(region()->villageText(), xjuso3->text(), xjuso4->text(),
                                                           extck->isChecked(), fdate->text(), rdate->text());
    // A refusal on xjuso1 or fdate returns before the sub-number is touched, so "0" stays as
    // typed. With any other outcome, say main "12" and sub "0" passing, the sub is cleared first
    // and query() then sends it empty.
    if (refused && (refused->field == "xjuso1" || refused->field == "fdate")) {
        refuseEntry(m_window, *refused);
        return true;
    }
    if (xjuso4->text() == "0")
        xjuso4->clear();
    if (refused)
        refuseEntry(m_window, *refused);
    // True exactly when searchCheck gave a refusal, which has been reported once through
    // refuseEntry in either branch.
    return bool(refused);
}
