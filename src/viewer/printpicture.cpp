#include "viewer/printpicture.h"

#include "platform/dberror.h"
#include "shell/printlayout.h"
#include "viewer/jpegpages.h"
#include "viewer/pagedecoder.h"
#include "viewer/storedread.h"

int PrintPicture::reductionFor(QSize ownSize, QSize needed)
{
    for (int r : {8, 4, 2})
        if ((ownSize.width() + r - 1) / r >= needed.width() && (ownSize.height() + r - 1) / r >= needed.height())
            return r;
    return 1;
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
    const int reduction =
        header.type == "jpeg" && header.size.isValid() && stretched
            ? reductionFor(header.size, PrintLayout::pixelsForPaper(header.size, page.width() > page.height(),
                                                                    PrintLayout::printedDpi(dpi), scalePercent))
            : 1;
    if (reduction > 1) {
        PageDecoder::ensureAllocationLimit(header.size, path);
        try {
            out.image = JpegPages::decodeScaled(path, reduction);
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
