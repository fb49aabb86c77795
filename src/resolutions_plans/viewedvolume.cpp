#include "resolutions_plans/viewedvolume.h"

#include "shell/archivepath.h"

ViewedVolume::ViewedVolume(const VolumeKind& t, QString archiveRoot) : m_kind(t), m_archiveRoot(std::move(archiveRoot))
{
}

void ViewedVolume::open(Tmodule& module, const VolumeView::FoundVolume& found)
{
    close();
    const qint64 code = found.volume.xcode;
    Volume v;
    if (Volumes::volumeOf(module, m_kind, code, v)) {
        m_stored = v;
        if (m_kind.planned)
            m_summary = VolumeView::summaryLines(v);
    }
    m_pages = VolumeSearch::pageRows(module, m_kind, code);
    m_found = found;
    m_open = true;
    emit opened();
}

void ViewedVolume::close()
{
    m_open = false;
    m_found = {};
    m_stored.reset();
    m_pages.clear();
    m_summary.clear();
    m_chosen = -1;
    emit closed();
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
    m_chosen = hasPage(row) ? row : -1;
    emit pageChosen(m_chosen);
}
