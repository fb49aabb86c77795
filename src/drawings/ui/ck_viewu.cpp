/*
 * Builds and drives the read-only drawing lookup window. A search panel feeds
 * DrawingSearch::search, and its rows fill the result grid. Opening a row resets the viewer, loads
 * the stored image, and fills the lot grid from a Store; kinds with attachments also fill the
 * remark, attachment and index-sheet tabs. Each grid's ready flag is off while that grid fills, so
 * row signals arriving then are ignored. Attachments and index sheets replace the drawing in the
 * viewer and set m_otherImage, which the print, CAD, lot-locating and lot-scrolling code consult
 * before acting.
 */
#include "drawings/ui/ck_viewu.h"

#include "drawings/lotmarkers.h"
#include "drawings/ui/drawingviewoutputs.h"
#include "drawings/ui/drawingviewsearch.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/lotsearchfields.h"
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
#include "shell/ui/listchooser.h"
#include "shell/ui/refuseentry.h"
#include "viewer/cadlink.h"
#include "viewer/drawingprint.h"
#include "viewer/ui/cadlinkui.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace DrawingRecords;

namespace {

// Positions of the eight headings given to xgrid in buildWindow; the constructor hides Xbun, Path
// and Name, so only the first five show.
enum ResultColumn { Year, KindName, ScaleName, Doho, LotCount, Xbun, Path, Name };
// Positions of the lot headings built in buildLowerPart; Xv and Yv exist only for kinds with
// markers. MarkSelectedLot also uses these indexes into the texts from DrawingSearch::lotRow.
enum LotColumn { Township, Village, Gubun, Main, Sub, Category, Xv, Yv };

// Zoom item chosen at construction, before any drawing is loaded.
constexpr int kWaitZoomItem = 9;   // "100%"

// Aligns whole columns after a grid is filled, keeping vertical centring. Only data rows are
// visited and cells without an item are skipped, so it must run after the rows are shown.
void align(CodeGrid* grid, const QList<QPair<int, Qt::Alignment>>& columns)
{
    for (int r = 0; r < grid->dataRowCount(); ++r)
        for (const auto& [column, alignment] : columns)
            if (QTableWidgetItem* item = grid->item(r, column))
                item->setTextAlignment(alignment | Qt::AlignVCenter);
}

} // namespace

// Reads the archive root and the saved marked-box state, builds the widgets, then starts from an
// empty search view. fillChoosers runs inside guarded so that a failing lookup does not stop the
// window opening. F1 and F2 call countUp on the main and sub number fields, F3 clears the sub
// number, F5 to F8 go to the viewer and F9 prints.
Tck_view::Tck_view(const WindowContext& context, DrawingKind kind)
    : ChildWindow(context, DrawingDescription::of(kind).shortName + "_view",
                  DrawingDescription::of(kind).noun + " 조회"),
      m_desc(DrawingDescription::of(kind))
{
    RunSettings run(this);
    Settings& settings = run.settings;
    m_archiveRoot = settings.saveDir(m_desc.archive);
    buildWindow();
    // Not every kind's search panel has this box, so a null result skips the restore.
    if (QCheckBox* marked = m_search->markedBox())
        marked->setChecked(settings.ckMarked());
    m_viewer->SelectZoomItem(kWaitZoomItem);
    for (int c : {Xbun, Path, Name})
        xgrid->setColumnHidden(c, true);
    // Both fields start empty whatever the search panel filled them with; the key handlers below
    // capture these pointers directly.
    QLineEdit* main = m_search->mainNumber();
    QLineEdit* sub = m_search->subNumber();
    main->clear();
    sub->clear();
    ResetSearchView();
    guarded([this] { m_search->fillChoosers(); });

    addFunctionKey(Qt::Key_F1, [main] { LotNumberKeys::countUp(main); });
    addFunctionKey(Qt::Key_F2, [sub] { LotNumberKeys::countUp(sub); });
    addFunctionKey(Qt::Key_F3, [sub] { sub->clear(); });
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
    addFunctionKey(Qt::Key_F9, [this] { PrintDrawingClick(); });
}

ViewFormOutput* Tck_view::output() const
{
    return m_outputs->output();
}

// The viewer is created first because the search panel, grid actions and outputs all connect to
// it. The right column stacks search, results, the lower tabs and the output buttons, and the
// splitter gives extra width to the viewer (stretch factor 1 on index 0).
void Tck_view::buildWindow()
{
    resize(1280, 900);
    ViewerHostConfig config = viewerBehaviour();
    {
        config.markerFile = RunSettings(this).settings.marker();   // used where the pane has its stamp
    }
    m_viewer = new ImageViewerPane(config, this);
    // Kinds that do not reopen from the menu reload on the viewer's reloadRequested signal; the
    // others get a menu action instead, and only when the viewer has a popup menu.
    if (!m_desc.reopensFromMenu) {
        // "명도15 + 보정" turned off reloads the drawing as its double click does.
        connect(m_viewer, &ImageViewerPane::reloadRequested, this,
                [this] { guarded([this] { OpenBundle(xgrid->selectedRow()); }); });
    } else if (m_viewer->PopupMenu) {
        QAction* reopen = m_viewer->PopupMenu->addAction("다시 열기");
        reopen->setObjectName("N7");
        connect(reopen, &QAction::triggered, this, guard([this] { ReopenSelectedRow(); }));
    }

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    m_search = new DrawingViewSearch(m_desc, module(), this);
    m_search->search = [this] { SearchBundles(); };
    column->addWidget(m_search->widget());
    m_resultPanel = new QGroupBox("검색된 " + m_desc.noun, this);
    xgrid = new CodeGrid("xgrid", m_resultPanel->title(), {"연도", "종목", "축척", "도호", "지번", "xbun", "path", "name"},
                         m_resultPanel);
    // Row texts come from DrawingSearch::resultRow for this window's kind, while the Found records
    // are kept so that later code reads xbun, path and name by row.
    m_results = GridRows<DrawingSearch::Found>(xgrid, [this](const DrawingSearch::Found& f) {
        return DrawingSearch::resultRow(module(), m_desc.kind, f);
    });
    m_results.setColour(CodeGrid::lighterRow());
    // Opening is bound either to double click (rowOpened) or to choosing a row, per the kind's
    // description; guarded keeps a failing open from escaping the slot.
    if (m_desc.opensOnDoubleClick)
        connect(xgrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { OpenBundle(r); }); });
    else
        connect(xgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { OpenBundle(r); }); });
    if (m_viewer->overlayAction) {
        // "오버랩" lays the selected row's drawing over the one shown.
        QAction* overlay = m_viewer->overlayAction;
        xgrid->setContextMenuPolicy(Qt::ActionsContextMenu);
        xgrid->addAction(overlay);
        // The action is checkable. Checking it while the selected row has no stored file or the
        // viewer is empty unchecks it again and does nothing. Otherwise the file goes to
        // OverlayDrawing, even an empty one when the action is being unchecked.
        connect(overlay, &QAction::triggered, this, guard([this, overlay] {
            const QString file = storedFile(xgrid->selectedRow());
            if (overlay->isChecked() && (file.isEmpty() || m_viewer->isEmpty())) {
                overlay->setChecked(false);
                return;
            }
            m_viewer->OverlayDrawing(file);
        }));
    }
    (new QVBoxLayout(m_resultPanel))->addWidget(xgrid);
    column->addWidget(m_resultPanel, 1);
    column->addWidget(buildLowerPart(), 1);
    // The outputs get a function rather than a file name, so the selected row's stored file is
    // resolved when they act, not when they are built.
    m_outputs = new DrawingViewOutputs(m_desc, m_viewer, this, [this] { return storedFile(xgrid->selectedRow()); });
    m_outputs->print = [this] { PrintDrawingClick(); };
    m_outputs->sendToCad = [this] { suiButton2Click(); };
    column->addWidget(m_outputs);

    auto* split = new QSplitter(this);
    split->addWidget(m_viewer);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

// Returns the lot panel alone when the kind has no attachments. Otherwise it returns a tab widget
// of lots, attachments, remark and index sheets. For kinds without attachments, ygrid, remark,
// igrid and suiPageControl1 stay null, and the code that uses them checks for null first.
QWidget* Tck_view::buildLowerPart()
{
    QStringList lotHeadings{"구읍면", "동리", "구분", "본번", "부번", m_desc.zimokHeading};
    if (m_desc.has(DrawingPanel::Markers))
        lotHeadings << "xv" << "yv";
    m_lotPanel = new QGroupBox("등록된 지번", this);
    zgrid = new CodeGrid("zgrid", m_lotPanel->title(), lotHeadings, m_lotPanel);
    m_lots = GridRows<DrawingRecords::Lot>(zgrid, [this](const DrawingRecords::Lot& lot) {
        // Trimmed to the grid's column count, so a kind without markers shows only the first six
        // texts.
        return DrawingSearch::lotRow(module(), lot).mid(0, zgrid->columnCount());
    });
    if (m_desc.has(DrawingPanel::Markers)) {
        // The coordinates stay in hidden columns; choosing a lot scrolls the viewer to them.
        zgrid->setColumnHidden(Xv, true);
        zgrid->setColumnHidden(Yv, true);
        connect(zgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { ScrollToLotMarker(r); }); });
    }
    (new QVBoxLayout(m_lotPanel))->addWidget(zgrid);
    if (!m_desc.has(DrawingPanel::Attachments))
        return m_lotPanel;

    suiPageControl1 = new QTabWidget(this);
    suiPageControl1->setObjectName("suiPageControl1");
    suiPageControl1->addTab(m_lotPanel, "등록지번");

    m_attachmentPanel = new QGroupBox("등록된 첨부 서류", this);
    ygrid = new CodeGrid("ygrid", m_attachmentPanel->title(), {"서류종류", "name"}, m_attachmentPanel);
    // The hidden column keeps each attachment's file name beside its kind text.
    ygrid->setColumnHidden(1, true);
    m_attachments = GridRows<Attachment>(ygrid, [](const Attachment& a) { return QStringList{attachmentKindText(a.kind), a.name}; });
    connect(ygrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { OpenAttachment(r); }); });
    (new QVBoxLayout(m_attachmentPanel))->addWidget(ygrid);
    suiPageControl1->addTab(m_attachmentPanel, "뒤/첨부");

    auto* remarkPanel = new QGroupBox("등록된 좌표 및 비고", this);
    remark = new QPlainTextEdit(remarkPanel);
    remark->setObjectName("remark");
    remark->setReadOnly(true);
    (new QVBoxLayout(remarkPanel))->addWidget(remark);
    suiPageControl1->addTab(remarkPanel, "비고");

    auto* indexPanel = new QGroupBox("등록된 색인표", this);
    igrid = new CodeGrid("igrid", indexPanel->title(), {"서류종류", "name"}, indexPanel);
    igrid->setColumnHidden(1, true);
    m_indexSheets = GridRows<IndexSheet>(igrid, [](const IndexSheet& sheet) { return QStringList{"색인표", sheet.name}; });
    connect(igrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { OpenIndexSheet(r); }); });
    (new QVBoxLayout(indexPanel))->addWidget(igrid);
    suiPageControl1->addTab(indexPanel, "색인표");
    return suiPageControl1;
}

// Hides the output buttons and starts at the township picker; guarded so that a failing township
// lookup leaves the window usable.
void Tck_view::firstShow()
{
    m_outputs->output()->HideOutputButtons();
    guarded([this] {
        m_search->region()->townshipSelect();
        m_search->region()->township()->setFocus();
    });
}

// Saves the marked-box state, if the box exists, and removes CAD link files for kinds that send to
// CAD before the base close runs.
void Tck_view::closeEvent(QCloseEvent* event)
{
    if (QCheckBox* marked = m_search->markedBox()) {
        RunSettings(this).settings.setCkMarked(marked->isChecked());
    }
    if (m_desc.sendsToCad)
        CadLink::DeleteCadLinkFiles();
    ChildWindow::closeEvent(event);
}

// --- Search -------------------------------------------------------------------------------

void Tck_view::ResetSearchView()
{
    if (remark)
        remark->clear();
    // Cleared before the grid empties, so OpenBundle ignores rows until SearchBundles has filled
    // the grid again.
    m_resultsReady = false;
    m_results.clear();
    ResetDrawingView();
}

// Returns the viewer, the other-image state, the progress bar, the brightness text and the lot,
// attachment and index grids to empty. OpenBundle calls this first, so nothing of the previous
// drawing survives into the next.
void Tck_view::ResetDrawingView()
{
    m_viewer->Reset();
    m_otherImage = false;
    m_otherFile.clear();
    m_otherKind.clear();
    m_viewer->ClearViewer();
    m_viewer->ClearImage();
    if (m_viewer->ImgBar)
        m_viewer->ImgBar->setValue(0);
    hideProgress();
    if (m_viewer->bright)
        m_viewer->bright->setText("0");
    if (remark)
        remark->clear();
    m_lots.clear();
    if (ygrid)
        m_attachments.clear();
    if (igrid)
        m_indexSheets.clear();
}

// When exactly one result is shown and the new search again finds exactly one with the same xbun,
// the drawing is not reloaded; only the searched lot is located in it. Example: xbun 512 is shown
// and a search for another lot returns [512], so LocateSearchedLot runs; if it returns [512, 640],
// the view is reset and both are listed.
void Tck_view::SearchBundles()
{
    if (m_search->refused())
        return;
    // 0 stands for no single shown drawing, so the comparison below never matches then.
    const qint64 shown = m_results.size() == 1 ? m_results.at(0).xbun : 0;
    const QList<DrawingSearch::Found> found = DrawingSearch::search(module(), m_desc.kind, m_search->query());
    if (shown != 0 && found.size() == 1 && found[0].xbun == shown) {
        LocateSearchedLot();
        return;
    }
    ResetSearchView();
    m_results.show(found);
    align(xgrid, {{Year, Qt::AlignHCenter}, {Doho, Qt::AlignRight}, {LotCount, Qt::AlignRight}});
    m_resultsReady = true;
    m_resultPanel->setTitle(QString("검색된 %1 (%2건)").arg(m_desc.noun).arg(found.size()));
    if (found.size() == 1)
        xgrid->selectRow(0);
    // Where a double click opens a drawing, the list takes the keys, so that Enter opens it too.
    if (!m_desc.opensOnDoubleClick || !xgrid->focusFoundRows())
        focusZoom();
}

// Reopens the drawing when an attachment or index sheet is shown; otherwise it selects the lot
// matching the query and marks it if the search panel asks for marking.
void Tck_view::LocateSearchedLot()
{
    // A marker belongs on the drawing, not on an attachment shown in its place.
    if (m_otherImage) {
        OpenBundle(xgrid->selectedRow());
        return;
    }
    // A negative row means no listed lot matches the query, and nothing changes then.
    const int row = DrawingSearch::searchedLot(m_lots.rows(), m_search->query());
    if (row < 0)
        return;
    zgrid->selectRow(row);
    if (m_search->marksSearchedLot())
        MarkSelectedLot();
}

// --- Opening ------------------------------------------------------------------------------

Store Tck_view::store() const
{
    return Store(module(), m_desc.kind, m_archiveRoot);
}

QString Tck_view::storedFile(int row) const
{
    // Empty for a row outside the results (such as -1 with nothing selected) or for a result
    // without a file name; callers treat empty as nothing to show.
    if (!m_results.contains(row) || m_results.at(row).name.isEmpty())
        return QString();
    return ArchivePath::fileIn(m_archiveRoot, m_results.at(row).path, m_results.at(row).name);
}

int Tck_view::zoomItem() const
{
    // Uses the combo's index when the pane has a scale combo, and the viewer's own scale item
    // otherwise.
    return m_viewer->ScaleCombo ? m_viewer->ScaleCombo->currentIndex() : m_viewer->viewerScale();
}

void Tck_view::setProgress(int value)
{
    // Does nothing for panes without a bar; each call shows the bar, so hideProgress must follow
    // once loading ends.
    if (!m_viewer->ImgBar)
        return;
    m_viewer->ImgBar->show();
    m_viewer->ImgBar->setValue(value);
}

void Tck_view::hideProgress()
{
    if (m_viewer->ImgBar)
        m_viewer->ImgBar->hide();
}

void Tck_view::focusZoom()
{
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

// Progress runs from 0 to 30 before the file loads, on to 90 while lots are listed, and to 100
// after attachments. The zoom is read before LoadFile, so kinds with keepsZoomOnOpen get the
// clerk's choice back; others take the viewer's scale item.
void Tck_view::OpenBundle(int row)
{
    if (!m_resultsReady || !m_results.contains(row))
        return;
    ResetDrawingView();
    Store s = store();
    const qint64 xbun = m_results.at(row).xbun;
    // The record is read only for kinds with the remark tab. The index sheets below use its xno
    // and exist under the same condition.
    if (remark) {
        m_drawing = s.record(xbun);
        remark->setPlainText(DrawingSearch::remarkText(m_drawing));
    }
    if (igrid) {
        // Off while the grid fills, so OpenIndexSheet ignores rows until the list is complete.
        m_indexReady = false;
        m_indexSheets.show(s.indexSheets(m_drawing.xno));
        m_indexReady = true;
    }
    const int zoom = zoomItem();
    setProgress(0);
    m_viewer->ShowWaitPicture();
    setProgress(30);
    m_viewer->LoadFile(storedFile(row));
    m_viewer->SelectZoomItem(m_desc.keepsZoomOnOpen ? zoom : m_viewer->viewerScale());
    // Always returns to the lot tab so that the newly listed lots are in view.
    if (suiPageControl1 && suiPageControl1->currentIndex() != 0)
        suiPageControl1->setCurrentIndex(0);

    listLots(s.lots(xbun));
    if (ygrid) {
        m_attachmentsReady = false;
        m_attachments.show(s.attachments(xbun));
        m_attachmentsReady = true;
        m_attachmentPanel->setTitle(QString("등록된 첨부 서류 (%1건)").arg(m_attachments.size()));
        setProgress(100);
        hideProgress();
    }
    // The lot matching the query is selected and scrolled to; when none matches, the first lot is
    // used, and with no lots nothing is selected.
    int searched = DrawingSearch::searchedLot(m_lots.rows(), m_search->query());
    if (searched < 0 && !m_lots.isEmpty())
        searched = 0;
    if (searched >= 0) {
        zgrid->selectRow(searched);
        zgrid->scrollToItem(zgrid->item(searched, 0));
        if (m_search->marksSearchedLot())
            MarkSelectedLot();
    }
    m_lotPanel->setTitle(QString("등록된 지번 (%1건)").arg(m_lots.size()));
    focusZoom();
}

void Tck_view::listLots(const QList<DrawingRecords::Lot>& lots)
{
    m_lotsReady = false;
    // Steps the bar from 30 to 90 over the lots: with 4 lots it shows 45, 60, 75 and 90. An empty
    // list skips the loop, so there is no division by zero.
    for (int i = 0; i < lots.size(); ++i)
        setProgress(30 + (i + 1) * 60 / int(lots.size()));
    m_lots.show(lots);
    align(zgrid, {{Gubun, Qt::AlignHCenter}, {Category, Qt::AlignHCenter}});
    m_lotsReady = true;
}

// Loads an attachment or index sheet in place of the drawing. It records the file and kind text so
// that print and CAD send this image rather than the selected result's drawing.
void Tck_view::showOtherImage(const QString& file, int zoom, const QString& kindText)
{
    setProgress(0);
    m_viewer->ShowWaitPicture();
    setProgress(60);
    m_viewer->LoadFile(file);
    setProgress(100);
    hideProgress();
    m_viewer->SelectZoomItem(zoom);
    m_otherImage = true;
    m_otherFile = file;
    m_otherKind = kindText;
}

void Tck_view::OpenAttachment(int row)
{
    // Ignored while the attachment grid fills or for a row outside it.
    if (!m_attachmentsReady || row < 0 || row >= m_attachments.size())
        return;
    const Attachment& a = m_attachments.at(row);
    const Record& drawing = m_drawing;
    // Kind 0 keeps the current zoom; other kinds open at the viewer's scale item. The file is
    // resolved against m_drawing, the record read by the last OpenBundle.
    const int zoom = a.kind == 0 ? zoomItem() : m_viewer->viewerScale();
    showOtherImage(store().attachmentFile(drawing, a), zoom,
                   attachmentKindText(a.kind));
}

void Tck_view::OpenIndexSheet(int row)
{
    // Ignored while the index grid fills or for a row outside it.
    if (!m_indexReady || row < 0 || row >= m_indexSheets.size())
        return;
    const IndexSheet& sheet = m_indexSheets.at(row);
    showOtherImage(store().indexSheetFile(sheet), zoomItem(), "색인표");
}

void Tck_view::ScrollToLotMarker(int row)
{
    if (!m_lotsReady || row < 0 || row >= m_lots.size())
        return;
    // Markers belong on the drawing, so it is reopened first. The chosen lot is then reselected,
    // because OpenBundle selects the searched lot instead; no scrolling happens on this path.
    if (m_otherImage) {
        OpenBundle(xgrid->selectedRow());
        zgrid->selectRow(row);
        return;
    }
    ImageView* view = m_viewer->view();
    const double scale = view->scale();
    const QSize port = view->viewport()->size();
    // Centres the viewport on the lot's point: with xv 1000, scale 0.5 and a viewport 800 wide, x
    // is 500 − 400 = 100.
    view->setScroll(QPoint(int(std::lround(m_lots.at(row).xv * scale - port.width() / 2.0)),
                           int(std::lround(m_lots.at(row).yv * scale - port.height() / 2.0))));
}

void Tck_view::MarkSelectedLot()
{
    // Nothing happens without a selected lot or with an empty viewer.
    const int row = zgrid->selectedRow();
    if (row < 0 || row >= m_lots.size() || m_viewer->isEmpty())
        return;
    const DrawingRecords::Lot& lot = m_lots.at(row);
    // Township, Village and Category index the display texts, so the label uses names rather than
    // codes.
    const QStringList names = DrawingSearch::lotRow(module(), lot);
    const QString label = LotMarkers::lotLabel(names[Township], names[Village], lot.san,
                                               LotMarkers::lotText(lot.juso1, lot.juso2, names[Category]));
    // A new centred layer carries the marker; FlattenLayers then draws it into the shown image.
    PositionedLayer* layer = m_viewer->CreateCenteredLayer();
    layer->setLocation(LotMarkers::markerLocation(QPointF(lot.xv, lot.yv)));
    layer->setPainter(LotMarkers::lotMarkerPainter(QPoint(lot.xv, lot.yv), label));
    m_viewer->SelectLayer(layer);
    m_viewer->FlattenLayers();
}

void Tck_view::ReopenSelectedRow()
{
    // Only reopens when something is shown, then returns focus to the zoom control.
    if (m_viewer->isEmpty())
        return;
    OpenBundle(xgrid->selectedRow());
    focusZoom();
}

// --- Outputs ------------------------------------------------------------------------------

void Tck_view::PrintDrawingClick()
{
    // A shown attachment or index sheet prints with its kind text; otherwise the selected result's
    // stored file prints with no kind.
    const bool other = m_otherImage;
    ::PrintDrawingClick(m_viewer, {other ? m_otherFile : storedFile(xgrid->selectedRow()), xgrid->hasData(),
                                   other ? std::optional<QString>(m_otherKind) : std::nullopt, QString(),
                                   m_outputs->printsToScreenRatio()});
}

void Tck_view::suiButton2Click()
{
    // The CAD step is told whether a result is selected and whether the viewer is empty, and gets
    // the shown file, which is the attachment or index sheet when one replaces the drawing.
    const int row = xgrid->selectedRow();
    ::CadLinkClick(m_viewer, {row >= 0, m_viewer->isEmpty(), m_otherImage ? m_otherFile : storedFile(row),
                              m_otherImage});
}
