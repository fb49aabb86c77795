/*
 * Stages the image files of a browsed source folder as the pages of one volume, then registers
 * that volume into standby. The file browser, the viewer and the volume fields with their
 * staged-page grid sit side by side in a splitter. StageFolderImages checks every image file in
 * the folder, then lists each one's folder and name in list order. RegisterVolume checks the typed
 * fields against the staged page count, asks for confirmation, and passes the page paths and the
 * settings' archive root to Volumes::registerVolume before clearing the staging. While m_staging
 * is set, clicks on the file list and on the staged grid are ignored. Closing the window stores
 * the browsed folder as this kind's open folder.
 */
#include "resolutions_plans/ui/registration/idn_insertu.h"

#include "shell/ui/runsettings.h"
#include "resolutions_plans/ui/volumefields.h"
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
#include "shell/ui/sourcebrowser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Column positions in the staged grid, used to set its widths.
enum Column { Page, Folder, FileName };

} // namespace

VolumeInsertForm::VolumeInsertForm(const WindowContext& context, DocKind kind, const QString& formName,
                                       const QString& caption)
    : ChildWindow(context, formName, caption), m_kind(VolumeKind::of(kind))
{
    RunSettings run(this);
    Settings& settings = run.settings;
    // The archive root is read once, when the window is built, from this kind's save folder.
    m_archiveRoot = settings.saveDir(kind);
    buildWindow();

    const QString source = settings.openDir(kind);
    // The stored open folder is used only if it is still a directory; otherwise browsing starts at
    // the home folder.
    m_browser->setFolder(QFileInfo(source).isDir() ? source : QDir::homePath());
    // The year defaults to the current year as "yyyy"; edate, for kinds that have it, defaults to
    // today as "yyyy-MM-dd".
    f_sdate->setValue(QDate::currentDate().toString("yyyy"));
    if (m_fields.edate)
        m_fields.edate->setValue(QDate::currentDate().toString("yyyy-MM-dd"));
    // This must follow buildWindow, because the reset uses the viewer, the add button and the
    // staged rows.
    ResetVolumeRegistration();

    for (int key : {Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

QWidget* VolumeInsertForm::buildVolumeFields()
{
    auto* box = new QGroupBox("등록할 한 권의 정보", this);
    auto* form = new QFormLayout(box);
    f_sdate = volumeYearBox("f_sdate", box);
    FormKit::addCaptionedRow(form, "시행연도 :", f_sdate);
    auto* registerButton = FormKit::button("suiButton18", "등록", this, "등록(대기) 실행");
    connect(registerButton, &QPushButton::clicked, this, guard([this] { RegisterVolume(); }));
    m_enter = new EnterOrder(this);
    // The kind's fields are added with the "f_" prefix. Enter order is the year, then those fields
    // in their own order, then the register button.
    m_fields = VolumeFields::addTo(m_kind, form, "f_", box);
    m_enter->add(QList<QWidget*>{f_sdate} + m_fields.order() + QList<QWidget*>{registerButton});
    auto* restart = FormKit::button("suiButton26", "신규", this, "새로 시작");
    connect(restart, &QPushButton::clicked, this, guard([this] { suiButton26Click(); }));
    auto* closeButton = FormKit::closeButton("suiButton1", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(registerButton);
    buttons->addWidget(restart);
    buttons->addWidget(closeButton);
    form->addRow(buttons);
    return box;
}

void VolumeInsertForm::buildWindow()
{
    resize(1280, 900);

    m_files = new FileExplorerPanel("*.jpg;*.bmp", this);
    m_browser = m_files->browser();
    m_browser->files()->setObjectName("ShellListView1");
    m_browser->files()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    suiButton3 = FormKit::button("suiButton3", "추가", m_files);
    connect(suiButton3, &QPushButton::clicked, this, guard([this] { StageFolderImages(); }));
    m_files->addBelow(suiButton3);
    connect(m_browser, &SourceBrowser::filePicked, this, guard([this] { ShellListView1Click(); }));
    connect(m_browser, &SourceBrowser::folderChanged, this, guard([this] { ShellTreeView1Click(); }));

    m_viewer = new ImageViewerPane(viewerBehaviour(), this);

    auto* stagedBox = new QGroupBox("추가된 서류 (한 권)", this);
    fgrid = new CodeGrid("fgrid", "추가된 서류 (한 권)", {"순번", "파일경로", "파일명"}, stagedBox);
    // The pages are numbered by their place in the list, so a removal renumbers those after it.
    m_staged = std::make_unique<GridRows<StagedFile>>(fgrid, [](const StagedFile& f, int index) {
        // For example, after the second of four pages is removed, the former third row shows 2.
        return QStringList{QString::number(index + 1), f.folder, f.name};
    });
    fgrid->setColumnWidth(Page, 40);
    fgrid->setColumnWidth(Folder, 214);
    fgrid->setColumnWidth(FileName, 150);
    connect(fgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { fgridClick(row); }); });
    auto* unstage = FormKit::button("suiButton2", "취소", stagedBox);
    connect(unstage, &QPushButton::clicked, this, guard([this] { RemoveStagedFile(); }));
    suiProgressBar1 = new QProgressBar(stagedBox);
    suiProgressBar1->setObjectName("suiProgressBar1");
    suiProgressBar1->setRange(0, 100);
    auto* stagedColumn = new QVBoxLayout(stagedBox);
    stagedColumn->addWidget(fgrid, 1);
    stagedColumn->addWidget(unstage, 0, Qt::AlignRight);
    stagedColumn->addWidget(suiProgressBar1);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(buildVolumeFields());
    rightColumn->addWidget(stagedBox, 1);

    auto* split = new QSplitter(this);
    split->addWidget(m_files);
    split->addWidget(m_viewer);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

void VolumeInsertForm::firstShow()
{
    guarded([this] {
        // The opening picture stands in the viewer while the window first paints; browsing the
        // source folder then empties the viewer.
        m_viewer->ShowOpeningPicture();
        repaint();
        ShellTreeView1Click();
    });
}

void VolumeInsertForm::ShellTreeView1Click()
{
    m_files->showBrowsedFolder();
    m_viewer->ClearViewer();
}

void VolumeInsertForm::ShellListView1Click()
{
    const QString file = m_browser->selectedFile();
    // Picks made while staging, and clicks that pick no file, are ignored.
    if (m_staging || file.isEmpty())
        return;
    const QString name = QFileInfo(file).fileName();
    // A name that is not an image drops the picked name and empties the viewer.
    if (!Volumes::IsImageFileName(name)) {
        m_files->picked().dropName();
        m_viewer->ClearViewer();
        return;
    }
    m_files->picked().pickName(name);
    showPageFile(m_viewer, file);
}

void VolumeInsertForm::StageFolderImages()
{
    QListWidget* list = m_browser->files();
    if (list->selectedItems().isEmpty())
        return;
    // Only one volume can be staged at a time; "신규" must clear it first.
    if (fgrid->hasData()) {
        Dialogs::current().message("등록이 이미 준비중입니다! 신규로 시작하십시오.");
        return;
    }
    // Every image file in the list is checked, selected or not, before any staging state changes;
    // the folder is joined to each name with forward slashes.
    for (int i = 0; i < list->count(); ++i)
        if (Volumes::IsImageFileName(list->item(i)->text()))
            PictureCheck::require(QDir::fromNativeSeparators(m_files->picked().folder()) + list->item(i)->text());
    // The add button stays disabled until ResetVolumeRegistration enables it again.
    suiButton3->setEnabled(false);
    suiProgressBar1->setValue(0);
    m_staging = true;
    const int items = list->count();
    QList<StagedFile> staged;
    for (int i = 0; i < items; ++i) {
        const QString name = list->item(i)->text();
        if (Volumes::IsImageFileName(name))
            staged << StagedFile{m_files->picked().folder(), name};
        // The percentage counts every list entry, images or not. With 4 entries it goes 25, 50,
        // 75, 100. The count cannot be 0 here, because a selection exists.
        suiProgressBar1->setValue(int(qint64(i + 1) * 100 / items));
    }
    m_staged->show(staged);
    // m_staging must be cleared before fgridClick below, which returns early while it is set.
    m_staging = false;
    ShellTreeView1Click();
    if (m_kind.stagingOpensFirstPage && !m_staged->isEmpty()) {
        fgrid->setCurrentCell(0, 0);
        fgridClick(0);
    }
    EnterOrder::focusField(f_sdate, true);
}

void VolumeInsertForm::RemoveStagedFile()
{
    const int row = fgrid->selectedIndex();
    // With no valid selected row, nothing is removed.
    if (!m_staged->contains(row))
        return;
    m_staged->removeAt(row);
}

void VolumeInsertForm::fgridClick(int row)
{
    if (m_staging || !m_staged->contains(row))
        return;
    const StagedFile& file = m_staged->at(row);
    // The file list's selection is dropped so that the viewer shows the staged file rather than a
    // browsed one.
    m_browser->files()->clearSelection();
    m_browser->files()->setCurrentItem(nullptr);
    ShellTreeView1Click();
    showPageFile(m_viewer, file.folder + file.name);
}

Volume VolumeInsertForm::typedVolume() const
{
    Volume v;
    v.sdate = f_sdate->value();
    m_fields.readInto(v);
    return v;
}

void VolumeInsertForm::RegisterVolume()
{
    Volume v = typedVolume();
    if (const CheckResult r = Volumes::checkRegistration(m_kind, int(m_staged->size()), v)) {
        Dialogs::current().message(r->message);
        // When the failed check names "fgrid", focus goes to the staged grid; otherwise it goes to
        // the year box.
        EnterOrder::focusField(r->field == "fgrid" ? static_cast<QWidget*>(fgrid) : f_sdate, r->selectText);
        return;
    }
    if (!Dialogs::current().question("추가된 한 권을 등록(대기)하겠습니까?", "확인"))
        return;
    QStringList sources;
    // Each page path is its folder in forward slashes followed by the file name, taken in grid
    // order, which is the page order.
    for (const StagedFile& f : m_staged->rows())
        sources << QDir::fromNativeSeparators(f.folder) + f.name;
    m_viewer->ClearViewer();
    const Volumes::Registration done =
        told(Volumes::registerVolume(module(), m_kind, m_archiveRoot, v, sources, Volumes::systemClock,
                                     [this](int p) { suiProgressBar1->setValue(p); }));
    Dialogs::current().message("한권의 등록(대기)이 완료되었습니다.\n등록코드 : " +
                               QString::number(done.volume.xcode));
    // Only the staging is cleared; the typed volume fields keep their values for the next volume.
    ClearVolumeStaging();
}

void VolumeInsertForm::ResetVolumeRegistration()
{
    m_viewer->CancelTool();
    m_staging = false;
    suiButton3->setEnabled(true);
    // The kind's fields are cleared, but the year box is not part of them and keeps its value.
    m_fields.clear();
    ClearVolumeStaging();
}

void VolumeInsertForm::ClearVolumeStaging()
{
    m_files->picked().clear();
    suiProgressBar1->setValue(0);
    m_viewer->ClearViewer();
    m_browser->refresh();
    ShellTreeView1Click();
    m_staged->clear();
}

void VolumeInsertForm::suiButton26Click()
{
    if (!Dialogs::current().question("신규로 시작하겠습니까?", "확인"))
        return;
    ResetVolumeRegistration();
}

void VolumeInsertForm::closeEvent(QCloseEvent* event)
{
    guarded([this] {
        QString folder = m_browser->folder();
        // The folder is stored with a trailing '/'.
        if (!folder.endsWith('/'))
            folder += '/';
        RunSettings(this).settings.setOpenDir(m_kind.kind, folder);
    });
    // The base close runs after the folder has been saved.
    ChildWindow::closeEvent(event);
}
