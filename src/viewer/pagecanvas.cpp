/*
 * Keeps page pixels either in malloc'd storage padded to whole kBlock squares or in an adopted
 * QImage's own buffer, always shared through a shared_ptr. QImages from image() and topRows() each
 * hold their own copy of that pointer, so the storage outlives a canvas that is moved or
 * reassigned, and canHold refuses storage that any such view still holds. A quarter turn of
 * block-aligned storage first turns each tile where it stands, then moves tile rows into place
 * with permuteChunks. Any other storage is copied turned through rotateInto into fresh padded
 * storage.
 */
#include "viewer/pagecanvas.h"

#include "platform/dberror.h"
#include "viewer/pixelops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace {

// For example 100 gives (100 + 63) / 64 * 64 = 128, while 128 stays 128.
int roundUpToBlock(int n)
{
    return (n + PageCanvas::kBlock - 1) / PageCanvas::kBlock * PageCanvas::kBlock;
}

// Asking for at least one byte keeps a zero-byte request from coming back null and being reported
// as a shortage. The message gives the size in whole MiB (bytes >> 20).
std::shared_ptr<uchar> allocateStorage(qsizetype bytes)
{
    auto* p = static_cast<uchar*>(std::malloc(size_t(std::max<qsizetype>(bytes, 1))));
    if (!p)
        throw AppError(QString("이미지를 담을 메모리가 부족합니다 (%1 MB).").arg(bytes >> 20));
    return std::shared_ptr<uchar>(p, std::free);
}

// Each viewing QImage carries its own heap copy of the shared_ptr; deleting it here drops only
// that image's reference.
void releaseKeepAlive(void* info)
{
    delete static_cast<std::shared_ptr<uchar>*>(info);
}

// Turns every kBlock x kBlock tile of the storage clockwise where it stands.
template <class Pixel>
void rotateTilesInPlace(uchar* data, int storageWidth, int storageHeight)
{
    constexpr int n = PageCanvas::kBlock;
    const int tilesAcross = storageWidth / n;
    // Each tile is turned only by the range that holds its tile row, so no two ranges touch the
    // same pixels.
    PixelOps::forRows(storageHeight / n, [&](int firstTileRow, int endTileRow) {
        for (int ty = firstTileRow; ty < endTileRow; ++ty) {
            for (int tx = 0; tx < tilesAcross; ++tx) {
                Pixel* tile = reinterpret_cast<Pixel*>(data) + (qsizetype(ty) * n * storageWidth + qsizetype(tx) * n);
                const auto at = [tile, storageWidth](int row, int col) -> Pixel& {
                    return tile[qsizetype(row) * storageWidth + col];
                };
                // Works ring by ring from the outside, four pixels at a time, following new(r, c)
                // = old(n-1-c, r). Each side stops one short of the ring's end because its last
                // pixel is the first pixel of the next side.
                for (int i = 0; i < n / 2; ++i) {
                    for (int j = i; j < n - 1 - i; ++j) {
                        const Pixel held = at(i, j);
                        at(i, j) = at(n - 1 - j, i);
                        at(n - 1 - j, i) = at(n - 1 - i, n - 1 - j);
                        at(n - 1 - i, n - 1 - j) = at(j, n - 1 - i);
                        at(j, n - 1 - i) = held;
                    }
                }
            }
        }
    }, 4);
}

// Moves chunks of equal size so that position p receives the chunk at sourceOf(p), following
// the permutation's cycles; one chunk is held aside per cycle.
template <class SourceOf>
void permuteChunks(uchar* data, qsizetype count, size_t chunkBytes, SourceOf sourceOf)
{
    // Besides the one held chunk, this needs only one flag per chunk. sourceOf must be a
    // permutation of [0, count), or chunks would be lost or copied twice.
    std::vector<bool> done(size_t(count), false);
    std::vector<uchar> held(chunkBytes);
    for (qsizetype start = 0; start < count; ++start) {
        if (done[size_t(start)])
            continue;
        qsizetype from = sourceOf(start);
        if (from == start) {
            done[size_t(start)] = true;
            continue;
        }
        // The chunk at start is overwritten first, so it is held aside and written last, into the
        // position whose source is start.
        std::memcpy(held.data(), data + start * chunkBytes, chunkBytes);
        qsizetype pos = start;
        for (;;) {
            done[size_t(pos)] = true;
            if (from == start) {
                std::memcpy(data + pos * chunkBytes, held.data(), chunkBytes);
                break;
            }
            // The cycle is known ahead of the data: fetch the next chunks while this one moves.
            const qsizetype next = sourceOf(from);
            const qsizetype afterNext = sourceOf(next);
            for (size_t b = 0; b < chunkBytes; b += 64) {
                __builtin_prefetch(data + afterNext * chunkBytes + b);
                __builtin_prefetch(data + next * chunkBytes + b, 1);
            }
            std::memcpy(data + pos * chunkBytes, data + from * chunkBytes, chunkBytes);
            pos = from;
            from = next;
        }
    }
}

// A clockwise turn of the whole storage: each tile turns where it stands, then the rows of the
// tiles (chunks of kBlock pixels) move to their new places. Tile (tx, ty) of a storage
// tilesAcross x tilesDown goes to (tilesDown - 1 - ty, tx).
template <class Pixel>
void rotateStorageInPlace(uchar* data, int storageWidth, int storageHeight)
{
    constexpr int n = PageCanvas::kBlock;
    rotateTilesInPlace<Pixel>(data, storageWidth, storageHeight);
    const qsizetype across = storageWidth / n;     // chunks in an old row
    const qsizetype down = storageHeight / n;      // chunks in a new row
    // Chunk d lies in new row d / down, at new tile column d % down, which was old tile row
    // down-1-(d % down). The new tile row, newRow / n, is the old tile column. The row inside a
    // tile is unchanged because the tiles were already turned. For 128x64 storage (across 2, down
    // 1), d = 64 takes old chunk 1, the right tile's top row, and d = 1 takes old chunk 2.
    permuteChunks(data, qsizetype(storageHeight) * across, sizeof(Pixel) * n, [across, down](qsizetype d) {
        const qsizetype newRow = d / down;
        const qsizetype ty = down - 1 - d % down;
        const qsizetype tx = newRow / n;
        const qsizetype i = newRow % n;
        return (ty * n + i) * across + tx;
    });
}

// Writes the page turned clockwise into fresh storage: dst(h - 1 - y, x) = src(x, y).
template <class Pixel>
void rotateInto(const uchar* src, qsizetype srcStride, int w, int h, uchar* dst, qsizetype dstStride)
{
    constexpr int T = PageCanvas::kBlock;
    for (int y0 = 0; y0 < h; y0 += T) {
        const int y1 = std::min(h, y0 + T);
        for (int x0 = 0; x0 < w; x0 += T) {
            const int x1 = std::min(w, x0 + T);
            for (int x = x0; x < x1; ++x) {
                // Source column x becomes destination row x, so the page's bottom row ends up as
                // the left column.
                auto* out = reinterpret_cast<Pixel*>(dst + qsizetype(x) * dstStride);
                for (int y = y0; y < y1; ++y)
                    out[h - 1 - y] = reinterpret_cast<const Pixel*>(src + qsizetype(y) * srcStride)[x];
            }
        }
    }
}

template <class Pixel>
void reversePixels(uchar* data, qsizetype count)
{
    auto* p = reinterpret_cast<Pixel*>(data);
    std::reverse(p, p + count);
}

} // namespace

bool isPageFormat(QImage::Format format)
{
    return format == QImage::Format_Grayscale8 || format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// The checks run in order, and alpha wins over greyness. An indexed picture becomes grey only when
// its table is non-empty and all grey, so a 1-bit black-and-white scan becomes Grayscale8 while an
// empty table falls through to RGB32.
QImage::Format normalizedPageFormat(const QImage& image)
{
    if (isPageFormat(image.format()))
        return image.format();
    if (image.hasAlphaChannel())
        return QImage::Format_ARGB32;
    if (image.format() == QImage::Format_Grayscale16)
        return QImage::Format_Grayscale8;
    if (image.depth() <= 8) {
        // Bilevel and palette scans: grey when every colour of the table is.
        const QList<QRgb> table = image.colorTable();
        if (!table.isEmpty() && std::all_of(table.begin(), table.end(), [](QRgb c) { return qIsGray(c); }))
            return QImage::Format_Grayscale8;
    }
    return QImage::Format_RGB32;
}

PageCanvas PageCanvas::allocate(QSize size, QImage::Format format)
{
    PageCanvas none;
    return allocate(size, format, none);
}

qsizetype PageCanvas::storageBytesFor(QSize size, QImage::Format format)
{
    return qsizetype(roundUpToBlock(size.width())) * (format == QImage::Format_Grayscale8 ? 1 : 4)
         * roundUpToBlock(size.height());
}

bool PageCanvas::canHold(QSize size, QImage::Format format) const
{
    // A use count above one means some QImage view or another canvas still shares the storage, and
    // a decoder writing into it would change pixels being shown. Capacity is compared rather than
    // the current layout, so storage from a larger page can serve a smaller one.
    return m_data && m_data.use_count() == 1 && m_capacity >= storageBytesFor(size, format);
}

PageCanvas PageCanvas::laidOut(QSize size, QImage::Format format)
{
    PageCanvas c;
    if (size.isEmpty())
        return c;
    if (!isPageFormat(format))
        throw AppError(QString("지원하지 않는 이미지 형식입니다 (%1).").arg(int(format)));
    c.m_format = format;
    c.m_size = size;
    c.m_storageWidth = roundUpToBlock(size.width());
    c.m_storageHeight = roundUpToBlock(size.height());
    c.m_stride = qsizetype(c.m_storageWidth) * c.bytesPerPixel();
    return c;
}

PageCanvas PageCanvas::allocate(QSize size, QImage::Format format, std::shared_ptr<uchar> storage)
{
    PageCanvas c = laidOut(size, format);
    if (c.isNull())
        return c;
    // The capacity recorded is what the layout needs, not the shared block's real size; the caller
    // must supply at least that much.
    c.m_data = std::move(storage);
    c.m_capacity = c.storageBytes();
    return c;
}

PageCanvas PageCanvas::allocate(QSize size, QImage::Format format, PageCanvas& spare)
{
    PageCanvas c = laidOut(size, format);
    if (c.isNull())
        return c;
    const qsizetype bytes = c.storageBytes();
    if (spare.canHold(size, format)) {
        c.m_data = std::move(spare.m_data);
        c.m_capacity = spare.m_capacity;
        spare = PageCanvas();
        return c;
    }
    c.m_data = allocateStorage(bytes);
    c.m_capacity = bytes;
    return c;
}

PageCanvas PageCanvas::adopt(QImage image)
{
    PageCanvas c;
    if (image.isNull() || image.size().isEmpty())
        return c;
    const QImage::Format format = normalizedPageFormat(image);
    if (image.format() != format)
        image = image.convertToFormat(format);
    if (image.isNull())
        throw AppError("이미지를 변환할 메모리가 부족합니다.");
    auto holder = std::make_shared<QImage>(std::move(image));
    // bits() detaches: a picture still shared with the caller is copied, as the canvas edits in place.
    uchar* pixels = holder->bits();
    if (!pixels)
        throw AppError("이미지를 담을 메모리가 부족합니다.");
    c.m_format = format;
    c.m_size = holder->size();
    c.m_stride = holder->bytesPerLine();
    // The picture's stride becomes the storage width, which is rarely a multiple of kBlock. For
    // example a Grayscale8 picture 1000 wide gets a storage width of 1000, so turnsInPlace is
    // false.
    c.m_storageWidth = int(c.m_stride / c.bytesPerPixel());
    c.m_storageHeight = holder->height();
    // This aliasing shared_ptr points at the pixels but owns the QImage, which stays alive until
    // the last view is gone.
    c.m_data = std::shared_ptr<uchar>(holder, pixels);
    c.m_capacity = c.m_stride * c.m_storageHeight;
    return c;
}

PageCanvas& PageCanvas::operator=(PageCanvas&& other) noexcept
{
    if (this == &other)
        return *this;
    // The source gives up its reference; otherwise the use count would stay at two and canHold
    // would refuse the new owner's storage.
    m_data = std::exchange(other.m_data, nullptr);
    m_capacity = std::exchange(other.m_capacity, 0);
    m_storageWidth = std::exchange(other.m_storageWidth, 0);
    m_storageHeight = std::exchange(other.m_storageHeight, 0);
    m_stride = std::exchange(other.m_stride, 0);
    m_origin = std::exchange(other.m_origin, QPoint());
    m_size = std::exchange(other.m_size, QSize());
    m_format = std::exchange(other.m_format, QImage::Format_Invalid);
    return *this;
}

int PageCanvas::bytesPerPixel() const
{
    return m_format == QImage::Format_Grayscale8 ? 1 : 4;
}

bool PageCanvas::turnsInPlace() const
{
    return m_storageWidth % kBlock == 0 && m_storageHeight % kBlock == 0
        && m_stride == qsizetype(m_storageWidth) * bytesPerPixel();
}

uchar* PageCanvas::pageStart() const
{
    return m_data.get() + m_origin.y() * m_stride + qsizetype(m_origin.x()) * bytesPerPixel();
}

uchar* PageCanvas::scanLine(int y)
{
    return pageStart() + y * m_stride;
}

const uchar* PageCanvas::constScanLine(int y) const
{
    return pageStart() + y * m_stride;
}

QImage PageCanvas::image() const
{
    if (isNull())
        return QImage();
    // The view covers only the page window, using the storage stride, and while it lives canHold
    // is false.
    return QImage(pageStart(), m_size.width(), m_size.height(), m_stride, m_format, releaseKeepAlive,
                  new std::shared_ptr<uchar>(m_data));
}

QImage PageCanvas::topRows(int rows) const
{
    rows = std::min(rows, m_size.height());
    if (isNull() || rows <= 0)
        return QImage();
    return QImage(pageStart(), m_size.width(), rows, m_stride, m_format, releaseKeepAlive,
                  new std::shared_ptr<uchar>(m_data));
}

void PageCanvas::prefault(const std::atomic<bool>* cancel) const
{
    if (m_data)
        prefault(m_data.get(), m_capacity, cancel);
}

void PageCanvas::prefault(uchar* data, qsizetype bytes, const std::atomic<bool>* cancel)
{
    // Whole system pages inside the block, a slice at a time so that a cancel is heard.
    constexpr uintptr_t kPage = 4096;
    constexpr uintptr_t kSlice = 1u << 20;
    const auto start = reinterpret_cast<uintptr_t>(data);
    // Start rounds up and end rounds down to 4096 bytes, so only whole pages inside the block are
    // touched. For example, a 10000-byte block starting 256 bytes into a page maps just the page
    // from block byte 3840 to 7936, and a block shorter than a page maps nothing.
    uintptr_t from = (start + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (start + uintptr_t(bytes)) & ~(kPage - 1);
    while (from < end && !(cancel && cancel->load(std::memory_order_relaxed))) {
        const uintptr_t to = std::min(end, from + kSlice);
        if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
            return;   // an older system: the decoder takes the faults itself
        from = to;
    }
}

void PageCanvas::rotate90()
{
    if (isNull())
        return;
    const int w = m_size.width();
    const int h = m_size.height();
    if (turnsInPlace()) {
        if (bytesPerPixel() == 1)
            rotateStorageInPlace<quint8>(m_data.get(), m_storageWidth, m_storageHeight);
        else
            rotateStorageInPlace<quint32>(m_data.get(), m_storageWidth, m_storageHeight);
        // Storage pixel (ox + x, oy + y) goes to (storageHeight - 1 - oy - y, ox + x), which puts
        // the window at (storageHeight - oy - h, ox). For example, a 100 x 70 page at (0, 0) in
        // 128 x 128 storage moves to (58, 0), now 70 wide with its padding on the left.
        m_origin = QPoint(m_storageHeight - m_origin.y() - h, m_origin.x());
        std::swap(m_storageWidth, m_storageHeight);
        m_stride = qsizetype(m_storageWidth) * bytesPerPixel();
    } else {
        // The fresh storage is block-aligned, so later turns happen in place. If allocate throws
        // for lack of memory, the canvas is left unchanged.
        PageCanvas turned = allocate(QSize(h, w), m_format);
        if (bytesPerPixel() == 1)
            rotateInto<quint8>(constScanLine(0), m_stride, w, h, turned.scanLine(0), turned.m_stride);
        else
            rotateInto<quint32>(constScanLine(0), m_stride, w, h, turned.scanLine(0), turned.m_stride);
        *this = std::move(turned);
        return;
    }
    m_size = QSize(h, w);
}

void PageCanvas::rotate180()
{
    if (isNull())
        return;
    // Reversing the whole storage, padding included, turns it half round, so only the window
    // moves. For example, a 100 x 70 page at (0, 0) in 128 x 128 storage moves to (28, 58).
    const qsizetype count = qsizetype(m_storageWidth) * m_storageHeight;
    if (bytesPerPixel() == 1)
        reversePixels<quint8>(m_data.get(), count);
    else
        reversePixels<quint32>(m_data.get(), count);
    m_origin = QPoint(m_storageWidth - m_origin.x() - m_size.width(), m_storageHeight - m_origin.y() - m_size.height());
}
