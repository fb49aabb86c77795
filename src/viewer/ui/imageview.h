#pragma once
#include "viewer/viewgeometry.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>

class ViewerPage;
class LayerCollection;
class ViewerLayer;
class RubberBandLayer;

// The image view of the viewer pane (ImgView): paints the visible part of the page, from the
// downscaled copy that suits the zoom, then the layers; the rubber band frame is dragged here.
// Mouse presses that no rubber band takes are passed on to the pane as signals, and so is a
// request for the view's menu: a right click, or the menu key or Shift+F10 while the view has
// the focus.
class ImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    ImageView(ViewerPage& page, LayerCollection& layers, QWidget* parent = nullptr);

    const ViewGeometry& geometry() const { return m_geometry; }
    double scale() const { return m_geometry.scale(); }
    // Keeps the page point under the viewport centre in place.
    void setScale(double scale);
    void setScroll(QPoint scroll);
    void scrollBy(int dx, int dy);
    bool smooth() const { return m_smooth; }
    void setSmooth(bool smooth);
    // Around a page: each window's own colour.
    QColor background() const { return m_background; }
    void setBackground(QColor colour);
    // With no page: the one colour every window shows when it has nothing to show.
    static QColor emptyViewColour() { return QColor(0x58, 0x58, 0x67); }
    // Shown while a page is decoded without a first view.
    void setWaitPicture(const QImage& picture);

    // The viewport centre ((left + right) div 2, (top + bottom) div 2) in image pixels.
    QPointF viewportCenterInImage() const { return m_geometry.viewportCenterInImage(); }
    // What the view shows, as an image of the viewport's size.
    QImage render();

signals:
    void mousePressed(Qt::MouseButton button, QPoint position);
    void mouseMoved(QPoint position);
    void mouseReleased(Qt::MouseButton button);
    void clicked();
    void layerPressed(ViewerLayer* layer);
    // The user asked for the view's menu, to be opened at this point of the screen.
    void menuRequested(QPoint globalPosition);
    // A paint showed the whole sheet: from the whole page's pixels, or from the reduced first
    // view (with the rows decoded so far over it).
    void pagePainted(bool wholePage);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pageChanged();
    void syncScrollBars();
    // Where a menu asked for from the keyboard opens: at the pointer while it is over the
    // page, otherwise in the middle of the view.
    QPoint keyboardMenuPosition() const;
    // Paints page and layers into the buffer; true when the whole sheet was drawn.
    bool paintInto(QImage& buffer, bool* wholePage);

    ViewerPage& m_page;
    LayerCollection& m_layers;
    ViewGeometry m_geometry;
    QImage m_buffer;
    QImage m_wait;
    QColor m_background = Qt::black;
    bool m_smooth = false;
    bool m_syncing = false;
    RubberBandLayer* m_dragging = nullptr;
};
