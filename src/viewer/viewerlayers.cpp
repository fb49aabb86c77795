/*
 * Layers paint in list order, each at its location mapped into the buffer, so the last one is on
 * top and bringToFront moves a layer to the end. A rubber band layer frames a child layer. hitTest
 * picks a handle from a point, beginDrag records the start, and dragTo recomputes the frame from
 * that start before both band and child move. Removing a layer first clears any band's child
 * pointer to it, then erases its owning entry.
 */
#include "viewer/viewerlayers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void PositionedLayer::paint(LayerPaintContext& context)
{
    // A positioned layer with no painter function draws nothing.
    if (m_painter)
        m_painter(*this, context);
}

void BitmapLayer::paint(LayerPaintContext& context)
{
    // Empty or fully transparent bitmaps are skipped. masterAlpha runs over 0 to 255, so 128 gives
    // an opacity of about 0.5.
    if (bitmap.isNull() || masterAlpha <= 0)
        return;
    QPainter& p = context.painter;
    p.save();
    p.setOpacity(masterAlpha / 255.0);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // The whole bitmap is scaled into the mapped location, so the location's size, not the
    // bitmap's, sets the drawn size.
    p.drawImage(context.location, bitmap, QRectF(bitmap.rect()));
    p.restore();
}

void RubberBandLayer::setChild(ViewerLayer* child)
{
    m_child = child;
    // Changing the child ends any drag in progress, and the band takes the new child's location so
    // the frame starts on it.
    m_drag = Drag::None;
    if (child)
        setLocation(child->location());
}

RubberBandLayer::Drag RubberBandLayer::hitTest(const QRectF& frame, QPointF p)
{
    const double g = kGrip;
    // Points outside the frame grown by kGrip on every side hit nothing.
    if (!frame.adjusted(-g, -g, g, g).contains(p))
        return Drag::None;
    const bool left = std::abs(p.x() - frame.left()) <= g;
    // Left is tested before right, and top before bottom, so in a frame narrower than two grips a
    // point near both edges counts as left or top.
    const bool right = !left && std::abs(p.x() - frame.right()) <= g;
    const bool top = std::abs(p.y() - frame.top()) <= g;
    const bool bottom = !top && std::abs(p.y() - frame.bottom()) <= g;
    if (top && left)
        return Drag::TopLeft;
    if (top && right)
        return Drag::TopRight;
    if (bottom && left)
        return Drag::BottomLeft;
    if (bottom && right)
        return Drag::BottomRight;
    if (left)
        return Drag::Left;
    if (right)
        return Drag::Right;
    if (top)
        return Drag::Top;
    if (bottom)
        return Drag::Bottom;
    // A point inside the grown frame but near no edge moves the whole frame.
    return Drag::Move;
}

QRectF RubberBandLayer::dragged(const QRectF& start, Drag drag, QPointF d)
{
    double l = start.left(), t = start.top(), r = start.right(), b = start.bottom();
    const bool moveLeft = drag == Drag::Left || drag == Drag::TopLeft || drag == Drag::BottomLeft;
    const bool moveRight = drag == Drag::Right || drag == Drag::TopRight || drag == Drag::BottomRight;
    const bool moveTop = drag == Drag::Top || drag == Drag::TopLeft || drag == Drag::TopRight;
    const bool moveBottom = drag == Drag::Bottom || drag == Drag::BottomLeft || drag == Drag::BottomRight;
    if (drag == Drag::Move)
        return start.translated(d);
    // Each moved edge stops kMinSize short of the opposite one, so the frame never inverts. With
    // left 0 and right 50, dragging the left edge by +80 leaves left at 50 - kMinSize.
    if (moveLeft)
        l = std::min(l + d.x(), r - kMinSize);
    if (moveRight)
        r = std::max(r + d.x(), l + kMinSize);
    if (moveTop)
        t = std::min(t + d.y(), b - kMinSize);
    if (moveBottom)
        b = std::max(b + d.y(), t + kMinSize);
    return QRectF(QPointF(l, t), QPointF(r, b));
}

void RubberBandLayer::beginDrag(Drag drag, QPointF imagePoint)
{
    m_drag = drag;
    m_dragStart = imagePoint;
    m_startLocation = location();
}

void RubberBandLayer::dragTo(QPointF imagePoint, Qt::KeyboardModifiers modifiers)
{
    if (m_drag == Drag::None)
        return;
    // The frame is recomputed from the start rectangle and the total offset, not step by step, so
    // clamping does not accumulate across moves.
    QRectF next = dragged(m_startLocation, m_drag, imagePoint - m_dragStart);
    // onResizing sees each resize, never a move, before the band and child take the new frame.
    if (m_drag != Drag::Move && onResizing)
        onResizing(m_startLocation, next, m_drag, modifiers);
    setLocation(next);
    if (m_child)
        m_child->setLocation(next);
}

void RubberBandLayer::paint(LayerPaintContext& context)
{
    QPainter& p = context.painter;
    const QRectF f = context.location;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1));
    // A solid white line under a black dashed one keeps the frame visible on both dark and light
    // pages.
    p.drawRect(f);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(f);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    const QPointF c = f.center();
    // Eight 4 x 4 handles are drawn, at the corners and the edge midpoints.
    for (const QPointF h : {f.topLeft(), QPointF(c.x(), f.top()), f.topRight(), QPointF(f.right(), c.y()),
                            f.bottomRight(), QPointF(c.x(), f.bottom()), f.bottomLeft(), QPointF(f.left(), c.y())})
        p.drawRect(QRectF(h.x() - 2, h.y() - 2, 4, 4));
    p.restore();
}

void symmetricResize(const QRectF& oldLocation, QRectF& newLocation, RubberBandLayer::Drag drag,
                     Qt::KeyboardModifiers modifiers)
{
    using Drag = RubberBandLayer::Drag;
    // Only resizes with Control held keep the centre; moves and plain resizes pass through
    // unchanged.
    if (drag == Drag::Move || drag == Drag::None || modifiers == Qt::NoModifier || !(modifiers & Qt::ControlModifier))
        return;
    const double cx = oldLocation.center().x();
    const double cy = oldLocation.center().y();
    // Sides the drag does not touch keep their old half-size. An old frame 100 wide centred at x
    // 50, dragged on its right edge to 90, gets a half-width of 40 and spans 10 to 90.
    double nw = oldLocation.width() / 2;
    double nh = oldLocation.height() / 2;
    if (drag == Drag::Left || drag == Drag::TopLeft || drag == Drag::BottomLeft)
        nw = cx - newLocation.left();
    if (drag == Drag::Right || drag == Drag::TopRight || drag == Drag::BottomRight)
        nw = newLocation.right() - cx;
    if (drag == Drag::Top || drag == Drag::TopLeft || drag == Drag::TopRight)
        nh = cy - newLocation.top();
    if (drag == Drag::Bottom || drag == Drag::BottomLeft || drag == Drag::BottomRight)
        nh = newLocation.bottom() - cy;
    // Half-sizes below 2 are raised to 2, so an edge dragged past the centre leaves a 4-unit frame
    // rather than inverting it.
    nw = std::max(nw, 2.0);
    nh = std::max(nh, 2.0);
    newLocation = QRectF(QPointF(cx - nw, cy - nh), QPointF(cx + nw, cy + nh));
}

void LayerCollection::remove(ViewerLayer* layer)
{
    for (auto& l : m_layers) {
        // Bands pointing at the layer drop it, so a later drag cannot move a removed layer.
        if (auto* band = dynamic_cast<RubberBandLayer*>(l.get()); band && band->child() == layer)
            band->setChild(nullptr);
    }
    m_layers.erase(std::remove_if(m_layers.begin(), m_layers.end(), [layer](const auto& l) { return l.get() == layer; }),
                   m_layers.end());
}

void LayerCollection::bringToFront(ViewerLayer* layer)
{
    auto it = std::find_if(m_layers.begin(), m_layers.end(), [layer](const auto& l) { return l.get() == layer; });
    if (it == m_layers.end())
        return;
    // rotate moves the layer to the end while keeping the others' order, so it paints last; a
    // layer not in the list is ignored.
    std::rotate(it, it + 1, m_layers.end());
}

bool LayerCollection::contains(const ViewerLayer* layer) const
{
    return std::any_of(m_layers.begin(), m_layers.end(), [layer](const auto& l) { return l.get() == layer; });
}

void LayerCollection::paint(QPainter& painter, const QImage& buffer, const std::function<QRectF(const QRectF&)>& toBuffer,
                            double scale) const
{
    for (const auto& layer : m_layers) {
        // Hidden layers are skipped; the rest each get a context with their location mapped by
        // toBuffer.
        if (!layer->isVisible())
            continue;
        LayerPaintContext context{painter, buffer, toBuffer(layer->location()), scale};
        layer->paint(context);
    }
}
