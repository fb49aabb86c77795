#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// A stored page read for a print: no larger than the print can use. A print needs at most the
// paper's worth of pixels at the print quality, a fraction of a large scan, so a JPEG is decoded
// at 1/2, 1/4 or 1/8 of its size by the decoder itself (the largest reduction that still gives
// those pixels); other formats are decoded whole and scaled when the page is laid out.
struct PrintPicture {
    QImage image;
    QSize ownSize;      // the scan's own size, which the layout rules go by

    // A picture already in memory (the page as edited in the viewer), at its own size.
    static PrintPicture of(const QImage& image) { return {image, image.size()}; }

    // dpi: the print quality; stretched false: the picture prints at its own size, so nothing
    // is reduced; laidOutAs: the page's size as laid out when that is not the file's (a drawing
    // turned in the view prints on paper turned with it). Throws AppError as PageDecoder does for
    // a file it cannot read.
    static PrintPicture load(const QString& path, int dpi, bool stretched = true, int scalePercent = 100,
                             QSize laidOutAs = QSize());

    // The decoder's reduction (1, 2, 4 or 8) for a picture of ownSize that must keep `needed`.
    static int reductionFor(QSize ownSize, QSize needed);

private:
    // load's reading, off the window's thread.
    static PrintPicture read(const QString& path, int dpi, bool stretched, int scalePercent, QSize laidOutAs);
};
