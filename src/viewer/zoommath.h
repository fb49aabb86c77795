#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The zoom box arithmetic of the viewer, free of widgets so that it can be tested by tables.
// A zoom is a percentage (100 shows one image pixel per screen pixel); the view keeps it as a
// factor (scale = percent / 100).
namespace ZoomMath {

constexpr int kMinPercent = 1;
constexpr int kMaxPercent = 2000;

// The zoom list of a host: 16 items, or 15 without "15%" in the hosts that lack it.
QStringList zoomItems(bool withFifteen = true);

// Rounds halves to the even neighbour, as the zoom box does when it shows the current scale.
int roundHalfEven(double value);

// The text of the box with every "%" and blank removed.
QString stripZoomText(const QString& text);

// What applying the box's text does.
struct ZoomEntry {
    bool applies = false;     // false: nothing was left after stripping; zoom and box stay
    double scale = 1.0;       // the view's scale afterwards
    QString boxText;          // the box's text afterwards, e.g. "150%"
    int caret = 0;            // caret position: just before the "%"
};

// Reads a typed or chosen zoom: 1..2000 becomes the new scale; anything else (0, 2001, letters)
// restores the box to the current scale, rounded to whole per cent.
ZoomEntry applyZoomText(const QString& text, double currentScale);

// The item a zoom step selects: the index of the box's text in the list plus or minus one, or
// nothing when that leaves the list (a typed zoom not in the list counts as index -1).
std::optional<int> steppedIndex(const QStringList& items, const QString& boxText, int delta);

// The zoom that fits a page's width into a view width, cut to whole per cent; nothing for an
// empty page.
std::optional<int> fitToWidthPercent(int viewWidth, int pageWidth);

// Half the side, in image pixels, of a layer made at the view centre: 320 screen pixels square
// at the view's real scale (160 image pixels at 100 per cent).
double centeredLayerHalfSize(double scale);

} // namespace ZoomMath
