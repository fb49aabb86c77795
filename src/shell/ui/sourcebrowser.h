#pragma once
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeView;
class QFileSystemModel;

// The folder the scanner filled, browsed as the registration windows show it: a place chooser
// (the user's home and the volumes files are kept on), the folder tree of the chosen place, and
// the files of the chosen folder that match the mask, in natural name order ("2.jpg" before
// "10.jpg") and regardless of the case of the extension. The mask may name several patterns
// separated by ";" ("*.jpg;*.bmp").
class SourceBrowser : public QWidget {
    Q_OBJECT
public:
    SourceBrowser(const QString& mask, QWidget* parent = nullptr);

    void setFolder(const QString& folder);
    QString folder() const { return m_folder; }
    // The folder the tree starts from: the place of the drive list that holds the folder.
    QString treeRoot() const;

    QListWidget* files() const { return m_files; }
    // The selected file's full path; empty when none is selected.
    QString selectedFile() const;
    int selectedIndex() const;
    // Re-reads the folder; selects the file at that index when there is one.
    void refresh(int select = -1);
    // Selects the file after the selected one (none after the last).
    void selectNext();

signals:
    void filePicked();      // a click in the list
    void folderChanged();

private:
    void showPlace(const QString& place);

    QComboBox* m_places;
    QTreeView* m_tree;
    QFileSystemModel* m_model;
    QListWidget* m_files;
    QString m_mask;
    QString m_folder;
};

// The read-only boxes beside the browser: the folder in native separators ending in one, and the
// picked file's name. Showing a folder alone clears the name, since no file is picked in it yet.
void showPickedFile(QLineEdit* folderBox, QLineEdit* nameBox, const QString& file);
void showBrowsedFolder(QLineEdit* folderBox, QLineEdit* nameBox, const QString& folder);
