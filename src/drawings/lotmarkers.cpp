/*
 * Draws lot markers on viewer layers: a red spiral around a lot's centre with a blue label beside
 * it, and a red strike-through line. Each Painter factory captures what to draw. At paint time,
 * stored image coordinates are mapped into the layer's buffer through toBuffer. The pending marker
 * is the exception: it is drawn at the layer's centre and reports that centre back through
 * reportCentre.
 */
#include "drawings/lotmarkers.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace LotMarkers {

QRectF markerLocation(QPointF c)
{
    // A square of side 2 * kHalfSize centred on c.
    return QRectF(QPointF(c.x() - kHalfSize, c.y() - kHalfSize), QPointF(c.x() + kHalfSize, c.y() + kHalfSize));
}

QPolygonF spiralPoints(QPointF centre, double w, double h)
{
    QPolygonF points;
    // The centre plus 201 spiral points, i from 0 to 200.
    points.reserve(202);
    points << centre;
    // The angle is i/2 radians and the radius grows with i, scaled separately by w and h: at i =
    // 200 the offset reaches w/10 and h/10.
    for (int i = 0; i <= 200; ++i)
        points << QPointF(centre.x() + std::cos(i / 2.0) * i * w / 2000.0,
                          centre.y() + std::sin(i / 2.0) * i * h / 2000.0);
    return points;
}

QString lotText(const QString& main, const QString& sub, const QString& categoryName)
{
    QString text = main;
    if (!sub.isEmpty())
        text += "-" + sub;
    // A category named "무" is left out; main "12", sub "3" and category "대" give "12-3 대".
    if (categoryName != "무")
        text += " " + categoryName;
    return text;
}

QString lotLabel(const QString& township, const QString& village, bool forest, const QString& lotText)
{
    return township + " " + village + (forest ? " (산) " : " ") + lotText;
}

QPointF labelOrigin(QPointF centre)
{
    return QPointF(centre.x() + 12, centre.y() - 5);
}

QLineF strikeThroughLine(QPoint p, bool forest)
{
    // The line runs right from p: 150 pixels for forest lots, 130 otherwise.
    return QLineF(p, QPoint(p.x() + (forest ? 150 : 130), p.y()));
}

void paintMarker(QPainter& painter, QPointF centre, double w, double h, const QString& label)
{
    // save/restore keeps the pen, font and antialiasing from leaking into later layers.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawPolyline(spiralPoints(centre, w, h));
    QFont font("굴림");
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 255));
    const QPointF origin = labelOrigin(centre);
    // The oversized rectangle with TextSingleLine keeps the label on one unwrapped line.
    painter.drawText(QRectF(origin, QSizeF(10000, 1000)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, label);
    painter.restore();
}

QPointF toBuffer(const ViewerLayer& layer, const LayerPaintContext& c, QPointF imagePoint)
{
    // The point's offset from the layer's top-left in image coordinates, scaled into the buffer
    // and shifted to the layer's buffer location.
    return c.location.topLeft() + (imagePoint - layer.location().topLeft()) * c.scale;
}

PositionedLayer::Painter lotMarkerPainter(QPoint storedCentre, QString label)
{
    return [storedCentre, label](PositionedLayer& layer, LayerPaintContext& c) {
        paintMarker(c.painter, toBuffer(layer, c, storedCentre), c.location.width() / 2, c.location.height() / 2,
                    label);
    };
}

PositionedLayer::Painter pendingLotMarkerPainter(std::function<QString()> label,
                                                 std::function<void(int, int)> reportCentre)
{
    return [label = std::move(label), reportCentre = std::move(reportCentre)](PositionedLayer&,
                                                                              LayerPaintContext& c) {
        const QPointF centre = c.location.center();
        paintMarker(c.painter, centre, c.location.width() / 2, c.location.height() / 2, label());
        if (reportCentre)
            reportCentre(int(std::trunc(centre.x())), int(std::trunc(centre.y())));
    };
}

PositionedLayer::Painter strikeThroughPainter(QPoint position, bool forest)
{
    return [position, forest](PositionedLayer& layer, LayerPaintContext& c) {
        const QLineF line = strikeThroughLine(position, forest);
        c.painter.save();
        c.painter.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine, Qt::SquareCap));
        c.painter.drawLine(QLineF(toBuffer(layer, c, line.p1()), toBuffer(layer, c, line.p2())));
        c.painter.restore();
    };
}

} // namespace LotMarkers
