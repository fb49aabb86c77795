/*
 * Adds the repair tabs of the page-input window: a volume tab that inserts a page from a file,
 * rewrites the volume's year and fields and restores the whole volume; an image tab, for kinds
 * with imagesEditable, that rotates and saves the shown page image; and a page restore button.
 * Folders and the preview flag are read from the settings once, in the constructor. Every action
 * starts from chosenVolumeCode and does nothing while it is 0. After a write it emits
 * reopenRequested with a page row, or searchRequested, for the window to refresh its lists.
 */
#include "resolutions_plans/ui/input/volumerepairtabs.h"

#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "resolutions_plans/documentkinds.h"
#include "resolutions_plans/ui/volumefields.h"
#include "resolutions_plans/viewedvolume.h"
#include "resolutions_plans/volumemaintenance.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/picturecheck.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/fileexplorerpanel.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "viewer/ui/imageviewerpane.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <optional>

using namespace VolumeMaintenance;

namespace {

// Pairs of description and pattern separated by "|", passed to openScan as its filter.
const QString kFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
                        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

// Makes a named button with its hint and runs the handler through guard on each click.
QPushButton* button(const QString& text, const QString& name, const QString& hint, QWidget* parent,
                    std::function<void()> handler)
{
    QPushButton* b = FormKit::button(name, text, parent, hint);
    QObject::connect(b, &QPushButton::clicked, b, guard(std::move(handler)));
    return b;
}

// The kind chooser takes only a choice or Enter; both hand the focus to "추가".
class KindKeys : public QObject {
public:
    KindKeys(QComboBox* box, QPushButton* next) : QObject(box), m_next(next)
    {
        box->installEventFilter(this);
        QObject::connect(box, &QComboBox::activated, next, [next] { next->setFocus(); });
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_next->setFocus();
        // Returning true swallows the key, so only the arrows and Tab keys reach the box; Return
        // and Enter move the focus and are swallowed too.
        return key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }

private:
    QPushButton* m_next;
};

} // namespace

VolumeRepairTabs::VolumeRepairTabs(Tmodule& module, const ViewedVolume& volume, ImageViewerPane* viewer,
                                   QTabWidget* tabs)
    : QObject(tabs), m_module(module), m_volume(volume), m_kind(volume.kind()), m_viewer(viewer)
{
    const VolumeKind& t = m_kind;
    // The folders and flag are kept in members; settings changed later are not seen by this
    // object.
    RunSettings run(tabs);
    Settings& settings = run.settings;
    m_archiveRoot = settings.saveDir(t.kind);
    m_restoreFolder = settings.reDir(t.kind);
    m_sourceFolder = settings.openDir(t.kind);
    m_previewDialog = settings.view(t.kind);

    // The volume's own tab comes first, before page input, and is the one the window opens on.
    m_volumeTab = buildVolumeTab(tabs);
    tabs->insertTab(0, m_volumeTab, "대장속성수정 및 서류추가");
    // The image tab is added after the existing tabs, and only for kinds that allow image edits.
    if (t.imagesEditable)
        tabs->addTab(buildImageTab(tabs), "이미지 수정");
    m_restorePage = button("복구", "suiButton1", "복구 폴더로 서류 복구", tabs, [this] { RestoreVolumePage(); });
    // Each time the volume opens, the volume tab shows its stored year and fields, if it has a
    // stored record.
    connect(&volume, &ViewedVolume::opened, this, [this] {
        if (m_volume.stored())
            loadVolume(*m_volume.stored());
    });
}

qint64 VolumeRepairTabs::chosenVolumeCode() const
{
    // 0 means no volume is chosen; every action below returns on it.
    return m_volumeChosen ? m_volume.codeWithPages() : 0;
}

int VolumeRepairTabs::chosenPageNumber() const
{
    const VolumeSearch::ListedPage* page = m_volume.chosenPage();
    // 0 when no page is chosen.
    return page ? page->page.fcode : 0;
}

QWidget* VolumeRepairTabs::buildVolumeTab(QWidget* parent)
{
    auto* tab = new QWidget(parent);
    tab->setObjectName("volumeMaintenance");
    auto* column = new QVBoxLayout(tab);

    auto* add = new QGroupBox("서류 추가", tab);
    auto* addForm = new QFormLayout(add);
    s_fcode = new QLineEdit("0", add);
    s_fcode->setObjectName("s_fcode");
    s_fcode->setValidator(new QIntValidator(0, 999999999, s_fcode));
    addForm->addRow(m_kind.pageNumberCaption, s_fcode);
    auto* insert = button("추가", "suiButton12", {}, add, [this] { InsertPageAt(); });
    // Without this chooser s_xkind stays null and an inserted page gets kind 0.
    if (m_kind.insertChoosesKind) {
        s_xkind = new QComboBox(add);
        s_xkind->setObjectName("s_xkind");
        fillKindChooser(s_xkind, DocumentKinds(m_module, m_kind.kind).kindsByName());
        new KindKeys(s_xkind, insert);
        addForm->addRow("서류종류 :", s_xkind);
    }
    addForm->addRow(button("서류선택", "suiButton13", {}, add, [this] { ChoosePageFile(); }));
    m_picked = new PickedFile(add);
    addForm->addRow(m_picked->folderBox());
    addForm->addRow(m_picked->nameBox());
    addForm->addRow(insert);
    column->addWidget(add);

    auto* info = new QGroupBox("수정할 한 권의 정보", tab);
    auto* form = new QFormLayout(info);
    s_sdate = volumeYearBox("s_sdate", info);
    FormKit::addCaptionedRow(form, "시행연도 :", s_sdate);
    auto* modify = button("수정", "suiButton14", {}, info, [this] { ModifyVolume(); });
    auto* enter = new EnterOrder(tab);
    m_fields = VolumeFields::addTo(m_kind, form, "s_", info);
    // Enter goes from the year through the volume's fields to "수정".
    enter->add(QList<QWidget*>{s_sdate} + m_fields.order() + QList<QWidget*>{modify});
    form->addRow(modify);
    column->addWidget(info);

    auto* whole = new QGroupBox("한 권 복구", tab);
    whole->setObjectName("volumeRestorePanel");
    (new QVBoxLayout(whole))->addWidget(button("복구", "suiButton26", "복구 폴더로 한 권 복구", whole,
                                               [this] { RestoreVolume(); }));
    column->addWidget(whole);
    column->addStretch(1);
    return tab;
}

QWidget* VolumeRepairTabs::buildImageTab(QWidget* parent)
{
    auto* tab = new QWidget(parent);
    tab->setObjectName("imageMaintenance");
    auto* column = new QVBoxLayout(tab);
    auto* rotate = new QGroupBox("이미지 회전", tab);
    auto* rotateColumn = new QVBoxLayout(rotate);
    rotateColumn->addWidget(button("90도 회전", "suiButton16", {}, rotate, [this] { m_viewer->Rotate90(); }));
    rotateColumn->addWidget(button("180도 회전", "suiButton17", {}, rotate, [this] { m_viewer->Rotate180(); }));
    auto* save = new QGroupBox("이미지 저장", tab);
    (new QVBoxLayout(save))->addWidget(button("저장", "suiButton15", "변형된 이미지 변경/저장", save,
                                              [this] { SaveRotatedPageImage(); }));
    column->addWidget(rotate);
    column->addWidget(save);
    column->addStretch(1);
    return tab;
}

void VolumeRepairTabs::loadVolume(const Volume& v)
{
    s_sdate->setValue(v.sdate);
    m_fields.show(v);
}

Volume VolumeRepairTabs::editedVolume(qint64 code) const
{
    Volume v;
    v.xcode = code;
    v.sdate = s_sdate->value();
    m_fields.readInto(v);
    return v;
}

void VolumeRepairTabs::ChoosePageFile()
{
    if (chosenVolumeCode() == 0)
        return;
    // Only the preview dialog is pointed at the source folder; the plain one opens where the
    // dialogs open by default.
    const QString start = m_previewDialog ? m_sourceFolder : QString();
    const QString file = Dialogs::current().openScan(m_previewDialog, "등록할 서류 선택", start, kFilter);
    if (file.isEmpty())
        return;
    // The file goes into the picked boxes before the format check, so a file that fails the check
    // still stays picked.
    m_picked->pick(file);
    try {
        PictureCheck::require(file);
        showPageFile(m_viewer, file);
    } catch (const AppError&) {
        Dialogs::current().message("올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!");
    }
}

bool VolumeRepairTabs::IsPageNumberTaken(int page) const
{
    return VolumeMaintenance::IsPageNumberTaken(m_module, m_kind, chosenVolumeCode(), page);
}

void VolumeRepairTabs::InsertPageAt()
{
    const qint64 code = chosenVolumeCode();
    if (code == 0)
        return;
    if (m_picked->folder().trimmed().isEmpty() || m_picked->name().trimmed().isEmpty()) {
        Dialogs::current().message("추가할 서류를 선택하십시오!");
        return;
    }
    Tmodule& module = m_module;
    const QList<VolumePage> pages = Volumes::pagesOf(module, m_kind, code);
    // The last page's number, or 0 for an empty volume, bounds the position insertPosition picks
    // from the typed number and the chosen page.
    const int last = pages.isEmpty() ? 0 : pages.last().fcode;
    const int p = insertPosition(s_fcode->text().toInt(), chosenPageNumber(), last);
    if (!Dialogs::current().question(insertQuestion(p), "확인"))
        return;
    // A chooser item without numeric data, or with a negative one, gives kind 0.
    const int kind = s_xkind ? std::max(0, s_xkind->currentData().toInt()) : 0;
    // The folder is turned to "/" separators before it is joined with the file name.
    const QString source = QDir(QDir::fromNativeSeparators(m_picked->folder())).filePath(m_picked->name());
    told(Volumes::insertPageAt(module, m_kind, m_archiveRoot, code, p, source, kind));
    m_picked->clear();
    // The kind is judged by the name its code has in the list now, as the page input judges it.
    if (const QString done = insertedMessage(m_kind, m_kind.kindName(module, kind)); !done.isEmpty())
        Dialogs::current().message(done);
    if (m_kind.insertChoosesKind)
        emit reopenRequested(p - 1);
    else
        emit searchRequested();
}

void VolumeRepairTabs::RestoreVolumePage()
{
    const qint64 code = chosenVolumeCode();
    const int page = chosenPageNumber();
    if (code == 0)
        return;
    Tmodule& module = m_module;
    VolumePage chosen;
    // When no page has the chosen number, the default page is used with only its codes set, and
    // pageRestoreRefusal decides on it.
    for (const VolumePage& p : Volumes::pagesOf(module, m_kind, code))
        if (p.fcode == page)
            chosen = p;
    chosen.xcode = code;
    chosen.fcode = page;
    if (const QString refusal = pageRestoreRefusal(module, m_kind, m_restoreFolder, chosen); !refusal.isEmpty()) {
        Dialogs::current().message(refusal);
        return;
    }
    if (!Dialogs::current().question("선택한 서류룰 복구하겠습니까?", "확인"))
        return;
    told(restorePage(module, m_kind, m_archiveRoot, m_restoreFolder, chosen));
    Dialogs::current().message(restoredMessage(m_restoreFolder));
    emit reopenRequested(page - 1);
}

void VolumeRepairTabs::RestoreVolume()
{
    const qint64 code = chosenVolumeCode();
    if (code == 0)
        return;
    if (!restoreFolderExists(m_restoreFolder)) {
        Dialogs::current().message("복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.");
        return;
    }
    if (!Dialogs::current().question(volumeRestoreQuestion(m_kind), "확인"))
        return;
    // Progress percentages are passed on as progressed, for the window's progress bar.
    told(restoreVolume(m_module, m_kind, m_archiveRoot, m_restoreFolder, code, Volumes::systemClock,
                       [this](int percent) { emit progressed(percent); }));
    Dialogs::current().message(restoredMessage(m_restoreFolder));
    emit searchRequested();
}

void VolumeRepairTabs::ModifyVolume()
{
    const qint64 code = chosenVolumeCode();
    if (code == 0)
        return;
    const Volume edited = editedVolume(code);
    // On a refusal the focus goes to the year box whatever field was refused.
    if (const CheckResult r = checkModification(m_kind, edited)) {
        Dialogs::current().message(r->message);
        EnterOrder::focusField(s_sdate, r->selectText);
        return;
    }
    if (!Dialogs::current().question("선택한 한 권의 정보를 수정하겠습니까?", "확인"))
        return;
    Tmodule& module = m_module;
    Volume listed;
    // The stored record is read again so modifyVolume gets the old values beside the edited ones;
    // a missing record raises AppError.
    if (!Volumes::volumeOf(module, m_kind, code, listed))
        throw AppError(Volumes::readBackMessage(QString::number(code)));
    told(modifyVolume(module, m_kind, m_archiveRoot, listed, edited));
    Dialogs::current().message("수정이 완료되었습니다.");
    emit searchRequested();
}

void VolumeRepairTabs::SaveRotatedPageImage()
{
    const qint64 code = chosenVolumeCode();
    if (code == 0 || m_viewer->isEmpty())
        return;
    std::optional<VolumePage> page;
    for (const VolumePage& p : Volumes::pagesOf(m_module, m_kind, code))
        if (p.fcode == chosenPageNumber())
            page = p;
    // After "서류선택" the viewer shows the picked file, which must never replace the archived page.
    if (!page || !showsPage(m_archiveRoot, *page, m_viewer->page().fileName())) {
        Dialogs::current().message(kNotTheShownPage);
        return;
    }
    if (!Dialogs::current().question("선택한 서류의 이미지를 변환/저장하겠습니까?", "확인"))
        return;
    // The viewer's current, rotated image replaces the archived file of the page it shows.
    replacePageImage(m_archiveRoot, *page, m_viewer->currentPage(), m_viewer->page().fileName());
    Dialogs::current().message("변환/저장이 완료되었습니다.");
}
