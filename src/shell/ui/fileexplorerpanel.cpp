/*
 * Keeps a picked folder and file name and shows them in two read-only boxes, beside a
 * SourceBrowser in a titled group box. Each PickedFile setter updates m_folder or m_name and then
 * calls show(), so the boxes mirror the two strings. The panel stacks the browser, which takes the
 * stretch, above the two boxes, and addBelow() appends further widgets under them.
 */
#include "shell/ui/fileexplorerpanel.h"

#include "shell/ui/formkit.h"
#include "shell/ui/sourcebrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QVBoxLayout>

PickedFile::PickedFile(QWidget* parent) : QObject(parent)
{
    m_folderBox = FormKit::shownText("pathname", "폴더", parent);
    m_nameBox = FormKit::shownText("imgname", "파일 이름", parent);
}

void PickedFile::pick(const QString& file)
{
    const QFileInfo info(file);
    // absolutePath has no trailing separator, so one is added here; file() can then join the
    // folder and the name without adding another.
    m_folder = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
    m_name = info.fileName();
    show();
}

void PickedFile::pickName(const QString& name)
{
    m_name = name;
    show();
}

void PickedFile::showFolder(const QString& folder)
{
    m_folder = QDir::toNativeSeparators(folder);
    if (!m_folder.endsWith(QDir::separator()))
        m_folder += QDir::separator();
    m_name.clear();
    show();
}

void PickedFile::dropName()
{
    m_name.clear();
    show();
}

void PickedFile::clear()
{
    m_folder.clear();
    m_name.clear();
    show();
}

void PickedFile::show()
{
    m_folderBox->setText(m_folder);
    m_nameBox->setText(m_name);
}

FileExplorerPanel::FileExplorerPanel(const QString& mask, QWidget* parent) : QGroupBox("파일 탐색기", parent)
{
    m_browser = new SourceBrowser(mask, this);
    m_picked = new PickedFile(this);
    m_column = new QVBoxLayout(this);
    m_column->addWidget(m_browser, 1);
    m_column->addWidget(m_picked->folderBox());
    m_column->addWidget(m_picked->nameBox());
}

void FileExplorerPanel::showBrowsedFolder()
{
    m_picked->showFolder(m_browser->folder());
}

void FileExplorerPanel::addBelow(QWidget* widget)
{
    m_column->addWidget(widget);
}
