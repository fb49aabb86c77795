/*
 * Whether the open drawing is on screen, and showing another image in its place with the bar
 * stepped and the zoom chosen.
 */
#include "drawings/ui/correction/correctionview.h"

#include "drawings/opendrawing.h"
#include "drawings/ui/pageloading.h"
#include "viewer/ui/imageviewerpane.h"

namespace {

constexpr int kPickedFileZoom = 6;   // "60%": a file picked to be attached

} // namespace

bool CorrectionView::drawingShown() const
{
    return drawing.isOpen() && !viewer->isEmpty();
}

void CorrectionView::showOther(const QString& file, int barFrom, ZoomAfter zoom) const
{
    PageLoading loading(*viewer, bar);
    loading.step(barFrom);
    // Set before loading, so a failed load also counts as the drawing no longer being shown.
    drawing.otherImageShown = true;
    loading.load(file);
    if (zoom == ZoomAfter::Kept)
        loading.restoreZoom();
    else
        loading.zoomItem(zoom == ZoomAfter::Default ? viewer->viewerScale() : kPickedFileZoom);
    loading.step(100);
}
