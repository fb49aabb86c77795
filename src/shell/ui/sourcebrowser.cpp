/*
 * Builds the source browser and keeps its place list, folder tree and file list in step with
 * m_folder. setFolder cleans the path, re-roots the tree on the listed place that holds it when
 * needed, selects it, relists its files through refresh and emits folderChanged. Choosing a place
 * or clicking a tree folder goes through setFolder; clicking a file only emits filePicked. Because
 * QFileSystemModel reads folders in the background, the directoryLoaded handler selects m_folder
 * once it has been read. The two free functions fill the read-only boxes beside the browser.
 */
#include "shell/ui/sourcebrowser.h"

#include "shell/filepicking.h"
#include "shell/naturalorder.h"
#include "shell/ui/childwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lists each mounted volume that is both valid and ready, as its root path and file system type;
// volumes not ready are left out.
QList<FilePicking::Volume> mountedVolumes()
{
    QList<FilePicking::Volume> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            volumes.append({volume.rootPath(), QString::fromUtf8(volume.fileSystemType())});
    return volumes;
}

} // namespace

SourceBrowser::SourceBrowser(const QString& mask, QWidget* parent) : QWidget(parent), m_mask(mask)
{
    m_places = new QComboBox(this);
    m_places->setObjectName("DriveComboBox1");
    m_places->setAccessibleName("드라이브");
    const MainState* state = ChildWindow::stateOf(parent);
    // The state is null for a parent outside a child window; the network drive joins the places
    // only when it names an existing folder, otherwise an empty string is passed.
    const QString share = state && QFileInfo(state->NetDrive).isDir() ? state->NetDrive : QString();
    m_places->addItems(FilePicking::places(mountedVolumes(), QDir::homePath(), share));

    m_model = new QFileSystemModel(this);
    // Folders only, without "." and ".."; files are listed separately into m_files by refresh,
    // filtered by the mask.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_tree = new QTreeView(this);
    m_tree->setObjectName("DirectoryListBox1");
    m_tree->setAccessibleName("폴더");
    m_tree->setModel(m_model);
    // Column 0 holds the name; the size, type and date columns are hidden, and so is the header.
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->header()->hide();

    m_files = new QListWidget(this);
    m_files->setObjectName("FileListBox1");
    m_files->setAccessibleName("파일");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_places);
    layout->addWidget(m_tree, 2);
    layout->addWidget(m_files, 3);

    // The model reads folders in the background: open the tree down to the folder once it is read.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        // loaded is a folder whose children are now read; unless it is a prefix of m_folder the
        // load brings m_folder no nearer, so it is ignored.
        if (!m_folder.startsWith(loaded))
            return;
        const QModelIndex index = m_model->index(m_folder);
        if (index.isValid()) {
            m_tree->setCurrentIndex(index);
            m_tree->scrollTo(index);
        }
    });
    // showPlace roots the tree on the chosen place first, so that setFolder finds the folder
    // inside the tree root and keeps it.
    connect(m_places, &QComboBox::activated, this, [this] {
        showPlace(m_places->currentText());
        setFolder(m_places->currentText());
    });
    connect(m_tree, &QTreeView::clicked, this, [this](const QModelIndex& index) { setFolder(m_model->filePath(index)); });
    connect(m_files, &QListWidget::itemClicked, this, [this] { emit filePicked(); });
}

// Without a root index the tree shows the file system from its root, so that root path is
// reported.
QString SourceBrowser::treeRoot() const
{
    return m_tree->rootIndex().isValid() ? m_model->filePath(m_tree->rootIndex()) : QDir::rootPath();
}

void SourceBrowser::showPlace(const QString& place)
{
    const int item = m_places->findText(place);
    if (item >= 0)
        m_places->setCurrentIndex(item);
    // setRootPath has the model load that place; its returned index becomes the tree's root, so
    // nothing above the place is shown.
    m_tree->setRootIndex(m_model->setRootPath(place));
}

void SourceBrowser::setFolder(const QString& folder)
{
    m_folder = QDir::cleanPath(folder);
    // The tree stays on its place while the folder lies in it; otherwise it moves to the place of
    // the drive list that holds the folder. A folder outside every place (a scanner's folder the
    // settings name) becomes a place of its own, so that the tree never shows the file system
    // from its root; a folder that is not there, or the root itself, gives way to home.
    if (!m_tree->rootIndex().isValid() || FilePicking::placeOf(m_folder, {treeRoot()}).isEmpty()) {
        // The candidates are every entry now in the drive list, including folders added here
        // earlier.
        QStringList places;
        for (int i = 0; i < m_places->count(); ++i)
            places << m_places->itemText(i);
        QString place = FilePicking::placeOf(m_folder, places);
        if (place.isEmpty()) {
            // Example: an existing /scan/in under no listed place is added to the list; a folder
            // that does not exist, or "/" itself, is replaced by home, which is not added to the
            // list.
            if (m_folder == QDir::rootPath() || !QFileInfo(m_folder).isDir())
                m_folder = QDir::cleanPath(QDir::homePath());
            else
                m_places->addItem(m_folder);
            // Appending m_folder to the local candidates lets placeOf match it as its own place on
            // this second try.
            place = FilePicking::placeOf(m_folder, places << m_folder);
        }
        showPlace(place);
    }
    // The index is valid only once the model has read the folder's parents; otherwise the
    // directoryLoaded handler selects it later.
    const QModelIndex index = m_model->index(m_folder);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    // A new folder starts with its first matching file selected, when it has one.
    refresh(0);
    emit folderChanged();
}

void SourceBrowser::refresh(int select)
{
    QDir dir(m_folder);
    // The mask is matched without regard to case: scanners write ".JPG" as often as ".jpg".
    // Several masks are separated by ";".
    QStringList names = dir.entryList(QDir::Files | QDir::Readable);
    // Each non-empty piece of the mask becomes a case-insensitive wildcard pattern, so
    // "*.jpg;;*.bmp" gives two; an empty mask gives none, and every file is then dropped.
    QList<QRegularExpression> masks;
    for (const QString& m : m_mask.split(';', Qt::SkipEmptyParts))
        masks << QRegularExpression(QRegularExpression::wildcardToRegularExpression(m),
                                    QRegularExpression::CaseInsensitiveOption);
    // Keeps a name that matches at least one pattern: "SCAN1.JPG" stays under "*.jpg", "notes.txt"
    // is removed.
    names.removeIf([&masks](const QString& name) {
        return std::none_of(masks.begin(), masks.end(), [&name](const auto& m) { return m.match(name).hasMatch(); });
    });
    // Sorted after filtering, so the row indices passed to refresh and returned by selectedIndex
    // count matching files only.
    std::sort(names.begin(), names.end(), naturalLess);
    m_files->clear();
    m_files->addItems(names);
    // An out-of-range select, including the default -1, leaves no row current after the clear.
    if (select >= 0 && select < m_files->count())
        m_files->setCurrentRow(select);
}

QString SourceBrowser::selectedFile() const
{
    const QListWidgetItem* item = m_files->currentItem();
    // A current item that is not selected, as after clearSelection, counts as no file.
    return item && item->isSelected() ? QDir(m_folder).filePath(item->text()) : QString();
}

int SourceBrowser::selectedIndex() const
{
    // -1 whenever selectedFile is empty, so a current but unselected row is not reported.
    return selectedFile().isEmpty() ? -1 : m_files->currentRow();
}

void SourceBrowser::selectNext()
{
    // With no current row, currentRow is -1, so next is 0 and the first file is selected.
    const int next = m_files->currentRow() + 1;
    if (next < m_files->count()) {
        m_files->setCurrentRow(next);
    } else {
        // Past the last file both the selection and the current item are cleared, so selectedFile
        // then returns empty.
        m_files->clearSelection();
        m_files->setCurrentItem(nullptr);
    }
}

void showPickedFile(QLineEdit* folderBox, QLineEdit* nameBox, const QString& file)
{
    const QFileInfo info(file);
    // absolutePath drops the file name: "/scan/a.jpg" shows "/scan/" with the name box holding
    // "a.jpg".
    folderBox->setText(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    nameBox->setText(info.fileName());
}

void showBrowsedFolder(QLineEdit* folderBox, QLineEdit* nameBox, const QString& folder)
{
    QString shown = QDir::toNativeSeparators(folder);
    // A folder already ending in a separator, such as the root "/", gets no second one.
    if (!shown.endsWith(QDir::separator()))
        shown += QDir::separator();
    folderBox->setText(shown);
    nameBox->clear();
}
