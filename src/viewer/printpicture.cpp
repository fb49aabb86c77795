#include "viewer/printpicture.h"

#include "platform/dberror.h"
#include "shell/printlayout.h"
#include "viewer/jpegpages.h"
#include "viewer/pagedecoder.h"
#include "viewer/storedread.h"

namespace {

// The decoder's own reduction keeps the lowest frequencies of each 8 x 8 block, which draws fine
// lines otherwise than an average over the scan's pixels does: it is left at least twice the
// print's pixels, and the writer averages the rest. A dense 70 MP drawing printed at 300 dpi comes
// out at 27.8 dB against the scan decoded at the eighths just above the print's pixels, at 32.6 dB
// decoded at twice them, for a quarter more CPU time.
constexpr int kDecodedPerPrinted = 2;

} // namespace

int PrintPicture::eighthsFor(QSize ownSize, QSize needed)
{
    for (int m = 1; m < 8; ++m)
        if ((ownSize.width() * m + 7) / 8 >= needed.width() && (ownSize.height() * m + 7) / 8 >= needed.height())
            return m;
    return 8;
}

PrintPicture PrintPicture::load(const QString& path, int dpi, bool stretched, int scalePercent, QSize laidOutAs)
{
    return StoredRead::call<PrintPicture>(path, [=] { return read(path, dpi, stretched, scalePercent, laidOutAs); });
}

PrintPicture PrintPicture::read(const QString& path, int dpi, bool stretched, int scalePercent, QSize laidOutAs)
{
    const PageDecoder::Header header = PageDecoder::readHeader(path);
    PrintPicture out;
    out.ownSize = header.size;
    const QSize page = laidOutAs.isValid() ? laidOutAs : header.size;
    const int eighths =
        header.type == "jpeg" && header.size.isValid() && stretched
            ? eighthsFor(header.size,
                         PrintLayout::pixelsForPaper(header.size, page.width() > page.height(),
                                                     kDecodedPerPrinted * PrintLayout::printedDpi(dpi), scalePercent))
            : 8;
    if (eighths < 8) {
        PageDecoder::ensureAllocationLimit(header.size, path);
        try {
            out.image = JpegPages::decodeEighths(path, eighths);
            return out;
        } catch (const AppError&) {
            // A JPEG the decoder will not reduce (CMYK, cut short, damaged) is read whole by Qt's
            // reader, which prints a cut-short file as far as it goes and refuses what it cannot read.
        }
    }
    out.image = PageDecoder::decodeImage(path);
    out.ownSize = out.image.size();
    return out;
}
