#pragma once
#include "viewer/pagecanvas.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

// TIFF scans read with libtiff directly. Qt's reader decodes a TIFF in one piece on one thread;
// a scan stored in strips can instead be decoded on several threads, each strip converted into
// the page as it comes, so that the top of a large page can be shown while the rest is read.
//
// 1-bit, grey (2, 4 and 8 bits), palette and 8-bit RGB pages stored in strips are read row by
// row; tiled files and the rarer layouts (16-bit samples, separate planes, YCbCr, CMYK, JPEG
// inside TIFF) go through libtiff's RGBA reading, strip by strip or tile row by tile row.
// A multi-page file shows its first page. libtiff's messages never reach the terminal: they are
// kept and given as the reason of the error.
namespace TiffPages {

struct Info {
    QSize size;
    // The format the page is kept in: Grayscale8 for 1-bit and grey pages, RGB32 for colour,
    // ARGB32 when the file has alpha.
    QImage::Format format = QImage::Format_Invalid;
    // The rows of a strip and the number of strips (of a tiled file: the tile height and the
    // rows of tiles).
    int rowsPerStrip = 0;
    int strips = 0;
};

// Throws AppError when the file cannot be read, and for a size over the largest scan the archive
// takes.
Info readInfo(const QString& path);

// Decodes the page into `page` (allocated at info.size and info.format) on `threads` threads,
// each with its own libtiff handle. bandDone(y0, y1) is called on the decoding thread once rows
// [y0, y1) are written; every row is told exactly once, bands in no fixed order. Returns false
// when cancel became true; throws AppError when the file cannot be read (rows already told stay
// written).
bool decodeInto(const QString& path, PageCanvas& page, int threads, const std::function<void(int y0, int y1)>& bandDone,
                const std::atomic<bool>* cancel);

// The picture as stored, for prints: a 1-bit page stays Format_Mono, grey pages Grayscale8,
// colour RGB32 (ARGB32 with alpha). Throws AppError.
QImage decodeImage(const QString& path);

} // namespace TiffPages
