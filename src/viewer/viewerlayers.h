#pragma once
#include <QImage>
#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

// What a layer paints on: the buffer painted so far (the view's back buffer, or the page at one
// image pixel per buffer pixel when layers are burned in) and the layer's place in it.
struct LayerPaintContext {
    QPainter& painter;      // active on buffer
    const QImage& buffer;
    QRectF location;        // the layer's location in buffer pixels
    double scale = 1.0;     // buffer pixels per image pixel
};

// A layer over the page. Its location is in image pixels, so it scales with the view.
class ViewerLayer {
public:
    virtual ~ViewerLayer() = default;

    QRectF location() const { return m_location; }
    void setLocation(const QRectF& location) { m_location = location; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // Layers that receive mouse events can be picked on the page (the magnifiers, lot markers).
    bool receivesMouse() const { return m_mouse; }
    void setReceivesMouse(bool on) { m_mouse = on; }

    // OnLayerMouseDown of the layer.
    std::function<void(ViewerLayer*)> onMouseDown;

    virtual void paint(LayerPaintContext& context) = 0;

private:
    QRectF m_location;
    bool m_visible = true;
    bool m_mouse = false;
};

// A layer painted by a handler of its owner (the magnifier, the lot markers).
class PositionedLayer : public ViewerLayer {
public:
    using Painter = std::function<void(PositionedLayer&, LayerPaintContext&)>;
    void setPainter(Painter painter) { m_painter = std::move(painter); }
    void paint(LayerPaintContext& context) override;

private:
    Painter m_painter;
};

// A bitmap drawn in blend mode: its alpha channel and the master alpha decide how much of the
// page shows through (the marker stamp, the overlaid drawing).
class BitmapLayer : public ViewerLayer {
public:
    QImage bitmap;
    int masterAlpha = 255;   // 0 invisible .. 255 opaque
    bool smooth = false;     // linear stretch filter instead of nearest neighbour
    void paint(LayerPaintContext& context) override;
};

// The frame around the selected layer: dragging inside it moves the layer, dragging an edge or
// a corner resizes it.
class RubberBandLayer : public ViewerLayer {
public:
    enum class Drag { None, Move, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    // Called while resizing (not while moving) with the location at the start of the drag and
    // the one the mouse asks for, which the handler may change.
    using ResizeHandler = std::function<void(const QRectF& oldLocation, QRectF& newLocation, Drag drag,
                                             Qt::KeyboardModifiers modifiers)>;

    static constexpr double kMinSize = 1.0;   // image pixels
    static constexpr int kGrip = 4;           // screen pixels around an edge or corner

    ViewerLayer* child() const { return m_child; }
    void setChild(ViewerLayer* child);
    ResizeHandler onResizing;

    // Which drag a press at a view point starts, given the frame's place in the view.
    static Drag hitTest(const QRectF& frameInView, QPointF point);
    // The location a drag asks for: the start location with the edges that the drag holds
    // moved by delta (image pixels), never smaller than kMinSize.
    static QRectF dragged(const QRectF& start, Drag drag, QPointF delta);

    void beginDrag(Drag drag, QPointF imagePoint);
    bool isDragging() const { return m_drag != Drag::None; }
    void dragTo(QPointF imagePoint, Qt::KeyboardModifiers modifiers);
    void endDrag() { m_drag = Drag::None; }

    void paint(LayerPaintContext& context) override;

private:
    ViewerLayer* m_child = nullptr;
    Drag m_drag = Drag::None;
    QPointF m_dragStart;
    QRectF m_startLocation;
};

// The Ctrl resize of the rubber band: keeps the old centre; half sizes of at least 2 pixels.
// Moves, and resizes without Ctrl, are left as they are.
void symmetricResize(const QRectF& oldLocation, QRectF& newLocation, RubberBandLayer::Drag drag,
                     Qt::KeyboardModifiers modifiers);

// The view's layers in painting order; the collection owns them.
class LayerCollection {
public:
    template <class L>
    L* add()
    {
        m_layers.push_back(std::make_unique<L>());
        return static_cast<L*>(m_layers.back().get());
    }
    // Frees the layer; a rubber band framing it lets go of it.
    void remove(ViewerLayer* layer);
    void clear() { m_layers.clear(); }
    void bringToFront(ViewerLayer* layer);
    bool contains(const ViewerLayer* layer) const;
    int count() const { return int(m_layers.size()); }
    ViewerLayer* at(int i) const { return m_layers[size_t(i)].get(); }
    // Paints the visible layers in order; location maps image to buffer pixels.
    void paint(QPainter& painter, const QImage& buffer, const std::function<QRectF(const QRectF&)>& toBuffer,
               double scale) const;

private:
    std::vector<std::unique_ptr<ViewerLayer>> m_layers;
};
