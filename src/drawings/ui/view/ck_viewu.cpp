/*
 * Drives the drawing view window for one DrawingKind, set up from its DrawingDescription.
 * DrawingViewSearch asks for SearchBundles, which fills the results grid with found bundles.
 * OpenBundle opens the chosen bundle in ViewedDrawing, loads its stored file and lists its lots,
 * and the lot list then scrolls to or marks a lot. m_drawing holds the open bundle and any other
 * image shown in place of the drawing. Marking, printing and the CAD link each branch on whether
 * that other image is showing. m_resultsReady keeps OpenBundle off rows while the results are
 * being refilled. The mark choice is restored at construction and kept on close.
 */
#include "drawings/ui/view/ck_viewu.h"

#include "drawings/lotmarkers.h"
#include "drawings/vieweddrawing.h"
#include "drawings/ui/drawingtabs.h"
#include "drawings/ui/drawingviewoutputs.h"
#include "drawings/ui/view/drawingviewsearch.h"
#include "drawings/ui/searchedlotmark.h"
#include "drawings/ui/view/viewedlotlist.h"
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
#include "viewer/ui/reopenitem.h"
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

// Column indexes of xgrid, in the order of its headers; Xbun, Path and Name are hidden in the
// constructor.
enum ResultColumn { Year, KindName, ScaleName, Doho, LotCount, Xbun, Path, Name };
// Indexes into the name list that DrawingSearch::lotRow returns for a lot.
enum LotName { Township, Village, Gubun, Main, Sub, Category };

// The zoom item selected before any drawing loads.
constexpr int kWaitZoomItem = 9;   // "100%"

} // namespace

// m_drawing is made before buildWindow because buildLowerPart connects to it and builds the tabs
// from it. The mark setting is restored only after buildWindow has made m_search. The lot number
// boxes start empty.
Tck_view::Tck_view(const WindowContext& context, DrawingKind kind)
    : ChildWindow(context, DrawingDescription::of(kind).shortName + "_view",
                  DrawingDescription::of(kind).noun + " 조회"),
      m_desc(DrawingDescription::of(kind))
{
    RunSettings run(this);
    Settings& settings = run.settings;
    m_archiveRoot = settings.saveDir(m_desc.archive);
    m_drawing = std::make_unique<ViewedDrawing>(module(), m_desc.kind, m_archiveRoot);
    buildWindow();
    m_search->mark()->restore(settings);
    m_viewer->SelectZoomItem(kWaitZoomItem);
    for (int c : {Xbun, Path, Name})
        xgrid->setColumnHidden(c, true);
    QLineEdit* main = m_search->mainNumber();
    QLineEdit* sub = m_search->subNumber();
    main->clear();
    sub->clear();
    ResetSearchView();
    guarded([this] { m_search->fillChoosers(); });

    // F1 and F2 count the main and sub lot numbers up, F3 clears the sub number, F5 to F8 go to
    // the viewer and F9 prints.
    addFunctionKey(Qt::Key_F1, [main] { LotNumberKeys::countUp(main); });
    addFunctionKey(Qt::Key_F2, [sub] { LotNumberKeys::countUp(sub); });
    addFunctionKey(Qt::Key_F3, [sub] { sub->clear(); });
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
    addFunctionKey(Qt::Key_F9, [this] { PrintDrawingClick(); });
}

Tck_view::~Tck_view() = default;

CodeGrid* Tck_view::lotGrid() const
{
    return m_lotList->grid();
}

CodeGrid* Tck_view::attachmentGrid() const
{
    return findChild<CodeGrid*>("ygrid");
}

CodeGrid* Tck_view::indexGrid() const
{
    return findChild<CodeGrid*>("igrid");
}

bool Tck_view::otherImageShown() const
{
    return m_drawing->other().has_value();
}

ViewFormOutput* Tck_view::output() const
{
    return m_outputs->output();
}

// The marker file comes from the run settings. Kinds that do not reopen from the menu instead
// reload the selected row when the viewer asks.
void Tck_view::buildWindow()
{
    resize(1280, 900);
    ViewerHostConfig config = viewerBehaviour();
    {
        config.markerFile = RunSettings(this).settings.marker();   // used where the pane has its stamp
    }
    m_viewer = new ImageViewerPane(config, this);
    if (!m_desc.reopensFromMenu) {
        // "명도15 + 보정" turned off reloads the drawing as its double click does.
        connect(m_viewer, &ImageViewerPane::reloadRequested, this,
                [this] { guarded([this] { OpenBundle(xgrid->selectedRow()); }); });
    } else {
        addReopenItem(m_viewer, this, [this] { ReopenSelectedRow(); });
    }

    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    m_search = new DrawingViewSearch(m_desc, module(), this);
    connect(m_search, &DrawingViewSearch::searchAsked, this, guard([this] { SearchBundles(); }));
    column->addWidget(m_search->widget());
    m_resultPanel = new QGroupBox("검색된 " + m_desc.noun, this);
    xgrid = new CodeGrid("xgrid", m_resultPanel->title(), {"연도", "종목", "축척", "도호", "지번", "xbun", "path", "name"},
                         m_resultPanel);
    // Result rows are turned into grid texts through DrawingSearch::resultRow for this kind.
    m_results = GridRows<DrawingSearch::Found>(xgrid, [this](const DrawingSearch::Found& f) {
        return DrawingSearch::resultRow(module(), m_desc.kind, f);
    });
    m_results.setColour(CodeGrid::lighterRow());
    // Kinds that open on a double click connect rowOpened; the rest open as soon as a row is
    // chosen.
    if (m_desc.opensOnDoubleClick)
        connect(xgrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { OpenBundle(r); }); });
    else
        connect(xgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { OpenBundle(r); }); });
    if (m_viewer->overlayAction) {
        // "오버랩" lays the selected row's drawing over the one shown.
        QAction* overlay = m_viewer->overlayAction;
        xgrid->setContextMenuPolicy(Qt::ActionsContextMenu);
        xgrid->addAction(overlay);
        // When the action is checked but there is no stored file or nothing is shown, it is
        // unchecked and nothing happens. In every other case the file is handed to OverlayDrawing,
        // whether the action is checked or not.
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
    // The outputs ask for the selected row's file when they need it; print and send-to-CAD come
    // back here.
    m_outputs = new DrawingViewOutputs(m_desc, m_viewer, this, [this] { return storedFile(xgrid->selectedRow()); });
    connect(m_outputs, &DrawingViewOutputs::printAsked, this, guard([this] { PrintDrawingClick(); }));
    connect(m_outputs, &DrawingViewOutputs::sendToCadAsked, this, guard([this] { suiButton2Click(); }));
    column->addWidget(m_outputs);

    auto* split = new QSplitter(this);
    split->addWidget(m_viewer);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

// The lots, and where the kind's parts add tabs beside them, the tabs.
QWidget* Tck_view::buildLowerPart()
{
    m_lotList = new ViewedLotList(m_desc, module(), this);
    connect(m_lotList, &ViewedLotList::markerChosen, this, [this](int r) { guarded([&] { ScrollToLotMarker(r); }); });
    connect(m_drawing.get(), &ViewedDrawing::otherChosen, this, guard([this] { showOtherImage(); }));
    const QList<DrawingTab> parts = DrawingTabs::viewTabs(*m_drawing, this);
    if (parts.isEmpty())
        return m_lotList;
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("suiPageControl1");
    tabs->addTab(m_lotList, m_lotList->caption());
    for (const DrawingTab& part : parts)
        tabs->addTab(part.page, part.panel->caption());
    return tabs;
}

void Tck_view::firstShow()
{
    m_outputs->output()->HideOutputButtons();
    guarded([this] {
        m_search->region()->townshipSelect();
        m_search->region()->township()->setFocus();
    });
}

// The mark choice is saved first. CAD link files are deleted only for kinds that send to CAD.
void Tck_view::closeEvent(QCloseEvent* event)
{
    RunSettings run(this);
    m_search->mark()->keep(run.settings);
    if (m_desc.sendsToCad)
        CadLink::DeleteCadLinkFiles();
    ChildWindow::closeEvent(event);
}

// --- Search -------------------------------------------------------------------------------

void Tck_view::ResetSearchView()
{
    // Clears the ready flag before the results are emptied, then clears the drawing view as well.
    m_resultsReady = false;
    m_results.clear();
    ResetDrawingView();
}

// Closes the open bundle in m_drawing and clears the viewer and image. The progress bar is zeroed
// and hidden, the brightness text is set back to "0", and the lot list is emptied.
void Tck_view::ResetDrawingView()
{
    m_viewer->Reset();
    m_drawing->close();
    m_viewer->ClearViewer();
    m_viewer->ClearImage();
    if (m_viewer->ImgBar)
        m_viewer->ImgBar->setValue(0);
    hideProgress();
    if (m_viewer->bright)
        m_viewer->bright->setText("0");
    m_lotList->clear();
}

// When exactly one bundle is listed and the new search finds only that same bundle, the drawing is
// kept and only the searched lot is located. For example, with bundle 123 listed, a repeat search
// finding just 123 skips the reload. Otherwise the results are rebuilt, with the title showing the
// count.
void Tck_view::SearchBundles()
{
    if (m_search->refused())
        return;
    const qint64 shown = m_results.size() == 1 ? m_results.at(0).xbun : 0;
    const QList<DrawingSearch::Found> found = DrawingSearch::search(module(), m_desc.kind, m_search->query());
    if (shown != 0 && found.size() == 1 && found[0].xbun == shown) {
        LocateSearchedLot();
        return;
    }
    ResetSearchView();
    m_results.show(found);
    alignColumns(xgrid, {{Year, Qt::AlignHCenter}, {Doho, Qt::AlignRight}, {LotCount, Qt::AlignRight}});
    m_resultsReady = true;
    m_resultPanel->setTitle(QString("검색된 %1 (%2건)").arg(m_desc.noun).arg(found.size()));
    if (found.size() == 1)
        xgrid->selectRow(0);
    // Where a double click opens a drawing, the list takes the keys, so that Enter opens it too.
    if (!m_desc.opensOnDoubleClick || !xgrid->focusFoundRows())
        focusZoom();
}

// searchedLot returns a negative row when no listed lot matches, and then nothing is selected.
void Tck_view::LocateSearchedLot()
{
    // A marker belongs on the drawing, not on an attachment shown in its place.
    if (otherImageShown()) {
        OpenBundle(xgrid->selectedRow());
        return;
    }
    const int row = DrawingSearch::searchedLot(m_lotList->rows(), m_search->query());
    if (row < 0)
        return;
    m_lotList->grid()->selectRow(row);
    if (m_search->mark()->wanted())
        MarkSelectedLot();
}

// --- Opening ------------------------------------------------------------------------------

QString Tck_view::storedFile(int row) const
{
    if (!m_results.contains(row) || m_results.at(row).name.isEmpty())
        return QString();
    return ArchivePath::fileIn(m_archiveRoot, m_results.at(row).path, m_results.at(row).name);
}

// The item in the viewer's scale combo, or the viewer's own scale when there is no combo.
int Tck_view::zoomItem() const
{
    return m_viewer->ScaleCombo ? m_viewer->ScaleCombo->currentIndex() : m_viewer->viewerScale();
}

// Shows the bar each time a value is set; hideProgress hides it again. Both do nothing when the
// pane has no bar.
void Tck_view::setProgress(int value)
{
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

// Returns early while results are being refilled or for a row outside them. The view is reset
// before the bundle opens. The bar goes to 0, then 30 once the wait picture is up, then 90 after
// listing the lots, then 100. If no lot matches the search, the first lot is chosen, and it is
// marked when marking is wanted.
void Tck_view::OpenBundle(int row)
{
    if (!m_resultsReady || !m_results.contains(row))
        return;
    ResetDrawingView();
    const qint64 xbun = m_results.at(row).xbun;
    m_drawing->open(xbun);
    const int zoom = zoomItem();
    setProgress(0);
    m_viewer->ShowWaitPicture();
    setProgress(30);
    m_viewer->LoadFile(storedFile(row));
    m_viewer->SelectZoomItem(m_desc.keepsZoomOnOpen ? zoom : m_viewer->viewerScale());
    DrawingTabs::bringForward(m_lotList);

    listLots(m_drawing->store().lots(xbun));
    setProgress(100);
    hideProgress();
    int searched = DrawingSearch::searchedLot(m_lotList->rows(), m_search->query());
    if (searched < 0 && !m_lotList->rows().isEmpty())
        searched = 0;
    if (searched >= 0) {
        m_lotList->choose(searched);
        if (m_search->mark()->wanted())
            MarkSelectedLot();
    }
    m_lotList->showCount();
    focusZoom();
}

// Moves the bar from 30 towards 90 once per lot before the list is shown; with three lots it reads
// 50, 70 and 90.
void Tck_view::listLots(const QList<DrawingRecords::Lot>& lots)
{
    for (int i = 0; i < lots.size(); ++i)
        setProgress(30 + (i + 1) * 60 / int(lots.size()));
    m_lotList->show(lots);
}

// Runs on otherChosen and reads the other image without checking for it. It uses the chosen zoom
// only when the image asks for it, and the viewer's scale otherwise.
void Tck_view::showOtherImage()
{
    const ViewedDrawing::OtherImage& other = *m_drawing->other();
    const int zoom = other.atChosenZoom ? zoomItem() : m_viewer->viewerScale();
    setProgress(0);
    m_viewer->ShowWaitPicture();
    setProgress(60);
    m_viewer->LoadFile(other.file);
    setProgress(100);
    hideProgress();
    m_viewer->SelectZoomItem(zoom);
}

// While an other image is shown, the drawing is reopened and the row is selected again, without
// scrolling. Otherwise the scaled point is centred in the viewport. For example, xv 1000 at scale
// 0.5 in an 800-wide port gives a horizontal scroll of 500 - 400 = 100.
void Tck_view::ScrollToLotMarker(int row)
{
    if (row < 0 || row >= m_lotList->rows().size())
        return;
    if (otherImageShown()) {
        OpenBundle(xgrid->selectedRow());
        m_lotList->grid()->selectRow(row);
        return;
    }
    ImageView* view = m_viewer->view();
    const double scale = view->scale();
    const QSize port = view->viewport()->size();
    const DrawingRecords::Lot& lot = m_lotList->rows().at(row);
    view->setScroll(QPoint(int(std::lround(lot.xv * scale - port.width() / 2.0)),
                           int(std::lround(lot.yv * scale - port.height() / 2.0))));
}

// Needs a valid selected lot and a shown image. The label is built from the township and village
// names, the san flag and the lot text. A centred layer holds the marker, and it is then flattened
// into the image.
void Tck_view::MarkSelectedLot()
{
    const int row = m_lotList->grid()->selectedRow();
    if (row < 0 || row >= m_lotList->rows().size() || m_viewer->isEmpty())
        return;
    const DrawingRecords::Lot& lot = m_lotList->rows().at(row);
    const QStringList names = DrawingSearch::lotRow(module(), lot);
    const QString label = LotMarkers::lotLabel(names[Township], names[Village], lot.san,
                                               LotMarkers::lotText(lot.juso1, lot.juso2, names[Category]));
    PositionedLayer* layer = m_viewer->CreateCenteredLayer();
    layer->setLocation(LotMarkers::markerLocation(QPointF(lot.xv, lot.yv)));
    layer->setPainter(LotMarkers::lotMarkerPainter(QPoint(lot.xv, lot.yv), label));
    m_viewer->SelectLayer(layer);
    m_viewer->FlattenLayers();
}

// Acts only when something is shown, reloads the selected row and then gives focus to the zoom
// box.
void Tck_view::ReopenSelectedRow()
{
    if (m_viewer->isEmpty())
        return;
    OpenBundle(xgrid->selectedRow());
    focusZoom();
}

// --- Outputs ------------------------------------------------------------------------------

void Tck_view::PrintDrawingClick()
{
    const auto& other = m_drawing->other();
    ::PrintDrawingClick(m_viewer, {other ? other->file : storedFile(xgrid->selectedRow()), xgrid->hasData(),
                                   other ? std::optional<QString>(other->kindText) : std::nullopt, QString(),
                                   m_outputs->printsToScreenRatio()});
}

// The last flag tells the CAD link whether an other image, rather than the drawing, is being sent.
void Tck_view::suiButton2Click()
{
    const int row = xgrid->selectedRow();
    ::CadLinkClick(m_viewer, {row >= 0, m_viewer->isEmpty(),
                              otherImageShown() ? m_drawing->other()->file : storedFile(row), otherImageShown()});
}
