#pragma once
#include <QByteArray>
#include <QSize>
#include <QString>

// Whether a picture file holds the pixels its header claims. A header alone can claim anything
// (a 118-byte BMP "of 8000 x 8000", a small JPEG whose frame says 26000 x 26000); these checks
// read the data behind it: an uncompressed picture must have all its bytes in the file, a
// compressed one is decoded to its end, row by row, never whole. Whatever the picture's size,
// a check sets aside at most kBudgetBytes.
namespace PictureData {

constexpr qint64 kBudgetBytes = 256LL << 20;

enum class Verdict {
    Whole,        // every pixel the header claims is there
    Damaged,      // cut short, or less data than the header claims
    OverBudget,   // cannot be checked within the budget (a progressive JPEG beyond it, ...)
    NotMine,      // not a layout this check reads: let another check it
};

Verdict jpeg(const QString& path);
Verdict png(const QString& path);
Verdict bmp(const QString& path);
Verdict tiff(const QString& path);
// Any format Qt reads: decoded whole, when the picture fits the budget at four bytes a pixel.
Verdict decodedByQt(const QString& path, const QByteArray& format, QSize size);

} // namespace PictureData
