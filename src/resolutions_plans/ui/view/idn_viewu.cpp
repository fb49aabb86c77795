/*
 * The window for reading volumes of one kind. It builds a viewer, a search panel, a volume list, a
 * page panel, a match panel and a print panel, and wires them together. A search fills the volume
 * list, and choosing a volume opens it in the shared ViewedVolume m_open. The page and print
 * panels follow m_open through its opened and closed signals. For lot or owner searches, the
 * volume's matching pages are also listed, and choosing one jumps the page panel to that page
 * number. m_volumesReady and m_matchesReady make the row handlers ignore rows until their grid has
 * been refilled.
 */
#include "resolutions_plans/ui/view/idn_viewu.h"

#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "resolutions_plans/ui/volumefields.h"
#include "resolutions_plans/ui/view/volumepagespanel.h"
#include "resolutions_plans/ui/view/volumeprintpanel.h"
#include "resolutions_plans/ui/view/volumesummarybox.h"
#include "shell/p8_lib.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/flowrow.h"
#include "shell/ui/runsettings.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/verticalscroll.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/reopenitem.h"
#include "viewer/ui/viewformoutput.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace VolumeView;

namespace {

// The fixed part of the screen-output setup: each output operation bound to the object name of its
// button. buildOutputs adds the stored-file callback, which needs the window.
ViewFormOutput::Config outputConfig()
{
    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config c;
    c.buttons = {{Op::CapturePrint, "suiButton7"},  {Op::CaptureSave, "suiButton12"},
                 {Op::CaptureToWord, "suiButton10"}, {Op::ImageToWord, "suiButton11"},
                 {Op::ImageToHwp, "suiButton4"},     {Op::CaptureToHwp, "suiButton14"},
                 {Op::ChangePrinter, "suiButton15"}};
    c.reportPreviewFailure = true;
    return c;
}

} // namespace

// m_open is built from m_kind. This works only because m_kind is declared before m_open in the
// class, so it is initialised first whatever order the list is written in.
VolumeViewForm::VolumeViewForm(const WindowContext& context, DocKind kind, const QString& formName,
                                   const QString& caption)
    : ChildWindow(context, formName, caption),
      m_kind(VolumeKind::of(kind)),
      m_open(m_kind, RunSettings(this).settings.saveDir(kind))
{
    // buildWindow creates every part. ResetSearchView and the column hiding below dereference
    // those parts, so it must run first.
    buildWindow();
    ResetSearchView();
    // The Book column stays hidden for good; SearchVolumes toggles only the two owner columns.
    xgrid->setColumnHidden(Book, true);
    // A plan's matches are told apart by district and serial numbers, not by page number.
    ogrid->setColumnHidden(0, m_kind.planned);
    guarded([this] { lotRegion()->fillTownships(); });

    // The lot fields are captured by pointer, so the key handlers do not go through the window. F1
    // and F2 count up the main and sub numbers, and F3 empties the sub number.
    LotSearchFields* lot = m_search->lot();
    addFunctionKey(Qt::Key_F1, [lot] { LotNumberKeys::countUp(lot->main()); });
    addFunctionKey(Qt::Key_F2, [lot] { LotNumberKeys::countUp(lot->sub()); });
    addFunctionKey(Qt::Key_F3, [lot] { lot->sub()->clear(); });
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

RegionPicker* VolumeViewForm::lotRegion() const
{
    return m_search->lotRegion();
}

QTabWidget* VolumeViewForm::searchTabs() const
{
    return m_search->tabs();
}

QAction* VolumeViewForm::printAction() const
{
    return m_print->printAction();
}

// The parts are made in the order the focus moves through them.
void VolumeViewForm::buildWindow()
{
    resize(1280, 900);
    // The viewer takes the window's usual behaviour, with the marker file taken from the run
    // settings.
    ViewerHostConfig config = viewerBehaviour();
    config.markerFile = RunSettings(this).settings.marker();
    m_viewer = new ImageViewerPane(config, this);

    m_search = new VolumeSearchPanel(module(), m_kind, this);
    connect(m_search, &VolumeSearchPanel::searchRequested, this, guard([this] { SearchVolumes(); }));
    // This lambda reads ogrid, which buildMatchPanel creates further down; it runs only on a later
    // tab change. With a single match there is nothing to choose between, so the panel is shown
    // for two or more matches and never on the volume tab.
    connect(m_search, &VolumeSearchPanel::tabChosen, this,
            [this](int tab) { showMatchPanel(tab != VolumeTab && ogrid->dataRowCount() >= 2); });
    buildVolumeList();
    // The page panel shares m_open, so it lists and clears pages on its own as volumes open and
    // close.
    m_pagePanel = new VolumePagesPanel(m_open, m_viewer, this);
    // fgrid is kept here so that pages() and OpenVolume can reach the page grid directly.
    fgrid = m_pagePanel->grid();
    buildMatchPanel();
    m_print = new VolumePrintPanel(module(), m_open, m_viewer, this);
    // A range print reports its progress on the search panel's bar, the same bar a search sets to
    // 100.
    connect(m_print, &VolumePrintPanel::progressed, m_search->progress(), &QProgressBar::setValue);
    QWidget* outputBox = buildOutputs();
    addReopenToViewerMenu();
    // layOut places widgets that all exist by now, so it must come last.
    layOut(outputBox);
}

void VolumeViewForm::buildVolumeList()
{
    m_volumePanel = new QGroupBox("검색된 대장", this);
    // The first four headings are fixed and the kind adds its own after them; the column constants
    // Book, OwnerName and OwnerNumber used elsewhere index into this list.
    xgrid = new CodeGrid("xgrid", "검색된 대장", QStringList{"book", "성명", "주민등록번호", "연도"} + m_kind.listHeadings,
                         m_volumePanel);
    // Each FoundVolume becomes a row through volumeTexts for this kind; m_volumes keeps the
    // objects behind the rows, which OpenVolume reads back by row.
    m_volumes = std::make_unique<GridRows<FoundVolume>>(xgrid, [this](const FoundVolume& f) { return volumeTexts(m_kind, f); });
    m_volumes->setColour(CodeGrid::lighterRow());
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { OpenVolume(row); }); });
    // A search mostly finds one volume or a few: the list asks for no more than its three rows
    // and leaves the column's room to the pages.
    keepRowsInSight(xgrid, 3);
    // With an ignored vertical policy the list claims no height from its contents; the stretch
    // given in layOut and keepRowsInSight decide its height.
    xgrid->setSizePolicy(xgrid->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    (new QVBoxLayout(m_volumePanel))->addWidget(xgrid);
}

void VolumeViewForm::buildMatchPanel()
{
    // The title starts as the kind's match title; SearchVolumes may swap it for the owner title.
    ownPanel = new QGroupBox(m_kind.matchPanelTitle, this);
    ownPanel->setObjectName("ownPanel");
    ogrid = new CodeGrid("ogrid", ownPanel->title(), matchHeadings(m_kind), ownPanel);
    m_matches = std::make_unique<GridRows<PageMatch>>(ogrid, [this](const PageMatch& m) { return matchTexts(m_kind, m); });
    m_matches->setColour(CodeGrid::lighterRow());
    // Choosing a match opens the page it names in the page panel.
    connect(ogrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { JumpToMatchingPage(row); }); });
    (new QVBoxLayout(ownPanel))->addWidget(ogrid);
    // The panel stays hidden until a volume opened from a lot or owner search has two or more
    // matches.
    ownPanel->hide();
}

QWidget* VolumeViewForm::buildOutputs()
{
    ViewFormOutput::Config outputs = outputConfig();
    // The output buttons get the chosen page's stored file, or an empty string when the chosen row
    // has no page.
    outputs.storedFile = [this] {
        const int row = m_open.chosenRow();
        return m_open.hasPage(row) ? m_open.storedFile(row) : QString();
    };
    m_output = new ViewFormOutput(this, m_viewer, outputs);
    // A capture print counts as a print, so a blank fee is logged as zero, as it is for the print
    // panel's own prints.
    connect(m_output, &ViewFormOutput::capturePrinted, this, [this] { m_print->fillBlankFeeWithZero(); });
    auto* outputBox = new QGroupBox("화면", this);
    // The outputs wrap to the viewer's width rather than widen it.
    outputBox->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* outputRow = new FlowRow(outputBox);
    // The buttons are made by ViewFormOutput and only placed here, in a row that wraps.
    for (QToolButton* b : m_output->buttons())
        outputRow->addWidget(b);
    return outputBox;
}

void VolumeViewForm::addReopenToViewerMenu()
{
    // Places a reopen item first in the viewer's menu; it reads the selected page again through
    // ReopenSelectedRow.
    addReopenItem(m_viewer, this, [this] { ReopenSelectedRow(); }, ReopenPlace::First);
}

void VolumeViewForm::layOut(QWidget* outputBox)
{
    auto* closeButton = FormKit::closeButton("suiButton1", this);

    // The column holds what a clerk reads a volume by, the page list taking its room; on a
    // screen too short even for that it scrolls. Printing and "닫기" stay in sight below it, the
    // screen outputs under the viewer they work on.
    auto* panels = new QWidget(this);
    auto* column = new QVBoxLayout(panels);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_search);
    // The stretches give the page list three parts of any spare height for every one the volume
    // list gets.
    column->addWidget(m_volumePanel, 1);
    // VolumeSummaryBox::place adds its part to the column here, between the volume list and the
    // page list.
    VolumeSummaryBox::place(m_open, column, panels);
    column->addWidget(m_pagePanel, 3);
    auto* printRow = new QHBoxLayout;
    printRow->addWidget(m_print, 1);
    printRow->addWidget(closeButton, 0, Qt::AlignBottom);
    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(new VerticalScroll(panels, right), 1);
    rightColumn->addLayout(printRow);

    auto* left = new QWidget(this);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(m_viewer, 1);
    leftColumn->addWidget(outputBox);

    // Left to right: the viewer with its outputs, the match panel (hidden by default) and the
    // search-and-print column. Only the viewer has a stretch factor, so it is the part that grows
    // as the window widens.
    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(ownPanel);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

void VolumeViewForm::firstShow()
{
    // The window opens on the lot search with the township picker focused, which is why the output
    // buttons are hidden at this point.
    m_output->HideOutputButtons();
    guarded([this] {
        searchTabs()->setCurrentIndex(LotTab);
        lotRegion()->townshipSelect();
        lotRegion()->township()->setFocus();
    });
}

// --- Search and view ----------------------------------------------------------------------

void VolumeViewForm::ResetSearchView()
{
    // This resets everything a search or an opened volume left behind, including the viewer's
    // image and both lists. m_volumesReady is cleared first, so OpenVolume ignores rows until
    // SearchVolumes lists new ones.
    m_viewer->PanMode = 1;
    m_volumesReady = false;
    m_viewer->ClearImage();
    m_volumes->clear();
    m_open.close();
    m_matches->clear();
}

void VolumeViewForm::showMatchPanel(bool show)
{
    ownPanel->setVisible(show);
}

void VolumeViewForm::SearchVolumes()
{
    const Query q = m_search->query();
    // A query that fails its checks is refused with a message and the focus on the field the check
    // names; nothing already shown changes.
    if (const CheckResult r = checkQuery(m_kind, q)) {
        m_search->refuse(*r);
        return;
    }
    const QList<FoundVolume> rows = volumeRows(module(), m_kind, q);
    // An empty result is refused the same way, so the previous results stay on screen.
    if (rows.isEmpty()) {
        m_search->refuse(notFound(q));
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
    // The title is swapped only for kinds that have an owner title, and never for a year or
    // second-attribute search. For example, a search by owner name or number gets ownerMatchTitle,
    // while a lot search gets matchPanelTitle back.
    if (!m_kind.ownerMatchTitle.isEmpty() && q.by != By::Year && q.by != By::SecondAttribute)
        ownPanel->setTitle(owners ? m_kind.ownerMatchTitle : m_kind.matchPanelTitle);
    // The reset comes after both refusals, so only a search that found volumes clears the old
    // ones.
    ResetSearchView();
    m_volumes->show(rows);
    m_search->progress()->setValue(100);
    // The volume list becomes choosable only after it shows the new rows.
    m_volumesReady = true;
    // A single volume is opened at once; with several, the clerk chooses one.
    if (rows.size() == 1)
        selectAndOpen(xgrid, 0);
    m_volumePanel->setTitle(QString("검색된 대장 : %1건").arg(rows.size()));
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

QPlainTextEdit* VolumeViewForm::summary() const
{
    return findChild<QPlainTextEdit*>("memo1");
}

void VolumeViewForm::OpenVolume(int row)
{
    // Rows are ignored while the list is being refilled, and so is any row outside the list.
    if (!m_volumes->contains(row) || !m_volumesReady)
        return;
    const FoundVolume found = m_volumes->at(row);
    m_open.open(module(), found);
    // This is a reference into m_open, holding the pages of the volume just opened.
    const QList<VolumeSearch::ListedPage>& rows = m_open.pages();

    // A volume found by its attributes opens at its first page, if it has any pages.
    if (searchTabs()->currentIndex() == VolumeTab) {
        if (!rows.isEmpty())
            selectAndOpen(fgrid, 0);
    } else {
        // Matches of another volume would name pages of this one: they never stay.
        const QList<PageMatch> matches = matchRows(module(), m_kind, found.volume.xcode, m_search->query(),
                                                   found.ownerName, found.ownerNumber);
        // The flag is held down while the match grid refills, so JumpToMatchingPage ignores any
        // row chosen in between.
        m_matchesReady = false;
        m_matches->show(matches);
        m_matchesReady = true;
        // The panel shows only with two or more matches. With exactly one match, the panel stays
        // hidden and that page is opened below.
        showMatchPanel(matches.size() >= 2);
        if (!matches.isEmpty())
            selectAndOpen(ogrid, 0);
    }
}

void VolumeViewForm::JumpToMatchingPage(int row)
{
    if (!m_matchesReady || !m_matches->contains(row))
        return;
    // The page is looked up by its number, not its row, because the match grid and the page grid
    // order rows differently.
    m_pagePanel->openPageNumbered(m_matches->at(row).page);
}

void VolumeViewForm::OpenPage(int row)
{
    m_pagePanel->OpenPage(row);
}

void VolumeViewForm::ReopenSelectedRow()
{
    m_pagePanel->ReopenSelectedRow();
}
