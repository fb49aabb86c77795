#pragma once
#include "drawings/drawingdraft.h"
#include "shell/ui/gridrows.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// "뒷면, 첨부서류" of the drawing registration window: the back side and attached papers picked
// one by one and listed in the draft, each with its kind, to be registered with the drawing. A
// picked file is kept as its path; the two boxes only show it.
class AttachmentListPanel : public QWidget {
    Q_OBJECT
public:
    using ListedAttachment = DrawingDraft::ListedAttachment;

    AttachmentListPanel(DrawingDraft& draft, QWidget* parent);

    // The window's file picker (it remembers the folder).
    std::function<QString()> pickFile;
    // Shows a file in the drawing's place, a picked one at the zoom the clerk had, a listed one at
    // 100%; answers whether it was a whole picture.
    std::function<bool(const QString& file, bool listed)> showFile;

    CodeGrid* grid() const { return xgrid; }
    const QList<ListedAttachment>& rows() const { return m_draft.attachments(); }

    void PickAttachmentFile();         // suiButton11
    void AddAttachmentToList();        // suiButton15
    void RemoveAttachmentFromList();   // suiButton10
    void xgridClick(int row);

private:
    void clear();
    void clearPick();

    DrawingDraft& m_draft;
    QString m_picked;
    QLineEdit* pathname2 = nullptr;
    QLineEdit* imgname2 = nullptr;
    QComboBox* kindbox = nullptr;
    QPushButton* suiButton15 = nullptr;
    CodeGrid* xgrid = nullptr;
    GridRows<ListedAttachment> m_attachments{nullptr, GridRows<ListedAttachment>::Texts()};
};
