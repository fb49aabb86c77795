/*
 * Flattens the layers into the page's pixels. An RGB32 canvas is painted directly and the page is
 * told its pixels changed; any other format is drawn over the background into a new RGB32 canvas
 * that replaces the old one.
 */
#include "viewer/burnin.h"

#include "viewer/viewerlayers.h"
#include "viewer/viewerpage.h"

#include <QPainter>

void burnLayersIntoPage(ViewerPage& page, const LayerCollection& layers, QColor background)
{
    PageCanvas& canvas = page.canvas();
    if (canvas.isNull())
        return;
    // Identity mapping: layer rectangles are already in image pixels.
    const auto atImageScale = [](const QRectF& r) { return r; };
    if (canvas.format() == QImage::Format_RGB32) {
        QImage target = canvas.image();
        QPainter p(&target);
        layers.paint(p, target, atImageScale, 1.0);
        p.end();
        page.pixelsChanged();
        return;
    }
    PageCanvas fresh = PageCanvas::allocate(canvas.size(), QImage::Format_RGB32);
    QImage target = fresh.image();
    target.fill(background);
    QPainter p(&target);
    p.drawImage(0, 0, canvas.image());
    layers.paint(p, target, atImageScale, 1.0);
    p.end();
    page.setCanvas(std::move(fresh));
}
