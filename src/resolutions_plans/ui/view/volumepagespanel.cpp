/*
 * Lists the pages of the volume in m_volume in fgrid, refilling and clearing itself on the
 * volume's opened and closed signals. Choosing a row first tells the volume its chosen page, so
 * the stored file and the print panel follow it, and then shows that page's file in the viewer.
 * m_ready stays false from clear until showPages, so OpenPage ignores rows in between.
 * openPageNumbered and ReopenSelectedRow reach OpenPage through the grid's selection.
 */
#include "resolutions_plans/ui/view/volumepagespanel.h"

#include "resolutions_plans/ui/volumefields.h"
#include "resolutions_plans/viewedvolume.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"
#include "viewer/ui/imageviewerpane.h"

#include <QComboBox>
#include <QProgressBar>
#include <QVBoxLayout>

VolumePagesPanel::VolumePagesPanel(ViewedVolume& volume, ImageViewerPane* viewer, QWidget* parent)
    : QGroupBox("검색된 서류", parent), m_volume(volume), m_viewer(viewer)
{
    // The columns are those of the kind's reading list.
    m_pages = pageList(VolumeSearch::pageColumns(volume.kind(), VolumeSearch::PageList::Reading), this);
    fgrid = m_pages->grid();
    connect(fgrid, &CodeGrid::rowChosen, this, [this](int row) {
        guarded([&] {
            // The volume must learn its chosen page before OpenPage shows it, since printing uses
            // the volume's chosen row.
            m_volume.choosePage(row);
            OpenPage(row);
        });
    });
    unchooseOffRows(fgrid, volume);
    keepRowsInSight(fgrid, 6);
    suiProgressBar2 = new QProgressBar(this);
    suiProgressBar2->setObjectName("suiProgressBar2");
    suiProgressBar2->setRange(0, 100);
    auto* column = new QVBoxLayout(this);
    column->addWidget(fgrid);
    column->addWidget(suiProgressBar2);
    connect(&volume, &ViewedVolume::opened, this, &VolumePagesPanel::showPages);
    connect(&volume, &ViewedVolume::closed, this, &VolumePagesPanel::clear);
    // A volume already open when the panel is built has sent its opened signal before the
    // connection existed, so its pages are listed here.
    if (volume.isOpen())
        showPages();
}

int VolumePagesPanel::selectedRow() const
{
    return fgrid->selectedIndex();
}

void VolumePagesPanel::showPages()
{
    m_pages->show(m_volume.pages());
    suiProgressBar2->setValue(100);
    m_ready = true;
    setTitle(QString("검색된 서류 : %1건").arg(m_pages->size()));
}

void VolumePagesPanel::clear()
{
    m_ready = false;
    m_pages->clear();
}

void VolumePagesPanel::OpenPage(int row)
{
    if (!m_pages->contains(row) || !m_ready)
        return;
    // Any previous page is cleared before the new file is shown.
    if (!m_viewer->isEmpty())
        m_viewer->ClearViewer();
    const QString file = m_volume.storedFile(row);
    showPageFile(m_viewer, file);
    // Kinds that open whole are shown at the first zoom item.
    if (VolumeView::opensWhole(m_pages->at(row).kindName))
        m_viewer->SelectZoomItem(0);
    fgrid->setFocus();
}

void VolumePagesPanel::openPageNumbered(int page)
{
    // Every row whose page number matches is opened; if several match, the last one stays
    // selected.
    for (int r = 0; r < m_pages->size(); ++r)
        if (m_pages->at(r).page.fcode == page)
            selectAndOpen(fgrid, r);
}

void VolumePagesPanel::ReopenSelectedRow()
{
    // With nothing shown there is nothing to read again.
    if (m_viewer->isEmpty())
        return;
    // An empty grid clears the image, and a grid with no selected row leaves the viewer as it is.
    if (!fgrid->hasData())
        m_viewer->ClearImage();
    else if (fgrid->selectedRow() >= 0)
        OpenPage(fgrid->selectedRow());
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}
