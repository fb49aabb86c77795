#pragma once
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>

// Where the page lies in the view: the scale, the scroll position and the pan limits, free of
// widgets. A page smaller than the viewport is centred; a larger one is scrolled, the scroll
// position being the viewport's left and top edge in scaled page pixels.
class ViewGeometry {
public:
    void setImageSize(QSize size);
    void setViewportSize(QSize size);
    // Changes the scale and keeps the page point under the viewport centre where it was.
    void setScale(double scale);

    QSize imageSize() const { return m_image; }
    QSize viewportSize() const { return m_viewport; }
    double scale() const { return m_scale; }

    // The page's size on screen, in whole pixels.
    QSize scaledSize() const;
    // The pan limits: the scroll position runs from (0, 0) to this.
    QPoint maxScroll() const;
    QPoint scroll() const { return m_scroll; }
    // Sets the scroll position, held within the pan limits.
    void setScroll(QPoint scroll);
    void scrollBy(int dx, int dy) { setScroll(m_scroll + QPoint(dx, dy)); }

    // The viewport position of the page's top-left corner.
    QPoint origin() const;
    QPointF imageToView(QPointF p) const;
    QPointF viewToImage(QPointF p) const;
    QRectF imageToView(const QRectF& r) const;
    QRectF viewToImage(const QRectF& r) const;
    // The part of the page that the viewport shows, in page pixels.
    QRectF visibleImageRect() const;
    // The viewport centre ((left + right) div 2, (top + bottom) div 2) in page pixels.
    QPointF viewportCenterInImage() const;

private:
    QSize m_image;
    QSize m_viewport;
    double m_scale = 1.0;
    QPoint m_scroll;
};
