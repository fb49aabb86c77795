#include "drawings/ui/drawing_insertu.h"

#include "drawings/drawingentry.h"
#include "drawings/lotmarkers.h"
#include "lots/lotnumbers.h"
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
#include "shell/ui/listchooser.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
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
const QString kFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
                        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

QString iniPath(const QWidget* w)
{
    const MainState* main = ChildWindow::stateOf(w);
    return main ? main->IniFileName : QString();
}

void addGridRow(CodeGrid* grid, const QStringList& cells)
{
    const int row = grid->rowCount() - 1;
    grid->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setBackground(CodeGrid::lightRow());
        grid->setItem(row, c, item);
    }
}

void setCell(CodeGrid* grid, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setBackground(CodeGrid::lightRow());
    grid->setItem(row, column, item);
}

void emptyGrid(CodeGrid* grid)
{
    while (grid->hasData())
        grid->removeRow(0);
}

} // namespace

DrawingInsert::DrawingInsert(DrawingKind kind, QWidget* parent)
    : ChildWindow(kind == DrawingKind::Ck ? "ck_insert" : "mz_insert",
                  kind == DrawingKind::Ck ? "측량결과도 등록" : "면적측정부 등록", "3_14", parent),
      m_kind(kind)
{
    IniFile ini(iniPath(this));
    Settings settings(ini);
    const DocKind doc = isCk() ? DocKind::Ck : DocKind::Mz;
    m_sourceFolder = settings.openDir(doc);
    m_archiveRoot = settings.saveDir(doc);
    m_previewDialog = settings.view(doc);
    buildWindow();
    if (dminsck)
        dminsck->setChecked(settings.ckDmins());
    if (!isCk())
        mdate->setText(QString::number(QDate::currentDate().year()));
    ResetRegistration();
    guarded([this] {
        m_region->fillTownships();
        mxkind->addItems(P8_Lib::CkKindNames(*Tmodule::instance()));
        zimok->addItems(P8_Lib::ZimokNames(*Tmodule::instance()));
        zimok->setCurrentIndex(0);
    });
    addFunctionKeys();
}

void DrawingInsert::addFunctionKeys()
{
    addFunctionKey(Qt::Key_F1, [this] { xjuso3->setText(LotNumbers::incremented(xjuso3->text())); });
    addFunctionKey(Qt::Key_F2, [this] { xjuso3->setText(LotNumbers::decremented(xjuso3->text())); });
    addFunctionKey(Qt::Key_F3, [this] { xjuso4->clear(); });
    addFunctionKey(Qt::Key_F5, [this] { xjuso4->setText(LotNumbers::incremented(xjuso4->text())); });
    addFunctionKey(Qt::Key_F6, [this] { AddLotToList(); });
    if (isCk()) {
        addFunctionKey(Qt::Key_F7, [this] { StartLotMarker(); });
        addFunctionKey(Qt::Key_F8, [this] { ApplyLotMarker(); });
    }
    addFunctionKey(Qt::Key_F9, [this] { xjuso4->setText(LotNumbers::decremented(xjuso4->text())); });
    for (int key : {Qt::Key_F10, Qt::Key_F11})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void DrawingInsert::firstShow()
{
    guarded([this] {
        m_region->townshipChosen();
        part<QPushButton>("suiButton7")->setFocus();
    });
}

void DrawingInsert::closeEvent(QCloseEvent* event)
{
    guarded([this] {
        IniFile ini(iniPath(this));
        Settings settings(ini);
        if (!m_lastPickedFolder.isEmpty())
            settings.setOpenDir(isCk() ? DocKind::Ck : DocKind::Mz, m_lastPickedFolder);
        if (isCk())
            settings.setCkDmins(dminsck->isChecked());
    });
    ChildWindow::closeEvent(event);
}

void DrawingInsert::refuse(const Refusal& r)
{
    Dialogs::current().message(r.message);
    EnterOrder::focusField(findChild<QWidget*>(r.field), r.selectText);
}

QString DrawingInsert::pickFile()
{
    const QString start = QFileInfo(m_sourceFolder).isDir() ? m_sourceFolder : QDir::rootPath();
    const QString file = Dialogs::current().openFile("등록할 측량 결과도 선택", start, kFilter);
    if (!file.isEmpty())
        m_lastPickedFolder = QFileInfo(file).absolutePath() + '/';
    return file;
}

// Shows a picked or listed file; a file that is no picture leaves the message and false.
bool DrawingInsert::showPicked(const QString& file)
{
    m_viewer->ShowWaitPicture();
    try {
        m_viewer->ShowFile(file);
    } catch (const AppError&) {
        Dialogs::current().message(kBadFile);
        return false;
    }
    return true;
}

void DrawingInsert::PickDrawingFile()
{
    const bool listed = jusogrid->hasData() || (xgrid && xgrid->hasData());
    const bool rowsListed = isCk() ? listed : jusogrid->hasData();
    if (const CheckResult r = DrawingEntry::pickDrawingCheck(rowsListed)) {
        refuse(*r);
        return;
    }
    xsel->setCurrentIndex(0);
    const QString file = pickFile();
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    pathname->setText(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    imgname->setText(info.fileName());
    if (!showPicked(file))
        return;
    if (isCk() && dminsck->isChecked()) {
        mdate->setText(DrawingEntry::ParseStandbyFileName(info.fileName(), DrawingEntry::NamePart::Year));
        mxno->setText(DrawingEntry::ParseStandbyFileName(info.fileName(), DrawingEntry::NamePart::Volume));
    }
    EnterOrder::focusField(mdate, true);
}

bool DrawingInsert::IsLotListed() const
{
    const QString entered =
        DrawingEntry::lotListKey(m_region->townshipText(), m_region->villageText(), san->isChecked() ? kForest : kLand,
                                 xjuso3->text(), xjuso4->text(), zimok->currentText());
    for (int r = 0; r < jusogrid->dataRowCount(); ++r)
        if (DrawingEntry::lotListKey(jusogrid->cell(r, Township), jusogrid->cell(r, Village), jusogrid->cell(r, Gubun),
                                     jusogrid->cell(r, Main), jusogrid->cell(r, Sub), jusogrid->cell(r, Category))
            == entered)
            return true;
    return false;
}

void DrawingInsert::AddLotToList()
{
    const bool picked = !imgname->text().isEmpty();
    if (const CheckResult r = DrawingEntry::addLotCheck(picked, m_region->villageText(), xjuso3->text(),
                                                        xjuso4->text(), picked && IsLotListed())) {
        refuse(*r);
        return;
    }
    QStringList cells = {m_region->townshipText(), m_region->villageText(), san->isChecked() ? kForest : kLand,
                         xjuso3->text(), xjuso4->text(), zimok->currentText()};
    if (isCk())
        cells << QString() << QString();
    cells << m_region->regionCode();
    addGridRow(jusogrid, cells);
    jusogrid->selectRow(jusogrid->dataRowCount() - 1);
    EnterOrder::focusField(xjuso3, true);
}

int DrawingInsert::selectedLotRow() const
{
    return jusogrid->selectedRow();
}

void DrawingInsert::RemoveLotFromList()
{
    const int row = selectedLotRow();
    if (row < 0)
        return;
    if (m_markerPending) {
        m_viewer->CancelTool();
        return;
    }
    if (!Dialogs::current().question("지번을 취소하겠습니까?", "확인"))
        return;
    if (isCk() && !jusogrid->cell(row, Xp).isEmpty()) {
        PositionedLayer* layer = m_viewer->CreateCenteredLayer();
        layer->setPainter(LotMarkers::strikeThroughPainter(
            QPoint(jusogrid->cell(row, Xp).toInt(), jusogrid->cell(row, Yp).toInt()),
            jusogrid->cell(row, Gubun) != kLand));
        m_viewer->SelectLayer(layer);
        m_viewer->FlattenLayers();
    }
    jusogrid->removeRow(row);
    if (jusogrid->hasData())
        jusogrid->selectRow(jusogrid->dataRowCount() - 1);
}

QString DrawingInsert::pendingLabel() const
{
    const int row = selectedLotRow();
    if (row < 0)
        return QString();
    return LotMarkers::lotLabel(jusogrid->cell(row, Township), jusogrid->cell(row, Village),
                                jusogrid->cell(row, Gubun) == kForest,
                                LotMarkers::lotText(jusogrid->cell(row, Main), jusogrid->cell(row, Sub),
                                                    jusogrid->cell(row, Category)));
}

void DrawingInsert::StartLotMarker()
{
    const int row = selectedLotRow();
    if (imgname->text().isEmpty() || m_markerPending || m_attachmentShown || row < 0
        || !jusogrid->cell(row, Xp).isEmpty())
        return;
    m_viewer->PanMode = 0;
    m_markerPending = true;
    PositionedLayer* layer = m_viewer->CreateCenteredLayer();
    layer->setLocation(LotMarkers::markerLocation(layer->location().center()));
    const QString label = pendingLabel();
    layer->setPainter(LotMarkers::pendingLotMarkerPainter([label] { return label; }, [this](int x, int y) {
        vx->setText(QString::number(x));
        vy->setText(QString::number(y));
    }));
    m_viewer->SelectLayer(layer);
}

void DrawingInsert::ApplyLotMarker()
{
    const int row = selectedLotRow();
    if (vx->text().isEmpty() || vy->text().isEmpty() || !m_markerPending || row < 0
        || !jusogrid->cell(row, Xp).isEmpty())
        return;
    m_viewer->FlattenLayers();   // burns the marker in and leaves its image-pixel centre in vx, vy
    setCell(jusogrid, row, Xp, vx->text());
    setCell(jusogrid, row, Yp, vy->text());
    vx->clear();
    vy->clear();
    m_markerPending = false;
    if (row + 1 < jusogrid->dataRowCount())
        jusogrid->selectRow(row + 1);
}

void DrawingInsert::endPendingMarker()
{
    if (!m_markerPending)
        return;
    vx->clear();
    vy->clear();
    m_markerPending = false;
}

bool DrawingInsert::HasUnmarkedLot() const
{
    for (int r = 0; r < jusogrid->dataRowCount(); ++r)
        if (jusogrid->cell(r, Xp).isEmpty())
            return true;
    return false;
}

void DrawingInsert::showFrontAgain()
{
    if (!m_attachmentShown)
        return;
    showPicked(pathname->text() + imgname->text());
    pathname2->clear();
    imgname2->clear();
    m_attachmentShown = false;
}

void DrawingInsert::jusogridClick(int row)
{
    if (!isCk())
        return;
    showFrontAgain();
    if (!jusogrid->cell(row, Xp).isEmpty())
    {
        const QPointF target(jusogrid->cell(row, Xp).toInt(), jusogrid->cell(row, Yp).toInt());
        const QPointF shift = (target - m_viewer->view()->viewportCenterInImage()) * m_viewer->scale();
        m_viewer->view()->scrollBy(qRound(shift.x()), qRound(shift.y()));
    }
}

void DrawingInsert::xgridClick(int row)
{
    if (showPicked(xgrid->cell(row, Folder) + xgrid->cell(row, FileName)))
        m_attachmentShown = true;
}

void DrawingInsert::PickAttachmentFile()
{
    if (const CheckResult r = DrawingEntry::pickAttachmentCheck(jusogrid->hasData())) {
        refuse(*r);
        return;
    }
    const QString file = pickFile();
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    pathname2->setText(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    imgname2->setText(info.fileName());
    if (!showPicked(file))
        return;
    suiButton15->setEnabled(true);
    m_attachmentShown = true;
}

void DrawingInsert::AddAttachmentToList()
{
    if (imgname2->text().isEmpty())
        return;
    const QString file = pathname2->text() + imgname2->text();
    bool listed = file == pathname->text() + imgname->text();
    for (int r = 0; r < xgrid->dataRowCount() && !listed; ++r)
        listed = xgrid->cell(r, Folder) + xgrid->cell(r, FileName) == file;
    if (listed) {
        Dialogs::current().message("이미 추가한 도면입니다! 확인하십시오.");
        pathname2->clear();
        imgname2->clear();
        part<QPushButton>("suiButton11")->setFocus();
        return;
    }
    addGridRow(xgrid, {kindbox->currentText(), pathname2->text(), imgname2->text(),
                       QString::number(kindbox->currentIndex())});
    xgrid->selectRow(xgrid->dataRowCount() - 1);
    suiButton15->setEnabled(false);
    pathname2->clear();
    imgname2->clear();
}

void DrawingInsert::RemoveAttachmentFromList()
{
    const int row = xgrid->selectedRow();
    if (row < 0 || !Dialogs::current().question("추가한 첨부 서류를 취소하겠습니까?", "확인"))
        return;
    xgrid->removeRow(row);
    if (xgrid->hasData())
        xgrid->selectRow(xgrid->dataRowCount() - 1);
}

void DrawingInsert::ConvertEraYear()
{
    if (xdt->text().isEmpty())
        xdt->setText("0");
    mdate->setText(QString::number(DrawingEntry::ConvertEraYear(xdtgu->currentIndex(), xdt->text().toInt())));
    xsel->setCurrentIndex(0);
    mdate->setFocus();
}

void DrawingInsert::RegisterBundle()
{
    sel->setCurrentIndex(0);
    Tmodule& module = *Tmodule::instance();
    DrawingEntry::Bundle b;
    b.filePicked = !imgname->text().isEmpty();
    b.lotCount = jusogrid->dataRowCount();
    b.year = mdate->text();
    b.unmarkedLot = isCk() && HasUnmarkedLot();
    b.kindCode = P8_Lib::CkKindCode(module, mxkind->currentText());
    QList<Lot> lots;
    for (int r = 0; r < jusogrid->dataRowCount(); ++r) {
        Lot lot{jusogrid->cell(r, jusogrid->columnCount() - 1), jusogrid->cell(r, Gubun) != kLand, jusogrid->cell(r, Main),
                jusogrid->cell(r, Sub), P8_Lib::ZimokCodeOfName(module, jusogrid->cell(r, Category))};
        if (isCk()) {
            lot.xv = jusogrid->cell(r, Xp).toInt();
            lot.yv = jusogrid->cell(r, Yp).toInt();
        }
        b.unknownCategory = b.unknownCategory || lot.zimok == "00";
        lots << lot;
    }
    const int thisYear = QDate::currentDate().year();
    const CheckResult refused =
        isCk() ? DrawingEntry::registerDrawingCheck(b, thisYear) : DrawingEntry::registerBookCheck(b, thisYear);
    if (refused) {
        refuse(*refused);
        return;
    }
    const QString question = isCk() ? "측량결과도 한 묶음을 등록합니다. 등록하겠습니까?"
                                    : "입력한 면적측정부를 등록합니다. 등록하겠습니까?";
    if (!Dialogs::current().question(question, "확인"))
        return;

    Record record;
    record.xdate = mdate->text();
    record.xkind = b.kindCode;
    record.xscale = mscale->currentIndex();
    record.doho = mdoho->text();
    record.remark = remark->text();
    QList<AttachmentSource> attachments;
    int member = 0;
    if (isCk()) {
        record.xno = mxno->text().toInt();
        for (int i = 0; i < 8; ++i)
            record.corners[i] = m_corners[i]->text();
        for (int r = 0; r < xgrid->dataRowCount(); ++r)
            attachments << AttachmentSource{xgrid->cell(r, KindIndex).toInt(),
                                            xgrid->cell(r, Folder) + xgrid->cell(r, FileName)};
        member = ChildWindow::stateOf(this) ? ChildWindow::stateOf(this)->LoginCode : 0;
    } else {
        member = P8_Lib::MemberCodeOfId(module, ChildWindow::stateOf(this) ? ChildWindow::stateOf(this)->LoginId : QString());
    }
    Store(module, m_kind, m_archiveRoot)
        .registerBundle(record, lots, pathname->text() + imgname->text(), attachments, member);
    Dialogs::current().message("등록이 완료되었습니다.");
    if (isCk())
        ResetAfterRegistration();
    else
        clearEntry();
    part<QPushButton>("suiButton7")->setFocus();
}

void DrawingInsert::suiButton2Click()
{
    ResetRegistration();
    part<QPushButton>("suiButton7")->setFocus();
}

// What every reset empties: the pick, the viewer, the lot entry and the lists.
void DrawingInsert::clearEntry()
{
    m_viewer->CancelTool();
    m_viewer->PanMode = 1;
    m_markerPending = false;
    m_attachmentShown = false;
    pathname->clear();
    imgname->clear();
    if (!m_viewer->isEmpty())
        m_viewer->ClearViewer();
    xjuso3->clear();
    xjuso4->clear();
    remark->clear();
    emptyGrid(jusogrid);
    if (isCk()) {
        vx->clear();
        vy->clear();
        for (QLineEdit* c : m_corners)
            c->setText("0");
        pathname2->clear();
        imgname2->clear();
        emptyGrid(xgrid);
        kindbox->setCurrentIndex(0);
        suiButton15->setEnabled(false);
        sel->setCurrentIndex(0);
    } else {
        mdoho->setText("0");
    }
    xsel->setCurrentIndex(0);
}

void DrawingInsert::ResetRegistration()
{
    clearEntry();
    if (isCk()) {
        mdate->setText("0");
        mdoho->setText("0");
        mxno->setText("0");
    }
}

void DrawingInsert::ResetAfterRegistration()
{
    clearEntry();
}

void DrawingInsert::PickIndexSheetFile()
{
    const QString file = pickFile();
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    pathname3->setText(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    imgname3->setText(info.fileName());
    if (showPicked(file))
        EnterOrder::focusField(idxno, true);
}

void DrawingInsert::RegisterIndexSheet()
{
    if (const CheckResult r = DrawingEntry::indexSheetCheck(!imgname3->text().isEmpty(), idxno->text())) {
        refuse(*r);
        return;
    }
    if (!Dialogs::current().question("측량결과도 색인표를 등록합니다. 등록하겠습니까?", "확인"))
        return;
    const int member = ChildWindow::stateOf(this) ? ChildWindow::stateOf(this)->LoginCode : 0;
    Store(*Tmodule::instance(), m_kind, m_archiveRoot)
        .registerIndexSheet(idxno->text().toInt(), pathname3->text() + imgname3->text(), member);
    Dialogs::current().message("등록이 완료되었습니다.");
    pathname3->clear();
    imgname3->clear();
    idxno->setText("0");
    m_viewer->ClearViewer();
    part<QPushButton>("suiButton17")->setFocus();
}
