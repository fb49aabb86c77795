/*
 * Holds the state of one opened volume for a window and announces its changes. open always calls
 * close first, so closed is emitted before each opened. The stored row is read lazily at most once
 * per opening and cached, a miss included.
 */
#include "resolutions_plans/viewedvolume.h"

#include "shell/archivepath.h"

ViewedVolume::ViewedVolume(const VolumeKind& t, QString archiveRoot) : m_kind(t), m_archiveRoot(std::move(archiveRoot))
{
}

void ViewedVolume::open(Tmodule& module, const VolumeView::FoundVolume& found)
{
    close();
    m_module = &module;
    m_found = found;
    m_open = true;
    // Only planned kinds build a summary, and doing so reads the stored row at once.
    if (m_kind.planned && stored())
        m_summary = VolumeView::summaryLines(*stored());
    m_pages = VolumeSearch::pageRows(module, m_kind, found.volume.xcode);
    emit opened();
}

void ViewedVolume::close()
{
    m_open = false;
    m_found = {};
    m_stored.reset();
    m_storedRead = false;
    m_pages.clear();
    m_summary.clear();
    m_chosen = -1;
    emit closed();
}

const std::optional<Volume>& ViewedVolume::stored() const
{
    if (m_open && !m_storedRead) {
        m_storedRead = true;
        Volume v;
        if (Volumes::volumeOf(*m_module, m_kind, m_found.volume.xcode, v))
            m_stored = v;
    }
    return m_stored;
}

qint64 ViewedVolume::codeWithPages() const
{
    return m_open && !m_pages.isEmpty() ? m_found.volume.xcode : 0;
}

QString ViewedVolume::storedFile(int row) const
{
    const VolumePage& p = m_pages.at(row).page;
    return ArchivePath::fileIn(m_archiveRoot, p.path, p.name);
}

void ViewedVolume::choosePage(int row)
{
    // A row outside the pages becomes -1, and it is announced even then.
    m_chosen = hasPage(row) ? row : -1;
    emit pageChosen(m_chosen);
}
