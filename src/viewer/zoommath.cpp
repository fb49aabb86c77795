/*
 * Converts between the zoom box's text and the view's scale. applyZoomText strips the text,
 * accepts 1..2000 per cent, and otherwise restores the box from the current scale through
 * roundHalfEven. steppedIndex and fitToWidthPercent give the next list item and the fit-to-width
 * percentage. centeredLayerHalfSize sizes a new layer so that it stays the same on screen at any
 * scale.
 */
#include "viewer/zoommath.h"

#include <cmath>

namespace ZoomMath {

QStringList zoomItems(bool withFifteen)
{
    QStringList items{"5%", "10%", "15%", "20%", "25%", "50%", "60%", "75%", "80%",
                      "100%", "200%", "300%", "400%", "800%", "1600%", "2000%"};
    // removeOne drops only the first "15%", which leaves 15 items.
    if (!withFifteen)
        items.removeOne("15%");
    return items;
}

int roundHalfEven(double value)
{
    // Scales are kept as factors, so 0.29 * 100 is 28.999...; a halving point is only taken as
    // such when it is one within the precision of that product.
    const double floorValue = std::floor(value);
    const double fraction = value - floorValue;
    constexpr double eps = 1e-9;
    if (std::abs(fraction - 0.5) < eps) {
        const auto lower = static_cast<long long>(floorValue);
        // For example, 12.5 gives 12 and 37.5 gives 38.
        return static_cast<int>(lower % 2 == 0 ? lower : lower + 1);
    }
    return static_cast<int>(std::llround(value));
}

QString stripZoomText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char('%') && c != QLatin1Char(' '))
            out += c;
    }
    return out;
}

ZoomEntry applyZoomText(const QString& text, double currentScale)
{
    ZoomEntry entry;
    const QString digits = stripZoomText(text);
    // When nothing is left, applies stays false and boxText stays empty.
    if (digits.isEmpty()) {
        entry.scale = currentScale;
        return entry;
    }
    bool ok = false;
    int n = digits.toInt(&ok);
    // A failed parse becomes -1, so it falls into the restore branch below.
    if (!ok)
        n = -1;
    entry.applies = true;
    if (n >= kMinPercent && n <= kMaxPercent) {
        entry.scale = n / 100.0;
    } else {
        entry.scale = currentScale;
        // For example, a current scale of 0.125 shows "12%" while the scale itself stays
        // unchanged.
        n = roundHalfEven(currentScale * 100.0);
    }
    entry.boxText = QString::number(n) + QLatin1Char('%');
    // For example, "150%" puts the caret at 3, just before the "%".
    entry.caret = entry.boxText.size() - 1;
    return entry;
}

std::optional<int> steppedIndex(const QStringList& items, const QString& boxText, int delta)
{
    // A text not in the list gives -1 + delta, so a step up selects index 0 and a step down gives
    // nothing.
    const int next = items.indexOf(boxText) + delta;
    if (next < 0 || next >= items.size())
        return std::nullopt;
    return next;
}

std::optional<int> fitToWidthPercent(int viewWidth, int pageWidth)
{
    if (pageWidth <= 0)
        return std::nullopt;
    // The product is widened so that viewWidth * 100 cannot overflow an int, and the division
    // truncates. For example, 800 and 1200 give 66.
    return static_cast<int>((static_cast<qint64>(viewWidth) * 100) / pageWidth);
}

double centeredLayerHalfSize(double scale)
{
    // This reduces to 160 / scale; for example, 80 at scale 2.
    return 10.0 * 1600.0 / (scale * 100.0);
}

} // namespace ZoomMath
