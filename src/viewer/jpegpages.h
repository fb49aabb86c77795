#pragma once
#include "viewer/pagecanvas.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

class ScanBytes;

// JPEG scans decoded by libjpeg-turbo itself, straight into page storage in the format the
// page is shown in (RGB32 or Grayscale8), so no converted copy of a large scan is ever made.
// Every failure throws AppError with a reason for the user.
namespace JpegPages {

struct Info {
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    // False for colour models decodeInto does not take (CMYK, YCCK): Qt's reader decodes those.
    bool direct = false;
};

Info readInfo(const QString& path);

// A file that ends early is refused, or shown as far as it goes with grey below (as Qt's reader
// shows it: the viewer has always shown such a page; the picture check refuses it on staging).
enum class CutShort { Refuse, ShowAsFarAsItGoes };

// Decodes the picture into page, which holds info.size in info.format, a band of rows at a
// time; bandDone(y0, y1) is called on this thread once rows [y0, y1) are written. Returns false
// when cancel became true on the way.
bool decodeInto(const QString& path, PageCanvas& page, const std::function<void(int y0, int y1)>& bandDone,
                const std::atomic<bool>* cancel = nullptr, CutShort cutShort = CutShort::Refuse);

// The same from a scan read once for several decoders (see ScanBytes).
bool decodeInto(ScanBytes& bytes, PageCanvas& page, const std::function<void(int y0, int y1)>& bandDone,
                const std::atomic<bool>* cancel = nullptr, CutShort cutShort = CutShort::Refuse);

// The picture at 1/denominator of its size (2, 4 or 8), scaled inside the inverse DCT, which
// costs a fraction of the whole decode. A null image when cancelled.
QImage decodeScaled(ScanBytes& bytes, int denominator, const std::atomic<bool>* cancel = nullptr);

// The picture at eighths/8 of its size (1 to 8), scaled inside the inverse DCT: each direction
// becomes the whole number of pixels just above that share.
QImage decodeEighths(const QString& path, int eighths);

} // namespace JpegPages
