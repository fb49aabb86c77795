#pragma once
#include <QByteArray>
#include <QImage>

// The picture of a print encoded once, in the form the PDF keeps unchanged: JPEG for grey and
// colour (one channel for grey, YCbCr for colour), CCITT group 4 for 1-bit pages (lossless).
namespace PictureEncoding {

// Measured on dense grey drawings and colour register pages printed at 300 and 600 dpi: 85 keeps
// the page above 30 dB against the scan with the PDF well under the size of Qt's writer; 90
// adds a third to the size for about 1 dB.
constexpr int kJpegQuality = 85;

// A Grayscale8 picture as a one-channel JPEG; any other as a YCbCr JPEG. Throws AppError when
// the encoder fails.
QByteArray jpeg(const QImage& picture, int quality = kJpegQuality);

// A 1-bit picture (Format_Mono, black as colour 0, as PrintPixels::blackPixels makes it) as CCITT
// group 4 data of its rows, black as 1 in the coding. Throws AppError when the encoder fails.
QByteArray ccittG4(const QImage& bitmap);

} // namespace PictureEncoding
