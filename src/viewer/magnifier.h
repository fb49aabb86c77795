#pragma once
#include <QRect>
#include <QRectF>
#include <QTransform>

class QImage;
class QPainter;

// The settings of the magnifier controls, read whenever a magnifier is painted.
struct MagnifierSettings {
    int magnification = 10;   // 0..50: factor 10^(position / 50)
    int rotation = 0;         // -180..180 degrees
    int opacity = 255;        // 0 invisible .. 255 opaque
    bool smooth = false;
};

// The magnifier paints the buffer under it, enlarged about the middle of its box, so its cost
// depends on the box, never on the page.
namespace Magnifier {

double factor(int magnification);
// The nearest whole-pixel rectangle of a location.
QRect wholePixels(const QRectF& location);
// The buffer area the box is rendered from: the location widened by half the box's height to
// the left and right and by half its width upwards and downwards.
QRectF sourceRect(const QRectF& location);
// Maps buffer pixels to the pixels of the box's scratch bitmap.
QTransform transform(const QRect& box, double factor, double angleDegrees);
// Opacities (out of 255) of the white and black edges of a bevel frame of this contrast.
int lightAlpha(int contrast);
int darkAlpha(int contrast);

// Paints the magnifier at location (buffer pixels) into buffer through painter.
void paint(QPainter& painter, const QImage& buffer, const QRectF& location, const MagnifierSettings& settings);

} // namespace Magnifier
