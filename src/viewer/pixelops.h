#pragma once
#include <QColor>

#include <functional>

class PageCanvas;

// Whole-page pixel work, spread over the processor's cores by rows.
namespace PixelOps {

// Adds delta to the red, green and blue value of every pixel, each held within 0..255, and
// makes every pixel opaque.
void adjustBrightness(PageCanvas& page, int delta);

// Fills the page with one opaque colour.
void fill(PageCanvas& page, QColor colour);

// The page at half its width and height (rounded up), each pixel the mean of the 2 x 2 pixels
// it covers: the downscaled copies that zoomed-out views are painted from.
PageCanvas halfSize(const PageCanvas& page);
// Writes rows [y0, y1) of half, a canvas of page's format at half its size (rounded up), the
// same way: a band of a page being decoded can be halved as soon as its rows are in.
void halveRows(const PageCanvas& page, PageCanvas& half, int y0, int y1);

// Runs work(firstRow, endRow) over [0, rows) in a few threads, each given at least
// minRowsPerThread rows.
void forRows(int rows, const std::function<void(int, int)>& work, int minRowsPerThread = 256);

} // namespace PixelOps
