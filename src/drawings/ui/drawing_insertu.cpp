/*
 * Runs the registration window. The clerk picks a scanned drawing and lists lots for it, and for
 * marker kinds marks each lot's position on the image. The drawing is then stored with its lots,
 * attachments and record fields. The picked file's path lives in m_pickedDrawing; whether it is
 * empty feeds the checks for adding a lot and registering. Marking takes two calls on m_markers:
 * start places a pending label, and apply burns it in and stores the centre on the selected lot.
 * Registration builds a Bundle summary for DrawingEntry::registerCheck, asks, writes through
 * Store, and then clears the entry. Folders and options come from settings at construction, and
 * the picked folder and checkbox are saved on close.
 */
#include "drawings/ui/drawing_insertu.h"

#include "drawings/drawingentry.h"
#include "drawings/lotmarkers.h"
#include "drawings/drawingsearch.h"
#include "drawings/ui/attachmentlistpanel.h"
#include "drawings/ui/indexsheetentrypanel.h"
#include "drawings/ui/lotmarkerpanel.h"
#include "drawings/ui/pageloading.h"
#include "drawings/ui/surveykindbox.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/regionpicker.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/guard.h"
#include "shell/ui/refuseentry.h"
#include "shell/ui/sourcebrowser.h"
#include "shell/ui/listchooser.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"
#include "viewer/viewerhost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DrawingRecords;

namespace {

const QString kLand = "토지";
const QString kForest = "임야";
const QString kBadFile = "올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!";
constexpr int kHundredPercent = 9;   // the zoom item the window opens at and shows listed files at
const QString kFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
                        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

// A picked file as the window keeps it: its whole native path, as the two boxes show it.
QString pickedPath(const QString& file)
{
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

} // namespace

DrawingInsert::DrawingInsert(const WindowContext& context, DrawingKind kind)
    : ChildWindow(context, DrawingDescription::of(kind).shortName + "_insert",
                  DrawingDescription::of(kind).noun + " 등록"),
      m_desc(DrawingDescription::of(kind))
{
    // The folders and preview choice must be read before buildWindow and before any pick uses
    // them.
    IniFile ini(ChildWindow::iniFileOf(this));
    Settings settings(ini);
    const DocKind doc = m_desc.archive;
    m_sourceFolder = settings.openDir(doc);
    m_archiveRoot = settings.saveDir(doc);
    m_previewDialog = settings.view(doc);
    buildWindow();
    m_viewer->SelectZoomItem(kHundredPercent);
    // dminsck and mxno are null-checked throughout, since not every kind builds them.
    if (dminsck)
        dminsck->setChecked(settings.ckDmins());
    // For these kinds the year is set once here to the current year, and resets leave it alone.
    // Other kinds get "0" on every ResetRegistration.
    if (m_desc.entryKeepsYear)
        mdate->setText(QString::number(QDate::currentDate().year()));
    ResetRegistration();
    guarded([this] {
        m_region->fillTownships();
        SurveyKindBox::fill(mxkind, DrawingSearch::kinds(module()));
        zimok->addItems(P8_Lib::ZimokNames(module()));
        // The codes are kept parallel to the names by index; AddLotToList reads the code at the
        // chosen index.
        m_categoryCodes = P8_Lib::ZimokCodes(module());
        zimok->setCurrentIndex(0);
    });
    addFunctionKeys();
}

void DrawingInsert::addFunctionKeys()
{
    addFunctionKey(Qt::Key_F1, [this] { LotNumberKeys::countUp(xjuso3); });
    addFunctionKey(Qt::Key_F2, [this] { LotNumberKeys::countDown(xjuso3); });
    addFunctionKey(Qt::Key_F3, [this] { xjuso4->clear(); });
    addFunctionKey(Qt::Key_F5, [this] { LotNumberKeys::countUp(xjuso4); });
    addFunctionKey(Qt::Key_F6, [this] { AddLotToList(); });
    // F7 and F8 are bound only when the kind has markers; F10 and F11 go straight to the viewer.
    if (m_markers) {
        addFunctionKey(Qt::Key_F7, [this] { StartLotMarker(); });
        addFunctionKey(Qt::Key_F8, [this] { ApplyLotMarker(); });
    }
    addFunctionKey(Qt::Key_F9, [this] { LotNumberKeys::countDown(xjuso4); });
    for (int key : {Qt::Key_F10, Qt::Key_F11})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void DrawingInsert::firstShow()
{
    guarded([this] {
        m_region->townshipSelect();
        part<QPushButton>("suiButton7")->setFocus();
    });
}

void DrawingInsert::closeEvent(QCloseEvent* event)
{
    guarded([this] {
        IniFile ini(ChildWindow::iniFileOf(this));
        Settings settings(ini);
        // The folder is written only when a file was picked in this session.
        if (!m_lastPickedFolder.isEmpty())
            settings.setOpenDir(m_desc.archive, m_lastPickedFolder);
        if (dminsck)
            settings.setCkDmins(dminsck->isChecked());
    });
    ChildWindow::closeEvent(event);
}

QString DrawingInsert::pickFile()
{
    const QString file = Dialogs::current().openScan(m_previewDialog, "등록할 측량 결과도 선택", m_sourceFolder, kFilter);
    // A cancelled dialog gives an empty string and leaves the remembered folder as it was. A pick
    // stores its folder with a trailing '/'.
    if (!file.isEmpty())
        m_lastPickedFolder = QFileInfo(file).absolutePath() + '/';
    return file;
}

// Shows a file behind the wait picture, the bar running from barStep: a picked one at the zoom
// the clerk had, a listed one at 100%. A file that is no whole picture leaves the message and false.
bool DrawingInsert::showPicked(const QString& file, ZoomAfter zoom, int barStep)
{
    // A failed load still finishes the zoom and the bar before the message is shown, so the wait
    // display never stays half done.
    PageLoading loading(*m_viewer, ImgBar);
    loading.step(barStep);
    bool shown = true;
    try {
        loading.load(file);
    } catch (const AppError&) {
        shown = false;
    }
    if (zoom == ZoomAfter::Kept)
        loading.restoreZoom();
    else
        loading.zoomItem(kHundredPercent);
    loading.step(100);
    if (!shown)
        Dialogs::current().message(kBadFile);
    return shown;
}

void DrawingInsert::PickDrawingFile()
{
    // A new drawing cannot be picked while lots or attachments are listed for the current one.
    const bool rowsListed = !m_lots.isEmpty() || (m_attachments && !m_attachments->isEmpty());
    if (const CheckResult r = DrawingEntry::pickDrawingCheck(rowsListed)) {
        refuseEntry(this, *r);
        return;
    }
    xsel->setCurrentIndex(0);
    const QString file = pickFile();
    if (file.isEmpty())
        return;
    // A refused file is not taken: no lot can be listed or marked on it, and it is never stored.
    pathname->clear();
    imgname->clear();
    m_pickedDrawing.clear();
    // On a failed load the viewer is cleared, and the path boxes and m_pickedDrawing stay empty
    // from the lines above.
    if (!showPicked(file, ZoomAfter::Kept)) {
        m_viewer->ClearViewer();
        return;
    }
    showPickedFile(pathname, imgname, file);
    m_pickedDrawing = pickedPath(file);
    // With dminsck ticked, the year and volume are taken from parts of the file name.
    if (dminsck && dminsck->isChecked()) {
        const QString name = QFileInfo(file).fileName();
        mdate->setText(DrawingEntry::ParseStandbyFileName(name, DrawingEntry::NamePart::Year));
        mxno->setText(DrawingEntry::ParseStandbyFileName(name, DrawingEntry::NamePart::Volume));
    }
    EnterOrder::focusField(mdate, true);
}

QStringList DrawingInsert::lotTexts(const ListedLot& l) const
{
    // Coordinate columns exist only with markers, so the column count depends on the kind. An
    // unmarked lot shows them empty, and xcode is always the last column.
    QStringList texts = {l.township, l.village, l.lot.san ? kForest : kLand, l.lot.juso1, l.lot.juso2, l.category};
    if (m_markers)
        texts << (l.marked ? QString::number(l.lot.xv) : QString()) << (l.marked ? QString::number(l.lot.yv) : QString());
    return texts << l.lot.xcode;
}

bool DrawingInsert::IsLotListed() const
{
    // The entered lot is keyed the same way as the listed ones, so the comparison is field by
    // field through lotListKey.
    const QString entered =
        DrawingEntry::lotListKey(m_region->townshipText(), m_region->villageText(), san->isChecked() ? kForest : kLand,
                                 xjuso3->text(), xjuso4->text(), zimok->currentText());
    for (const ListedLot& l : m_lots.rows())
        if (DrawingEntry::lotListKey(l.township, l.village, l.lot.san ? kForest : kLand, l.lot.juso1, l.lot.juso2,
                                     l.category)
            == entered)
            return true;
    return false;
}

void DrawingInsert::AddLotToList()
{
    const bool picked = !m_pickedDrawing.isEmpty();
    // The duplicate test runs only once a drawing is picked.
    if (const CheckResult r = DrawingEntry::addLotCheck(picked, m_region->villageText(), xjuso3->text(),
                                                        xjuso4->text(), picked && IsLotListed())) {
        refuseEntry(this, *r);
        return;
    }
    ListedLot l;
    l.lot.xcode = m_region->regionCode();
    l.lot.san = san->isChecked();
    l.lot.juso1 = xjuso3->text();
    l.lot.juso2 = xjuso4->text();
    // The code of the picked item: two categories may share a name.
    l.lot.zimok = m_categoryCodes.value(zimok->currentIndex(), "00");
    l.township = m_region->townshipText();
    l.village = m_region->villageText();
    l.category = zimok->currentText();
    m_lots.append(l);
    // The new row is selected and focus returns to the lot number, ready for the next entry.
    jusogrid->selectRow(int(m_lots.size()) - 1);
    EnterOrder::focusField(xjuso3, true);
}

int DrawingInsert::selectedLotRow() const
{
    return jusogrid->selectedRow();
}

const DrawingInsert::ListedLot* DrawingInsert::selectedLot() const
{
    // Returns null when no row is selected.
    return selectedLotRow() < 0 ? nullptr : m_lots.selected();
}

void DrawingInsert::RemoveLotFromList()
{
    const int row = selectedLotRow();
    if (row < 0)
        return;
    // While a marker is pending, removing cancels the placement instead of removing the lot.
    if (m_markers && m_markers->isPending()) {
        m_viewer->CancelTool();
        return;
    }
    if (!Dialogs::current().question("지번을 취소하겠습니까?", "확인"))
        return;
    const ListedLot& l = m_lots.at(row);
    // A marked lot is crossed out on a new centred layer, which is flattened into the image. The
    // struck mark stays on the picture that is stored.
    if (l.marked) {
        PositionedLayer* layer = m_viewer->CreateCenteredLayer();
        layer->setPainter(LotMarkers::strikeThroughPainter(QPoint(l.lot.xv, l.lot.yv), l.lot.san));
        m_viewer->SelectLayer(layer);
        m_viewer->FlattenLayers();
    }
    m_lots.removeAt(row);
    // After removal the last row is selected again, if any remain.
    if (!m_lots.isEmpty())
        jusogrid->selectRow(int(m_lots.size()) - 1);
}

QString DrawingInsert::pendingLabel() const
{
    const ListedLot* l = selectedLot();
    if (!l)
        return QString();
    return LotMarkers::lotLabel(l->township, l->village, l->lot.san,
                                LotMarkers::lotText(l->lot.juso1, l->lot.juso2, l->category));
}

void DrawingInsert::StartLotMarker()
{
    const ListedLot* l = selectedLot();
    // A marker starts only when the kind has markers and a drawing is picked. No marker may be
    // pending, no attachment shown, and the selected lot must not be marked yet.
    if (!m_markers || m_pickedDrawing.isEmpty() || m_markers->isPending() || m_attachmentShown || !l || l->marked)
        return;
    m_markers->start(pendingLabel());
}

void DrawingInsert::ApplyLotMarker()
{
    const int row = selectedLotRow();
    if (!m_markers || !m_markers->isPlaced() || row < 0 || m_lots.at(row).marked)
        return;
    // burnIn fixes the label into the image and gives its centre, which becomes the lot's xv and
    // yv.
    const QPoint centre = m_markers->burnIn();
    ListedLot marked = m_lots.at(row);
    marked.lot.xv = centre.x();
    marked.lot.yv = centre.y();
    marked.marked = true;
    // update rewrites the row, so the grid shows the new coordinates.
    m_lots.update(row, marked);
    m_markers->end();
    // Selection moves to the next row, ready for its marker; on the last row it stays put.
    if (row + 1 < m_lots.size())
        jusogrid->selectRow(row + 1);
}

CodeGrid* DrawingInsert::attachmentList() const
{
    return m_attachments ? m_attachments->grid() : nullptr;
}

bool DrawingInsert::markerPending() const
{
    return m_markers && m_markers->isPending();
}

bool DrawingInsert::HasUnmarkedLot() const
{
    for (const ListedLot& l : m_lots.rows())
        if (!l.marked)
            return true;
    return false;
}

void DrawingInsert::showFrontAgain()
{
    // This applies only after an attachment replaced the drawing: the drawing is shown again at
    // 100% and the attachment pick cleared.
    if (!m_attachmentShown)
        return;
    showPicked(m_pickedDrawing, ZoomAfter::HundredPercent);
    m_attachments->clearPick();
    m_attachmentShown = false;
}

void DrawingInsert::jusogridClick(int row)
{
    if (!m_markers || !m_lots.contains(row))
        return;
    showFrontAgain();
    const ListedLot& l = m_lots.at(row);
    if (l.marked) {
        const QPointF target(l.lot.xv, l.lot.yv);
        // The image offset is scaled to screen pixels. With a target of (1200,800), a centre of
        // (1000,700) and a scale of 0.5, the view scrolls by (100,50).
        const QPointF shift = (target - m_viewer->view()->viewportCenterInImage()) * m_viewer->scale();
        m_viewer->view()->scrollBy(qRound(shift.x()), qRound(shift.y()));
    }
}

void DrawingInsert::xgridClick(int row)
{
    m_attachments->xgridClick(row);
}

void DrawingInsert::CapturePrint()
{
    // The drawing window prints the page as the view shows it, fitted to the sheet, unless the
    // capture is asked for; either way in black and white.
    if (!capck)
        m_output->CapturePrint();
    else if (capck->isChecked())
        m_output->printCapture(false);
    else
        PrintDrawingClick(m_viewer, DrawingPrint::Rule::of("Tck_insert"), {});
}

void DrawingInsert::PickAttachmentFile()
{
    m_attachments->PickAttachmentFile();
}

void DrawingInsert::AddAttachmentToList()
{
    m_attachments->AddAttachmentToList();
}

void DrawingInsert::RemoveAttachmentFromList()
{
    m_attachments->RemoveAttachmentFromList();
}

void DrawingInsert::ConvertEraYear()
{
    // An empty era year counts as 0 before conversion.
    if (xdt->text().isEmpty())
        xdt->setText("0");
    mdate->setText(QString::number(DrawingEntry::ConvertEraYear(xdtgu->currentIndex(), xdt->text().toInt())));
    xsel->setCurrentIndex(0);
    mdate->setFocus();
}

void DrawingInsert::RegisterBundle()
{
    // Registration always switches to the front page first.
    sel->setCurrentIndex(0);
    Tmodule& module = this->module();
    DrawingEntry::Bundle b;
    b.filePicked = !m_pickedDrawing.isEmpty();
    b.lotCount = int(m_lots.size());
    b.year = mdate->text();
    b.unmarkedLot = m_markers && HasUnmarkedLot();
    b.kindCode = SurveyKindBox::chosenCode(module, mxkind);
    // A category removed since the lot was listed no longer counts as one.
    const QStringList categories = P8_Lib::ZimokCodes(module);
    QList<DrawingRecords::Lot> lots;
    for (const ListedLot& l : m_lots.rows()) {
        // Any lot whose category code is no longer among the module's codes sets unknownCategory.
        b.unknownCategory = b.unknownCategory || !categories.contains(l.lot.zimok);
        lots << l.lot;
    }
    // The current year is passed so registerCheck can judge the entered year against it.
    if (const CheckResult refused = DrawingEntry::registerCheck(m_desc, b, QDate::currentDate().year())) {
        refuseEntry(this, *refused);
        return;
    }
    if (!Dialogs::current().question(m_desc.registerQuestion, "확인"))
        return;

    Record record;
    record.xdate = mdate->text();
    record.xkind = b.kindCode;
    record.xscale = mscale->currentIndex();
    record.doho = mdoho->text();
    record.remark = remark->text();
    if (mxno)
        record.xno = mxno->text().toInt();
    for (int i = 0; i < m_corners.size(); ++i)
        record.corners[i] = m_corners[i]->text();
    QList<AttachmentSource> attachments;
    if (m_attachments)
        for (const AttachmentListPanel::ListedAttachment& a : m_attachments->rows())
            attachments << AttachmentSource{a.kind, a.file()};
    const MainState* state = ChildWindow::stateOf(this);
    // The registrant is either the login code or the member code looked up from the login id.
    // Without main state it becomes 0 or is looked up from an empty id.
    const int member = m_desc.registrantIsLoginCode ? (state ? state->LoginCode : 0)
                                                    : P8_Lib::MemberCodeOfId(module, state ? state->LoginId : QString());
    Store(module, m_desc.kind, m_archiveRoot)
        .registerBundle(record, lots, m_pickedDrawing, attachments, member);
    Dialogs::current().message("등록이 완료되었습니다.");
    // Only clearEntry runs, so the year and volume stay for the next drawing. The sheet number
    // resets only for kinds that keep the year.
    ResetAfterRegistration();
    part<QPushButton>("suiButton7")->setFocus();
}

void DrawingInsert::suiButton2Click()
{
    // Unlike the reset after registering, this also zeroes the year and sheet number of kinds that
    // don't keep the year, and the volume number.
    ResetRegistration();
    part<QPushButton>("suiButton7")->setFocus();
}

// What every reset empties: the pick, the viewer, the lot entry and the lists.
void DrawingInsert::clearEntry()
{
    m_viewer->CancelTool();
    m_viewer->PanMode = 1;
    m_attachmentShown = false;
    pathname->clear();
    imgname->clear();
    m_pickedDrawing.clear();
    // The viewer is cleared only when it holds a picture.
    if (!m_viewer->isEmpty())
        m_viewer->ClearViewer();
    xjuso3->clear();
    xjuso4->clear();
    remark->clear();
    m_lots.clear();
    if (m_markers)
        m_markers->end();
    for (QLineEdit* c : m_corners)
        c->setText("0");
    if (m_attachments)
        m_attachments->clear();
    // For kinds that keep the year, the sheet number resets here on every clear; for the others
    // ResetRegistration does it.
    if (m_desc.entryKeepsYear)
        mdoho->setText("0");
    sel->setCurrentIndex(0);
    xsel->setCurrentIndex(0);
}

void DrawingInsert::ResetRegistration()
{
    clearEntry();
    if (!m_desc.entryKeepsYear) {
        mdate->setText("0");
        mdoho->setText("0");
    }
    if (mxno)
        mxno->setText("0");
}

void DrawingInsert::ResetAfterRegistration()
{
    clearEntry();
}

void DrawingInsert::PickIndexSheetFile()
{
    m_indexSheets->PickIndexSheetFile();
}

void DrawingInsert::RegisterIndexSheet()
{
    m_indexSheets->RegisterIndexSheet();
}
