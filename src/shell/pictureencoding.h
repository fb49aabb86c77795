#pragma once
#include <QByteArray>
#include <QImage>

// The picture of a print encoded once, in the form the PDF keeps unchanged: JPEG for grey and
// colour (one channel for grey, YCbCr for colour), CCITT group 4 for 1-bit pages (lossless).
namespace PictureEncoding {

// Chosen with bench_print (a dense 70 MP grey drawing, an A3 colour page): quality 85 makes the
// drawing's copy 3.0 MB at 300 dpi and 10.2 MB at 600 dpi; 90 adds a fifth to the size (12.3 MB
// at 600 dpi) for 0.6 to 1.2 dB, 93 a third for 0.9 to 1.9 dB.
constexpr int kJpegQuality = 85;

// A Grayscale8 picture as a one-channel JPEG; any other as a YCbCr JPEG. Throws AppError when
// the encoder fails.
QByteArray jpeg(const QImage& picture, int quality = kJpegQuality);

// A 1-bit picture (Format_Mono, black as colour 0, as PrintPixels::blackPixels makes it) as CCITT
// group 4 data of its rows, black as 1 in the coding. Throws AppError when the encoder fails.
QByteArray ccittG4(const QImage& bitmap);

} // namespace PictureEncoding
