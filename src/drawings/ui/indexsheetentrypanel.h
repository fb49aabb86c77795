#pragma once
#include <QWidget>

#include <functional>

class ImageViewerPane;
class QLineEdit;
class Tmodule;
struct DrawingDescription;

// "색인표" of the drawing registration window: an index sheet picked, shown, and registered
// under the number of its volume. The picked file is kept as its path; the two boxes only show it.
class IndexSheetEntryPanel : public QWidget {
    Q_OBJECT
public:
    IndexSheetEntryPanel(Tmodule& module, const DrawingDescription& kind, QString archiveRoot, ImageViewerPane* viewer,
                         QWidget* parent);

    // The window's file picker (it remembers the folder) and its showing of a picked file, which
    // answers whether the file was a whole picture.
    std::function<QString()> pickFile;
    std::function<bool(const QString& file)> showPicked;

    void PickIndexSheetFile();   // suiButton17
    void RegisterIndexSheet();   // suiButton18

private:
    Tmodule& m_module;
    const DrawingDescription& m_kind;
    QString m_archiveRoot;
    ImageViewerPane* m_viewer;
    QString m_picked;
    QLineEdit* pathname3 = nullptr;
    QLineEdit* imgname3 = nullptr;
    QLineEdit* idxno = nullptr;
};
