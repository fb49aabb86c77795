#pragma once
#include "drawings/drawingrecords.h"

#include <QList>
#include <QObject>
#include <QString>

// The drawing being registered, before it is stored: the scan picked for it, the lots listed for
// it and the attachments picked to go with it, and whether one of those stands in the drawing's
// place in the viewer. It announces each change; the panels of the registration window keep it
// and listen to it rather than asking each other through the window. Nothing here knows a widget.
class DrawingDraft : public QObject {
    Q_OBJECT
public:
    // A lot of the list as it will be stored, with the names it is shown by.
    struct ListedLot {
        DrawingRecords::Lot lot;   // codes, numbers and (once marked) the marker position
        QString township;
        QString village;
        QString category;
        bool marked = false;
    };
    // An attachment of the list: its kind and the picked file.
    struct ListedAttachment {
        int kind = 0;
        QString folder;     // native, with a trailing separator
        QString fileName;
        QString file() const { return folder + fileName; }
    };
    enum class Part { Drawing, Lots, Attachments, Shown };

    // The picked drawing, as its native path; empty while none is picked.
    const QString& pickedDrawing() const { return m_drawing; }
    void pickDrawing(const QString& nativeFile);

    // An attachment stands in the drawing's place.
    bool attachmentShown() const { return m_attachmentShown; }
    void setAttachmentShown(bool shown);

    const QList<ListedLot>& lots() const { return m_lots; }
    void addLot(const ListedLot& lot);
    void replaceLot(int row, const ListedLot& lot);
    void removeLot(int row);

    const QList<ListedAttachment>& attachments() const { return m_attachments; }
    void addAttachment(const ListedAttachment& attachment);
    void removeAttachment(int row);
    // The file is the picked drawing or one of the listed attachments.
    bool holds(const QString& nativeFile) const;

    // Everything let go of, announced once.
    void clear();

signals:
    void changed(DrawingDraft::Part part);
    void cleared();

private:
    QString m_drawing;
    bool m_attachmentShown = false;
    QList<ListedLot> m_lots;
    QList<ListedAttachment> m_attachments;
};
