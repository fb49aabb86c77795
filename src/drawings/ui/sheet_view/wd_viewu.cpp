/*
 * Builds and drives one sheet view window for the Wd, Pd and Orgwd kinds. kindOf supplies the form
 * name, caption, noun and archive folder. The viewer sits on the left; the right column holds the
 * search panel, results, remark box (not for Orgwd) and outputs. A search checks its input first
 * and queries MapSheets before it resets the view. It then refills m_list while m_listReady is
 * false, so OpenSheet ignores rows during the refill. Opening, printing, captures and the CAD link
 * all turn the selected row into a file through storedFile, which joins the archive root with the
 * row's path and name.
 */
#include "drawings/ui/sheet_view/wd_viewu.h"

#include "drawings/ui/drawingviewoutputs.h"
#include "drawings/ui/sheetfields.h"
#include "lots/ui/regionpicker.h"
#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "shell/archivepath.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/refuseentry.h"
#include "viewer/cadlink.h"
#include "viewer/drawingprint.h"
#include "viewer/ui/cadlinkui.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/reopenitem.h"
#include "viewer/ui/viewformoutput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column indexes of the Orgwd grid, in the order of the headers given in buildResults; the path
// and name columns are hidden there.
enum OrgColumn { StartDate, EndDate, OrgScale, OrgDoho, OrgPath, OrgName };

// What differs per kind: the form name, the window caption, the noun used in the result titles,
// and the document kind whose save folder becomes the archive root.
struct Kind {
    QString form, caption, noun;
    DocKind docKind;
};

// Orgwd only breaks out of the switch, so the return after it serves Orgwd and any value the
// switch does not match.
Kind kindOf(Twd_view::Sheets s)
{
    switch (s) {
    case Twd_view::Sheets::Wd:
        return {"wd_view", "세부측량원도 조회", "세부측량원도", DocKind::Wd};
    case Twd_view::Sheets::Pd:
        return {"pd_view", "지적/폐도 조회", "지적/폐도", DocKind::Pd};
    case Twd_view::Sheets::Orgwd:
        break;
    }
    return {"orgwd_view", "최초지적원도 조회", "최초지적원도", DocKind::Orgwd};
}

// Only Pd reads the Pd table; every other kind maps to Wd, and Orgwd searches go through
// searchOrgSheets instead.
MapSheets::Kind tableOf(Twd_view::Sheets s)
{
    return s == Twd_view::Sheets::Pd ? MapSheets::Kind::Pd : MapSheets::Kind::Wd;
}

// The mask takes four year digits and, for month and day, one required digit after an optional
// one, with "_" as the blank; each box starts at 1915-01-01.
QLineEdit* dateBox(const QString& name, const QString& hint, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setInputMask("0000-90-90;_");
    e->setText("1915-01-01");
    e->setToolTip(hint);
    e->setAccessibleName(hint);
    return e;
}

} // namespace

// The archive root is set before anything can ask storedFile for a path. buildWindow must run
// before the zoom selection and ResetSearchView, which use m_viewer, ingbar and m_list. The
// township list is filled through guarded like the event handlers, because it reads the database.
Twd_view::Twd_view(const WindowContext& context, Sheets sheets)
    : ChildWindow(context, kindOf(sheets).form, kindOf(sheets).caption), m_sheets(sheets)
{
    m_archiveRoot = RunSettings(this).settings.saveDir(kindOf(sheets).docKind);
    buildWindow();
    m_viewer->SelectZoomItem(9);
    ResetSearchView();
    guarded([this] { m_search->region()->fillTownships(); });
    // F5 to F8 go to the viewer as they are; F9 prints just as the "도면 출력" button does.
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
    addFunctionKey(Qt::Key_F9, [this] { PrintDrawingClick(); });
}

// For Orgwd the remark box is left out and remark stays null, which is why ResetSearchView and
// OpenSheet test it. Only Orgwd gets the minimise button, placed above the close button.
void Twd_view::buildWindow()
{
    resize(1280, 900);
    m_viewer = new ImageViewerPane(viewerBehaviour(), this);
    addReopenItem(m_viewer, this, [this] { ReopenSelectedRow(); });
    buildSearch();
    QGroupBox* results = buildResults();

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(m_search->panel());
    rightColumn->addWidget(results, 1);
    if (m_sheets != Sheets::Orgwd) {
        auto* remarkBox = new QGroupBox("비고", this);
        remark = new QPlainTextEdit(remarkBox);
        remark->setObjectName("remark");
        remark->setReadOnly(true);
        remark->setAccessibleName("비고");
        remark->setMaximumHeight(80);
        (new QVBoxLayout(remarkBox))->addWidget(remark);
        rightColumn->addWidget(remarkBox);
    }
    rightColumn->addWidget(buildOutputs());
    if (m_sheets == Sheets::Orgwd) {
        auto* minimise = minimiseProgramButton(this);
        rightColumn->addWidget(minimise, 0, Qt::AlignRight);
    }
    auto* closeButton = FormKit::closeButton("suiButton1", this);
    rightColumn->addWidget(closeButton, 0, Qt::AlignRight);

    // Puts the viewer on the left of a splitter with the right column beside it.
    layOutBesideViewer(this, m_viewer, right);
}

// The sheet search; the original drawings are also found by when their drawing began and ended.
void Twd_view::buildSearch()
{
    // The search button's callback is SearchSheets for every kind; SearchSheets itself sends Orgwd
    // to searchOrgSheets. The doho bounds and the search button are put into the Enter order here.
    m_search = new SheetSearchFields(module(), this, [this] { SearchSheets(); });
    auto* enter = new EnterOrder(this);
    m_search->addEnterOrder(enter);
    // For Wd and Pd the date ticks and boxes stay null; only searchOrgSheets reads them, and it
    // runs only for Orgwd.
    if (m_sheets != Sheets::Orgwd)
        return;
    stck = new QCheckBox(" 착수일자 :", this);
    stck->setObjectName("stck");
    sdate1 = dateBox("sdate1", "도면작성 착수일자", this);
    sdate2 = dateBox("sdate2", "도면작성 착수일자", this);
    edck = new QCheckBox(" 완료일자 :", this);
    edck->setObjectName("edck");
    edate1 = dateBox("edate1", "도면작성 완료일자", this);
    edate2 = dateBox("edate2", "도면작성 완료일자", this);
    // Both rows go in above the search button, start dates first, so the button stays the last
    // row.
    m_search->addRow(stck, sdate1, sdate2);
    m_search->addRow(edck, edate1, edate2);
    // The two date pairs join the Enter order after the doho bounds and the search button that
    // addEnterOrder already added.
    enter->add({sdate1, sdate2});
    enter->add({edate1, edate2});
}

// The sheets found and the bar of the search; an original drawing opens on a double click.
QGroupBox* Twd_view::buildResults()
{
    // This title is only the base; listed() replaces it with one that includes the count after
    // each search.
    m_resultPanel = new QGroupBox("검색된 " + kindOf(m_sheets).noun, this);
    if (m_sheets == Sheets::Orgwd) {
        // Orgwd has its own six columns matching OrgColumn and opens a row on rowOpened. The other
        // kinds use the shared sheetGrid and open on rowChosen.
        xgrid = new CodeGrid("xgrid", m_resultPanel->title(), {"착수일자", "완료일자", "축척", "도호", "path", "name"},
                             m_resultPanel);
        xgrid->setColumnHidden(OrgPath, true);
        xgrid->setColumnHidden(OrgName, true);
        connect(xgrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { OpenSheet(r); }); });
    } else {
        xgrid = sheetGrid(m_resultPanel->title(), m_resultPanel);
        connect(xgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { OpenSheet(r); }); });
    }
    // m_list is rebound to the real grid here; each ListedSheet shows its texts as the grid row,
    // while path, name and remark stay behind for opening.
    m_list = GridRows<ListedSheet>(xgrid, [](const ListedSheet& l) { return l.texts; });
    m_list.setColour(CodeGrid::lighterRow());
    // The bar runs 0 to 100, but the searches set only 0 for no rows or 100 for some.
    ingbar = new QProgressBar(m_resultPanel);
    ingbar->setObjectName("ingbar");
    ingbar->setRange(0, 100);
    auto* resultColumn = new QVBoxLayout(m_resultPanel);
    resultColumn->addWidget(xgrid);
    resultColumn->addWidget(ingbar);
    return m_resultPanel;
}

// "출력": the drawing print (and, but for the Pd sheets, its proportional choice), the captures and the CAD link.
QGroupBox* Twd_view::buildOutputs()
{
    // Builds the "출력" group. The Pd kind gets no ratio tick, so scprnck stays null and
    // PrintDrawingClick tests for it.
    auto* outputBox = new QGroupBox("출력", this);
    auto* outputGrid = new QGridLayout(outputBox);
    auto* print = new QPushButton("도면 출력", outputBox);
    print->setObjectName("suiButton13");
    connect(print, &QPushButton::clicked, this, guard([this] { PrintDrawingClick(); }));
    outputGrid->addWidget(print, 0, 0);
    if (m_sheets != Sheets::Pd) {
        scprnck = new QCheckBox(" 비율출력", outputBox);
        scprnck->setObjectName("scprnck");
        outputGrid->addWidget(scprnck, 0, 1);
    }
    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config outputs;
    outputs.buttons = {{Op::CapturePrint, "suiButton3"}, {Op::CaptureSave, "suiButton10"},
                       {Op::CaptureToWord, "suiButton7"}};
    // The captures ask for the file lazily, so they use whatever row is selected at the time; with
    // no valid row this yields an empty string.
    outputs.storedFile = [this] { return storedFile(xgrid->selectedRow()); };
    m_output = new ViewFormOutput(this, m_viewer, outputs);
    const QList<QToolButton*> buttons = m_output->buttons();
    // The capture buttons go two to a grid row, starting at row 1; with three of them they fill
    // (1,0), (1,1) and (2,0), leaving row 3 for the CAD button.
    for (int i = 0; i < buttons.size(); ++i)
        outputGrid->addWidget(buttons[i], 1 + i / 2, i % 2);
    auto* cad = new QPushButton("MicroStation", outputBox);
    cad->setObjectName("suiButton2");
    cad->setToolTip("MicroStation으로 보내기");
    connect(cad, &QPushButton::clicked, this, guard([this] { suiButton2Click(); }));
    outputGrid->addWidget(cad, 3, 0);
    return outputBox;
}

// The CAD button is found by the object name set in buildOutputs, so renaming it there would leave
// this lookup null.
void Twd_view::firstShow()
{
    m_output->HideOutputButtons();
    // The CAD link is gated with the capture outputs.
    if (!ViewFormOutput::permitted(m_output->loginPower()))
        part<QPushButton>("suiButton2")->hide();
    guarded([this] {
        m_search->region()->townshipSelect();
        m_search->region()->township()->setFocus();
    });
}

// The CAD link's files are deleted before the base class handles the close.
void Twd_view::closeEvent(QCloseEvent* event)
{
    CadLink::DeleteCadLinkFiles();
    ChildWindow::closeEvent(event);
}

// Clears the viewer, the bar, the list and the remark. It runs after buildWindow and again after
// each query succeeds.
void Twd_view::ResetSearchView()
{
    m_viewer->Reset();
    m_viewer->ClearViewer();
    ingbar->setValue(0);
    m_list.clear();
    if (remark)
        remark->clear();
}

// For example, three Wd rows give "검색된 세부측량원도 (3건)". Orgwd hands focus to the list when
// focusFoundRows succeeds; otherwise focus goes to the zoom box if the pane has one.
void Twd_view::listed(int count)
{
    m_resultPanel->setTitle(QString("검색된 %1 (%2건)").arg(kindOf(m_sheets).noun).arg(count));
    // Where a double click opens a sheet, the list takes the keys, so that Enter opens it too.
    if (m_sheets == Sheets::Orgwd && xgrid->focusFoundRows())
        return;
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

// An input error from rangeCheck is shown and leaves the current list untouched. The query runs
// before the reset, so the old rows stay until new ones are in hand. m_listReady is false during
// m_list.show so that row signals raised by the refill find OpenSheet returning early.
void Twd_view::SearchSheets()
{
    if (m_sheets == Sheets::Orgwd) {
        searchOrgSheets();
        return;
    }
    const MapSheets::SheetRange range = m_search->range();
    if (const CheckResult r = MapSheets::rangeCheck(range)) {
        refuseEntry(this, *r);
        return;
    }
    const QList<MapSheets::Row> rows = MapSheets::searchSheets(module(), tableOf(m_sheets),
                                                               m_search->region()->regionCode(), range);
    ResetSearchView();
    m_listReady = false;
    QList<ListedSheet> found;
    for (const MapSheets::Row& row : rows)
        found << ListedSheet{sheetGridRow(row), row.path, row.name, row.remark};
    m_list.show(found);
    ingbar->setValue(rows.isEmpty() ? 0 : 100);
    m_listReady = true;
    listed(int(rows.size()));
    // One sheet found opens at once.
    if (rows.size() == 1)
        xgrid->setCurrentCell(0, 0);
}

// The search carries the region, the sheet-number range, and for each date range its tick and both
// box texts. orgSearchCheck may refuse it before any query runs.
void Twd_view::searchOrgSheets()
{
    const MapSheets::OrgSearch search{m_search->region()->regionCode(), m_search->range(),
                                      {stck->isChecked(), sdate1->text(), sdate2->text()},
                                      {edck->isChecked(), edate1->text(), edate2->text()}};
    if (const CheckResult r = MapSheets::orgSearchCheck(search)) {
        refuseEntry(this, *r);
        return;
    }
    const QList<MapSheets::OrgSheet> rows = MapSheets::searchOrgSheets(module(), search);
    ResetSearchView();
    m_listReady = false;
    QList<ListedSheet> found;
    // Each row's texts follow OrgColumn, so path and name are both in the hidden columns and in
    // the ListedSheet fields; Orgwd rows carry no remark.
    for (const MapSheets::OrgSheet& o : rows)
        found << ListedSheet{{MapSheets::dashedDate(o.sdate), MapSheets::dashedDate(o.edate),
                               P8_Lib::ScaleText(o.xscale), o.doho, o.path, o.name},
                              o.path, o.name, QString()};
    m_list.show(found);
    ingbar->setValue(rows.isEmpty() ? 0 : 100);
    m_listReady = true;
    listed(int(rows.size()));
}

// Returns an empty string for any row not in the list (such as -1 when nothing is selected) or for
// a row with no stored name.
QString Twd_view::storedFile(int row) const
{
    if (!m_list.contains(row) || m_list.at(row).name.isEmpty())
        return QString();
    return ArchivePath::fileIn(m_archiveRoot, m_list.at(row).path, m_list.at(row).name);
}

// Returns early while a refill is running or for a row outside the list. Only Orgwd also refuses a
// row with an empty name. The zoom the user chose is kept across the load, and the row's remark is
// shown in the remark box.
void Twd_view::OpenSheet(int row)
{
    // A first map without a stored name has nothing to open.
    const bool org = m_sheets == Sheets::Orgwd;
    if (!m_listReady || !m_list.contains(row) || (org && m_list.at(row).name.isEmpty()))
        return;
    showAtChosenZoom(m_viewer, storedFile(row));
    if (remark)
        remark->setPlainText(m_list.at(row).remark);
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

// Acts only when the viewer already shows something, and then reloads whatever row is selected.
void Twd_view::ReopenSelectedRow()
{
    if (m_viewer->isEmpty())
        return;
    OpenSheet(xgrid->selectedRow());
}

// Passes the selected row's file, whether the grid has rows, no other-image kind, an empty extra
// text, and the ratio tick; for Pd the ratio is false because the tick does not exist.
void Twd_view::PrintDrawingClick()
{
    ::PrintDrawingClick(m_viewer, {storedFile(xgrid->selectedRow()), xgrid->hasData(), std::nullopt, QString(),
                                   scprnck && scprnck->isChecked()});
}

// Passes whether a row is selected, whether the viewer is empty, and the row's stored file, which
// is empty when no row is selected.
void Twd_view::suiButton2Click()
{
    const int row = xgrid->selectedRow();
    ::CadLinkClick(m_viewer, {row >= 0, m_viewer->isEmpty(), storedFile(row)});
}
