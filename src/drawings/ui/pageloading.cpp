/*
 * Wraps one page load in an object whose lifetime spans the load. The constructor saves the zoom
 * text, resets and shows the bar, and shows the wait picture. The destructor hides the bar. load
 * shows a file only if it passes the picture check; otherwise it restores the zoom and rethrows.
 * viewFor builds the column that holds the bar.
 */
#include "drawings/ui/pageloading.h"

#include "drawings/drawingkind.h"
#include "platform/dberror.h"
#include "shell/picturecheck.h"
#include "viewer/ui/imageviewerpane.h"

#include <QComboBox>
#include <QProgressBar>
#include <QVBoxLayout>

PageLoading::PageLoading(ImageViewerPane& viewer, QProgressBar* bar)
    : m_viewer(viewer), m_bar(bar), m_zoom(viewer.ScaleCombo->currentText())
{
    if (m_bar) {
        m_bar->setValue(0);
        m_bar->show();
    }
    m_viewer.ShowWaitPicture();
}

PageLoading::~PageLoading()
{
    if (m_bar)
        m_bar->hide();
}

void PageLoading::step(int percent)
{
    if (m_bar)
        m_bar->setValue(percent);
}

void PageLoading::load(const QString& file)
{
    try {
        // require throws before ShowFile runs, so a refused file never reaches the view. Only
        // AppError is caught here; it is rethrown after the zoom comes back.
        PictureCheck::require(file);
        m_viewer.ShowFile(file);
    } catch (const AppError&) {
        restoreZoom();
        throw;
    }
}

void PageLoading::restoreZoom()
{
    // A typed zoom such as "137%" is not an item of the list, so findText fails. In that case the
    // text is put back into the edit field and applied through the change handler.
    const int item = m_viewer.ScaleCombo->findText(m_zoom);
    if (item >= 0) {
        m_viewer.SelectZoomItem(item);
        return;
    }
    m_viewer.ScaleCombo->setEditText(m_zoom);
    m_viewer.ScaleComboChange();
}

QWidget* PageLoading::viewFor(const DrawingDescription& kind, ImageViewerPane* viewer, QProgressBar*& bar,
                              QWidget* parent)
{
    // Kinds without markers get the bare viewer, and bar is left exactly as the caller passed it.
    if (!kind.has(DrawingPanel::Markers))
        return viewer;
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewer, 1);
    bar = new QProgressBar(column);
    bar->setObjectName("ImgBar");
    bar->setRange(0, 100);
    bar->hide();
    layout->addWidget(bar);
    return column;
}

void PageLoading::zoomItem(int index)
{
    m_viewer.SelectZoomItem(index);
}
