#pragma once
#include <QImage>
#include <QSize>
#include <QString>

// A stored page read for a print: no larger than the print can use. A print needs at most the
// paper's worth of pixels at the print quality, a fraction of a large scan, so a JPEG is decoded
// at a number of eighths of its size by the decoder itself (the fewest that still give twice
// those pixels), grey scans in one grey channel; the PDF writer reduces that once more to exactly
// the pixels of the picture's box. Other formats are decoded whole and scaled when the page is laid out.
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

    // The decoder's scale in eighths (1 to 8, 8 being the whole picture) for a picture of ownSize
    // that must keep `needed`: the smallest that still gives those pixels.
    static int eighthsFor(QSize ownSize, QSize needed);

private:
    // load's reading, off the window's thread.
    static PrintPicture read(const QString& path, int dpi, bool stretched, int scalePercent, QSize laidOutAs);
};
