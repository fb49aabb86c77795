/*
 * Runs the attachments tab of the registration window. It keeps its own picked file and shows the
 * draft's attachment list. Adds and removes go to the shared DrawingDraft, and the grid is
 * refilled from the draft's changed(Attachments) signal, so the draft holds the list. Picking or
 * clicking a row shows that file through the view and marks the draft as showing an attachment.
 * When the draft reports that the front is shown again, or it is cleared, the pending pick is
 * dropped.
 */
#include "drawings/ui/registration/attachmentlistpanel.h"

#include "drawings/drawingentry.h"
#include "drawings/drawingrecords.h"
#include "drawings/ui/registration/registrationview.h"
#include "shell/dialogs.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/refuseentry.h"
#include "shell/ui/sourcebrowser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using DrawingRecords::attachmentKindText;

AttachmentListPanel::AttachmentListPanel(RegistrationView& view, QWidget* parent)
    : QWidget(parent), m_view(view), m_draft(view.draft)
{
    auto* pick = FormKit::button("suiButton11", "도면선택", this);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickAttachmentFile(); }));
    pathname2 = FormKit::shownText("pathname2", "폴더", this);
    imgname2 = FormKit::shownText("imgname2", "파일 이름", this);
    kindbox = new QComboBox(this);
    kindbox->setObjectName("kindbox");
    // The kind index 0–2 is stored as the attachment's kind. The grid's hidden fourth column
    // repeats it as a number.
    for (int k = 0; k < 3; ++k)
        kindbox->addItem(attachmentKindText(k));
    kindbox->setAccessibleName("서류 종류");
    suiButton15 = FormKit::button("suiButton15", "추가", this);
    auto* remove = FormKit::button("suiButton10", "취소", this);
    connect(suiButton15, &QPushButton::clicked, this, guard([this] { AddAttachmentToList(); }));
    connect(remove, &QPushButton::clicked, this, guard([this] { RemoveAttachmentFromList(); }));
    xgrid = new CodeGrid("xgrid", "첨부 목록", {"서류 종류", "경로", "파일명", "ckdoc"}, this);
    xgrid->setColumnHidden(3, true);
    m_attachments = GridRows<ListedAttachment>(xgrid, [](const ListedAttachment& a) {
        return QStringList{attachmentKindText(a.kind), a.folder, a.fileName, QString::number(a.kind)};
    });
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { xgridClick(row); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kindbox);
    buttons->addWidget(suiButton15);
    buttons->addWidget(remove);
    auto* column = new QVBoxLayout(this);
    column->addWidget(pick);
    column->addWidget(pathname2);
    column->addWidget(imgname2);
    column->addLayout(buttons);
    column->addWidget(xgrid, 1);
    // Only changes to the Attachments part refill the grid. Other parts leave it alone, except
    // Shown as handled below.
    connect(&m_draft, &DrawingDraft::changed, this, [this](DrawingDraft::Part part) {
        if (part == DrawingDraft::Part::Attachments)
            m_attachments.show(m_draft.attachments());
        else if (part == DrawingDraft::Part::Shown && !m_draft.attachmentShown())
            clearPick();   // the drawing is shown again: nothing picked to add
    });
    connect(&m_draft, &DrawingDraft::cleared, this, &AttachmentListPanel::clear);
    clear();
}

void AttachmentListPanel::clearPick()
{
    pathname2->clear();
    imgname2->clear();
    m_picked.clear();
}

void AttachmentListPanel::clear()
{
    clearPick();
    m_attachments.show(m_draft.attachments());
    kindbox->setCurrentIndex(0);
    // Adding stays disabled until a pick has been shown successfully.
    suiButton15->setEnabled(false);
}

void AttachmentListPanel::PickAttachmentFile()
{
    // The check is given whether the draft already has lots. A returned result refuses the pick
    // with its reason.
    if (const CheckResult r = DrawingEntry::pickAttachmentCheck(!m_draft.lots().isEmpty()))
        return refuseEntry(window(), *r);
    const QString file = m_view.pickFile();
    if (file.isEmpty())
        return;
    clearPick();
    m_draft.setAttachmentShown(true);   // the front is no longer shown, whether the file is taken or not
    // If the view refuses the file, nothing stays picked and suiButton15 remains disabled.
    if (!m_view.show(file, RegistrationView::ZoomAfter::Kept))
        return;
    showPickedFile(pathname2, imgname2, file);
    // Kept as a native absolute path, which is the form passed to m_draft.holds when adding.
    m_picked = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    suiButton15->setEnabled(true);
}

void AttachmentListPanel::AddAttachmentToList()
{
    // m_picked is empty when nothing was picked or the pick was already dropped.
    if (m_picked.isEmpty())
        return;
    const QString file = m_picked;
    // A file already in the draft is not added a second time. The pick is dropped and focus
    // returns to the pick button.
    if (m_draft.holds(file)) {
        Dialogs::current().message("이미 추가한 도면입니다! 확인하십시오.");
        clearPick();
        findChild<QPushButton*>("suiButton11")->setFocus();
        return;
    }
    const QFileInfo picked(file);
    // The folder keeps a trailing separator. Picking C:/scans/a.tif on Windows stores the folder
    // "C:\scans\" and the name "a.tif", with kindbox's index as the kind.
    m_draft.addAttachment(ListedAttachment{kindbox->currentIndex(),
                                           QDir::toNativeSeparators(picked.absolutePath()) + QDir::separator(),
                                           picked.fileName()});
    xgrid->selectRow(int(m_attachments.size()) - 1);
    suiButton15->setEnabled(false);
    clearPick();
}

void AttachmentListPanel::RemoveAttachmentFromList()
{
    const int row = xgrid->selectedRow();
    // No selected row (-1) or a declined question leaves the list unchanged.
    if (row < 0 || !Dialogs::current().question("추가한 첨부 서류를 취소하겠습니까?", "확인"))
        return;
    m_draft.removeAttachment(row);
    // After a removal the selection moves to the last remaining row, not to the neighbour of the
    // removed one.
    if (!m_attachments.isEmpty())
        xgrid->selectRow(int(m_attachments.size()) - 1);
}

void AttachmentListPanel::xgridClick(int row)
{
    // contains guards against a row that is no longer listed. The draft is marked as showing an
    // attachment only when the view shows the file, here at 100% zoom with the bar at 60.
    if (m_attachments.contains(row) && m_view.show(m_attachments.at(row).file(), RegistrationView::ZoomAfter::HundredPercent, 60))
        m_draft.setAttachmentShown(true);
}
