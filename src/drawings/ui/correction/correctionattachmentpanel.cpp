/*
 * Lists the back side and attached papers stored for the open drawing, shows a chosen one in the
 * viewer in the drawing's place, and lets a scanned file be picked and added, a stored paper's
 * kind changed or a paper restored. The panel follows the drawing's opened and closed signals:
 * opening refills the grid from the store by the drawing's xbun, closing empties it. A picked file
 * is first loaded into the viewer, and only when that succeeds does its absolute path become the
 * file to add and the add button come on. Each change asks for confirmation, goes through the
 * drawing's corrector, reports, then reloads the grid.
 */
#include "drawings/ui/correction/correctionattachmentpanel.h"

#include "drawings/opendrawing.h"
#include "drawings/ui/correction/correctionview.h"
#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "shell/dialogs.h"
#include "shell/settings.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/sourcebrowser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using DrawingRecords::Attachment;
using ZoomAfter = CorrectionView::ZoomAfter;

namespace {

// The order is the stored kind number: index 0 is the back side. kindbox->currentIndex() is what
// add and change pass on, and a shown paper's kind selects the item at the same index.
const QStringList kAttachmentKinds{"뒷면", "첨부 도면", "첨부 서류"};

// A yes/no question titled "확인"; true only when the clerk confirms.
bool ask(const QString& question)
{
    return Dialogs::current().question(question, "확인");
}

} // namespace

CorrectionAttachmentPanel::CorrectionAttachmentPanel(CorrectionView& view, QWidget* parent)
    : QWidget(parent), m_view(view)
{
    auto* column = new QVBoxLayout(this);
    ygrid = new CodeGrid("ygrid", "등록된 뒷면, 첨부서류", {"서류종류", "name"}, this);
    // The name column stays in each row but is hidden, so the grid shows only the kind text.
    ygrid->setColumnHidden(1, true);
    m_attachments = GridRows<Attachment>(ygrid, [](const Attachment& a) {
        return QStringList{DrawingRecords::attachmentKindText(a.kind), a.name};
    });
    m_attachments.setColour(CodeGrid::lighterRow());
    connect(ygrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { ShowAttachmentForEdit(r); }); });
    m_attachmentPanel = new QGroupBox("등록된 뒷면, 첨부서류", this);
    (new QVBoxLayout(m_attachmentPanel))->addWidget(ygrid);
    column->addWidget(m_attachmentPanel, 1);
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    pathname2 = FormKit::shownText("pathname2", "폴더", box);
    imgname2 = FormKit::shownText("imgname2", "파일 이름", box);
    kindbox = new QComboBox(box);
    kindbox->setObjectName("kindbox");
    kindbox->addItems(kAttachmentKinds);
    auto* pick = FormKit::button("suiButton11", "도면선택", box);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickAttachmentFile(); }));
    m_addAttachment = FormKit::button("suiButton12", "추가", box);
    connect(m_addAttachment, &QPushButton::clicked, this, guard([this] { AddAttachmentToBundle(); }));
    auto* change = FormKit::button("suiButton3", "수정", box);
    connect(change, &QPushButton::clicked, this, guard([this] { ChangeAttachmentKind(); }));
    auto* restore = FormKit::button("suiButton2", "복구", box);
    restore->setToolTip("입력 폴더로 복구");
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreAttachment(); }));
    form->addRow("폴더 :", pathname2);
    form->addRow("파일 :", imgname2);
    form->addRow("종류 :", kindbox);
    form->addRow(FormKit::inRow({pick, m_addAttachment, change, restore}));
    column->addWidget(box);
    // Connected before the first fill, and the drawing's current state applied at once, so a
    // drawing already open when the panel is built is listed without waiting for a signal.
    connect(&view.drawing, &OpenDrawing::opened, this, &CorrectionAttachmentPanel::reload);
    connect(&view.drawing, &OpenDrawing::closed, this, &CorrectionAttachmentPanel::clear);
    view.drawing.isOpen() ? reload() : clear();
}

void CorrectionAttachmentPanel::clearPick()
{
    pathname2->clear();
    imgname2->clear();
    m_pickedFile.clear();
}

void CorrectionAttachmentPanel::clear()
{
    m_attachments.clear();
    clearPick();
    kindbox->setCurrentIndex(0);
    // Nothing is picked after a clear, so adding stays off until a file is picked again.
    m_addAttachment->setEnabled(false);
}

void CorrectionAttachmentPanel::reload()
{
    // Lowered while the grid is refilled, so a row choice arriving in between is ignored by
    // ShowAttachmentForEdit.
    m_attachmentsReady = false;
    // The pick is dropped on every reload; with m_pickedFile empty, AddAttachmentToBundle does
    // nothing even if its button is still enabled.
    clearPick();
    kindbox->setCurrentIndex(0);
    m_attachments.show(m_view.drawing.store().attachments(m_view.drawing.xbun()));
    m_attachmentsReady = true;
    // The title carries the row count, e.g. three stored papers give "(3건)".
    m_attachmentPanel->setTitle(QString("등록된 뒷면, 첨부서류 (%1건)").arg(m_attachments.size()));
}

void CorrectionAttachmentPanel::ShowAttachmentForEdit(int row)
{
    if (!m_attachmentsReady || !m_attachments.contains(row))
        return;
    const Attachment& shown = m_attachments.at(row);
    // A stored kind outside 0..2 still selects a real item: 5 selects item 2, -1 selects item 0.
    kindbox->setCurrentIndex(qBound(0, shown.kind, 2));
    // The back of the drawing keeps the zoom it is compared at; other papers open at the default.
    m_view.showOther(m_view.drawing.store().attachmentFile(m_view.drawing.record(), shown), 60,
                     shown.kind == 0 ? ZoomAfter::Kept : ZoomAfter::Default);
}

void CorrectionAttachmentPanel::PickAttachmentFile()
{
    // There is nothing to attach to until a drawing is open and shown, so the clerk is asked to
    // choose one.
    if (!m_view.drawingShown()) {
        Dialogs::current().message("수정할 측량결과도를 먼저 선택하십시오!");
        m_view.drawing.askForDrawing();
        return;
    }
    const RunSettings run(this);
    const Settings& settings = run.settings;
    const QString file = Dialogs::current().openScan(
        settings.view(DocKind::Ck), "등록할 측량 결과도 선택", settings.openDir(DocKind::Ck),
        "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
        "Bitmaps (*.bmp)|*.bmp");
    if (file.isEmpty())
        return;
    // The old pick is dropped and adding turned off before the load, so a file that fails to load
    // leaves nothing to add.
    clearPick();
    m_addAttachment->setEnabled(false);
    try {
        // The bar starts at 50 and the file opens at the picked-file zoom; a load error is
        // reported and the panel stays with nothing picked.
        m_view.showOther(file, 50, ZoomAfter::PickedFile);
    } catch (const AppError&) {
        Dialogs::current().message("올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!");
        return;
    }
    showPickedFile(pathname2, imgname2, file);
    // The absolute path is kept as what gets added; the two boxes only display it.
    m_pickedFile = QFileInfo(file).absoluteFilePath();
    m_addAttachment->setEnabled(true);
}

void CorrectionAttachmentPanel::AddAttachmentToBundle()
{
    OpenDrawing& drawing = m_view.drawing;
    if (!drawing.isOpen() || m_pickedFile.isEmpty())
        return;
    if (!ask("선택한 첨부 서류를 추가하겠습니까?"))
        return;
    // The kind is the one chosen in the box at the moment of adding, e.g. "첨부 서류" stores kind 2.
    told(drawing.corrector().addAttachment(drawing.xbun(), kindbox->currentIndex(), m_pickedFile));
    Dialogs::current().message("추가가 완료되었습니다.");
    // Turned off after a successful add so the same file is not added twice; reload also drops the
    // pick.
    m_addAttachment->setEnabled(false);
    reload();
}

void CorrectionAttachmentPanel::ChangeAttachmentKind()
{
    // Acts on the grid's selected row with the kind now in the box, not on the last row shown.
    const int row = ygrid->selectedRow();
    if (!m_view.drawing.isOpen() || !m_attachments.contains(row))
        return;
    if (!ask("선택한 첨부 서류 종류를 수정하겠습니까?"))
        return;
    m_view.drawing.corrector().changeAttachmentKind(m_attachments.at(row), kindbox->currentIndex());
    Dialogs::current().message("수정이 완료되었습니다.");
    reload();
}

void CorrectionAttachmentPanel::RestoreAttachment()
{
    const int row = ygrid->selectedRow();
    OpenDrawing& drawing = m_view.drawing;
    if (!drawing.isOpen() || !m_attachments.contains(row))
        return;
    if (!ask("선택한 첨부 서류를 복구하겠습니까?"))
        return;
    // The corrector's result is passed to the drawing to build the message the clerk sees.
    const QString restored = told(drawing.corrector().restoreAttachment(m_attachments.at(row)));
    Dialogs::current().message(drawing.restoredMessage(restored));
    reload();
    // The viewer is left empty after a restore, so drawingShown() is false until a drawing is
    // shown again.
    m_view.viewer->ClearViewer();
}
