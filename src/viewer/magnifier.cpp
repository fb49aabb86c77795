/*
 * Paints a magnifier: the buffer around a location is drawn into a scratch bitmap the size of the
 * location's whole-pixel box, enlarged by factor() and turned about the box's middle by
 * transform(). The bitmap is then made opaque and laid over the page at the set opacity, under a
 * bevel frame whose edge strengths come from lightAlpha and darkAlpha.
 */
#include "viewer/magnifier.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace Magnifier {

double factor(int magnification)
{
    // Magnification 0 gives 1, 25 gives about 3.16 and 50 gives 10.
    return std::pow(10.0, magnification / 50.0);
}

QRect wholePixels(const QRectF& location)
{
    // Each edge is rounded on its own, so left 10.4 and right 30.6 give a width of 21, not 20.
    const int l = int(std::lround(location.left()));
    const int t = int(std::lround(location.top()));
    const int r = int(std::lround(location.right()));
    const int b = int(std::lround(location.bottom()));
    return QRect(QPoint(l, t), QSize(r - l, b - t));
}

QRectF sourceRect(const QRectF& location)
{
    const QRect box = wholePixels(location);
    const double w2 = box.width() / 2.0;
    const double h2 = box.height() / 2.0;
    return QRectF(QPointF(location.left() - h2, location.top() - w2), QPointF(location.right() + h2, location.bottom() + w2));
}

QTransform transform(const QRect& box, double factor, double angleDegrees)
{
    const double w2 = box.width() / 2.0;
    const double h2 = box.height() / 2.0;
    // Qt applies these in order: the box's top-left and then its middle move to the origin, the
    // scale and rotation act about that middle, and the middle moves back.
    QTransform t = QTransform::fromTranslate(-box.left(), -box.top());
    t *= QTransform::fromTranslate(-w2, -h2);
    t *= QTransform::fromScale(factor, factor);
    t *= QTransform().rotate(angleDegrees);
    t *= QTransform::fromTranslate(w2, h2);
    return t;
}

int lightAlpha(int contrast)
{
    // Contrast 35 gives 179 here and 89 in darkAlpha.
    return std::min(255, contrast * 512 / 100);
}

int darkAlpha(int contrast)
{
    return std::min(255, contrast * 255 / 100);
}

namespace {

void bevelFrames(QPainter& p, const QRect& box)
{
    for (int i = 0; i < 5; ++i) {
        const QRect r = box.adjusted(i, i, -i, -i);
        // Inner frames stop once they would be thinner than 2 pixels.
        if (r.width() < 2 || r.height() < 2)
            break;
        // The five frames fade inwards: contrasts 35, 27, 19, 11 and 3.
        const int contrast = 35 - 8 * i;
        const QColor light(255, 255, 255, lightAlpha(contrast));
        const QColor dark(0, 0, 0, darkAlpha(contrast));
        p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), light);
        p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 1), light);
        p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), dark);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height() - 1), dark);
    }
}

} // namespace

void paint(QPainter& painter, const QImage& buffer, const QRectF& location, const MagnifierSettings& settings)
{
    const QRect box = wholePixels(location);
    if (box.isEmpty())
        return;
    QImage scratch(box.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter s(&scratch);
        s.setTransform(transform(box, factor(settings.magnification), -settings.rotation));
        s.setRenderHint(QPainter::SmoothPixmapTransform, settings.smooth);
        // Source pixels outside the buffer are not drawn, so those parts stay transparent until
        // the loop below.
        const QRectF from = sourceRect(location).intersected(QRectF(buffer.rect()));
        if (!from.isEmpty())
            s.drawImage(from, buffer, from);
    }
    // Whatever the transformation left uncovered shows black, not the page beneath.
    for (int y = 0; y < scratch.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            line[x] |= 0xff000000u;
    }
    painter.save();
    painter.resetTransform();
    painter.setOpacity(settings.opacity / 255.0);
    painter.drawImage(box.topLeft(), scratch);
    // The bevel is drawn at full strength whatever the magnifier's opacity.
    painter.setOpacity(1.0);
    bevelFrames(painter, box);
    painter.restore();
}

} // namespace Magnifier
