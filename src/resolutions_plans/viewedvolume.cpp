#include "resolutions_plans/viewedvolume.h"

#include "shell/archivepath.h"

ViewedVolume::ViewedVolume(const VolumeKind& t, QString archiveRoot) : m_kind(t), m_archiveRoot(std::move(archiveRoot))
{
}

void ViewedVolume::open(Tmodule& module, const VolumeView::FoundVolume& found)
{
    close();
    const qint64 code = found.volume.xcode;
    if (m_kind.planned) {
        Volume v;
        if (Volumes::volumeOf(module, m_kind, code, v))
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
    m_pages.clear();
    m_summary.clear();
    emit closed();
}

QString ViewedVolume::storedFile(int row) const
{
    const VolumePage& p = m_pages.at(row).page;
    return ArchivePath::fileIn(m_archiveRoot, p.path, p.name);
}
