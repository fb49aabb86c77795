#pragma once
#include "viewer/pagecanvas.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

// Reading page pictures. The format is decided from the file's content, never from its name
// (scanners leave BMP bytes under ".jpg"), and the decoder's memory limit is raised to the
// picture's size, so that large scans open, up to the largest scan the archive takes. Every failure throws AppError with the reader's
// reason.
namespace PageDecoder {

struct Header {
    QSize size;                     // invalid when the format does not tell it before decoding
    QImage::Format format = QImage::Format_Invalid;
    QByteArray type;                // "jpeg", "bmp", "tiff", ...
};

Header readHeader(const QString& path);

// What the user is told of a picture that cannot be read, with the reason (every reader of
// pages says it the same way).
QString unreadable(const QString& path, const QString& reason);

// Raises QImageReader's allocation limit (a process-wide setting) so that a picture of this
// size is not refused; never lowers it. A size over the largest scan the archive takes
// (PictureCheck::kMaxPixels) is refused instead: throws AppError, before anything is allocated.
void ensureAllocationLimit(QSize size, const QString& path = QString());

// Decodes the whole picture straight into page storage (storage's own, when it can hold the
// picture). When cancel becomes true the reading stops early and an empty canvas is returned.
PageCanvas decode(const QString& path, const std::atomic<bool>* cancel = nullptr, PageCanvas storage = PageCanvas());

// A JPEG decoded at 1/denominator of its size (1/2, 1/4 or 1/8), which the decoder does at a
// fraction of the cost of the whole page.
QImage decodeReduced(const QString& path, int denominator);

// Decodes a picture as a plain QImage (small pictures: the wait picture, stamps, overlays).
QImage decodeImage(const QString& path);

} // namespace PageDecoder
