#pragma once
#include "viewer/viewerlayers.h"

#include <QLineF>
#include <QPolygonF>
#include <QString>

#include <functional>

class QPainter;

// Lot markers of the survey result drawings: a red spiral at the lot's position on the scanned
// image, labelled with the lot. They are painted into the shown bitmap only, never into the file.
namespace LotMarkers {

constexpr int kHalfSize = 32;   // a marker layer is 64 x 64 image pixels

// The layer location of a marker centred on an image point.
QRectF markerLocation(QPointF imageCentre);

// The spiral: the centre, then 201 points (i = 0..200) at
// centre + (cos(i/2) * i * w / 2000, sin(i/2) * i * h / 2000).
QPolygonF spiralPoints(QPointF centre, double halfWidth, double halfHeight);

// Main number, "-" + sub-number when there is one, " " + the category name unless it is "무".
QString lotText(const QString& main, const QString& sub, const QString& categoryName);
// township + " " + village + " " + lot text; a forest lot has " (산) " before the lot text.
QString lotLabel(const QString& township, const QString& village, bool forest, const QString& lotText);
// Where the label's top-left corner goes.
QPointF labelOrigin(QPointF centre);

// The strike-through of a removed lot: 130 pixels for a land lot, 150 for a forest lot.
QLineF strikeThroughLine(QPoint position, bool forest);

// Spiral (opaque red) and label ("굴림" 9 pt, blue) around a centre in buffer pixels.
void paintMarker(QPainter& painter, QPointF centre, double halfWidth, double halfHeight, const QString& label);

// The image point of a layer's context mapped into its buffer.
QPointF toBuffer(const ViewerLayer& layer, const LayerPaintContext& context, QPointF imagePoint);

// Painters for a PositionedLayer:
// a lot at its stored position;
PositionedLayer::Painter lotMarkerPainter(QPoint storedCentre, QString label);
// a marker being placed, at the layer's own centre; reports that centre (truncated buffer
// pixels: image pixels once the layer is burned in);
PositionedLayer::Painter pendingLotMarkerPainter(std::function<QString()> label,
                                                 std::function<void(int x, int y)> reportCentre);
// the strike-through of a lot removed from the registration list.
PositionedLayer::Painter strikeThroughPainter(QPoint position, bool forest);

} // namespace LotMarkers
