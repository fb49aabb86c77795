/*
 * Builds the standby-name conversion window: a browser of jpg and bmp files, an image viewer, a
 * grid of staged pages and a front-number field. Picking a file previews it only when
 * StandbyNames::IsStandbyImage accepts its name. "추가" stages every accepted name in the browsed
 * folder, in list order, as one volume, and only while nothing is staged yet. "변환" hands the
 * staged rows and the front number to StandbyNames::convert, shows its outcome message and then
 * calls Reset. The Staging flag makes file and grid clicks do nothing while a volume is being
 * gathered.
 */
#include "admin/ui/fconvu.h"

#include "admin/ui/reportgrid.h"
#include "shell/dialogs.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/fileexplorerpanel.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/sourcebrowser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Columns of fgrid, in the same order as its headings and the row mapper below.
enum Column { Sequence, Folder, Name };

} // namespace

Tfconv::Tfconv(const WindowContext& context) : ChildWindow(context, "fconv", "대기 파일명 변환")
{
    buildWindow();
    m_browser->setFolder(QDir::homePath());
    // Reset puts the widgets into their start state once buildWindow has created them all.
    guarded([this] { Reset(); });
}

void Tfconv::buildWindow()
{
    // The list shows jpg and bmp files in any letter case; the conversion takes only IsStandbyImage.
    m_files = new FileExplorerPanel("*.jpg;*.bmp", this);
    m_browser = m_files->browser();
    m_browser->files()->setObjectName("ShellListView1");
    connect(m_browser, &SourceBrowser::folderChanged, this, guard([this] {
                // A new folder opens with no file chosen: "추가" waits for the user's choice.
                m_browser->files()->clearSelection();
                ShellTreeView1Click();
            }));
    connect(m_browser, &SourceBrowser::filePicked, this, guard([this] { ShellListView1Click(); }));

    auto* viewerPanel = new QGroupBox("이미지 뷰어", this);
    m_viewer = new ImageViewerPane(viewerBehaviour(), viewerPanel);
    (new QVBoxLayout(viewerPanel))->addWidget(m_viewer);

    auto* stagedPanel = new QGroupBox("추가된 서류 (한 권)", this);
    fgrid = new CodeGrid("fgrid", "추가된 서류 (한 권)", {"순번", "파일경로", "파일명"}, stagedPanel);
    // The sequence column is 1-based: the row at index 0 shows "1".
    m_staged.emplace(fgrid, [](const StandbyNames::Staged& f, int index) {
        return QStringList{QString::number(index + 1), f.folder, f.name};
    });
    // Row clicks run through guarded like the button handlers.
    connect(fgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { fgridClick(row); }); });
    suiButton3 = FormKit::button("suiButton3", "추가", stagedPanel, "폴더의 이미지 추가");
    connect(suiButton3, &QPushButton::clicked, this, guard([this] { suiButton3Click(); }));
    auto* remove = FormKit::button("suiButton2", "취소", stagedPanel, "선택한 서류 제외");
    connect(remove, &QPushButton::clicked, this, guard([this] { suiButton2Click(); }));
    auto* stagedColumn = new QVBoxLayout(stagedPanel);
    auto* stagedButtons = new QHBoxLayout;
    stagedButtons->addWidget(suiButton3);
    stagedButtons->addWidget(remove);
    stagedButtons->addStretch(1);
    stagedColumn->addLayout(stagedButtons);
    stagedColumn->addWidget(fgrid, 1);

    auto* attributes = new QGroupBox("변환할 속성", this);
    f_num = new QLineEdit("0", attributes);
    f_num->setObjectName("f_num");
    // "#0": an optional digit or sign, then a digit.
    f_num->setValidator(new QRegularExpressionValidator(QRegularExpression("[-+0-9]?[0-9]"), f_num));
    // When the field is left, its text is normalised by frontNumber, so a text without any digit
    // becomes "0".
    connect(f_num, &QLineEdit::editingFinished, this, [this] { f_num->setText(frontNumber()); });
    auto* numberLabel = FormKit::captionFor("변환할 파일 앞번호 :", f_num);
    (new QFormLayout(attributes))->addRow(numberLabel, f_num);

    auto* run = new QGroupBox("실행", this);
    suiButton18 = FormKit::button("suiButton18", "변환", run, "등록(대기) 실행");
    connect(suiButton18, &QPushButton::clicked, this, guard([this] { suiButton18Click(); }));
    auto* again = FormKit::button("suiButton26", "신규", run, "새로 시작");
    connect(again, &QPushButton::clicked, this, guard([this] { suiButton26Click(); }));
    auto* closeButton = FormKit::button("suiButton1", "닫기", run);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    suiProgressBar1 = percentBar("suiProgressBar1", run);
    auto* runColumn = new QVBoxLayout(run);
    auto* runButtons = new QHBoxLayout;
    runButtons->addWidget(suiButton18);
    runButtons->addWidget(again);
    runButtons->addWidget(closeButton);
    runColumn->addLayout(runButtons);
    runColumn->addWidget(suiProgressBar1);

    auto* enter = new EnterOrder(this);
    // Enter in the front-number field moves on to the "변환" button.
    enter->add({f_num, suiButton18});

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(stagedPanel, 1);
    rightColumn->addWidget(attributes);
    rightColumn->addWidget(run);

    auto* split = new QSplitter(this);
    split->addWidget(m_files);
    split->addWidget(viewerPanel);
    split->addWidget(right);
    // Only the viewer panel takes the extra width when the window grows.
    split->setStretchFactor(1, 1);
    (new QVBoxLayout(this))->addWidget(split);
    resize(1280, 860);
}

QString Tfconv::frontNumber() const
{
    // A number box turns an empty text into "0".
    const QString text = f_num->text().trimmed();
    // Any text holding a digit is kept as typed: "+5" stays "+5", while an empty or sign-only text
    // such as "-" gives "0".
    return text.contains(QRegularExpression("[0-9]")) ? text : QStringLiteral("0");
}

void Tfconv::Reset()
{
    m_viewer->Reset();
    // Staging is cleared before ShellTreeView1Click and the other steps, so that clicks work again
    // after a reset.
    Staging = false;
    suiButton3->setEnabled(true);
    f_num->setText("0");
    m_viewer->SelectZoomItem(3);
    m_files->picked().clear();
    suiProgressBar1->setValue(0);
    m_viewer->ClearImage();
    // The folder is refreshed first and its selection cleared after, so that the window starts
    // with no file chosen.
    m_browser->refresh();
    m_browser->files()->clearSelection();
    ShellTreeView1Click();
    // Emptying the staged volume is what lets "추가" stage a new one.
    m_staged->clear();
}

void Tfconv::ShellTreeView1Click()
{
    m_files->showBrowsedFolder();
    m_viewer->ClearImage();
}

void Tfconv::ShellListView1Click()
{
    // Clicks that arrive while a volume is being gathered are ignored.
    if (Staging)
        return;
    const QString file = m_browser->selectedFile();
    if (file.isEmpty())
        return;
    const QString name = QFileInfo(file).fileName();
    // A file whose name is not a standby image is dropped from the pick, and the viewer is emptied
    // instead of showing it.
    if (!StandbyNames::IsStandbyImage(name)) {
        m_files->picked().dropName();
        m_viewer->ClearImage();
        return;
    }
    m_files->picked().pickName(name);
    m_viewer->LoadFile(m_files->picked().file());
    m_viewer->ScaleComboChange();
    m_viewer->ImgViewClick();
}

void Tfconv::fgridClick(int row)
{
    if (Staging)
        return;
    // The browser selection and the pick are cleared so that the viewer shows the staged file and
    // not the one chosen in the browser.
    m_browser->files()->clearSelection();
    m_files->picked().clear();
    ShellTreeView1Click();
    const StandbyNames::Staged& f = m_staged->at(row);
    m_viewer->LoadFile(f.folder + f.name);
    m_viewer->ScaleComboChange();
}

void Tfconv::suiButton3Click()
{
    // Any selected file is enough to start; the volume itself is built from every list item, not
    // only from the selected one.
    if (m_browser->selectedFile().isEmpty())
        return;
    // Only one volume can be staged at a time; "신규" empties it first.
    if (!m_staged->isEmpty()) {
        Dialogs::current().message("등록이 이미 준비중입니다! 신규로 시작하십시오.");
        return;
    }
    suiButton3->setEnabled(false);
    suiProgressBar1->setValue(0);
    // Staging stays true for the whole loop, which blocks file and grid clicks until the volume is
    // shown.
    Staging = true;
    const QListWidget* list = m_browser->files();
    QList<StandbyNames::Staged> volume;
    for (int i = 0; i < list->count(); ++i) {
        const QString name = list->item(i)->text();
        if (StandbyNames::IsStandbyImage(name))
            volume.append({m_files->picked().folder(), name});
        suiProgressBar1->setValue(percentDone(i + 1, list->count()));
    }
    // The gathered volume replaces whatever the grid showed.
    m_staged->show(volume);
    Staging = false;
    ShellTreeView1Click();
    EnterOrder::focusField(f_num, true);
}

void Tfconv::suiButton2Click()
{
    const int row = fgrid->selectedRow();
    // With no row selected, nothing is removed.
    if (row >= 0)
        m_staged->removeAt(row);
}

void Tfconv::suiButton26Click()
{
    // Reset runs only when the user confirms the question.
    if (Dialogs::current().question("신규로 시작하겠습니까?", "확인"))
        Reset();
}

void Tfconv::suiButton18Click()
{
    if (m_staged->isEmpty()) {
        Dialogs::current().message("서류를 추가한 후 등록하십시오!");
        fgrid->setFocus();
        return;
    }
    const QString front = frontNumber();
    // frontNumber returns "0" whenever the field has no digit, so this refuses an empty or
    // sign-only field as well as an explicit 0.
    if (front == "0") {
        Dialogs::current().message("필수 정보를 입력한 후 등록하십시오!");
        EnterOrder::focusField(f_num);
        return;
    }
    if (!Dialogs::current().question("선택한 서류들을 변환하겠습니까?", "확인"))
        return;
    suiProgressBar1->setValue(0);
    const QList<StandbyNames::Unconverted> kept =
        StandbyNames::convert(m_staged->rows(), front, [this](int percent) { suiProgressBar1->setValue(percent); });
    Dialogs::current().message(StandbyNames::outcomeMessage(kept, front));
    // The window resets after every conversion, including a partial one, so the volume has to be
    // staged again.
    Reset();
}
