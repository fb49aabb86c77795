/*
 * Builds the window where standby volumes are found and their pages opened for data entry and
 * repair. Search tabs for attributes, registration code and, for kinds that search by lot, lot
 * number feed the volume grid. Choosing a volume loads its pages through m_open, and choosing a
 * page shows its image in the viewer and tells m_open which page is chosen. The input panel and
 * the repair tabs share m_open and the viewer, and they signal back to reopen a volume or rerun
 * the search. Three loaded flags make the row handlers ignore clicks on grids that are stale or
 * still being filled.
 */
#include "resolutions_plans/ui/input/idn_selectu.h"

#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "resolutions_plans/ui/input/pageinputpanel.h"
#include "resolutions_plans/ui/volumefields.h"
#include "resolutions_plans/ui/input/volumerepairtabs.h"
#include "resolutions_plans/volumeview.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

using namespace VolumeSearch;

namespace {

// Values follow the order in which buildSearchPanel adds the tabs. Index 2 exists only when the
// lot tab is built.
enum SearchTab { AttributeTab, CodeTab, LotTab };

// Enter in a field runs the handler; the field's own Enter handling is skipped.
class EnterKey : public QObject {
public:
    // Parented to the field, so Qt deletes it with the field; the bare new EnterKey calls below
    // need no matching delete.
    EnterKey(QWidget* field, std::function<void()> handler) : QObject(field), m_handler(std::move(handler))
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Events other than key presses, and keys other than the two Enter keys, return false and
        // reach the field as usual.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        guarded(m_handler);
        // Returning true consumes the press, so the field never acts on that Enter itself.
        return true;
    }

private:
    std::function<void()> m_handler;
};

} // namespace

VolumeSelectForm::VolumeSelectForm(const WindowContext& context, DocKind kind, const QString& formName,
                                       const QString& caption)
    : ChildWindow(context, formName, caption),
      m_kind(VolumeKind::of(kind)),
      m_open(m_kind, RunSettings(this).settings.saveDir(kind))
{
    RunSettings run(this);
    Settings& settings = run.settings;
    // Must come before the guarded block, which uses f_sdate, m_input, f_regcode and m_lotRegion,
    // all created here.
    buildWindow();
    guarded([&] {
        // A missing restore directory only brings up a message; construction goes on.
        if (!QFileInfo(settings.reDir(kind)).isDir())
            Dialogs::current().message("복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.");
        f_sdate->setValue(QDate::currentDate().toString("yyyy"));
        ResetInputForm();
        // m_lotRegion is assigned only when the lot tab is built, so kinds without lot search skip
        // this step.
        if (m_lotRegion)
            m_lotRegion->fillTownships();
        m_input->fillChoosers();
        FillStandbyCodes();
    });
    // The signal wiring and hot keys come after the guarded block, so they are set up even if that
    // block fails.
    connectPanels();
    addHotKeys();
}

void VolumeSelectForm::connectPanels()
{
    connect(m_input, &PageInputPanel::reopenRequested, this, &VolumeSelectForm::reopenVolume);
    connect(m_input, &PageInputPanel::pageListWanted, fgrid, [this] { fgrid->setFocus(); });
    connect(m_maintenance, &VolumeRepairTabs::reopenRequested, this, &VolumeSelectForm::reopenVolume);
    // A corrected or restored volume may no longer match the search; its rows would then name
    // folders and pages that are gone, so the lists are emptied instead of kept.
    connect(m_maintenance, &VolumeRepairTabs::searchRequested, this, [this] {
        if (!SearchVolumesForInput())
            ResetInputForm();
    });
    // Progress from the repair tabs drives the same bar the searches fill.
    connect(m_maintenance, &VolumeRepairTabs::progressed, SelBar, &QProgressBar::setValue);
    // Only a switch to the input tab refreshes its kind-dependent state and village list; other
    // tabs are ignored.
    connect(sel, &QTabWidget::currentChanged, this, [this](int tab) {
        guarded([&] {
            if (sel->widget(tab) != m_input)
                return;
            m_input->f_xkindChange();
            m_input->fillVillages();
        });
    });
}

// Reloads the currently selected volume, which clears and refills the page list. If pageRow is
// still inside the new list it is selected and opened. Otherwise the page chosen by
// OpenVolumeForInput stays shown: for example, pageRow 5 against a reloaded list of 3 pages leaves
// that default page.
void VolumeSelectForm::reopenVolume(int pageRow)
{
    if (!m_volumes->selected())
        return;
    OpenVolumeForInput(xgrid->selectedIndex());
    if (m_pages->contains(pageRow))
        selectAndOpen(fgrid, pageRow);
}

void VolumeSelectForm::toInputTab()
{
    sel->setCurrentWidget(m_input);
}

void VolumeSelectForm::addHotKeys()
{
    // Of F5 to F8, only keys the viewer uses for zooming get bound here; the rest stay free.
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        if (key == m_viewer->config().zoomUpKey || key == m_viewer->config().zoomDownKey)
            addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
    const auto kindKey = [this](int key, const QString& name) {
        addFunctionKey(key, [this, name] {
            toInputTab();
            m_input->chooseKind(name);
        });
    };
    const InputKeys& keys = m_kind.inputKeys;
    // The open-tab flag is copied into each handler when the keys are bound; the handler does not
    // read it again when it runs.
    const auto maybeToTab = [this, &keys](std::function<void()> action) {
        return [this, action, opens = keys.sideAndLotOpenTab] {
            if (opens)
                toInputTab();
            action();
        };
    };
    addFunctionKey(keys.side, maybeToTab([this] { m_input->toggleSide(); }));
    addFunctionKey(keys.addLot, maybeToTab([this] { m_input->AddPageLot(); }));
    // Serial keys are counted from 1: keys.serials[0] bumps part 1, so three entries bind parts 1
    // to 3.
    for (int part = 1; part <= keys.serials.size(); ++part)
        addFunctionKey(keys.serials[part - 1], [this, part] { m_input->bumpSerial(part); });
    addFunctionKey(keys.input, [this] {
        toInputTab();
        m_input->InputPageAttributes();
    });
    for (const auto& [key, name] : keys.kinds)
        kindKey(key, name);
}

QWidget* VolumeSelectForm::buildSearchPanel()
{
    auto* panel = new QGroupBox("대기중인 대장 검색", this);
    f_sel = new QTabWidget(panel);
    f_sel->setObjectName("f_sel");

    // The form keeps the tab's choice group, year box and second field, because query() reads them
    // when building an attribute search.
    const AttributeSearch attributes = AttributeSearch::build(m_kind, f_sel, this);
    djck = attributes.choice;
    f_sdate = attributes.year;
    f_second = attributes.second;
    f_sel->addTab(attributes.tab, m_kind.attributeTabName);

    auto* codes = new QWidget(f_sel);
    f_regcode = new QComboBox(codes);
    f_regcode->setObjectName("f_regcode");
    f_regcode->setEditable(true);
    // Emptying the code text puts "0" back, so the field is never blank. f_regcodeEnter then
    // treats 0 as "no search".
    connect(f_regcode->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& t) {
        if (t.isEmpty())
            f_regcode->setEditText("0");
    });
    auto* refresh = new QPushButton("새로고침", codes);
    refresh->setObjectName("suiButton7");
    connect(refresh, &QPushButton::clicked, this, guard([this] { FillStandbyCodes(); }));
    auto* codeRow = new QHBoxLayout(codes);
    auto* codeLabel = FormKit::captionFor("등록코드 :", f_regcode);
    codeRow->addWidget(codeLabel);
    codeRow->addWidget(f_regcode, 1);
    codeRow->addWidget(refresh);
    f_sel->addTab(codes, m_kind.codeTabName);
    new EnterKey(f_regcode, [this] { f_regcodeEnter(); });

    // When this tab is not built, m_lot and the pointers taken from it stay unset, and query()
    // never sees LotTab.
    if (m_kind.inputSearchesByLot) {
        LotSearchConfig config = volumeLotPanel("s", "ssan", "sjusock", m_kind.beforeNoun, m_kind.afterNoun);
        config.rules = VolumeSearch::stepRules();
        // The source reads the panel's after-side and forest flags each time it is called, not
        // once at setup.
        config.source = [this] { return VolumeView::lotSource(m_kind, m_lot->afterSide(), m_lot->forest()); };
        m_lot = new LotSearchFields(module(), this, f_sel, config);
        // Reaching a lot in the lot panel starts the same search as the search button.
        connect(m_lot, &LotSearchFields::lotReached, this, guard([this] { SearchVolumesForInput(); }));
        sjusock = m_lot->sides();
        m_lotRegion = m_lot->region();
        ssan = m_lot->san();
        sjuso3 = m_lot->main();
        sjuso4 = m_lot->sub();
        QWidget* lots = m_lot->widget();
        f_sel->addTab(lots, "지번검색");
    }
    // The duplicate-lot panel shows only on the lot tab, and only when ogrid has two or more rows;
    // a single match keeps it hidden.
    connect(f_sel, &QTabWidget::currentChanged, this, [this](int tab) {
        const bool show = tab == LotTab && ogrid->dataRowCount() >= 2;
        ownPanel->setVisible(show);
    });

    auto* search = new QPushButton("검색", panel);
    search->setObjectName("suiButton18");
    connect(search, &QPushButton::clicked, this, guard([this] { SearchVolumesForInput(); }));
    // Enter in the year or second field only moves focus to the search button; the search itself
    // needs that button to be pressed.
    new EnterKey(f_sdate, [search] { search->setFocus(); });
    new EnterKey(f_second, [search] { search->setFocus(); });
    SelBar = new QProgressBar(panel);
    SelBar->setObjectName("SelBar");
    // Progress runs from 0 to 100; loads jump straight to 100, and ResetInputForm sets it back to
    // 0.
    SelBar->setRange(0, 100);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(f_sel);
    column->addWidget(search);
    column->addWidget(SelBar);
    return panel;
}

void VolumeSelectForm::buildWindow()
{
    resize(1280, 900);
    m_volumePanel = new QGroupBox("검색된 대장", this);
    xgrid = new CodeGrid("xgrid", "검색된 대장", QStringList{"연도"} + m_kind.listHeadings + QStringList{"book"},
                         m_volumePanel);
    xgrid->setColumnHidden(3, true);
    m_volumes = std::make_unique<GridRows<Volume>>(xgrid, [this](const Volume& v) { return volumeTexts(m_kind, v); });
    m_volumes->setColour(CodeGrid::lighterRow());
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { OpenVolumeForInput(row); }); });
    (new QVBoxLayout(m_volumePanel))->addWidget(xgrid);

    m_pagePanel = new QGroupBox("검색된 서류", this);
    m_pages = pageList(pageColumns(m_kind, PageList::Input), m_pagePanel);
    fgrid = m_pages->grid();
    connect(fgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { OpenPageForInput(row); }); });
    unchooseOffRows(fgrid, m_open);
    (new QVBoxLayout(m_pagePanel))->addWidget(fgrid);

    ownPanel = new QGroupBox("중복 지번", this);
    ownPanel->setObjectName("ownPanel");
    ogrid = new CodeGrid("ogrid", "중복 지번", {"순번"}, ownPanel);
    // Rows are page codes (fcode), each shown as a plain number.
    m_duplicates = std::make_unique<GridRows<int>>(ogrid, [](int page) { return QStringList{QString::number(page)}; });
    m_duplicates->setColour(CodeGrid::lighterRow());
    connect(ogrid, &CodeGrid::rowChosen, this, [this](int row) {
        guarded([&] {
            // Opens every listed page whose fcode equals the chosen code. If several pages match,
            // each is selected and opened in turn, and the last one stays shown.
            if (!m_duplicatesLoaded || !m_duplicates->contains(row))
                return;
            for (int r = 0; r < m_pages->size(); ++r)
                if (m_pages->at(r).page.fcode == m_duplicates->at(row))
                    selectAndOpen(fgrid, r);
        });
    });
    (new QVBoxLayout(ownPanel))->addWidget(ogrid);
    // Starts hidden; the tab-change handler and OpenVolumeForInput show it when there are enough
    // matches.
    ownPanel->hide();

    m_viewer = new ImageViewerPane(viewerBehaviour(), this);

    auto* left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(buildSearchPanel());
    leftColumn->addWidget(m_volumePanel, 1);
    leftColumn->addWidget(m_pagePanel, 2);

    sel = new QTabWidget(this);
    sel->setObjectName("sel");
    // The input panel and the repair tabs get the same m_open and viewer, so both work on the
    // volume and page opened here.
    m_input = new PageInputPanel(module(), m_open, m_viewer, sel);
    sel->addTab(m_input, m_input->caption());
    m_maintenance = new VolumeRepairTabs(module(), m_open, m_viewer, sel);
    // Each move of the current cell in xgrid tells the repair tabs whether a volume is selected.
    connect(xgrid, &QTableWidget::currentCellChanged, this,
            [this] { m_maintenance->setVolumeChosen(m_volumes->selected()); });
    m_pagePanel->layout()->addWidget(m_maintenance->restorePageButton());

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(m_viewer);
    split->addWidget(sel);
    split->addWidget(ownPanel);
    // Index 1 is the viewer, so it takes any extra width.
    split->setStretchFactor(1, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

void VolumeSelectForm::firstShow()
{
    guarded([this] {
        if (m_lotRegion)
            m_lotRegion->townshipSelect();
        m_input->fillVillages();
        f_sel->setCurrentIndex(AttributeTab);
        sel->setCurrentWidget(m_maintenance->volumeTab());
        EnterOrder::focusField(f_sdate, true);
    });
}

// The loaded flags are cleared before the grids are emptied, so row handlers fired while clearing
// return early.
void VolumeSelectForm::ResetInputForm()
{
    m_viewer->CancelTool();
    m_volumesLoaded = m_pagesLoaded = m_duplicatesLoaded = false;
    m_viewer->ClearViewer();
    m_volumes->clear();
    m_pages->clear();
    m_open.close();
    SelBar->setValue(0);
    m_input->clear();
}

void VolumeSelectForm::FillStandbyCodes()
{
    f_regcode->clear();
    // The combo is refilled from scratch; when codes exist, the first one is selected.
    for (qint64 code : standbyCodes(module(), m_kind))
        f_regcode->addItem(QString::number(code));
    if (f_regcode->count() > 0)
        f_regcode->setCurrentIndex(0);
}

Query VolumeSelectForm::query() const
{
    Query q;
    // The current tab decides the query: the code tab and the lot tab have their own readers, and
    // any other index reads the attribute fields.
    switch (f_sel->currentIndex()) {
    case CodeTab:
        q.by = By::Code;
        // Text that does not parse as a number converts to 0.
        q.code = f_regcode->currentText().toLongLong();
        break;
    case LotTab:
        readLotQuery(q, *m_lot);
        break;
    default:
        readAttributeQuery(q, djck, f_sdate, f_second);
    }
    return q;
}

void VolumeSelectForm::refuse(const Refusal& r)
{
    Dialogs::current().message(r.message);
    // The name "sjuso1" goes to the region's township box when the lot region exists. Other names
    // are looked up as object names, and a name with no match gives null.
    QWidget* field = r.field == "sjuso1" && m_lotRegion ? m_lotRegion->township() : findChild<QWidget*>(r.field);
    EnterOrder::focusField(field, r.selectText);
}

// Checking and fetching come before the reset, so a refused or empty search keeps the lists
// already shown. The function returns true only when new rows are shown.
bool VolumeSelectForm::SearchVolumesForInput()
{
    const Query q = query();
    if (const CheckResult r = checkQuery(m_kind, q)) {
        refuse(*r);
        return false;
    }
    const QList<Volume> rows = volumeRows(module(), m_kind, q);
    if (rows.isEmpty()) {
        refuse(notFound(m_kind, q));
        return false;
    }
    ResetInputForm();
    m_volumes->show(rows);
    SelBar->setValue(100);
    m_volumesLoaded = true;
    // A single hit opens at once, which goes on to load its pages.
    if (rows.size() == 1)
        selectAndOpen(xgrid, 0);
    m_volumePanel->setTitle(QString("검색된 대장 : %1건").arg(rows.size()));
    return true;
}

void VolumeSelectForm::OpenVolumeForInput(int row)
{
    // Rows outside the list, or clicks before the volume list has finished loading, are ignored.
    if (!m_volumes->contains(row) || !m_volumesLoaded)
        return;
    const qint64 code = m_volumes->at(row).xcode;
    m_pagesLoaded = false;
    m_pages->clear();
    Tmodule& module = this->module();
    m_open.open(module, VolumeView::FoundVolume{m_volumes->at(row), {}, {}});
    // For a stored volume, the code box shows its code, so a code search finds it again.
    if (m_open.stored())
        f_regcode->setEditText(QString::number(code));
    const QList<ListedPage>& rows = m_open.pages();
    m_pages->show(rows);
    SelBar->setValue(100);
    m_pagesLoaded = true;

    // On the lot tab, the pages listing the searched lot fill the duplicate grid, and the first
    // one is opened. With no listing, no page is opened. On other tabs, pageToOpen picks the page,
    // and a negative result opens none.
    if (f_sel->currentIndex() == LotTab) {
        const QList<int> listing = pagesListingLot(module, m_kind, code, query());
        if (!listing.isEmpty()) {
            m_duplicatesLoaded = false;
            m_duplicates->show(listing);
            m_duplicatesLoaded = true;
            ownPanel->setVisible(listing.size() >= 2);
            selectAndOpen(ogrid, 0);
        }
    } else if (const int open = pageToOpen(rows); open >= 0) {
        selectAndOpen(fgrid, open);
    }
    m_pagePanel->setTitle(QString("검색된 서류 : %1건").arg(rows.size()));
}

void VolumeSelectForm::OpenPageForInput(int row)
{
    if (!m_pages->contains(row) || !m_pagesLoaded)
        return;
    const ListedPage& listed = m_pages->at(row);
    // The input panel reads the page it is told of once its image stands in the viewer.
    if (!listed.page.path.isEmpty() && !listed.page.name.isEmpty())
        showPageFile(m_viewer, m_open.storedFile(row));
    // The page is chosen even when it has no path or name to show, so m_open always follows the
    // clicked row.
    m_open.choosePage(row);
}

void VolumeSelectForm::f_regcodeEnter()
{
    const QString text = f_regcode->currentText();
    // Non-digit text, such as "12a", brings a message and puts focus back on the code with its
    // text selected.
    if (P8_Lib::HasNonDigit(text)) {
        Dialogs::current().message("숫자가 아닙니다! 확인하십시오.");
        EnterOrder::focusField(f_regcode, true);
    } else if (text.toLongLong() > 0) {
        SearchVolumesForInput();
    } else {
        EnterOrder::focusField(f_regcode, true);
    }
}

