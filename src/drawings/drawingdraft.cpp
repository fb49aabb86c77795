/*
 * Holds the unsaved registration bundle and signals after each change: every setter changes one
 * member and then emits changed with the Part it touched, so listeners re-read only that part.
 * clear resets all four members and emits cleared instead of changed.
 */
#include "drawings/drawingdraft.h"

void DrawingDraft::pickDrawing(const QString& nativeFile)
{
    m_drawing = nativeFile;
    emit changed(Part::Drawing);
}

void DrawingDraft::setAttachmentShown(bool shown)
{
    m_attachmentShown = shown;
    emit changed(Part::Shown);
}

void DrawingDraft::addLot(const ListedLot& lot)
{
    m_lots.append(lot);
    emit changed(Part::Lots);
}

void DrawingDraft::replaceLot(int row, const ListedLot& lot)
{
    // row must be an index of the current list.
    m_lots[row] = lot;
    emit changed(Part::Lots);
}

void DrawingDraft::removeLot(int row)
{
    m_lots.removeAt(row);
    emit changed(Part::Lots);
}

void DrawingDraft::addAttachment(const ListedAttachment& attachment)
{
    m_attachments.append(attachment);
    emit changed(Part::Attachments);
}

void DrawingDraft::removeAttachment(int row)
{
    m_attachments.removeAt(row);
    emit changed(Part::Attachments);
}

bool DrawingDraft::holds(const QString& nativeFile) const
{
    // The isEmpty test keeps an empty path from matching the drawing while none is picked.
    bool held = !m_drawing.isEmpty() && nativeFile == m_drawing;
    for (const ListedAttachment& a : m_attachments)
        held = held || a.file() == nativeFile;
    return held;
}

void DrawingDraft::clear()
{
    m_drawing.clear();
    m_attachmentShown = false;
    m_lots.clear();
    m_attachments.clear();
    emit cleared();
}
