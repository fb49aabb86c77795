/*
 * Lists the lots stored for the open drawing and edits them through the drawing's corrector. build
 * lays out the grid, which has xp and yp columns where the kind has markers, and the entry form;
 * the drawing's opened and closed signals drive reload and clear. Choosing a row copies that lot
 * into the entry and, with markers, scrolls the view to its point. Add, modify, delete and batch
 * each run a DrawingCorrection check, ask, call the corrector, then afterChange, which reports,
 * reloads and puts the focus back on the township. With markers, adding takes two steps:
 * StartLotMarker begins placing a marker, then AddRegisteredLot burns the placed marker in and
 * stores its centre.
 */
#include "drawings/ui/correction/correctionlotpanel.h"

#include "drawings/drawingsearch.h"
#include "drawings/lotmarkers.h"
#include "drawings/opendrawing.h"
#include "drawings/ui/correction/correctionview.h"
#include "drawings/ui/landcategorybox.h"
#include "drawings/ui/lotmarkertool.h"
#include "drawings/ui/pageloading.h"
#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/refuseentry.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace DrawingCorrection;
using DrawingLot = DrawingRecords::Lot;

namespace {

// A yes/no question titled "확인"; true only when the clerk confirms.
bool ask(const QString& question)
{
    return Dialogs::current().question(question, "확인");
}

} // namespace

CorrectionLotPanel::CorrectionLotPanel(CorrectionView& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    build();
    connect(&view.drawing, &OpenDrawing::opened, this, &CorrectionLotPanel::reload);
    connect(&view.drawing, &OpenDrawing::closed, this, &CorrectionLotPanel::clear);
    // A drawing already open when the panel is built is listed at once; a later one arrives
    // through the opened signal.
    if (view.drawing.isOpen())
        reload();
}

void CorrectionLotPanel::build()
{
    const DrawingDescription& kind = m_view.drawing.kind();
    auto* column = new QVBoxLayout(this);
    QStringList headings{"구읍면", "동리", "구분", "본번", "부번", kind.zimokHeading};
    if (kind.has(DrawingPanel::Markers))
        headings << "xp" << "yp";
    zgrid = new CodeGrid("zgrid", "등록된 지번", headings, this);
    m_lots = GridRows<DrawingLot>(zgrid, [this](const DrawingLot& lot) {
        // Cells past the grid's headings are dropped, so kinds without markers show no coordinate
        // cells.
        return DrawingSearch::lotRow(m_view.drawing.module(), lot).mid(0, zgrid->columnCount());
    });
    m_lots.setColour(CodeGrid::lighterRow());
    connect(zgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { LoadLotForEdit(r); }); });
    m_lotPanel = new QGroupBox("등록된 지번", this);
    (new QVBoxLayout(m_lotPanel))->addWidget(zgrid);
    column->addWidget(m_lotPanel, 1);

    auto* entry = new QGroupBox("지번 추가", this);
    auto* form = new QFormLayout(entry);
    // Builds the region picker, the san box and the main and sub number boxes, named with the
    // given prefixes, inside the entry group.
    const LotFields lot = LotFields::build(m_view.drawing.module(), this, "rex", "resan", entry);
    m_edit = lot.region;
    resan = lot.san;
    rexjuso3 = lot.main;
    rexjuso4 = lot.sub;
    zimok2 = new QComboBox(entry);
    zimok2->setObjectName("zimok2");
    form->addRow("지역 :", FormKit::inRow({m_edit->township(), m_edit->village()}));
    form->addRow("지번 :", FormKit::inRow({resan, rexjuso3, new QLabel("-", entry), rexjuso4}));
    form->addRow("지목 :", zimok2);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = nullptr;
    // With markers, the add button is the tool's start button and the tool's apply button stores
    // the lot; without markers, suiButton4 stores it directly.
    if (kind.has(DrawingPanel::Markers)) {
        m_markers = new LotMarkerTool(m_view.viewer, {"suiButton7", "suiButton4"}, entry);
        add = m_markers->startButton();
        connect(add, &QPushButton::clicked, this, guard([this] { StartLotMarker(); }));
        connect(m_markers->applyButton(), &QPushButton::clicked, this, guard([this] { AddRegisteredLot(); }));
        buttons->addWidget(add);
        buttons->addWidget(m_markers->applyButton());
        form->addRow("마커 좌표 :", FormKit::inRow({m_markers->xBox(), m_markers->yBox()}));
    } else {
        add = FormKit::button("suiButton4", "추가", entry);
        connect(add, &QPushButton::clicked, this, guard([this] { AddRegisteredLot(); }));
        buttons->addWidget(add);
    }
    auto* modify = FormKit::button("suiButton5", "수정", entry);
    connect(modify, &QPushButton::clicked, this, guard([this] { ModifyRegisteredLot(); }));
    auto* remove = FormKit::button("suiButton10", "삭제", entry);
    connect(remove, &QPushButton::clicked, this, guard([this] { DeleteRegisteredLot(); }));
    auto* batch = FormKit::button("suiButton6", "일괄수정", entry);
    connect(batch, &QPushButton::clicked, this, guard([this] { BatchModifyLots(); }));
    buttons->addWidget(modify);
    buttons->addWidget(remove);
    buttons->addWidget(batch);
    form->addRow(buttons);
    // Only kinds with ForestBatch get the choice between batch by region and batch by san;
    // elsewhere m_batchRegion stays null, which BatchModifyLots treats as batch by region.
    if (kind.has(DrawingPanel::ForestBatch)) {
        auto* batck = new QGroupBox(entry);
        batck->setObjectName("batck");
        m_batchRegion = new QRadioButton("지역일괄", batck);
        m_batchRegion->setChecked(true);
        auto* sanMode = new QRadioButton("토지/임야 일괄", batck);
        sanMode->setObjectName("batckSan");
        auto* r = new QHBoxLayout(batck);
        r->addWidget(m_batchRegion);
        r->addWidget(sanMode);
        form->addRow(batck);
    }
    // The first chain runs from the number boxes to the category, the second from the category to
    // the add button, which is the marker start button where the kind has markers.
    auto* enter = new EnterOrder(this);
    enter->add({rexjuso3, rexjuso4, zimok2});
    enter->add({zimok2, add});
    column->addWidget(entry);
}

QList<LotNumberKeys::FunctionKey> CorrectionLotPanel::functionKeys()
{
    QList<LotNumberKeys::FunctionKey> keys = LotNumberKeys::numberKeys(rexjuso3, rexjuso4);
    // F7 is bound only where markers exist; F8 adds in every kind.
    if (m_markers)
        keys << LotNumberKeys::FunctionKey{Qt::Key_F7, [this] { StartLotMarker(); }};
    return keys << LotNumberKeys::FunctionKey{Qt::Key_F8, [this] { AddRegisteredLot(); }};
}

void CorrectionLotPanel::fillChoosers(const QList<P8_Lib::Zimok>& categories)
{
    m_edit->fillTownships();
    LandCategoryBox::fill(zimok2, categories);
}

QString CorrectionLotPanel::caption() const
{
    return m_view.drawing.kind().lotTabCaption;
}

void CorrectionLotPanel::clear()
{
    // A marker placing in progress is ended so it does not carry over once the drawing is gone.
    if (m_markers)
        m_markers->end();
    m_lots.clear();
    rexjuso3->clear();
    rexjuso4->clear();
}

bool CorrectionLotPanel::refused(const CheckResult& r)
{
    if (r)
        refuseEntry(window(), *r);
    return bool(r);
}

void CorrectionLotPanel::reload()
{
    // Non-null only while a drawing is being opened; the lot read then moves the shared bar on.
    PageLoading* loading = m_view.loading;
    // Lowered while the grid is refilled and raised before the row selection below, so only that
    // selection reaches LoadLotForEdit.
    m_lotsReady = false;
    rexjuso3->clear();
    rexjuso4->clear();
    const QList<DrawingLot> lots = m_view.drawing.store().lots(m_view.drawing.xbun());
    int searched = -1;
    // The last lot that matches the search is remembered. The bar moves from 30 to 90 in equal
    // steps; with 4 lots it shows 45, 60, 75, 90.
    for (int i = 0; i < lots.size(); ++i) {
        if (m_view.drawing.isSearched(lots[i]))
            searched = i;
        if (loading)
            loading->step(30 + (i + 1) * 60 / int(lots.size()));
    }
    m_lots.show(lots);
    m_lotsReady = true;
    if (!m_lots.isEmpty())
        zgrid->selectRow(searched < 0 ? 0 : searched);
    m_lotPanel->setTitle(QString("등록된 지번 (%1건)").arg(m_lots.size()));
}

void CorrectionLotPanel::markSelectedLot()
{
    const int row = zgrid->selectedRow();
    ImageViewerPane* viewer = m_view.viewer;
    // Needs a stored row and a picture in the viewer; otherwise nothing is drawn.
    if (row < 0 || !m_lots.contains(row) || viewer->isEmpty())
        return;
    const DrawingLot& lot = m_lots.at(row);
    const QStringList cells = DrawingSearch::lotRow(m_view.drawing.module(), lot);
    // The label uses the township and village texts from the row cells, the san flag, the numbers
    // and the category text in cell 5.
    const QString label =
        LotMarkers::lotLabel(cells[0], cells[1], lot.san, LotMarkers::lotText(lot.juso1, lot.juso2, cells[5]));
    PositionedLayer* layer = viewer->CreateCenteredLayer();
    layer->setLocation(LotMarkers::markerLocation(QPointF(lot.xv, lot.yv)));
    layer->setPainter(LotMarkers::lotMarkerPainter(QPoint(lot.xv, lot.yv), label));
    viewer->SelectLayer(layer);
    // The new layer is selected and flattened, so the marker ends up in the shown bitmap.
    viewer->FlattenLayers();
}

void CorrectionLotPanel::LoadLotForEdit(int row)
{
    if (!m_lotsReady || !m_lots.contains(row))
        return;
    // While another image stands in the drawing's place, a lot is not loaded: the drawing is asked
    // to be shown again and the row stays selected.
    if (m_view.drawing.otherImageShown && m_view.drawing.isOpen()) {
        m_view.drawing.askToShowAgain();
        zgrid->selectRow(row);
        return;
    }
    const DrawingLot& lot = m_lots.at(row);
    const QStringList cells = DrawingSearch::lotRow(m_view.drawing.module(), lot);
    m_edit->township()->setCurrentText(cells[0]);
    // The township is selected before the village is set, so the village list belongs to that
    // township when the village text is applied.
    m_edit->townshipSelect();
    m_edit->village()->setCurrentText(cells[1]);
    resan->setChecked(lot.san);
    rexjuso3->setText(lot.juso1);
    rexjuso4->setText(lot.juso2);
    LandCategoryBox::choose(zimok2, lot.zimok);
    // The view is scrolled so the lot's point is centred: xv 1000 at scale 0.5 in an
    // 800-pixel-wide port gives x scroll 500 - 400 = 100.
    if (m_markers && !m_view.viewer->isEmpty()) {
        ImageView* view = m_view.viewer->view();
        const double scale = view->scale();
        const QSize port = view->viewport()->size();
        view->setScroll(QPoint(int(std::lround(lot.xv * scale - port.width() / 2.0)),
                               int(std::lround(lot.yv * scale - port.height() / 2.0))));
    }
}

LotEntry CorrectionLotPanel::lotEntry() const
{
    DrawingLot lot;
    lot.xcode = m_edit->regionCode();
    lot.san = resan->isChecked();
    lot.juso1 = rexjuso3->text();
    lot.juso2 = rexjuso4->text();
    // The code of the picked item (two categories may share a name), while it still names one.
    const QString category = LandCategoryBox::chosenCode(zimok2);
    // A category code that is not among the module's codes is stored as "00".
    lot.zimok = P8_Lib::ZimokCodes(m_view.drawing.module()).contains(category) ? category : QString("00");
    // The village text is carried with the lot so the checks can test it.
    return LotEntry{m_edit->villageText(), lot};
}

DrawingLot CorrectionLotPanel::selectedLot() const
{
    const int row = zgrid->selectedRow();
    // With no valid selection an empty lot is returned.
    return m_lots.contains(row) ? m_lots.at(row) : DrawingLot();
}

void CorrectionLotPanel::afterChange(const QString& message)
{
    Dialogs::current().message(message);
    reload();
    // The focus goes back to the township, ready for the next lot.
    EnterOrder::focusField(m_edit->township());
}

void CorrectionLotPanel::StartLotMarker()
{
    // A second start while a marker is pending is ignored.
    if (!m_markers || !m_view.drawingShown() || m_markers->isPending())
        return;
    OpenDrawing& drawing = m_view.drawing;
    const LotEntry e = lotEntry();
    // Checked as an addition; refused() shows the reason and stops here.
    if (refused(lotEntryCheck(drawing.kind().kind, true, e, drawing.corrector().isLotRegistered(drawing.xbun(), e.lot))))
        return;
    m_markers->start(LotMarkers::lotLabel(m_edit->townshipText(), m_edit->villageText(), e.lot.san,
                                          LotMarkers::lotText(e.lot.juso1, e.lot.juso2, zimok2->currentText())));
}

// A drawing's lot is added with its marker: the placed marker burnt in, its centre stored.
void CorrectionLotPanel::addMarkedLot()
{
    // Does nothing until the marker has actually been placed on the drawing.
    if (!m_markers->isPlaced())
        return;
    OpenDrawing& drawing = m_view.drawing;
    DrawingLot lot = lotEntry().lot;
    // The entry is read again when the marker is applied, so it is tested as it is now. A
    // duplicate cancels the tool, returns to pan mode and ends the marker without storing
    // anything.
    if (drawing.corrector().isLotRegistered(drawing.xbun(), lot)) {
        Dialogs::current().message("이미 마킹된 지번입니다! 확인하십시오.");
        m_view.viewer->CancelTool();
        m_view.viewer->PanMode = 1;
        m_markers->end();
        EnterOrder::focusField(rexjuso3);
        return;
    }
    // The placed marker's centre, in picture coordinates, becomes the lot's stored position.
    const QPoint centre = m_markers->burnIn();
    m_view.viewer->PanMode = 1;
    lot.xv = centre.x();
    lot.yv = centre.y();
    drawing.corrector().addLot(drawing.xbun(), lot);
    m_markers->end();
    afterChange("지번이 추가되었습니다.");
}

void CorrectionLotPanel::AddRegisteredLot()
{
    if (!m_view.drawingShown())
        return;
    // With markers, every addition goes through a placed marker, with no confirmation question.
    if (m_markers)
        return addMarkedLot();
    OpenDrawing& drawing = m_view.drawing;
    const LotEntry e = lotEntry();
    if (refused(lotEntryCheck(drawing.kind().kind, true, e, drawing.corrector().isLotRegistered(drawing.xbun(), e.lot))))
        return;
    if (!ask("선택한 지번을 추가하겠습니까?"))
        return;
    drawing.corrector().addLot(drawing.xbun(), e.lot);
    afterChange("추가되었습니다.");
}

void CorrectionLotPanel::ModifyRegisteredLot()
{
    if (!m_view.drawingShown() || m_lots.isEmpty() || zgrid->selectedRow() < 0)
        return;
    OpenDrawing& drawing = m_view.drawing;
    const LotEntry e = lotEntry();
    // Checked as a change (false), so the rules for a modification apply instead of those for an
    // addition.
    if (refused(lotEntryCheck(drawing.kind().kind, false, e, drawing.corrector().isLotRegistered(drawing.xbun(), e.lot))))
        return;
    if (!ask("선택한 지번을 수정하겠습니까?"))
        return;
    // The selected stored lot is replaced by the entry.
    drawing.corrector().modifyLot(drawing.xbun(), selectedLot(), e.lot);
    afterChange("수정되었습니다.");
}

void CorrectionLotPanel::DeleteRegisteredLot()
{
    OpenDrawing& drawing = m_view.drawing;
    if (!drawing.isOpen() || m_lots.isEmpty() || zgrid->selectedRow() < 0)
        return;
    // The check is given the number of stored lots.
    if (refused(deleteLotCheck(m_lots.size())))
        return;
    // The question text is the drawing kind's own.
    if (!ask(drawing.kind().deleteLotQuestion))
        return;
    drawing.corrector().deleteLot(drawing.xbun(), selectedLot());
    afterChange("삭제 되었습니다.");
}

void CorrectionLotPanel::BatchModifyLots()
{
    if (!m_view.drawingShown() || m_lots.isEmpty())
        return;
    // The entered village is checked before anything is asked.
    if (refused(batchCheck(m_edit->villageText())))
        return;
    if (!ask("입력한 지역으로 일괄 수정하겠습니까?"))
        return;
    OpenDrawing& drawing = m_view.drawing;
    // Without the ForestBatch choice, or with "지역일괄" checked, the drawing's lots are given the
    // entered region code; otherwise they are given the entry's san flag.
    if (!m_batchRegion || m_batchRegion->isChecked())
        drawing.corrector().batchRegion(drawing.xbun(), m_edit->regionCode());
    else
        drawing.corrector().batchSan(drawing.xbun(), resan->isChecked());
    afterChange("일괄 수정되었습니다.");
}
