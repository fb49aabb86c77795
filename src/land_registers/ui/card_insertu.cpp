/*
 * Registers scanned land-register card sides. A file picked in the source browser is shown in the
 * viewer and described with a region, a three-level classification, a lot, a building name and a
 * side. "추가" then appends it to a staging grid kept in m_staged. "등록" hands every staged page,
 * with its source file, to CardPages::registerPages under the card archive root, and the callback
 * removes stored rows from the top. m_staging is raised only while a row is being appended. The
 * source folder is read from the settings when the window opens and written back when it closes.
 */
#include "land_registers/ui/card_insertu.h"

#include "land_registers/cardentry.h"
#include "land_registers/cardpages.h"
#include "land_registers/ui/classificationcascade.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/regionpicker.h"
#include "shell/ui/runsettings.h"
#include "shell/dialogs.h"
#include "shell/picturecheck.h"
#include "shell/settings.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/fileexplorerpanel.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/sourcebrowser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indices of the two hidden staging-grid columns, counting from 0 over its twelve headers: 10 is
// "xcode" and 11 is "gubun".
enum Column { Xcode = 10, Gubun };
const QString kFront = "앞면";
const QString kBack = "뒷면";

// setMaxLength counts characters, so this box caps the length at four but does not keep out
// non-digits.
QLineEdit* numberEdit(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(4);
    e->setToolTip("최대 숫자 4자리");
    return e;
}

} // namespace

Tcard_insert::Tcard_insert(const WindowContext& context) : ChildWindow(context, "card_insert", "토지대장 등록")
{
    RunSettings run(this);
    Settings& settings = run.settings;
    // The archive root is read once here, and every registration from this window stores under
    // this value even if the setting changes while the window is open.
    m_archiveRoot = settings.saveDir(DocKind::Card);
    buildWindow();

    const QString source = settings.openDir(DocKind::Card);
    // A configured source folder that no longer exists falls back to the home folder.
    m_browser->setFolder(QFileInfo(source).isDir() ? source : QDir::homePath());
    yjusogrid->setColumnHidden(Xcode, true);
    yjusogrid->setColumnHidden(Gubun, true);
    // ResetStaging runs before the pickers are filled, so the window starts with front checked,
    // empty lot and building boxes and an empty grid.
    ResetStaging();
    guarded([this] {
        m_region->fillTownships();
        m_cascade->fill();
    });

    // F1 and F2 count up the main and sub-number boxes, and F3 empties the sub-number. F7 and F8
    // are passed to the viewer unchanged.
    addFunctionKey(Qt::Key_F1, [this] { LotNumberKeys::countUp(juso5); });
    addFunctionKey(Qt::Key_F2, [this] { LotNumberKeys::countUp(juso6); });
    addFunctionKey(Qt::Key_F3, [this] { juso6->clear(); });
    for (int key : {Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void Tcard_insert::buildWindow()
{
    resize(1280, 900);

    // The source folder.
    m_files = new FileExplorerPanel("*.jpg", this);
    m_browser = m_files->browser();
    // Picking a file shows it and makes it the file that "추가" will stage.
    connect(m_browser, &SourceBrowser::filePicked, this, guard([this] { FileListBox1Click(); }));

    m_viewer = new ImageViewerPane(viewerBehaviour(), this);

    QGroupBox* entry = buildEntry();
    QGroupBox* stagedBox = buildStaged();

    auto* registerButton = FormKit::button("suiButton18", "등록", this);
    connect(registerButton, &QPushButton::clicked, this, guard([this] { RegisterStagedCardPages(); }));
    auto* restart = FormKit::button("suiButton26", "신규", this, "새로 시작");
    connect(restart, &QPushButton::clicked, this, guard([this] { suiButton26Click(); }));
    auto* closeButton = FormKit::closeButton("suiButton1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(registerButton);
    buttons->addWidget(restart);
    buttons->addWidget(closeButton);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(entry);
    rightColumn->addWidget(stagedBox, 1);
    rightColumn->addLayout(buttons);

    auto* split = new QSplitter(this);
    split->addWidget(m_files);
    split->addWidget(m_viewer);
    split->addWidget(right);
    // Only the viewer, at splitter index 1, takes extra width when the window grows.
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

// The description of the page: region, classification, lot, building and side, and "추가".
QGroupBox* Tcard_insert::buildEntry()
{
    auto* entry = new QGroupBox("서류 입력", this);
    auto* form = new QFormLayout;
    m_region = new RegionPicker(module(), this, "xjuso1", "xjuso2");
    auto* regionRow = new QHBoxLayout;
    regionRow->addWidget(m_region->township());
    regionRow->addWidget(m_region->village());
    auto* regionLabel = FormKit::captionFor("지역 :", m_region->township());
    form->addRow(regionLabel, regionRow);

    m_cascade = new ClassificationCascade(module(), this, "juso2", "juso3", "juso4");
    // The region picker passes focus to the first classification level, and the last level passes
    // it to the main number, so a page can be described from township to "추가" by keyboard.
    m_region->setNextField(m_cascade->level(1));
    const char* levelCaptions[3] = {"구분1 :", "구분2 :", "구분3 :"};
    for (int i = 1; i <= 3; ++i) {
        auto* l = FormKit::captionFor(levelCaptions[i - 1], m_cascade->level(i));
        form->addRow(l, m_cascade->level(i));
    }
    juso5 = numberEdit("juso5", entry);
    juso6 = numberEdit("juso6", entry);
    auto* lotRow = new QHBoxLayout;
    lotRow->addWidget(juso5);
    lotRow->addWidget(new QLabel("-", entry));
    lotRow->addWidget(juso6);
    auto* lotLabel = FormKit::captionFor("지번 :", juso5);
    juso6->setAccessibleName("부번");
    form->addRow(lotLabel, lotRow);
    juso7 = FormKit::byteLimitedEdit("juso7", 100, entry, "최대 한글 50자리");
    FormKit::addCaptionedRow(form, "건물 :", juso7);

    FRck = new QButtonGroup(this);
    FRck->setObjectName("FRck");
    auto* front = new QRadioButton(kFront, entry);
    front->setObjectName("FRck0");
    auto* back = new QRadioButton(kBack, entry);
    back->setObjectName("FRck1");
    // StageCardPage stores these ids as the side. Back is 1; front and an unchecked group both
    // give 0.
    FRck->addButton(front, 0);
    FRck->addButton(back, 1);
    auto* sideRow = new QHBoxLayout;
    sideRow->addWidget(front);
    sideRow->addWidget(back);
    form->addRow(new QLabel("면 :", entry), sideRow);

    suiButton4 = FormKit::button("suiButton4", "추가", entry);
    connect(suiButton4, &QPushButton::clicked, this, guard([this] { StageCardPage(); }));
    auto* legend = new QLabel("F1:본번증가  F2:부번증가  F3:부번삭제  F7:뷰어확대  F8:뷰어축소", entry);
    legend->setObjectName("Label14");
    auto* entryColumn = new QVBoxLayout(entry);
    entryColumn->addLayout(form);
    entryColumn->addWidget(suiButton4);
    entryColumn->addWidget(legend);
    entryColumn->addStretch(1);

    m_enter = new EnterOrder(this);
    // Enter moves through the three levels, the main number, the sub-number and the building, and
    // ends on "추가".
    m_enter->add({m_cascade->level(1), m_cascade->level(2), m_cascade->level(3), juso5, juso6, juso7, suiButton4});
    m_cascade->setNextField(juso5);
    return entry;
}

// The pages added so far, with "취소".
QGroupBox* Tcard_insert::buildStaged()
{
    auto* stagedBox = new QGroupBox("추가된 서류", this);
    yjusogrid = new CodeGrid("yjusogrid", "추가된 서류",
                             {"구읍면", "동리", "구분1", "구분2", "구분3", "본번", "부번", "집합건물", "면", "파일경로",
                              "xcode", "gubun"},
                             stagedBox);
    // GridRows keeps the StagedPage list and the grid in step and draws each row with stagedTexts.
    // Rows are added, removed and cleared through m_staged.
    m_staged.emplace(yjusogrid, stagedTexts);
    connect(yjusogrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { yjusogridClick(row); }); });
    auto* unstage = FormKit::button("suiButton2", "취소", stagedBox);
    connect(unstage, &QPushButton::clicked, this, guard([this] { UnstageCardPage(); }));
    auto* stagedColumn = new QVBoxLayout(stagedBox);
    stagedColumn->addWidget(yjusogrid, 1);
    stagedColumn->addWidget(unstage, 0, Qt::AlignRight);
    return stagedBox;
}

void Tcard_insert::firstShow()
{
    // A first file that cannot be shown says so; the villages of the first township come all the
    // same, or every "추가" would be refused for want of a village.
    guarded([this] { FileListBox1Click(); });
    guarded([this] {
        m_region->townshipSelect();
        m_region->township()->setFocus();
    });
}

void Tcard_insert::FileListBox1Click()
{
    // With nothing selected, the picked file is cleared, so "추가" has no file until another one is
    // picked.
    const QString file = m_browser->selectedFile();
    if (file.isEmpty()) {
        m_files->clear();
        return;
    }
    m_files->picked().pick(file);
    m_viewer->ShowFile(file);
    m_browser->files()->setFocus();
}

QStringList Tcard_insert::stagedTexts(const StagedPage& p)
{
    const CardPages::Fields& f = p.fields;
    // The texts follow the grid's column order. The side is written as 뒷면 for 1 and 앞면 for
    // anything else, and the last two texts fill the hidden xcode and gubun columns.
    return {p.township, p.village, p.gubun1, p.gubun2, p.gubun3, f.juso1, f.juso2, f.juso3,
            f.frck == 1 ? kBack : kFront, p.source, f.xcode, QString::number(f.gubun)};
}

bool Tcard_insert::IsFileStaged(const QString& file) const
{
    // Staged files are matched by their exact path text.
    return std::any_of(m_staged->rows().begin(), m_staged->rows().end(),
                       [&file](const StagedPage& p) { return p.source == file; });
}

void Tcard_insert::refuse(const Refusal& r)
{
    Dialogs::current().message(r.message);
    // A refusal naming "FileListBox1" concerns the picked file, so focus goes to the file list.
    // Any other field is found by object name, such as "juso5", and focused with its text selected
    // when the refusal asks for that.
    if (r.field == "FileListBox1")
        m_browser->files()->setFocus();
    else
        EnterOrder::focusField(findChild<QWidget*>(r.field), r.selectText);
}

void Tcard_insert::StageCardPage()
{
    const QString file = m_files->picked().file();
    const CardEntry::Description d{m_region->villageText(), juso5->text(), juso6->text(), m_cascade->text(3),
                                   m_cascade->code3(), juso7->text()};
    const bool picked = !file.isEmpty();
    // The already-staged test runs only when a file is picked; with no file, stageCheck gets false
    // for both flags.
    if (const CheckResult r = CardEntry::stageCheck(picked, picked && IsFileStaged(file), d)) {
        refuse(*r);
        return;
    }
    PictureCheck::require(file);
    // While the row is appended, m_staging is raised. Any row choice the grid reports meanwhile is
    // then ignored by yjusogridClick, and the viewer keeps its file.
    m_staging = true;
    // Names are kept for the grid and codes for storage. With no side checked, checkedId is -1, so
    // front (0) is stored.
    m_staged->append({m_region->townshipText(), m_region->villageText(), m_cascade->text(1), m_cascade->text(2),
                      m_cascade->text(3),
                      CardPages::Fields{m_region->regionCode(), d.level3Code, juso5->text(), juso6->text(),
                                        juso7->text(), FRck->checkedId() == 1 ? 1 : 0},
                      file});
    m_staging = false;

    // After staging, the browser steps to the next file and shows it, and the main number is
    // focused with its text selected.
    m_browser->selectNext();
    FileListBox1Click();
    EnterOrder::focusField(juso5, true);
}

void Tcard_insert::UnstageCardPage()
{
    const int row = yjusogrid->selectedRow();
    // "취소" leaves alone any row with an empty township name, and yjusogridClick ignores such rows
    // too.
    if (m_staged->contains(row) && !m_staged->at(row).township.isEmpty())
        m_staged->removeAt(row);
}

void Tcard_insert::yjusogridClick(int row)
{
    if (m_staging || !m_staged->contains(row) || m_staged->at(row).township.isEmpty())
        return;
    // Showing a staged row deselects the browser and clears the picked file, so "추가" has no file
    // until one is picked again.
    m_browser->files()->clearSelection();
    m_browser->files()->setCurrentItem(nullptr);
    m_files->clear();
    m_viewer->ShowFile(m_staged->at(row).source);
}

void Tcard_insert::RegisterStagedCardPages()
{
    // An empty grid refuses registration and sends focus back to the township.
    if (m_staged->isEmpty()) {
        Dialogs::current().message("서류를 추가한 후 등록하십시오!");
        m_region->township()->setFocus();
        return;
    }
    if (!Dialogs::current().question("추가된 서류를 등록하겠습니까?", "확인"))
        return;
    Tmodule& module = this->module();
    // A page leaves the staging grid as soon as it is stored, so a failure part-way leaves exactly
    // the pages still to be stored, and a second "등록" never stores one twice.
    m_viewer->ClearViewer();
    QList<CardPages::Staged> batch;
    for (const StagedPage& page : m_staged->rows())
        batch.append({page.fields, page.source});
    // The batch is a separate list, so removing grid rows in the callback does not change what
    // registerPages walks through. The callback drops as many rows from the top as it is told were
    // stored, because the batch follows row order.
    told(CardPages::registerPages(module, m_archiveRoot, batch, [this](int stored) {
        for (int i = 0; i < stored; ++i)
            m_staged->removeAt(0);
    }));
    Dialogs::current().message("등록이 완료되었습니다.");
    // After registration the grid is emptied, the side is reset to front and the browser is
    // refreshed. FileListBox1Click then shows whatever file is selected.
    ClearStaging();
    FileListBox1Click();
    m_region->township()->setFocus();
}

void Tcard_insert::ClearStaging()
{
    FRck->button(0)->setChecked(true);
    m_viewer->ClearViewer();
    m_browser->refresh(0);
    m_staged->clear();
}

void Tcard_insert::ResetStaging()
{
    // Unlike ClearStaging, this also cancels any viewer tool and empties the lot and building
    // boxes. The region and classification choices stay as they are.
    m_viewer->CancelTool();
    m_staging = false;
    juso5->clear();
    juso6->clear();
    juso7->clear();
    ClearStaging();
}

void Tcard_insert::suiButton26Click()
{
    // "신규" asks first, because it discards every staged row and the typed lot.
    if (!Dialogs::current().question("신규로 시작하겠습니까?", "확인"))
        return;
    ResetStaging();
    FileListBox1Click();
    m_region->township()->setFocus();
}

void Tcard_insert::closeEvent(QCloseEvent* event)
{
    guarded([this] {
        QString folder = m_browser->folder();
        // A slash is added to a folder longer than three characters that lacks one. For example,
        // "D:/scans" is stored as "D:/scans/", while "C:/" is stored as it is.
        if (folder.length() > 3 && !folder.endsWith('/'))
            folder += '/';
        RunSettings(this).settings.setOpenDir(DocKind::Card, folder);
    });
    ChildWindow::closeEvent(event);
}
