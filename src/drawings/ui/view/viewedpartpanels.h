#pragma once
#include "drawings/drawingrecords.h"
#include "shell/ui/gridrows.h"
#include "shell/ui/panel.h"

#include <QGroupBox>

class QPlainTextEdit;
class ViewedDrawing;

// The tabs the kind's parts add beside the lots of a viewing window. Each follows the viewed
// drawing: filled as it opens, emptied as it closes; a row opened shows its image in the
// drawing's place through the record.

// "뒤/첨부": the back side and attached papers of the drawing.
class ViewedAttachmentPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    ViewedAttachmentPanel(ViewedDrawing& drawing, QWidget* parent);
    QString caption() const override { return "뒤/첨부"; }
    void clear() override;

private:
    void list();
    void open(int row);

    ViewedDrawing& m_drawing;
    bool m_ready = false;   // off while the grid fills
    CodeGrid* ygrid = nullptr;
    GridRows<DrawingRecords::Attachment> m_rows{nullptr, GridRows<DrawingRecords::Attachment>::Texts()};
};

// "비고": the volume number and the remark of the drawing.
class ViewedRemarkPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    ViewedRemarkPanel(ViewedDrawing& drawing, QWidget* parent);
    QString caption() const override { return "비고"; }
    void clear() override;

private:
    QPlainTextEdit* remark = nullptr;
};

// "색인표": the index sheets of the drawing's volume.
class ViewedIndexPanel : public QGroupBox, public Panel {
    Q_OBJECT
public:
    ViewedIndexPanel(ViewedDrawing& drawing, QWidget* parent);
    QString caption() const override { return "색인표"; }
    void clear() override;

private:
    void list();
    void open(int row);

    ViewedDrawing& m_drawing;
    bool m_ready = false;
    CodeGrid* igrid = nullptr;
    GridRows<DrawingRecords::IndexSheet> m_rows{nullptr, GridRows<DrawingRecords::IndexSheet>::Texts()};
};
