/*
 * Reduces a print's picture to the pixel count the page needs. forPaper caps the requested size at
 * the picture's own size and sends 1-bit pictures to blackPixels. Other pictures may be converted
 * to grey, are scaled smoothly, and come back as 8-bit grey or 32-bit RGB. blackPixels unpacks
 * each source row to one byte per pixel through a 256-entry table, counts the black pixels in each
 * target pixel's source span, and marks the target black against a threshold that falls as the
 * reduction grows.
 */
#include "shell/printpixels.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

bool isBitmap(const QImage& image)
{
    return image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
}

// Source spans of each target pixel along one direction: [edges[i], edges[i + 1]).
std::vector<int> spanEdges(int source, int target)
{
    std::vector<int> edges(size_t(target) + 1);
    for (int i = 0; i <= target; ++i)
        edges[size_t(i)] = int(qint64(i) * source / target);
    return edges;
}

// One byte of eight pixels as eight bytes, 1 for each black pixel.
struct Unpacker {
    std::array<std::array<uchar, 8>, 256> table{};
    Unpacker(bool lsbFirst, bool blackIsOne)
    {
        for (int b = 0; b < 256; ++b)
            for (int bit = 0; bit < 8; ++bit) {
                // MonoLSB reads bit 0 first; the other format reads bit 7 first.
                const bool set = lsbFirst ? (b >> bit) & 1 : (b >> (7 - bit)) & 1;
                table[size_t(b)][size_t(bit)] = uchar(set == blackIsOne);
            }
    }
    void row(const uchar* bits, int width, uchar* out) const
    {
        const int whole = width / 8;
        for (int i = 0; i < whole; ++i)
            std::memcpy(out + 8 * i, table[bits[i]].data(), 8);
        // When the width is not a multiple of 8, the remaining pixels come from the partial last
        // byte; the caller's row buffer has 8 spare bytes.
        for (int x = whole * 8; x < width; ++x)
            out[x] = table[bits[whole]][size_t(x - whole * 8)];
    }
};

QImage asRgb(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace

namespace PrintPixels {

QImage blackPixels(const QImage& picture, QSize pixels)
{
    const int W = picture.width(), H = picture.height();
    const int w = std::clamp(pixels.width(), 1, W), h = std::clamp(pixels.height(), 1, H);
    const QList<QRgb> table = picture.colorTable();
    // Black is 1 only when the table has two entries and the second is darker; in every other case
    // a 0 bit is taken as black.
    const bool blackIsOne = table.size() == 2 && qGray(table[1]) < qGray(table[0]);
    const Unpacker unpack(picture.format() == QImage::Format_MonoLSB, blackIsOne);

    const std::vector<int> xs = spanEdges(W, w), ys = spanEdges(H, h);
    const double reduction = std::sqrt(double(W) / w * double(H) / h);
    // For example, a threefold reduction each way gives reduction 3 and share 1/6. A 3 x 3 cell
    // crossed by a one-pixel line then holds 3 black pixels, which is not below 9 / 6 = 1.5, so
    // the target stays black. Without reduction, share is 0.5, so a single black source pixel
    // stays black.
    const double share = 0.5 / std::max(1.0, reduction);

    QImage out(w, h, QImage::Format_Mono);
    out.setColorTable({QColor(Qt::black).rgba(), QColor(Qt::white).rgba()});
    std::vector<uchar> row(static_cast<size_t>(W) + 8);
    std::vector<int> black(static_cast<size_t>(w));
    for (int ty = 0; ty < h; ++ty) {
        std::fill(black.begin(), black.end(), 0);
        for (int y = ys[size_t(ty)]; y < ys[size_t(ty) + 1]; ++y) {
            unpack.row(picture.constScanLine(y), W, row.data());
            for (int tx = 0; tx < w; ++tx) {
                int n = 0;
                for (int x = xs[size_t(tx)]; x < xs[size_t(tx) + 1]; ++x)
                    n += row[size_t(x)];
                black[size_t(tx)] += n;
            }
        }
        const double area = double(ys[size_t(ty) + 1] - ys[size_t(ty)]);
        uchar* bits = out.scanLine(ty);
        // All bits 0 means all black under this colour table; the white pixels are set below.
        std::memset(bits, 0, size_t(out.bytesPerLine()));
        for (int tx = 0; tx < w; ++tx) {
            const double covered = area * (xs[size_t(tx) + 1] - xs[size_t(tx)]);
            if (black[size_t(tx)] < share * covered)
                bits[tx >> 3] |= uchar(0x80 >> (tx & 7));
        }
    }
    return out;
}

QImage forPaper(const QImage& picture, QSize pixels, bool monochrome)
{
    if (picture.isNull() || pixels.isEmpty())
        return {};
    // The size is never enlarged beyond the picture's own and never below 1 x 1.
    const QSize size = pixels.boundedTo(picture.size()).expandedTo(QSize(1, 1));
    if (isBitmap(picture))
        return blackPixels(picture, size);
    QImage out = picture;
    // Grey before scaling: a quarter of the bytes to scale.
    if (monochrome && out.format() != QImage::Format_Grayscale8)
        out = out.convertToFormat(QImage::Format_Grayscale8);
    if (out.size() != size)
        out = out.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (out.format() == QImage::Format_Grayscale8)
        return out;
    return asRgb(out);
}

} // namespace PrintPixels
