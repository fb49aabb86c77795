#pragma once
#include <QImage>
#include <QSize>

// The picture of a print as the page carries it: no more pixels than the print quality needs,
// and in the form the PDF stores compactly. A 1-bit scan stays 1-bit; a grey scan, or any picture
// of a monochrome print, becomes 8-bit grey (one channel); a colour picture 32-bit RGB.
namespace PrintPixels {

// The picture at most `pixels` large in each direction (a smaller picture keeps its size):
// 1-bit pictures through blackPixels, the others smoothly scaled.
QImage forPaper(const QImage& picture, QSize pixels, bool monochrome);

// A 1-bit picture (either bit order, either colour table) at `pixels`, black on white with black
// as colour 0, as the PDF writer wants a bitmap. Each pixel is black when enough of the source
// pixels it covers are: the share falls as the reduction grows, so that a ruled line one scan
// pixel wide still shows after a threefold reduction.
QImage blackPixels(const QImage& picture, QSize pixels);

} // namespace PrintPixels
