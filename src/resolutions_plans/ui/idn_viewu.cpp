/*
 * Finds archived volumes of one kind and shows their pages. A search by volume attributes, by lot
 * or by owner fills the volume grid. Opening a volume fills the page grid, and opening a page
 * loads its stored file into the viewer pane. For lot and owner searches, the pages that matched
 * are listed in a match grid beside the viewer, and choosing one opens that page. The flags
 * m_volumesReady, m_pagesReady and m_matchesReady are false while their grid is refilled, so a
 * row-chosen signal fired meanwhile opens nothing. Printing either hands the shown drawing to the
 * drawing printer or, for kinds that print certified copies, prints the selected page or a typed
 * range with the certified footer.
 */
#include "resolutions_plans/ui/idn_viewu.h"

#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/lotsearchpanel.h"
#include "lots/ui/regionpicker.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "resolutions_plans/pageinput.h"
#include "resolutions_plans/ui/volumefields.h"
#include "shell/archivepath.h"
#include "shell/certifiedfooter.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/printlayout.h"
#include "shell/settings.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/runsettings.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/printoutput.h"
#include "shell/ui/verticalscroll.h"
#include "viewer/drawingprint.h"
#include "viewer/printpicture.h"
#include "viewer/scratchimage.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace VolumeView;

namespace {

// memo1 shows this before a volume is opened: the four summary headings with no values.
const QString kSummaryDesign = "면적:\n필지:\n소유자:\n비고:";

// However short the screen, a list shows this many rows at once; the panels around it scroll.
void keepRowsInSight(CodeGrid* grid, int rows)
{
    // The header, the rows and the frame on both sides make the height. For example, a 25-pixel
    // header, 4 rows of 30 pixels and a 1-pixel frame give 147 pixels.
    grid->setMinimumHeight(grid->horizontalHeader()->height() + rows * grid->verticalHeader()->defaultSectionSize() +
                           2 * grid->frameWidth());
}

ViewFormOutput::Config outputConfig()
{
    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config c;
    // Each output operation is tied to the object name of the button that runs it.
    c.buttons = {{Op::CapturePrint, "suiButton7"},  {Op::CaptureSave, "suiButton12"},
                 {Op::CaptureToWord, "suiButton10"}, {Op::ImageToWord, "suiButton11"},
                 {Op::ImageToHwp, "suiButton4"},     {Op::CaptureToHwp, "suiButton14"},
                 {Op::ChangePrinter, "suiButton15"}};
    c.reportPreviewFailure = true;
    return c;
}

} // namespace

VolumeViewForm::VolumeViewForm(DocKind kind, ViewerHost host, const QString& formName, const QString& caption,
                               const QString& helpTopic, QWidget* parent)
    : ChildWindow(formName, caption, helpTopic, parent), m_kind(VolumeKind::of(kind))
{
    // The archive root is read once. storedFile joins every page's path and name to it.
    m_archiveRoot = RunSettings(this).settings.saveDir(kind);
    buildWindow(host);
    ResetSearchView();
    xgrid->setColumnHidden(Book, true);
    // A plan's matches are told apart by district and serial numbers, not by page number.
    ogrid->setColumnHidden(0, m_kind.planned);
    // The page's path and stored name are kept in two hidden columns, starting at pathColumn.
    fgrid->setColumnHidden(pathColumn(m_kind), true);
    fgrid->setColumnHidden(pathColumn(m_kind) + 1, true);
    // The year field starts at the current year.
    f_sdate->setValue(QDate::currentDate().toString("yyyy"));
    guarded([this] { m_lotRegion->fillTownships(); });

    // F1 and F2 count the main and sub lot numbers up, and F3 clears the sub number. F5 to F8 are
    // passed on to the viewer.
    addFunctionKey(Qt::Key_F1, [this] { LotNumberKeys::countUp(xjuso3); });
    addFunctionKey(Qt::Key_F2, [this] { LotNumberKeys::countUp(xjuso4); });
    addFunctionKey(Qt::Key_F3, [this] { xjuso4->clear(); });
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

QWidget* VolumeViewForm::buildSearchPanel()
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName("searchPanel");
    f_sel = new QTabWidget(panel);
    f_sel->setObjectName("f_sel");

    // The volume tab's widgets come from AttributeSearch. The window keeps pointers to them for
    // query() and activeSearchField().
    const AttributeSearch volumes = AttributeSearch::build(m_kind, f_sel, this);
    djck = volumes.choice;
    f_sdate = volumes.year;
    f_second = volumes.second;
    f_sel->addTab(volumes.tab, "대장검색");

    LotPanelConfig config = volumeLotPanel("x", "xsan", "jusock", m_kind.beforeNoun, m_kind.afterNoun);
    config.rules = stepRules(m_kind);
    // The lot source is built each time the panel asks for it, so it follows the side and forest
    // choice at that moment.
    config.source = [this] { return lotSource(m_kind, m_lot->afterSide(), m_lot->forest()); };
    // After each step to a neighbouring lot, the volume search runs again.
    config.afterStep = [this] { SearchVolumes(); };
    m_lot = new LotSearchPanel(this, f_sel, config);
    jusock = m_lot->sides();
    m_lotRegion = m_lot->region();
    xsan = m_lot->san();
    xjuso3 = m_lot->main();
    xjuso4 = m_lot->sub();
    QWidget* lots = m_lot->widget();
    f_sel->addTab(lots, "지번검색");

    auto* owners = new QWidget(f_sel);
    ock = new QButtonGroup(this);
    // Search by name is chosen at the start, and the resident-number box starts disabled to match.
    groupRadio(ock, 0, "성명 :", "ock0", owners)->setChecked(true);
    groupRadio(ock, 1, "주민등록번호 :", "ock1", owners);
    // The limit is 50 bytes, which the tooltip gives as 25 Hangul characters.
    f_pname = FormKit::byteLimitedEdit("f_pname", 50, owners, "최대 한글 25자리");
    f_pid = new DigitsMaskBox(DigitsMaskBox::Kind::ResidentNo, "f_pid", owners);
    f_pid->setEnabled(false);
    auto* ownerForm = new QFormLayout(owners);
    ownerForm->addRow(ock->button(0), f_pname);
    ownerForm->addRow(ock->button(1), f_pid);
    connect(ock, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == 1)
            chooseField(f_pid, f_pname);
        else
            chooseField(f_pname, f_pid);
    });
    f_sel->addTab(owners, m_kind.personNoun + "검색");

    // The panel is captioned by the search its page makes: "대장 검색", "지번 검색", "소유자 검색".
    const auto caption = [this, panel] {
        // "지번검색" becomes "지번 검색". A tab whose text does not end in "검색" keeps its text as it is.
        QString tab = f_sel->tabText(f_sel->currentIndex());
        if (tab.endsWith("검색"))
            tab.insert(tab.size() - 2, ' ');
        panel->setTitle(tab);
    };
    caption();
    connect(f_sel, &QTabWidget::currentChanged, panel, caption);
    // The match panel shows only away from the volume tab and only with at least two matches.
    // Focus then goes to the new tab's search field.
    connect(f_sel, &QTabWidget::currentChanged, this, [this](int tab) {
        showMatchPanel(tab != VolumeTab && ogrid->dataRowCount() >= 2);
        if (QWidget* field = activeSearchField())
            field->setFocus();
    });

    auto* search = new QPushButton("검색", panel);
    search->setObjectName("suiButton18");
    connect(search, &QPushButton::clicked, this, guard([this] { SearchVolumes(); }));
    suiProgressBar1 = new QProgressBar(panel);
    suiProgressBar1->setObjectName("suiProgressBar1");
    suiProgressBar1->setRange(0, 100);
    auto* enter = new EnterOrder(this);
    // The main lot number leads to the sub number and then to the search button. Each other search
    // field leads straight to the button.
    enter->add({xjuso3, xjuso4, search});
    for (QWidget* field : std::initializer_list<QWidget*>{f_sdate, f_second, f_pname, f_pid})
        enter->add({field, search});

    auto* column = new QVBoxLayout(panel);
    column->addWidget(f_sel);
    column->addWidget(search);
    column->addWidget(suiProgressBar1);
    return panel;
}

QWidget* VolumeViewForm::buildPrintPanel()
{
    auto* box = new QGroupBox("출력", this);
    // The action carries F9 and is added to the window, so the shortcut works while any widget of
    // the window has focus.
    m_printAction = new QAction("출력", this);
    m_printAction->setObjectName("printAction");
    m_printAction->setToolTip("프린터 출력");
    m_printAction->setShortcut(Qt::Key_F9);
    connect(m_printAction, &QAction::triggered, this, guard([this] { PrintVolumePages(); }));
    addAction(m_printAction);
    auto* print = new QToolButton(box);
    print->setObjectName("suiButton13");
    print->setToolButtonStyle(Qt::ToolButtonTextOnly);
    print->setDefaultAction(m_printAction);
    auto* row = new QHBoxLayout(box);
    row->addWidget(print);
    // The viewer's check box is placed only when the viewer has one.
    if (m_viewer->CheckBox1)
        row->addWidget(m_viewer->CheckBox1);
    // psel, pn1 and pn2 are created only for kinds that print certified copies, and they stay null
    // otherwise.
    if (m_kind.printsCertifiedCopies) {
        psel = new QCheckBox("범위 :", box);
        psel->setObjectName("psel");
        psel->setToolTip("인쇄 범위 설정");
        pn1 = wholeNumberEdit("pn1", "범위", box);
        pn2 = wholeNumberEdit("pn2", "범위", box);
        row->addWidget(psel);
        row->addWidget(pn1);
        row->addWidget(new QLabel("-", box));
        row->addWidget(pn2);
        auto* enter = new EnterOrder(this);
        enter->add({pn1, pn2, print});
    }
    // The fee starts at 500 and disabled. fillBlankFeeWithZero puts 0 in a blank fee after
    // printing.
    coms = new QComboBox(box);
    coms->setObjectName("coms");
    coms->setEditable(true);
    coms->addItems({"500", "300", "0"});
    coms->setCurrentText("500");
    coms->setEnabled(false);
    row->addWidget(new QLabel("수수료 :", box));
    row->addWidget(coms);
    row->addWidget(new QLabel("원", box));
    return box;
}

void VolumeViewForm::buildWindow(ViewerHost host)
{
    resize(1280, 900);
    ViewerHostConfig config = viewerHostConfig(host);
    config.markerFile = RunSettings(this).settings.marker();
    m_viewer = new ImageViewerPane(config, this);

    m_volumePanel = new QGroupBox("검색된 대장", this);
    xgrid = new CodeGrid("xgrid", "검색된 대장", QStringList{"book", "성명", "주민등록번호", "연도"} + m_kind.listHeadings,
                         m_volumePanel);
    // GridRows keeps the found volumes and draws each row with volumeTexts, so a row index leads
    // back to its FoundVolume.
    m_volumes = std::make_unique<GridRows<FoundVolume>>(xgrid, [this](const FoundVolume& f) { return volumeTexts(m_kind, f); });
    m_volumes->setColour(CodeGrid::lighterRow());
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { OpenVolume(row); }); });
    // The volume list keeps 4 rows in sight and the page list 6.
    keepRowsInSight(xgrid, 4);
    (new QVBoxLayout(m_volumePanel))->addWidget(xgrid);

    m_pagePanel = new QGroupBox("검색된 서류", this);
    fgrid = new CodeGrid("fgrid", "검색된 서류", VolumeView::pageHeadings(m_kind), m_pagePanel);
    m_pages = std::make_unique<GridRows<VolumeSearch::ListedPage>>(
        fgrid, [this](const VolumeSearch::ListedPage& p) { return VolumeView::pageTexts(m_kind, p); });
    m_pages->setColour(CodeGrid::lighterRow());
    connect(fgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { OpenPage(row); }); });
    keepRowsInSight(fgrid, 6);
    suiProgressBar2 = new QProgressBar(m_pagePanel);
    suiProgressBar2->setObjectName("suiProgressBar2");
    suiProgressBar2->setRange(0, 100);
    auto* pageColumn = new QVBoxLayout(m_pagePanel);
    pageColumn->addWidget(fgrid);
    pageColumn->addWidget(suiProgressBar2);

    ownPanel = new QGroupBox(m_kind.matchPanelTitle, this);
    ownPanel->setObjectName("ownPanel");
    ogrid = new CodeGrid("ogrid", ownPanel->title(), matchHeadings(m_kind), ownPanel);
    m_matches = std::make_unique<GridRows<PageMatch>>(ogrid, [this](const PageMatch& m) { return matchTexts(m_kind, m); });
    m_matches->setColour(CodeGrid::lighterRow());
    connect(ogrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { JumpToMatchingPage(row); }); });
    (new QVBoxLayout(ownPanel))->addWidget(ogrid);
    // The match panel starts hidden. showMatchPanel shows it once a volume has at least two
    // matches.
    ownPanel->hide();

    // memo1 exists only for planned kinds. OpenVolume fills it with the volume's summary.
    if (m_kind.planned) {
        memo1 = new QPlainTextEdit(kSummaryDesign, this);
        memo1->setObjectName("memo1");
        memo1->setReadOnly(true);
        memo1->setMaximumHeight(90);
    }

    ViewFormOutput::Config outputs = outputConfig();
    // The output buttons get the selected page's file when they run, and an empty path when no
    // page row is selected.
    outputs.storedFile = [this] {
        const int row = fgrid->selectedIndex();
        return m_pages->contains(row) ? storedFile(row) : QString();
    };
    m_output = new ViewFormOutput(this, m_viewer, outputs);
    // A printed capture also turns a blank fee into 0.
    connect(m_output, &ViewFormOutput::capturePrinted, this, [this] { fillBlankFeeWithZero(); });
    auto* outputBox = new QGroupBox("화면", this);
    auto* outputGrid = new QGridLayout(outputBox);
    const QList<QToolButton*> buttons = m_output->buttons();
    // The buttons are laid out two per row: button 3 goes to row 1, column 1.
    for (int i = 0; i < buttons.size(); ++i)
        outputGrid->addWidget(buttons[i], i / 2, i % 2);

    if (QMenu* menu = m_viewer->PopupMenu) {
        auto* reopen = new QAction("다시 열기", menu);
        reopen->setObjectName("N7");
        connect(reopen, &QAction::triggered, this, guard([this] { ReopenSelectedRow(); }));
        // On an empty menu, value(0) is null and insertAction appends, so "다시 열기" ends up first
        // either way.
        menu->insertAction(menu->actions().value(0), reopen);
    }

    auto* closeButton = FormKit::closeButton("suiButton1", this);

    auto* panels = new QWidget(this);
    auto* column = new QVBoxLayout(panels);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildSearchPanel());
    column->addWidget(m_volumePanel, 1);
    if (memo1)
        column->addWidget(memo1);
    column->addWidget(m_pagePanel, 2);
    // The panels scroll on a short screen; printing, the screen outputs and "닫기" stay in sight
    // below them.
    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    // Only the search and list panels scroll. Printing, the screen outputs and "닫기" stay fixed
    // below them.
    rightColumn->addWidget(new VerticalScroll(panels, right), 1);
    rightColumn->addWidget(buildPrintPanel());
    rightColumn->addWidget(outputBox);
    rightColumn->addWidget(closeButton, 0, Qt::AlignRight);

    auto* split = new QSplitter(this);
    split->addWidget(m_viewer);
    split->addWidget(ownPanel);
    split->addWidget(right);
    // Only the viewer takes extra width when the splitter grows.
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

void VolumeViewForm::firstShow()
{
    m_output->HideOutputButtons();
    guarded([this] {
        // The window opens on the lot tab with focus in the township chooser.
        f_sel->setCurrentIndex(LotTab);
        m_lotRegion->townshipSelect();
        m_lotRegion->township()->setFocus();
    });
}

// --- Search and view ----------------------------------------------------------------------

void VolumeViewForm::ResetSearchView()
{
    m_viewer->PanMode = 1;
    m_volumesReady = m_pagesReady = false;
    m_viewer->ClearImage();
    // The range box and the viewer's check box are cleared only when range printing exists.
    if (psel) {
        psel->setChecked(false);
        if (m_viewer->CheckBox1)
            m_viewer->CheckBox1->setChecked(false);
    }
    // All three grids are emptied, so nothing from the previous search or volume stays listed.
    m_volumes->clear();
    m_pages->clear();
    m_matches->clear();
}

Query VolumeViewForm::query() const
{
    Query q;
    switch (f_sel->currentIndex()) {
    case LotTab:
        readLotQuery(q, *m_lot);
        break;
    case OwnerTab:
        // Both owner fields are always read. q.by tells which one the search uses.
        q.by = ock->checkedId() == 1 ? By::OwnerNumber : By::OwnerName;
        q.ownerName = f_pname->text();
        q.ownerNumber = f_pid->value();
        break;
    default:
        readAttributeQuery(q, djck, f_sdate, f_second);
    }
    return q;
}

QWidget* VolumeViewForm::activeSearchField() const
{
    switch (f_sel->currentIndex()) {
    // The cast gives both branches of the conditional the same type.
    case VolumeTab: return djck->checkedId() == 1 ? static_cast<QWidget*>(f_second) : f_sdate;
    case OwnerTab: return ock->checkedId() == 1 ? f_pid : f_pname;
    default: return m_lotRegion->township();
    }
}

void VolumeViewForm::refuse(const Refusal& r)
{
    Dialogs::current().message(r.message);
    // "xjuso1" and "f_second" are mapped by hand. Any other field is found by its object name, and
    // is null when no child has that name.
    QWidget* field = r.field == "xjuso1" ? m_lotRegion->township()
                   : r.field == "f_second" ? f_second
                                          : findChild<QWidget*>(r.field);
    EnterOrder::focusField(field, r.selectText);
}

void VolumeViewForm::showMatchPanel(bool show)
{
    ownPanel->setVisible(show);
}

void VolumeViewForm::SearchVolumes()
{
    const Query q = query();
    if (const CheckResult r = checkQuery(m_kind, q)) {
        refuse(*r);
        return;
    }
    const QList<FoundVolume> rows = volumeRows(*Tmodule::instance(), m_kind, q);
    if (rows.isEmpty()) {
        refuse(notFound(q));
        return;
    }
    // The owner columns show only for owner searches, at fixed widths.
    const bool owners = q.by == By::OwnerName || q.by == By::OwnerNumber;
    xgrid->setColumnHidden(OwnerName, !owners);
    xgrid->setColumnHidden(OwnerNumber, !owners);
    if (owners) {
        xgrid->setColumnWidth(OwnerName, 83);
        xgrid->setColumnWidth(OwnerNumber, 93);
    }
    // The title changes only for kinds with an owner title, and only on lot and owner searches. A
    // year or second-attribute search keeps the previous title.
    if (!m_kind.ownerMatchTitle.isEmpty() && q.by != By::Year && q.by != By::SecondAttribute)
        ownPanel->setTitle(owners ? m_kind.ownerMatchTitle : m_kind.matchPanelTitle);
    // The reset comes after the query has been checked and run, so a refused or empty search
    // leaves the previous results on screen.
    ResetSearchView();
    m_volumes->show(rows);
    suiProgressBar1->setValue(100);
    m_volumesReady = true;
    // A search that finds one volume opens it at once.
    if (rows.size() == 1)
        selectAndOpen(xgrid, 0);
    m_volumePanel->setTitle(QString("검색된 대장 : %1건").arg(rows.size()));
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

void VolumeViewForm::OpenVolume(int row)
{
    if (!m_volumes->contains(row) || !m_volumesReady)
        return;
    const FoundVolume found = m_volumes->at(row);
    const qint64 code = found.volume.xcode;
    Tmodule& module = *Tmodule::instance();
    m_pagesReady = false;
    m_pages->clear();
    // For planned kinds, the summary and the print checks are cleared. The summary is refilled
    // only when the volume is still found.
    if (memo1) {
        memo1->clear();
        psel->setChecked(false);
        if (m_viewer->CheckBox1)
            m_viewer->CheckBox1->setChecked(false);
        Volume v;
        if (Volumes::volumeOf(module, m_kind, code, v))
            memo1->setPlainText(summaryLines(v).join('\n'));
    }
    const QList<VolumeSearch::ListedPage> rows = VolumeSearch::pageRows(module, m_kind, code);
    // The print range defaults to the whole volume: from 1 to the page count.
    if (pn1) {
        pn1->setText("1");
        pn2->setText(QString::number(rows.size()));
    }
    m_pages->show(rows);
    suiProgressBar2->setValue(100);
    m_pagesReady = true;

    // A volume search opens the first page. Any other search lists this volume's matches and opens
    // the first match.
    if (f_sel->currentIndex() == VolumeTab) {
        if (!rows.isEmpty())
            selectAndOpen(fgrid, 0);
    } else {
        // Matches of another volume would name pages of this one: they never stay.
        const QList<PageMatch> matches =
            matchRows(module, m_kind, code, query(), found.ownerName, found.ownerNumber);
        m_matchesReady = false;
        m_matches->show(matches);
        m_matchesReady = true;
        // With a single match, the panel stays hidden and that page is opened.
        showMatchPanel(matches.size() >= 2);
        if (!matches.isEmpty())
            selectAndOpen(ogrid, 0);
    }
    m_pagePanel->setTitle(QString("검색된 서류 : %1건").arg(rows.size()));
}

void VolumeViewForm::JumpToMatchingPage(int row)
{
    if (!m_matchesReady || !m_matches->contains(row))
        return;
    const int page = m_matches->at(row).page;
    // There is no break, so when several pages share the fcode each is opened in turn and the last
    // one stays selected.
    for (int r = 0; r < m_pages->size(); ++r)
        if (m_pages->at(r).page.fcode == page)
            selectAndOpen(fgrid, r);
}

QString VolumeViewForm::storedFile(int row) const
{
    const VolumePage& p = m_pages->at(row).page;
    return ArchivePath::fileIn(m_archiveRoot, p.path, p.name);
}

void VolumeViewForm::OpenPage(int row)
{
    if (!m_pages->contains(row) || !m_pagesReady)
        return;
    if (!m_viewer->isEmpty())
        m_viewer->ClearViewer();
    const QString file = storedFile(row);
    // A file over 1,048,576 bytes shows the waiting picture before it is loaded.
    if (P8_Lib::FileSizeOf(file) > 1048576)
        m_viewer->ShowWaitPicture();
    m_viewer->ShowFile(file);
    // Kinds that open whole start at the first zoom item.
    if (opensWhole(m_pages->at(row).kindName))
        m_viewer->SelectZoomItem(0);
    // Focus goes back to the page grid, so the arrow keys keep moving through the pages.
    fgrid->setFocus();
}

void VolumeViewForm::ReopenSelectedRow()
{
    if (m_viewer->isEmpty())
        return;
    // With no page rows, the image is cleared instead of reopened.
    if (!fgrid->hasData())
        m_viewer->ClearImage();
    else if (fgrid->selectedRow() >= 0)
        OpenPage(fgrid->selectedRow());
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

void VolumeViewForm::StepToHigherLot()
{
    m_lot->StepToHigherLot();
}

void VolumeViewForm::StepToLowerLot()
{
    m_lot->StepToLowerLot();
}

// --- Printing -----------------------------------------------------------------------------

void VolumeViewForm::fillBlankFeeWithZero()
{
    // A blank fee becomes 0 only when print logging is on.
    if (RunSettings(this).settings.prnLog() && coms->currentText().trimmed().isEmpty())
        coms->setCurrentText("0");
}

void VolumeViewForm::PrintVolumePages()
{
    // Kinds without certified copies print the shown drawing through the drawing printer, passing
    // the selected file and kind, or empty strings when no page is selected.
    if (!m_kind.printsCertifiedCopies) {
        const VolumeSearch::ListedPage* page = m_pages->selected();
        PrintDrawingClick(m_viewer, DrawingPrint::Rule::of("Tidn_view"),
                          {page ? storedFile(fgrid->selectedIndex()) : QString(), !m_pages->isEmpty(), std::nullopt,
                           page ? kindShown(m_kind, *page) : QString(), false});
        fillBlankFeeWithZero();
        return;
    }
    if (m_viewer->isEmpty())
        return;
    if (psel->isChecked()) {
        const int from = pn1->text().toInt();
        const int to = pn2->text().toInt();
        if (const CheckResult r = checkRange(from, to, int(m_pages->size()))) {
            refuse(*r);
            return;
        }
        // rangePages gives 1-based page numbers, so b - 1 is the grid row. The progress is
        // b*100/to: for pages 3 to 8 it reads 37, 50 and so on, up to 100 at page 8.
        for (int b : rangePages(from, to, int(m_pages->size()))) {
            PrintPageCertifiedCopy(b - 1);
            suiProgressBar1->setValue(b * 100 / to);
        }
    } else if (m_pages->selected()) {
        // Without a range, only the selected page prints, and nothing prints when no page is
        // selected.
        PrintPageCertifiedCopy(fgrid->selectedIndex());
    }
    fillBlankFeeWithZero();
}

void VolumeViewForm::PrintPageCertifiedCopy(int row)
{
    RunSettings s(this);
    // The edited page in the viewer stands for the page shown only; every other page of a range
    // prints from its own file, laid out by its own size.
    const bool shown = row == fgrid->selectedIndex();
    // Kinds that open whole stretch according to the pSize setting, and every other kind always
    // stretches.
    const bool stretch = opensWhole(m_pages->at(row).kindName) ? s.settings.pSize() : true;
    PrintPicture picture;
    // With the viewer's check box set, the shown page prints as it is in the viewer, and that
    // picture is also saved as a bitmap in the viewer's application folder.
    if (shown && m_viewer->CheckBox1 && m_viewer->CheckBox1->isChecked()) {
        picture = PrintPicture::of(m_viewer->currentPage());
        ScratchImage::saveBitmap(picture.image, m_viewer->appDir());
    } else {
        picture = PrintPicture::load(storedFile(row), s.settings.prnQrt(), stretch);
    }
    // The shown page is laid out by the viewer page's size, and every other page by its file's own
    // size.
    const QSize size = shown ? m_viewer->page().size() : picture.ownSize;
    PrintLayout layout(PrintLayout::forImage(size, true));
    CertifiedCopyFooter(layout, QString(), FooterSettings::read(s.settings),
                        [this] { return staffOfLogin(*Tmodule::instance(), ChildWindow::loginIdOf(this)); });
    layout.setPicture(picture.image, picture.ownSize);
    // The image box is fitted to the page size with PageFit.
    layout.setImageBox(PageFit(size, layout.imageBox()));
    layout.stretch = stretch;
    printAsSet(layout, s.settings);
}
