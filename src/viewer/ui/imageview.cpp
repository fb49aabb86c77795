/*
 * Paints a ViewerPage and its layers in a scroll area and turns mouse and key input into signals
 * for the pane. ViewGeometry holds the scale, scroll, viewport and image size. Every change made
 * through the setters goes through syncScrollBars so the bars mirror it, and a bar moved by the
 * user writes back through scrollContentsBy. Each paint fills an off-screen buffer with the
 * backdrop copy, the page copy and then the layers, and copies it to the viewport.
 */
#include "viewer/ui/imageview.h"

#include "viewer/viewerlayers.h"
#include "viewer/viewerpage.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSizeGrip>

// The view keeps references to the page and the layers, so both must outlive it; the page's
// changed signal resets the image size.
ImageView::ImageView(ViewerPage& page, LayerCollection& layers, QWidget* parent)
    : QAbstractScrollArea(parent), m_page(page), m_layers(layers)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCornerWidget(new QSizeGrip(this));
    // Every viewport pixel is drawn from the buffer on each paint, so Qt need not clear the
    // background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_page, &ViewerPage::changed, this, &ImageView::pageChanged);
    m_geometry.setImageSize(m_page.size());
}

void ImageView::setScale(double scale)
{
    m_geometry.setScale(scale);
    syncScrollBars();
    viewport()->update();
}

void ImageView::setScroll(QPoint scroll)
{
    m_geometry.setScroll(scroll);
    syncScrollBars();
    viewport()->update();
}

void ImageView::scrollBy(int dx, int dy)
{
    setScroll(m_geometry.scroll() + QPoint(dx, dy));
}

void ImageView::setSmooth(bool smooth)
{
    m_smooth = smooth;
    viewport()->update();
}

void ImageView::setBackground(QColor colour)
{
    m_background = colour;
    viewport()->update();
}

// Only stored, with no repaint: it shows at the next paint that has no page copy to draw.
void ImageView::setWaitPicture(const QImage& picture)
{
    m_wait = picture;
}

void ImageView::pageChanged()
{
    m_geometry.setImageSize(m_page.size());
    syncScrollBars();
    viewport()->update();
}

void ImageView::syncScrollBars()
{
    // Setting ranges and values makes Qt call scrollContentsBy; the flag stops those calls from
    // writing clamped or half-set bar values back into the geometry.
    m_syncing = true;
    const QPoint limit = m_geometry.maxScroll();
    const QSize vp = m_geometry.viewportSize();
    horizontalScrollBar()->setRange(0, limit.x());
    horizontalScrollBar()->setPageStep(std::max(1, vp.width()));
    // For an 800-pixel-wide viewport the page step is 800 and the single step 40; a viewport under
    // 20 pixels still steps by 1.
    horizontalScrollBar()->setSingleStep(std::max(1, vp.width() / 20));
    verticalScrollBar()->setRange(0, limit.y());
    verticalScrollBar()->setPageStep(std::max(1, vp.height()));
    verticalScrollBar()->setSingleStep(std::max(1, vp.height() / 20));
    horizontalScrollBar()->setValue(m_geometry.scroll().x());
    verticalScrollBar()->setValue(m_geometry.scroll().y());
    m_syncing = false;
}

void ImageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_geometry.setViewportSize(viewport()->size());
    syncScrollBars();
}

// Only bar moves made by the user reach the geometry; the deltas are ignored and both bars' values
// are read whole.
void ImageView::scrollContentsBy(int, int)
{
    if (m_syncing)
        return;
    m_geometry.setScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    viewport()->update();
}

bool ImageView::paintInto(QImage& buffer, bool* wholePage)
{
    QPainter p(&buffer);
    p.fillRect(buffer.rect(), m_page.isEmpty() ? emptyViewColour() : m_background);
    bool drew = false;
    if (!m_page.isEmpty()) {
        const ViewerPage::Source source = m_page.paintSource(m_geometry.scale());
        const QRectF visible = m_geometry.visibleImageRect();
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
        // Whole pixels of the copy, so the page does not shimmer while it is scrolled. A copy
        // still loading holds only its top rows: the rest of the sheet stays as it is beneath.
        const auto paintCopy = [&](const QImage& copy, QSizeF factor) {
            const double fx = factor.width();
            const double fy = factor.height();
            // Visible image rect times the copy's factor, widened to whole pixels and cut to the
            // copy. Example: visible (100, 200) 400x300 at factor 0.5 gives (50, 100) 200x150; a
            // copy only 120 rows high cuts it to 200x20, drawn back over image rows 200 to 240.
            const QRect from = QRectF(visible.left() * fx, visible.top() * fy, visible.width() * fx, visible.height() * fy)
                                   .toAlignedRect()
                                   .intersected(copy.rect());
            if (from.isEmpty())
                return;
            const QRectF to = m_geometry.imageToView(QRectF(from.left() / fx, from.top() / fy, from.width() / fx,
                                                            from.height() / fy));
            p.drawImage(to, copy, QRectF(from));
        };
        // The backdrop goes first so the page copy, which may hold only its decoded rows, paints
        // over it.
        if (!visible.isEmpty() && (!source.image.isNull() || !source.backdrop.isNull())) {
            if (!source.backdrop.isNull())
                paintCopy(source.backdrop, source.backdropFactor);
            if (!source.image.isNull())
                paintCopy(source.image, source.factor);
            // wholePage is written only when something was drawn; callers start it false.
            drew = source.coversSheet();
            *wholePage = source.wholePage;
        } else if (source.image.isNull() && source.backdrop.isNull() && !m_wait.isNull()) {
            // The wait picture is centred and drawn only while neither copy exists at all.
            p.drawImage(QPoint((buffer.width() - m_wait.width()) / 2, (buffer.height() - m_wait.height()) / 2), m_wait);
        }
    }
    // Layers are always drawn without smoothing, whatever the page used.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_layers.paint(p, buffer, [this](const QRectF& r) { return m_geometry.imageToView(r); }, m_geometry.scale());
    return drew;
}

void ImageView::paintEvent(QPaintEvent*)
{
    const QSize size = viewport()->size();
    if (size.isEmpty())
        return;
    if (m_buffer.size() != size)
        m_buffer = QImage(size, QImage::Format_RGB32);
    bool whole = false;
    const bool drew = paintInto(m_buffer, &whole);
    QPainter(viewport()).drawImage(0, 0, m_buffer);
    // Emitted only when the page copies covered the sheet; the pane passes this on to the page as
    // firstViewShown.
    if (drew)
        emit pagePainted(whole);
}

// The same painting into a fresh image; the buffer is left untouched, no signal is sent, and a
// zero-sized viewport gives a null image.
QImage ImageView::render()
{
    QImage image(viewport()->size(), QImage::Format_RGB32);
    if (!image.isNull()) {
        bool whole = false;
        paintInto(image, &whole);
    }
    return image;
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    m_dragging = nullptr;
    // Layers are tried from the last, topmost one down; a visible rubber band holding a child
    // takes a left press on one of its handles and swallows it.
    for (int i = m_layers.count() - 1; i >= 0; --i) {
        ViewerLayer* layer = m_layers.at(i);
        if (!layer->isVisible())
            continue;
        auto* band = dynamic_cast<RubberBandLayer*>(layer);
        if (band && band->child() && event->button() == Qt::LeftButton) {
            const auto drag = RubberBandLayer::hitTest(m_geometry.imageToView(band->location()), pos);
            if (drag != RubberBandLayer::Drag::None) {
                band->beginDrag(drag, m_geometry.viewToImage(pos));
                m_dragging = band;
                return;
            }
        } else if (!band && layer->receivesMouse() && m_geometry.imageToView(layer->location()).contains(pos)) {
            // Other layers that take the mouse are reported once, for the topmost hit, and the
            // press still goes to the pane afterwards.
            emit layerPressed(layer);
            break;
        }
    }
    emit mousePressed(event->button(), event->position().toPoint());
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    // The dragged band may have been removed from the collection since the press; the pointer is
    // then dropped rather than used.
    if (m_dragging && !m_layers.contains(m_dragging))
        m_dragging = nullptr;
    if (m_dragging) {
        m_dragging->dragTo(m_geometry.viewToImage(event->position()), event->modifiers());
        viewport()->update();
        return;
    }
    emit mouseMoved(event->position().toPoint());
}

void ImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging) {
        if (m_layers.contains(m_dragging))
            m_dragging->endDrag();
        m_dragging = nullptr;
    } else {
        emit mouseReleased(event->button());
    }
    // clicked follows every left release, after a band drag too.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void ImageView::contextMenuEvent(QContextMenuEvent* event)
{
    // The viewport's menu event reaches the scroll area, not the viewport's own signal.
    emit menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : keyboardMenuPosition());
    event->accept();
}

void ImageView::keyPressEvent(QKeyEvent* event)
{
    // Not every desktop turns these keys into a menu event, so the view answers them itself.
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    emit menuRequested(keyboardMenuPosition());
    event->accept();
}

QPoint ImageView::keyboardMenuPosition() const
{
    // The pointer is tested in viewport coordinates; outside the viewport the menu opens at its
    // centre.
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    return viewport()->mapToGlobal(viewport()->rect().contains(pointer) ? pointer : viewport()->rect().center());
}
