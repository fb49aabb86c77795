#pragma once
#include "drawings/drawingrecords.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
struct CorrectionView;

// "뒤/첨부" of the drawing correction window: the back side and attached papers of the open
// drawing, listed while it is open, shown in its place, another picked and added, a kind changed,
// one restored.
class CorrectionAttachmentPanel : public QWidget, public Panel {
    Q_OBJECT
public:
    CorrectionAttachmentPanel(CorrectionView& view, QWidget* parent);

    QString caption() const override { return "뒤/첨부"; }
    void clear() override;

    CodeGrid* grid() const { return ygrid; }

    void ShowAttachmentForEdit(int row);
    void PickAttachmentFile();      // suiButton11
    void AddAttachmentToBundle();   // suiButton12
    void ChangeAttachmentKind();    // suiButton3
    void RestoreAttachment();       // suiButton2

private:
    void reload();
    // The picked file let go of: nothing to add.
    void clearPick();

    CorrectionView& m_view;
    bool m_attachmentsReady = false;
    GridRows<DrawingRecords::Attachment> m_attachments{nullptr, GridRows<DrawingRecords::Attachment>::Texts()};
    QString m_pickedFile;   // the file to add; the two boxes only show it

    QGroupBox* m_attachmentPanel = nullptr;
    CodeGrid* ygrid = nullptr;
    QLineEdit* pathname2 = nullptr;
    QLineEdit* imgname2 = nullptr;
    QComboBox* kindbox = nullptr;
    QPushButton* m_addAttachment = nullptr;
};
