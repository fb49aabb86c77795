/*
 * Lets the clerk pick an index sheet scan through the shared RegistrationView, shows it, and
 * registers it under a volume number typed into idxno. PickIndexSheetFile sets m_picked only after
 * the view has shown the file. RegisterIndexSheet reads m_picked and idxno, stores the sheet under
 * m_archiveRoot, and then empties the panel and the viewer for the next sheet.
 */
#include "drawings/ui/registration/indexsheetentrypanel.h"

#include "drawings/drawingentry.h"
#include "drawings/drawingrecords.h"
#include "drawings/ui/registration/registrationview.h"
#include "shell/dialogs.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/refuseentry.h"
#include "shell/ui/sourcebrowser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

IndexSheetEntryPanel::IndexSheetEntryPanel(RegistrationView& view, QString archiveRoot, QWidget* parent)
    : QWidget(parent), m_view(view), m_archiveRoot(std::move(archiveRoot))
{
    auto* pick = FormKit::button("suiButton17", "도면선택", this);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickIndexSheetFile(); }));
    pathname3 = FormKit::shownText("pathname3", "폴더", this);
    imgname3 = FormKit::shownText("imgname3", "파일 이름", this);
    idxno = new QLineEdit(this);
    idxno->setObjectName("idxno");
    idxno->setMaxLength(3);
    // The box takes digits only, at most three of them, so a filled box holds a number from 0 to
    // 999.
    idxno->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), idxno));
    idxno->setText("0");
    auto* reg = FormKit::button("suiButton18", "등록", this);
    connect(reg, &QPushButton::clicked, this, guard([this] { RegisterIndexSheet(); }));
    auto* form = new QFormLayout;
    FormKit::addCaptionedRow(form, "권번 :", idxno);
    (new EnterOrder(this))->add({idxno, reg});
    auto* column = new QVBoxLayout(this);
    column->addWidget(pick);
    column->addWidget(pathname3);
    column->addWidget(imgname3);
    column->addLayout(form);
    column->addWidget(reg);
    column->addStretch(1);
}

void IndexSheetEntryPanel::PickIndexSheetFile()
{
    const QString file = m_view.pickFile();
    // A cancelled pick returns before anything is cleared, so the sheet picked earlier stays
    // picked.
    if (file.isEmpty())
        return;
    // The boxes and m_picked are cleared before the file is shown, so a file the view cannot show
    // leaves m_picked empty.
    pathname3->clear();
    imgname3->clear();
    m_picked.clear();
    if (!m_view.show(file, RegistrationView::ZoomAfter::Kept))
        return;
    showPickedFile(pathname3, imgname3, file);
    // The path is kept absolute, with the platform's separators; this string, not the two boxes,
    // is what registration stores.
    m_picked = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    EnterOrder::focusField(idxno, true);
}

void IndexSheetEntryPanel::clear()
{
    pathname3->clear();
    imgname3->clear();
    m_picked.clear();
    idxno->setText("0");
}

void IndexSheetEntryPanel::RegisterIndexSheet()
{
    // The check is given only whether a file is picked and the box text. A result that tests true
    // is shown by refuseEntry and stops the registration.
    if (const CheckResult r = DrawingEntry::indexSheetCheck(!m_picked.isEmpty(), idxno->text()))
        return refuseEntry(window(), *r);
    if (!Dialogs::current().question("측량결과도 색인표를 등록합니다. 등록하겠습니까?", "확인"))
        return;
    // Without a child window state above the panel, the member code falls back to 0.
    const int member = ChildWindow::stateOf(this) ? ChildWindow::stateOf(this)->LoginCode : 0;
    told(DrawingRecords::Store(m_view.module, m_view.kind.kind, m_archiveRoot).registerIndexSheet(idxno->text().toInt(), m_picked, member));
    Dialogs::current().message("등록이 완료되었습니다.");
    // After storing, the panel and the viewer are emptied, and the focus goes back to the pick
    // button for the next sheet.
    clear();
    m_view.viewer->ClearViewer();
    findChild<QPushButton*>("suiButton17")->setFocus();
}
