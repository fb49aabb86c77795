/*
 * Builds the correction window for a drawing kind. It searches by lot, survey kind or file name
 * through the Corrector of one OpenDrawing, lists the records found, and loads the chosen one into
 * the viewer and the correction tabs. The OpenDrawing is shared through a CorrectionView with the
 * attribute, lot and tab panels. Its changed, showAgainAsked and drawingAsked signals rerun the
 * search, reload the current row, or bring back the search page. Loading goes through a
 * PageLoading lent to the view only while OpenDrawing::open runs.
 */
#include "drawings/ui/correction/ck_selectu.h"

#include "drawings/drawingsearch.h"
#include "drawings/opendrawing.h"
#include "drawings/ui/correction/correctionlotpanel.h"
#include "drawings/ui/correction/correctionview.h"
#include "drawings/ui/correction/drawingattributepanel.h"
#include "drawings/ui/drawingtabs.h"
#include "drawings/ui/pageloading.h"
#include "drawings/ui/searchedlotmark.h"
#include "drawings/ui/surveykindbox.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "shell/ui/runsettings.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/refuseentry.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DrawingRecords;
using namespace DrawingCorrection;

namespace {

// Only Xbun is read here; it and every later column are hidden in buildWindow.
enum ResultColumn { Year, KindName, ScaleName, Doho, LotCount, Xbun, Path, Name, Xno };

using FormKit::button;

// Asks through the current dialogs; callers go on only when this returns true.
bool ask(const QString& question)
{
    return Dialogs::current().question(question, "확인");
}

} // namespace

// The OpenDrawing is made before buildWindow, because the view and panels bind to it. Choosers are
// filled inside guarded so that a failing lookup does not stop the window. The lot panel supplies
// its own function keys; F10 and F11 go to the viewer.
Tck_select::Tck_select(const WindowContext& context, DrawingKind kind)
    : ChildWindow(context, DrawingDescription::of(kind).shortName + "_select",
                  DrawingDescription::of(kind).noun + " 수정"),
      m_desc(DrawingDescription::of(kind))
{
    RunSettings run(this);
    Settings& settings = run.settings;
    const DocKind doc = m_desc.archive;
    QString restoreFolder = settings.reDir(doc);
    if (!QDir(restoreFolder).exists()) {
        Dialogs::current().message("복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.");
        restoreFolder = "C:\\";
    }
    m_drawing = std::make_unique<OpenDrawing>(module(), m_desc.kind, settings.saveDir(doc), restoreFolder);
    buildWindow();
    m_mark->restore(settings);
    m_viewer->SelectZoomItem(m_desc.keepsZoomOnOpen ? 9 : m_viewer->viewerScale());
    ResetSearchView();
    guarded([this] {
        m_search->fillTownships();
        const QList<DrawingSearch::SurveyKind> kinds = DrawingSearch::kinds(module());
        SurveyKindBox::fill(xkind, kinds);
        m_attributes->fillKinds(kinds);
        m_lots->fillChoosers(P8_Lib::Zimoks(module()));
    });

    for (const LotNumberKeys::FunctionKey& key : m_lots->functionKeys())
        addFunctionKey(key.first, key.second);
    for (int key : {Qt::Key_F10, Qt::Key_F11})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

Tck_select::~Tck_select() = default;

CodeGrid* Tck_select::lotGrid() const
{
    return m_lots->grid();
}

CodeGrid* Tck_select::attachmentGrid() const
{
    // Looked up by object name among the children; null when the correction tabs do not create
    // such a grid.
    return findChild<CodeGrid*>("ygrid");
}

CodeGrid* Tck_select::indexGrid() const
{
    return findChild<CodeGrid*>("igrid");
}

bool Tck_select::documentOpen() const
{
    return m_drawing->isOpen();
}

// Builds the viewer column, the search and lot tabs, the correction tabs and the run panel. All of
// it is bound to m_drawing through m_view, which takes the progress bar that PageLoading::viewFor
// sets.
void Tck_select::buildWindow()
{
    resize(1280, 900);
    m_viewer = new ImageViewerPane(viewerBehaviour(), this);
    QWidget* viewColumn = PageLoading::viewFor(m_desc, m_viewer, ImgBar, this);
    m_view = std::make_unique<CorrectionView>(CorrectionView{*m_drawing, m_viewer, ImgBar});
    m_output = new ViewFormOutput(this, m_viewer, ViewFormOutput::Config{});

    xsel = new QTabWidget(this);
    xsel->setObjectName("xsel");
    auto* first = m_searchPage = new QWidget(xsel);
    auto* column = new QVBoxLayout(first);
    column->addWidget(buildSearchTab());
    m_resultPanel = new QGroupBox("검색된 " + m_desc.noun, first);
    const QStringList headings = resultHeadings(m_desc);
    xgrid = new CodeGrid("xgrid", m_resultPanel->title(), headings, m_resultPanel);
    // Hides from Xbun to the last heading, so any extra columns that resultHeadings adds for a
    // kind are hidden too.
    for (int c = Xbun; c < headings.size(); ++c)
        xgrid->setColumnHidden(c, true);
    m_results = GridRows<Record>(xgrid, [this](const Record& r) { return resultRow(module(), m_desc, r); });
    m_results.setColour(CodeGrid::lighterRow());
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { LoadBundleForEdit(r); }); });
    (new QVBoxLayout(m_resultPanel))->addWidget(xgrid);
    column->addWidget(m_resultPanel, 1);
    m_attributes = new DrawingAttributePanel(*m_view, first);
    // Any change to the open drawing reruns the current search, and that search's reset closes the
    // drawing through ResetEditFields.
    connect(m_drawing.get(), &OpenDrawing::changed, this, [this] { SearchBundlesToEdit(); });
    column->addWidget(m_attributes);
    xsel->addTab(first, "조회/정보수정");

    m_lots = new CorrectionLotPanel(*m_view, xsel);
    // The open drawing is read again (a picked attachment let go of as it closes).
    connect(m_drawing.get(), &OpenDrawing::showAgainAsked, this, [this] { LoadBundleForEdit(m_drawing->resultRow()); });
    xsel->addTab(m_lots, m_lots->caption());

    auto* run = new QGroupBox("실행", this);
    m_runPanel = run;
    auto* restore = button("suiButton26", "복구", run);
    restore->setToolTip("입력 폴더로 복구");
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreBundle(); }));
    (new QVBoxLayout(run))->addWidget(restore);
    // Brings the search page forward with the focus on the village field.
    connect(m_drawing.get(), &OpenDrawing::drawingAsked, this, [this] {
        xsel->setCurrentWidget(m_searchPage);
        EnterOrder::focusField(m_search->village());
    });
    // These tabs are also the panels that ResetSearchView clears.
    m_tabs = DrawingTabs::correctionTabs(*m_view, xsel);
    // Restoring a whole volume is for the managing administrator only.
    const MainState* main = ChildWindow::stateOf(this);
    DrawingTabs::place(xsel, m_tabs, m_runPanel, !main || main->LoginPower == 0);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(xsel, 1);
    auto* print = button("suiButton1", "출력", right);
    connect(print, &QPushButton::clicked, this, guard([this] { m_output->CapturePrint(); }));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(run, 1);
    bottom->addWidget(print, 0, Qt::AlignBottom);
    rightColumn->addLayout(bottom);
    auto* split = new QSplitter(this);
    split->addWidget(viewColumn);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

// The lot search reads the san box and the year range through callbacks when it runs, not when it
// is built, and reaching a lot starts the search. The lot and kind pages come first, followed by
// the kind-specific pages; currentSearch finds the chosen one by its widget.
QWidget* Tck_select::buildSearchTab()
{
    sel = new QTabWidget(this);
    sel->setObjectName("sel");
    LotSearchConfig config;
    config.sanName = "san";
    config.rules = DrawingCorrection::stepRules();
    config.source = [this] { return m_drawing->corrector().lotSource(san->isChecked(), years()); };
    config.kindCheck = [this] { return DrawingSearch::yearsCheck(extck->isChecked(), fdate->text(), rdate->text()); };
    m_lot = new LotSearchFields(module(), this, sel, config);
    connect(m_lot, &LotSearchFields::lotReached, this, guard([this] { SearchBundlesToEdit(); }));
    QWidget* lotPage = m_lot->widget();
    m_search = m_lot->region();
    san = m_lot->san();
    xjuso3 = m_lot->main();
    xjuso4 = m_lot->sub();

    auto* kindPage = new QWidget(sel);
    xkind = new QComboBox(kindPage);
    xkind->setObjectName("xkind");
    (new QFormLayout(kindPage))->addRow("종목 :", xkind);
    m_searchPages = {SearchPage{lotPage, "지번검색", SearchTab::Lot, m_search->township()},
                     SearchPage{kindPage, "등록종목검색", SearchTab::Kind, xkind}};
    m_searchPages << DrawingTabs::correctionSearchPages(m_desc, sel);
    for (const SearchPage& page : std::as_const(m_searchPages))
        sel->addTab(page.page, page.caption);

    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->addRow(sel);
    extck = new QCheckBox(" 연도 범위 :", box);
    extck->setObjectName("extck");
    fdate = new YearBox("fdate", box);
    rdate = new YearBox("rdate", box);
    auto* search = button("suiButton18", "검색", box);
    connect(search, &QPushButton::clicked, this, guard([this] { SearchBundlesToEdit(); }));
    form->addRow(extck, FormKit::inRow({fdate, new QLabel("~", box), rdate}));
    m_mark = new SearchedLotMark(m_desc, box);
    form->addRow(m_mark, search);
    // The searched-lot mark applies only to the lot page, and each page change moves the focus to
    // that page's field.
    connect(sel, &QTabWidget::currentChanged, this, [this] {
        const SearchPage chosen = currentSearch();
        m_mark->setVisible(chosen.tab == SearchTab::Lot);
        EnterOrder::focusField(chosen.focus);
    });

    auto* enter = new EnterOrder(this);
    enter->add({xjuso3, xjuso4, search});
    // Behind the lot page, whose numbers lead to the button, each page's field leads there.
    for (const SearchPage& page : m_searchPages.mid(1))
        enter->add({page.focus, search});
    // Enter stays in a year field while P8_Lib::IsBadYear4 rejects its text, and otherwise moves
    // on, from fdate to rdate and from rdate to the search button.
    const auto yearEnter = [this](QLineEdit* year, QWidget* next) {
        connect(year, &QLineEdit::returnPressed, this, [year, next] {
            EnterOrder::focusField(P8_Lib::IsBadYear4(year->text()) ? year : next, true);
        });
    };
    yearEnter(fdate, rdate);
    yearEnter(rdate, search);
    return box;
}

void Tck_select::firstShow()
{
    // Starts both township pickers and shows the lot search page with the township focused;
    // guarded against failing lookups.
    guarded([this] {
        m_lots->region()->townshipSelect();
        m_search->townshipSelect();
        xsel->setCurrentWidget(m_searchPage);
        sel->setCurrentWidget(m_searchPages[0].page);
        m_search->township()->setFocus();
    });
}

void Tck_select::closeEvent(QCloseEvent* event)
{
    RunSettings run(this);
    // Saves the searched-lot mark option for the next opening.
    m_mark->keep(run.settings);
    ChildWindow::closeEvent(event);
}

// --- Resets -------------------------------------------------------------------------------

void Tck_select::ResetEditFields()
{
    // Cancels the active tool, returns to pan mode 1, closes the open drawing and clears the
    // viewer; ImgBar may be null.
    m_viewer->CancelTool();
    m_viewer->PanMode = 1;
    m_drawing->close();
    m_viewer->ClearViewer();
    if (ImgBar) {
        ImgBar->setValue(0);
        ImgBar->hide();
    }
}

void Tck_select::ResetSearchView()
{
    // Clears every correction tab, the result grid and the edit state.
    for (const DrawingTab& tab : m_tabs)
        tab.panel->clear();
    m_results.clear();
    ResetEditFields();
}

// --- Search -------------------------------------------------------------------------------

YearRange Tck_select::years() const
{
    return YearRange{extck->isChecked(), fdate->text(), rdate->text()};
}

SearchPage Tck_select::currentSearch() const
{
    // Falls back to the first page, the lot search, when no listed page matches the current
    // widget.
    for (const SearchPage& page : m_searchPages)
        if (page.page == sel->currentWidget())
            return page;
    return m_searchPages[0];
}

void Tck_select::SearchBundlesToEdit()
{
    const SearchPage page = currentSearch();
    const SearchTab tab = page.tab;
    // On the lot page a sub number of "0" counts as no sub number.
    if (tab == SearchTab::Lot && xjuso4->text() == "0")
        xjuso4->clear();
    const LotQuery lot{m_search->villageText(), m_search->regionCode(), san->isChecked(), xjuso3->text(),
                       xjuso4->text()};
    // searchCheck yields a refusal when the query or year range is not acceptable; refuseEntry
    // reports it, and nothing is reset.
    if (const CheckResult r = searchCheck(m_desc.kind, tab, lot, years(), page.text()))
        return refuseEntry(this, *r);
    ResetSearchView();
    // Off from the reset until the grid is filled, so LoadBundleForEdit ignores rows chosen
    // meanwhile.
    m_resultsReady = false;
    Corrector& corrector = m_drawing->corrector();
    QList<Record> found;
    // Any page other than lot or kind searches by file name with that page's text.
    if (tab == SearchTab::Lot)
        found = corrector.searchByLot(lot, years());
    else if (tab == SearchTab::Kind)
        found = corrector.searchByKind(SurveyKindBox::chosenCode(module(), xkind), years());
    else
        found = corrector.searchByFileName(page.text(), years());
    m_results.show(found);
    m_resultsReady = true;
    m_resultPanel->setTitle(QString("검색된 %1 (%2건)").arg(m_desc.noun).arg(found.size()));
    if (found.size() == 1)
        xgrid->selectRow(0);
    m_viewer->setFocus();
}

// The lot the drawings were found by, while the lot search is chosen.
std::optional<DrawingRecords::Lot> Tck_select::searchedLot() const
{
    // Only the fields the search set are filled; the other members of Lot keep their defaults.
    if (currentSearch().tab != SearchTab::Lot)
        return std::nullopt;
    DrawingRecords::Lot lot;
    lot.xcode = m_search->regionCode();
    lot.san = san->isChecked();
    lot.juso1 = xjuso3->text();
    lot.juso2 = xjuso4->text();
    return lot;
}

// --- Opening ------------------------------------------------------------------------------

void Tck_select::LoadBundleForEdit(int row)
{
    // Ignored while the results fill or for a row outside them.
    if (!m_resultsReady || !m_results.contains(row))
        return;
    ResetEditFields();
    // The record is read again from the store by xbun, not taken from the grid's copy.
    const Record opened = m_drawing->store().record(m_results.at(row).xbun);
    // The drawing behind the wait picture, at the zoom the clerk had chosen; the bar runs on
    // while the lots are read.
    PageLoading loading(*m_viewer, ImgBar);
    loading.step(30);
    loading.load(m_drawing->store().imageFile(opened));
    loading.restoreZoom();
    m_view->loading = &loading;
    // The view points at a local PageLoading; the scope guard clears that pointer on every way out
    // of this method, including an exception from open.
    const auto unset = qScopeGuard([this] { m_view->loading = nullptr; });
    m_drawing->open(opened, row, searchedLot());
    loading.step(100);
    // The searched lot is marked only on a lot search with the mark wanted.
    if (m_mark->wanted() && currentSearch().tab == SearchTab::Lot)
        m_lots->markSelectedLot();
}

// --- Restore ------------------------------------------------------------------------------

void Tck_select::RestoreBundle()
{
    // Does nothing without an open drawing or without a yes to the question.
    if (!documentOpen())
        return;
    if (!ask("선택한 " + m_desc.noun + " 한 묶음을 복구하겠습니까?"))
        return;
    // After the restore the search page returns and the search reruns, which closes the drawing
    // and lists the records anew.
    told(m_drawing->corrector().restoreBundle(m_drawing->xbun()));
    Dialogs::current().message("한 묶음의 복구가 완료되었습니다.");
    xsel->setCurrentWidget(m_searchPage);
    SearchBundlesToEdit();
}
