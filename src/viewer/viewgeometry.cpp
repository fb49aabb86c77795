/*
 * Keeps the page's scale, the viewport size and a scroll offset, and converts points and
 * rectangles between page pixels and viewport pixels. Every setter ends in setScroll, so the
 * scroll stays within maxScroll after any change of size or scale. origin() is the one place where
 * centring or scrolling is chosen, and every conversion goes through it. A page narrower than the
 * viewport is centred on that axis and ignores the scroll there.
 */
#include "viewer/viewgeometry.h"

#include <algorithm>
#include <cmath>

void ViewGeometry::setImageSize(QSize size)
{
    m_image = size;
    // The pan limits depend on the page size, so the kept scroll is clamped again.
    setScroll(m_scroll);
}

void ViewGeometry::setViewportSize(QSize size)
{
    m_viewport = size;
    setScroll(m_scroll);
}

void ViewGeometry::setScale(double scale)
{
    // A zero or negative scale is ignored, as is the current one.
    if (scale <= 0 || scale == m_scale)
        return;
    // The centre must be read with the old scale, before m_scale changes. For example, with a
    // 1000×1000 page, a 400×400 viewport, scale 1 and scroll (0,0), the centre is (200,200); at
    // scale 2 it lands at (400,400), so the scroll becomes (200,200).
    const QPointF centre = viewToImage(QPointF(m_viewport.width() / 2.0, m_viewport.height() / 2.0));
    m_scale = scale;
    const QPointF scaled = centre * m_scale;
    setScroll(QPoint(int(std::lround(scaled.x() - m_viewport.width() / 2.0)),
                     int(std::lround(scaled.y() - m_viewport.height() / 2.0))));
}

QSize ViewGeometry::scaledSize() const
{
    return QSize(int(std::lround(m_image.width() * m_scale)), int(std::lround(m_image.height() * m_scale)));
}

QPoint ViewGeometry::maxScroll() const
{
    const QSize s = scaledSize();
    return QPoint(std::max(0, s.width() - m_viewport.width()), std::max(0, s.height() - m_viewport.height()));
}

void ViewGeometry::setScroll(QPoint scroll)
{
    const QPoint limit = maxScroll();
    // On an axis where the page fits, the limit is 0, so the scroll is forced to 0.
    m_scroll = QPoint(std::clamp(scroll.x(), 0, limit.x()), std::clamp(scroll.y(), 0, limit.y()));
}

QPoint ViewGeometry::origin() const
{
    const QSize s = scaledSize();
    // The centring offset uses integer division, so an odd leftover pixel goes to the right or
    // bottom margin.
    const int x = s.width() < m_viewport.width() ? (m_viewport.width() - s.width()) / 2 : -m_scroll.x();
    const int y = s.height() < m_viewport.height() ? (m_viewport.height() - s.height()) / 2 : -m_scroll.y();
    return QPoint(x, y);
}

QPointF ViewGeometry::imageToView(QPointF p) const
{
    return p * m_scale + QPointF(origin());
}

QPointF ViewGeometry::viewToImage(QPointF p) const
{
    return (p - QPointF(origin())) / m_scale;
}

QRectF ViewGeometry::imageToView(const QRectF& r) const
{
    return QRectF(imageToView(r.topLeft()), imageToView(r.bottomRight()));
}

QRectF ViewGeometry::viewToImage(const QRectF& r) const
{
    return QRectF(viewToImage(r.topLeft()), viewToImage(r.bottomRight()));
}

QRectF ViewGeometry::visibleImageRect() const
{
    const QRectF all(QPointF(0, 0), QSizeF(m_image));
    // The intersection drops the margins around a centred page. For example, a 200-wide page in a
    // 400-wide viewport at scale 1 maps the viewport to -100..300, which is cut to 0..200.
    return viewToImage(QRectF(QPointF(0, 0), QSizeF(m_viewport))).intersected(all);
}

QPointF ViewGeometry::viewportCenterInImage() const
{
    return viewToImage(QPointF(m_viewport.width() / 2, m_viewport.height() / 2));
}
