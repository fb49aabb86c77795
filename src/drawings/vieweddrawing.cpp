/*
 * Keeps the xbun of the open drawing and reads its record lazily, caching it until the next open
 * or close. It also holds at most one other image. Each change is signalled after the state is
 * set.
 */
#include "drawings/vieweddrawing.h"

ViewedDrawing::ViewedDrawing(Tmodule& module, DrawingKind kind, QString archiveRoot)
    : m_module(module), m_desc(DrawingDescription::of(kind)), m_root(std::move(archiveRoot))
{
}

DrawingRecords::Store ViewedDrawing::store() const
{
    return DrawingRecords::Store(m_module, m_desc.kind, m_root);
}

const DrawingRecords::Record& ViewedDrawing::record()
{
    if (!m_record)
        m_record = store().record(m_xbun);
    return *m_record;
}

void ViewedDrawing::open(qint64 xbun)
{
    m_xbun = xbun;
    // The cache is dropped before opened is emitted, so any listener that calls record() reads the
    // new row, not the last one.
    m_record.reset();
    m_other.reset();
    emit opened();
}

void ViewedDrawing::close()
{
    m_xbun = 0;
    m_record.reset();
    m_other.reset();
    emit closed();
}

void ViewedDrawing::showOther(const OtherImage& image)
{
    m_other = image;
    emit otherChosen();
}
