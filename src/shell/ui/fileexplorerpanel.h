#pragma once
#include "shell/ui/panel.h"

#include <QGroupBox>
#include <QObject>
#include <QString>

class QLineEdit;
class QVBoxLayout;
class SourceBrowser;

// The picked file as a value the window keeps: shown split into the folder box ("pathname", in
// native separators ending in one) and the name box ("imgname"), which are never read back.
class PickedFile : public QObject {
    Q_OBJECT
public:
    explicit PickedFile(QWidget* parent);

    QLineEdit* folderBox() const { return m_folderBox; }
    QLineEdit* nameBox() const { return m_nameBox; }

    // The file picked: both boxes show it.
    void pick(const QString& file);
    // A file of the folder shown, by its name.
    void pickName(const QString& name);
    // A folder with no file picked in it yet (the name box empties).
    void showFolder(const QString& folder);
    // The folder stays shown; the file is no longer picked.
    void dropName();
    void clear();

    QString folder() const { return m_folder; }   // as shown
    QString name() const { return m_name; }
    // The folder shown joined with the name; empty when no file is picked.
    QString file() const { return m_name.isEmpty() || m_folder.isEmpty() ? QString() : m_folder + m_name; }

private:
    void show();

    QLineEdit* m_folderBox;
    QLineEdit* m_nameBox;
    QString m_folder;
    QString m_name;
};

// The box "파일 탐색기" of the windows that take scanned files from a folder: the browser over the
// folder and, below it, the picked file. A window adds its own buttons below with addBelow().
class FileExplorerPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    FileExplorerPanel(const QString& mask, QWidget* parent);

    QString caption() const override { return title(); }
    // No file picked and no folder shown; the browser keeps its folder.
    void clear() override { m_picked->clear(); }

    SourceBrowser* browser() const { return m_browser; }
    PickedFile& picked() { return *m_picked; }
    const PickedFile& picked() const { return *m_picked; }
    // The browser's folder shown, no file picked in it.
    void showBrowsedFolder();
    void addBelow(QWidget* widget);

private:
    SourceBrowser* m_browser;
    PickedFile* m_picked;
    QVBoxLayout* m_column;
};
