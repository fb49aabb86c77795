#pragma once
#include "shell/ui/gridrows.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// "뒷면, 첨부서류" of the drawing registration window: the back side and attached papers picked
// one by one and listed, each with its kind, to be registered with the drawing. A picked file is
// kept as its path; the two boxes only show it.
class AttachmentListPanel : public QWidget {
    Q_OBJECT
public:
    // An attachment of the list: its kind and the picked file.
    struct ListedAttachment {
        int kind = 0;
        QString folder;     // native, with a trailing separator
        QString fileName;
        QString file() const { return folder + fileName; }
    };

    explicit AttachmentListPanel(QWidget* parent);

    // The window's file picker (it remembers the folder).
    std::function<QString()> pickFile;
    // Shows a file in the drawing's place, a picked one at the zoom the clerk had, a listed one at
    // 100%; answers whether it was a whole picture.
    std::function<bool(const QString& file, bool listed)> showFile;
    std::function<bool()> lotsListed;
    std::function<QString()> pickedDrawing;
    // An attachment now stands in the drawing's place.
    std::function<void()> attachmentShown;

    CodeGrid* grid() const { return xgrid; }
    const QList<ListedAttachment>& rows() const { return m_attachments.rows(); }
    bool isEmpty() const { return m_attachments.isEmpty(); }
    void clear();
    void clearPick();

    void PickAttachmentFile();         // suiButton11
    void AddAttachmentToList();        // suiButton15
    void RemoveAttachmentFromList();   // suiButton10
    void xgridClick(int row);

private:
    QString m_picked;
    QLineEdit* pathname2 = nullptr;
    QLineEdit* imgname2 = nullptr;
    QComboBox* kindbox = nullptr;
    QPushButton* suiButton15 = nullptr;
    CodeGrid* xgrid = nullptr;
    GridRows<ListedAttachment> m_attachments{nullptr, GridRows<ListedAttachment>::Texts()};
};
