#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Files that look like scans and are not: what a scanner, a broken copy or a hostile file can
// leave in a scan folder. Each is written by the test itself.
namespace BadFiles {

struct Case {
    const char* label;
    QByteArray (*bytes)();
    const char* message;   // how the refusal starts
};

QByteArray empty();
QByteArray textAsJpeg();
QByteArray truncatedJpeg();
// A whole scan as scanners write it, with a preview picture in its Exif block; and the same scan
// cut short a little after the start of its picture data.
QByteArray scanWithThumbnail();
QByteArray truncatedJpegAfterThumbnail();
QByteArray pixelBombJpeg();   // 2 KB that claims 65500 x 65500 pixels
QByteArray pixelBombTiff();

// Headers that claim more than the data holds, and pictures cut short, of every scan format.
// A picture too large to be checked within the check's memory budget.
QByteArray greyPictureBeyondTheBudget();
QByteArray lyingBmp();          // 118 bytes that claim 8000 x 8000 pixels of 24 bits
QByteArray lyingJpeg();         // a 1200 x 1600 scan whose frame header claims 26000 x 26000
QByteArray lyingPng();          // the rows of 64 x 64 under a header of 64 x 6400
QByteArray lyingPackBitsTiff(); // a whole strip of half the rows its tags claim
QByteArray truncatedBmp();
QByteArray truncatedRleBmp();
QByteArray truncatedPng();
QByteArray truncatedTiff();     // uncompressed, its directory first, as scanners write it
QByteArray truncatedPackBitsTiff();
// Strip tables that lie: 20000 strips all on the same 20000 bytes (180 KB claiming 20000 x 20000),
// strips that overlap, and an uncompressed strip whose byte count is short of its rows.
QByteArray tiffStripsSharingTheirBytes();
QByteArray tiffOverlappingStrips();
QByteArray tiffStripShorterThanItsRows();
// A whole progressive JPEG within the size limit whose coefficients the check cannot hold.
QByteArray progressiveJpegBeyondTheBudget();

// Whole pictures a check by layout must not refuse: grey PNG written as Adam7's seven passes,
// and an 8-bit BMP in runs (RLE8) that ends its rows, and the picture, with their marks.
QByteArray interlacedPng(QSize size);
QImage interlacedPngPicture(QSize size);   // what it shows
QByteArray rleBmp();
// A flat grey (128) progressive JPEG of any size, written marker by marker: a scan of the DC
// values, all alike, then one of the AC values, all zero, as runs of empty blocks. A bit a block,
// so a large page is written without ever being held.
QByteArray progressiveGreyJpeg(QSize size);
// A grey PNG of any size, its rows written as they are compressed: a 26000 x 26000 page
// without ever holding the page.
void writeLargeGreyPng(const QString& path, QSize size);

// Every case with the message it gets.
const QList<Case>& all();

// Writes bytes to path (its folder made first); returns path.
QString write(const QString& path, const QByteArray& bytes);

} // namespace BadFiles
