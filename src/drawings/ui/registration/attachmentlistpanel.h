#pragma once
#include "drawings/drawingdraft.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
struct RegistrationView;

// "뒷면, 첨부서류" of the drawing registration window: the back side and attached papers picked
// one by one and listed in the draft, each with its kind, to be registered with the drawing. A
// picked file is kept as its path; the two boxes only show it.
class AttachmentListPanel : public QWidget, public Panel {
    Q_OBJECT
public:
    using ListedAttachment = DrawingDraft::ListedAttachment;

    // Over the drawing being registered: its draft, the picker of scans and the viewer, where a
    // picked file is shown in the drawing's place at the zoom the clerk had and a listed one at 100%.
    AttachmentListPanel(RegistrationView& view, QWidget* parent);

    QString caption() const override { return "뒷면, 첨부서류"; }
    // Nothing picked; the list as the draft holds it.
    void clear() override;

    CodeGrid* grid() const { return xgrid; }
    const QList<ListedAttachment>& rows() const { return m_draft.attachments(); }

    void PickAttachmentFile();         // suiButton11
    void AddAttachmentToList();        // suiButton15
    void RemoveAttachmentFromList();   // suiButton10
    void xgridClick(int row);

private:
    void clearPick();

    RegistrationView& m_view;
    DrawingDraft& m_draft;
    QString m_picked;
    QLineEdit* pathname2 = nullptr;
    QLineEdit* imgname2 = nullptr;
    QComboBox* kindbox = nullptr;
    QPushButton* suiButton15 = nullptr;
    CodeGrid* xgrid = nullptr;
    GridRows<ListedAttachment> m_attachments{nullptr, GridRows<ListedAttachment>::Texts()};
};
