/*
 * Builds the sheet registration window: a viewer beside an entry form for region, sheet number,
 * scale and remark, plus a box for picking and registering the scan. PickDrawingFile shows a
 * picked file and keeps its absolute path in m_picked. RegisterSheet stores that file under
 * m_archiveRoot with the form's fields, and ResetRegistration then empties the picked file, the
 * boxes and the viewer. The folder of the last pick is written to the settings when the window
 * closes.
 */
#include "drawings/ui/sheet_registration/wd_insertu.h"

#include "lots/ui/regionpicker.h"
#include "drawings/ui/sheetfields.h"
#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "shell/dialogs.h"
#include "shell/picturecheck.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/sourcebrowser.h"
#include "shell/ui/listchooser.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
                        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";
const QString kBadFile = "올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!";
}

Twd_insert::Twd_insert(const WindowContext& context, MapSheets::Kind kind)
    : ChildWindow(context, MapSheets::info(kind).shortName + "_insert", MapSheets::info(kind).noun + " 등록"),
      m_kind(kind)
{
    RunSettings run(this);
    Settings& settings = run.settings;
    // Picks open in the kind's source folder, and registered sheets go under its save folder.
    m_sourceFolder = settings.openDir(MapSheets::info(kind).docKind);
    m_archiveRoot = settings.saveDir(MapSheets::info(kind).docKind);
    // Both sheet kinds take the survey drawings' preview choice.
    m_previewDialog = settings.view(DocKind::Ck);
    buildWindow();
    m_viewer->SelectZoomItem(9);
    // The window opens with nothing picked and the number box at 0.
    ResetRegistration();
    guarded([this] { m_region->fillTownships(); });
    // F10 and F11 are handed to the viewer's own key handling.
    for (int key : {Qt::Key_F10, Qt::Key_F11})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void Twd_insert::buildWindow()
{
    const QString noun = MapSheets::info(m_kind).noun;
    resize(1280, 900);
    m_viewer = new ImageViewerPane(
        viewerBehaviour(), this);

    auto* entry = new QGroupBox(noun + " 정보 입력", this);
    m_region = new RegionPicker(module(), this, "xjuso1", "xjuso2", RegionPicker::Shape::Sheet);
    mdoho = sheetNumberBox("mdoho", "최대 숫자3자리", entry);
    mdoho->setAccessibleName("도호");
    mscale = scaleChooser("mscale", entry);
    mscale->setAccessibleName("축척");
    remark = remarkMemo(entry);
    m_region->setNextField(mdoho);
    // The region picker hands on to mdoho, and a chosen scale moves the focus to the remark.
    connect(mscale, &QComboBox::activated, this, [this] { remark->setFocus(); });
    auto* form = new QFormLayout(entry);
    auto* regionLabel = FormKit::captionFor("지역 :", m_region->township());
    auto* regionRow = new QHBoxLayout;
    regionRow->addWidget(m_region->township());
    regionRow->addWidget(m_region->village());
    form->addRow(regionLabel, regionRow);
    for (auto [caption, field] : {std::pair<QString, QWidget*>{"도호 :", mdoho}, {"축척 :", mscale}, {"비고 :", remark}})
        FormKit::addCaptionedRow(form, caption, field);
    auto* enter = new EnterOrder(this);
    enter->add({mdoho, mscale});

    auto* fileBox = new QGroupBox("도면", this);
    auto* pick = new QPushButton("도면선택", fileBox);
    pick->setObjectName("suiButton7");
    connect(pick, &QPushButton::clicked, this, guard([this] { PickDrawingFile(); }));
    pathname = new QLineEdit(fileBox);
    pathname->setObjectName("pathname");
    pathname->setReadOnly(true);
    pathname->setAccessibleName("폴더");
    imgname = new QLineEdit(fileBox);
    imgname->setObjectName("imgname");
    imgname->setReadOnly(true);
    imgname->setAccessibleName("파일");
    auto* registerButton = new QPushButton("등록", fileBox);
    registerButton->setObjectName("suiButton1");
    connect(registerButton, &QPushButton::clicked, this, guard([this] { RegisterSheet(); }));
    // The bar is shown only while a picked file is loading.
    ImgBar = new QProgressBar(fileBox);
    ImgBar->setObjectName("ImgBar");
    ImgBar->setRange(0, 100);
    auto* fileColumn = new QVBoxLayout(fileBox);
    fileColumn->addWidget(pick);
    fileColumn->addWidget(pathname);
    fileColumn->addWidget(imgname);
    fileColumn->addWidget(registerButton);
    fileColumn->addWidget(ImgBar);

    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config outputs;
    outputs.buttons = {{Op::CapturePrint, "suiButton3"}};
    outputs.captions = {{Op::CapturePrint, "출력"}};
    m_output = new ViewFormOutput(this, m_viewer, outputs);
    auto* otherBox = new QGroupBox("기타", this);
    auto* otherRow = new QHBoxLayout(otherBox);
    for (QToolButton* b : m_output->buttons())
        otherRow->addWidget(b);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(entry);
    rightColumn->addWidget(fileBox);
    rightColumn->addWidget(otherBox);
    rightColumn->addStretch(1);
    auto* closeButton = FormKit::closeButton("closeButton", this);
    rightColumn->addWidget(closeButton, 0, Qt::AlignRight);

    layOutBesideViewer(this, m_viewer, right);
}

void Twd_insert::firstShow()
{
    guarded([this] {
        m_region->townshipSelect();
        part<QPushButton>("suiButton7")->setFocus();
    });
}

void Twd_insert::closeEvent(QCloseEvent* event)
{
    guarded([this] {
        // A window closed without any pick leaves the stored open folder as it was.
        if (m_lastPickedFolder.isEmpty())
            return;
        RunSettings(this).settings.setOpenDir(MapSheets::info(m_kind).docKind, m_lastPickedFolder);
    });
    ChildWindow::closeEvent(event);
}

void Twd_insert::ResetRegistration()
{
    m_viewer->Reset();
    m_picked.clear();
    pathname->clear();
    imgname->clear();
    // The viewer is cleared only when it holds something.
    if (!m_viewer->isEmpty())
        m_viewer->ClearViewer();
    ImgBar->hide();
    ImgBar->setValue(0);
    mdoho->setText("0");
    remark->clear();
}

void Twd_insert::PickDrawingFile()
{
    const QString file = Dialogs::current().openScan(m_previewDialog, "도면선택", m_sourceFolder, kFilter);
    // A cancelled pick returns with the earlier pick and its boxes left in place.
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    m_lastPickedFolder = info.absolutePath() + '/';
    // The zoom in use is read before loading, from the scale combo when the viewer has one and
    // from its scale otherwise. It is applied again after loading, so a new sheet opens at the
    // clerk's zoom.
    const int zoom = m_viewer->ScaleCombo ? m_viewer->ScaleCombo->currentIndex() : m_viewer->viewerScale();
    ImgBar->show();
    m_viewer->ShowWaitPicture();
    ImgBar->setValue(50);
    m_picked = info.absoluteFilePath();
    showPickedFile(pathname, imgname, file);
    try {
        // The picture check runs before the viewer loads. An AppError from either step hides the
        // bar and shows the bad file message.
        PictureCheck::require(file);
        m_viewer->LoadFile(file);
    } catch (const AppError&) {
        ImgBar->hide();
        Dialogs::current().message(kBadFile);
        return;
    }
    // On success the bar reaches 100, the saved zoom is restored, and the focus moves to the
    // township to start the entry.
    ImgBar->setValue(100);
    m_viewer->SelectZoomItem(zoom);
    ImgBar->hide();
    m_region->township()->setFocus();
}

void Twd_insert::RegisterSheet()
{
    // Without a picked file, the clerk is told and sent back to the pick button.
    if (m_picked.isEmpty()) {
        Dialogs::current().message("도면을 선택하십시오!");
        part<QPushButton>("suiButton7")->setFocus();
        return;
    }
    if (!Dialogs::current().question(MapSheets::info(m_kind).nounObject + " 등록하겠습니까?", "확인"))
        return;
    // The fields are gathered in the same order as in correction: region code, number as text,
    // scale index and remark.
    const MapSheets::Fields fields{m_region->regionCode(), QString::number(numberOf(mdoho)), mscale->currentIndex(),
                                   remark->toPlainText()};
    // The viewer lets go of the file before it moves.
    m_viewer->ClearViewer();
    told(MapSheets::registerSheet(module(), m_kind, m_archiveRoot, fields, m_picked, loginMemberCode(this)));
    Dialogs::current().message("등록이 완료되었습니다.");
    // After a sheet is stored, the form resets and the focus returns to the pick button for the
    // next one.
    ResetRegistration();
    part<QPushButton>("suiButton7")->setFocus();
}
