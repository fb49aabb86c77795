#include "viewer/tiffpages.h"

#include "platform/dberror.h"
#include "shell/picturecheck.h"
#include "viewer/pagedecoder.h"

#include <QFile>

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Rows told at a time: small enough that the top of a page shows at once, large enough that
// the painting side is not called for every row of a file stored one row a strip.
constexpr int kBandRows = 128;

// One open file. Every thread gets its own, as a libtiff handle keeps its reading position;
// libtiff's messages are kept per handle, so threads never mix them and nothing is printed.
class TiffFile {
public:
    explicit TiffFile(const QString& path) : m_path(path)
    {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffFile::keepError, this);
        TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffFile::dropWarning, this);
        // Read, not mapped ("m"): every handle would map the whole file into the process,
        // counted in its memory beside the page, and a mapped file on the share faults page by page.
        m_tif = TIFFOpenExt(QFile::encodeName(path).constData(), "rm", options);
        TIFFOpenOptionsFree(options);
        if (!m_tif)
            fail("TIFF 파일이 아니거나 손상되었습니다.");
    }
    ~TiffFile()
    {
        if (m_tif)
            TIFFClose(m_tif);
    }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;

    TIFF* get() const { return m_tif; }
    const QString& path() const { return m_path; }

    [[noreturn]] void fail(const QString& what) const
    {
        throw AppError(
            PageDecoder::unreadable(m_path, m_error.isEmpty() ? what : QString("%1 (%2)").arg(what, m_error)));
    }

private:
    static int keepError(TIFF*, void* self, const char*, const char* format, va_list args)
    {
        auto* file = static_cast<TiffFile*>(self);
        if (file->m_error.isEmpty()) {   // the first complaint names the cause, later ones follow from it
            char text[512];
            std::vsnprintf(text, sizeof text, format, args);
            file->m_error = QString::fromLocal8Bit(text);
        }
        return 1;
    }
    static int dropWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

    QString m_path;
    QString m_error;
    TIFF* m_tif = nullptr;
};

// How the samples of a row become page pixels.
enum class Kind {
    Bilevel,   // 1 bit a pixel, grey
    Indexed,   // 1 to 8 bits a pixel through a table: palettes and grey
    Rgb,       // 8-bit red, green, blue, perhaps alpha, side by side
    Rgba,      // anything else, through libtiff's RGBA reading
};

struct Layout {
    Kind kind = Kind::Rgba;
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
    bool tiled = false;
    int pieceRows = 0;   // rows of a strip or of a tile
    int pieces = 0;      // strips, or rows of tiles
    int tileWidth = 0;
    bool zeroIsBlack = false;
    // Bilevel: the eight grey bytes of each byte of bits.
    std::array<quint64, 256> bilevelBytes{};
    // Indexed.
    int bits = 8;
    bool copyRows = false;   // 8-bit grey stored as shown
    std::array<QRgb, 256> table{};
    // Rgb.
    int samples = 3;
    bool alpha = false;
    bool premultiplied = false;
};

bool isGreyTable(const std::array<QRgb, 256>& table, int entries)
{
    return std::all_of(table.begin(), table.begin() + entries, [](QRgb c) { return qIsGray(c); });
}

void fillBilevelBytes(Layout& layout, bool zeroIsBlack)
{
    for (int byte = 0; byte < 256; ++byte) {
        uchar grey[8];
        for (int bit = 0; bit < 8; ++bit)
            grey[bit] = ((byte >> (7 - bit)) & 1) == zeroIsBlack ? 255 : 0;
        std::memcpy(&layout.bilevelBytes[size_t(byte)], grey, 8);
    }
}

void fillGreyRamp(Layout& layout, bool zeroIsBlack)
{
    const int top = (1 << layout.bits) - 1;
    for (int i = 0; i <= top; ++i) {
        const int v = i * 255 / top;
        const int grey = zeroIsBlack ? v : 255 - v;
        layout.table[size_t(i)] = qRgb(grey, grey, grey);
    }
}

bool fillPalette(const TiffFile& file, Layout& layout)
{
    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (!TIFFGetField(file.get(), TIFFTAG_COLORMAP, &red, &green, &blue))
        return false;
    const int entries = 1 << layout.bits;
    // Some old writers store 8-bit values in the 16-bit table.
    bool eightBit = true;
    for (int i = 0; i < entries && eightBit; ++i)
        eightBit = red[i] < 256 && green[i] < 256 && blue[i] < 256;
    const auto to8 = [eightBit](uint16_t v) { return eightBit ? int(v) : (int(v) * 255 + 32767) / 65535; };
    for (int i = 0; i < entries; ++i)
        layout.table[size_t(i)] = qRgb(to8(red[i]), to8(green[i]), to8(blue[i]));
    return true;
}

// What the rows of this file are and how they are stored. Throws AppError for what cannot be read.
Layout describe(const TiffFile& file)
{
    TIFF* tif = file.get();
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX)
        file.fail("그림의 크기가 올바르지 않습니다.");
    Layout layout;
    layout.size = QSize(int(width), int(height));
    const QString tooLarge = PictureCheck::sizeProblem(file.path(), layout.size);
    if (!tooLarge.isEmpty())
        throw AppError(tooLarge);

    uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT, photometric = 0xffff, extraCount = 0;
    uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    layout.alpha = extraCount > 0 && extraTypes
        && (extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || extraTypes[0] == EXTRASAMPLE_UNASSALPHA);
    layout.premultiplied = layout.alpha && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool zeroIsBlack = photometric == PHOTOMETRIC_MINISBLACK;
    layout.zeroIsBlack = zeroIsBlack;

    layout.tiled = TIFFIsTiled(tif);
    uint32_t pieceRows = 0;
    if (layout.tiled) {
        uint32_t tileWidth = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &pieceRows);
        if (tileWidth == 0 || pieceRows == 0 || tileWidth > width + 4096u)
            file.fail("타일의 크기가 올바르지 않습니다.");
        layout.tileWidth = int(tileWidth);
    } else {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &pieceRows);
    }
    layout.pieceRows = int(std::clamp<uint32_t>(pieceRows, 1, height));
    layout.pieces = int((height + uint32_t(layout.pieceRows) - 1) / uint32_t(layout.pieceRows));

    // Rows are read as they stand where libtiff hands out plain rows: strips, samples side by
    // side, unsigned integers, no JPEG (whose colours libtiff converts only for RGBA reading).
    const bool plainRows = !layout.tiled && (planar == PLANARCONFIG_CONTIG || samples == 1)
        && sampleFormat == SAMPLEFORMAT_UINT && compression != COMPRESSION_JPEG && compression != COMPRESSION_OJPEG;
    layout.bits = bits;
    if (plainRows && grey && samples == 1 && bits == 1) {
        layout.kind = Kind::Bilevel;
        layout.format = QImage::Format_Grayscale8;
        fillBilevelBytes(layout, zeroIsBlack);
        return layout;
    }
    if (plainRows && samples == 1 && (bits == 2 || bits == 4 || bits == 8)
        && (grey || (photometric == PHOTOMETRIC_PALETTE && fillPalette(file, layout)))) {
        layout.kind = Kind::Indexed;
        if (grey)
            fillGreyRamp(layout, zeroIsBlack);
        layout.copyRows = grey && zeroIsBlack && bits == 8;
        layout.format = isGreyTable(layout.table, 1 << bits) ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
        return layout;
    }
    if (plainRows && photometric == PHOTOMETRIC_RGB && bits == 8 && (samples == 3 || samples == 4)) {
        layout.kind = Kind::Rgb;
        layout.samples = samples;
        layout.alpha = layout.alpha && samples == 4;
        layout.format = layout.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
        return layout;
    }

    char reason[1024] = {};
    if (!TIFFRGBAImageOK(tif, reason))
        file.fail(QString("지원하지 않는 TIFF 형식입니다. (%1)").arg(QString::fromLocal8Bit(reason)));
    layout.kind = Kind::Rgba;
    layout.format = layout.alpha ? QImage::Format_ARGB32 : grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    return layout;
}

// Where the rows go: the page's pixels, or a picture kept as stored (1-bit as Format_Mono).
struct Target {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    QImage::Format format = QImage::Format_Invalid;
    uchar* row(int y) const { return bits + qsizetype(y) * stride; }
};

void convertRow(const Layout& layout, const uchar* in, uchar* out, QImage::Format format)
{
    const int width = layout.size.width();
    switch (layout.kind) {
    case Kind::Bilevel:
        if (format == QImage::Format_Mono) {
            std::memcpy(out, in, size_t(width + 7) / 8);
            return;
        }
        for (int x = 0; x < width; x += 8)
            std::memcpy(out + x, &layout.bilevelBytes[in[x / 8]], size_t(std::min(8, width - x)));
        return;
    case Kind::Indexed: {
        if (layout.copyRows) {
            std::memcpy(out, in, size_t(width));
            return;
        }
        const int bits = layout.bits;
        const int mask = (1 << bits) - 1;
        const auto index = [&](int x) {
            if (bits == 8)
                return in[x];
            const int bit = x * bits;
            return uchar((in[bit >> 3] >> (8 - bits - (bit & 7))) & mask);
        };
        if (format == QImage::Format_Grayscale8) {
            for (int x = 0; x < width; ++x)
                out[x] = uchar(qRed(layout.table[index(x)]));
        } else {
            auto* pixels = reinterpret_cast<QRgb*>(out);
            for (int x = 0; x < width; ++x)
                pixels[x] = layout.table[index(x)];
        }
        return;
    }
    case Kind::Rgb: {
        auto* pixels = reinterpret_cast<QRgb*>(out);
        const int n = layout.samples;
        if (!layout.alpha) {
            for (int x = 0; x < width; ++x, in += n)
                pixels[x] = 0xff000000u | (uint(in[0]) << 16) | (uint(in[1]) << 8) | in[2];
        } else if (!layout.premultiplied) {
            for (int x = 0; x < width; ++x, in += 4)
                pixels[x] = qRgba(in[0], in[1], in[2], in[3]);
        } else {
            for (int x = 0; x < width; ++x, in += 4)
                pixels[x] = qUnpremultiply(qRgba(in[0], in[1], in[2], in[3]));
        }
        return;
    }
    case Kind::Rgba:
        break;
    }
}

// libtiff's RGBA pixels (red in the low byte, alpha premultiplied) into page pixels.
void convertRgbaRow(const uint32_t* in, int count, uchar* out, QImage::Format format)
{
    if (format == QImage::Format_Grayscale8) {
        for (int x = 0; x < count; ++x)
            out[x] = uchar(TIFFGetR(in[x]));
        return;
    }
    auto* pixels = reinterpret_cast<QRgb*>(out);
    if (format == QImage::Format_ARGB32) {
        for (int x = 0; x < count; ++x)
            pixels[x] = qUnpremultiply(qRgba(TIFFGetR(in[x]), TIFFGetG(in[x]), TIFFGetB(in[x]), TIFFGetA(in[x])));
        return;
    }
    for (int x = 0; x < count; ++x)
        pixels[x] = qRgb(TIFFGetR(in[x]), TIFFGetG(in[x]), TIFFGetB(in[x]));
}

int bytesPerPixel(QImage::Format format)
{
    return format == QImage::Format_Grayscale8 ? 1 : 4;
}

using BandDone = std::function<void(int, int)>;

// One thread's share: its own handle and buffers, and the units of rows it takes in turn.
class Worker {
public:
    Worker(const TiffFile& file, const Layout& layout, const Target& target)
        : m_file(file), m_layout(layout), m_target(target)
    {
        if (layout.kind != Kind::Rgba)
            m_line.resize(size_t(TIFFScanlineSize64(file.get())));
        else if (layout.tiled)
            m_raster.resize(size_t(layout.tileWidth) * size_t(layout.pieceRows));
        else
            m_raster.resize(size_t(layout.size.width()) * size_t(layout.pieceRows));
    }

    // Rows [y0, y1): whole strips or rows of tiles.
    void decode(int y0, int y1, const BandDone& bandDone, const std::function<bool()>& stopped)
    {
        if (m_layout.kind != Kind::Rgba) {
            readRows(y0, y1, bandDone, stopped);
            return;
        }
        for (int y = y0; y < y1 && !stopped(); y += m_layout.pieceRows) {
            const int rows = std::min(m_layout.pieceRows, m_layout.size.height() - y);
            if (m_layout.tiled)
                readTileRow(y, rows);
            else
                readRgbaStrip(y, rows);
            if (bandDone)
                bandDone(y, y + rows);
        }
    }

private:
    // Row by row, so that a file stored in a few large strips still shows band by band.
    void readRows(int y0, int y1, const BandDone& bandDone, const std::function<bool()>& stopped)
    {
        int told = y0;
        for (int y = y0; y < y1; ++y) {
            if (TIFFReadScanline(m_file.get(), m_line.data(), uint32_t(y), 0) < 0)
                m_file.fail("그림 데이터가 손상되었거나 파일이 중간에 잘렸습니다.");
            convertRow(m_layout, m_line.data(), m_target.row(y), m_target.format);
            if (y + 1 - told == kBandRows || y + 1 == y1) {
                if (bandDone)
                    bandDone(told, y + 1);
                told = y + 1;
                if (y + 1 < y1 && stopped())
                    return;
            }
        }
    }

    // The RGBA reading puts the first row of a strip at the bottom of the raster.
    void readRgbaStrip(int y, int rows)
    {
        if (!TIFFReadRGBAStrip(m_file.get(), uint32_t(y), m_raster.data()))
            m_file.fail("그림 데이터가 손상되었거나 파일이 중간에 잘렸습니다.");
        const int width = m_layout.size.width();
        for (int i = 0; i < rows; ++i)
            convertRgbaRow(m_raster.data() + size_t(rows - 1 - i) * size_t(width), width, m_target.row(y + i),
                           m_target.format);
    }

    // A tile's raster is always a whole tile, its first row at the bottom, edge tiles included.
    void readTileRow(int y, int rows)
    {
        const int width = m_layout.size.width();
        const int tileWidth = m_layout.tileWidth;
        const int pixelBytes = bytesPerPixel(m_target.format);
        for (int x = 0; x < width; x += tileWidth) {
            if (!TIFFReadRGBATile(m_file.get(), uint32_t(x), uint32_t(y), m_raster.data()))
                m_file.fail("그림 데이터가 손상되었거나 파일이 중간에 잘렸습니다.");
            const int count = std::min(tileWidth, width - x);
            for (int i = 0; i < rows; ++i)
                convertRgbaRow(m_raster.data() + size_t(m_layout.pieceRows - 1 - i) * size_t(tileWidth), count,
                               m_target.row(y + i) + qsizetype(x) * pixelBytes, m_target.format);
        }
    }

    const TiffFile& m_file;
    const Layout& m_layout;
    const Target& m_target;
    std::vector<uchar> m_line;
    std::vector<uint32_t> m_raster;
};

// Units of work: whole strips (or rows of tiles), a few together when they are thin.
std::vector<std::pair<int, int>> unitsOf(const Layout& layout)
{
    const int piecesPerUnit = std::max(1, kBandRows / layout.pieceRows);
    const int unitRows = piecesPerUnit * layout.pieceRows;
    std::vector<std::pair<int, int>> units;
    for (int y = 0; y < layout.size.height(); y += unitRows)
        units.emplace_back(y, std::min(layout.size.height(), y + unitRows));
    return units;
}

// The first handle is the caller's, already open; each further thread opens its own.
bool decodeAll(const TiffFile& first, const Layout& layout, const Target& target, int threads,
               const BandDone& bandDone, const std::atomic<bool>* cancel)
{
    const std::vector<std::pair<int, int>> units = unitsOf(layout);
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const std::function<bool()> stopped = [&] { return failed.load() || (cancel && cancel->load()); };
    const auto work = [&](const TiffFile* open) {
        try {
            std::unique_ptr<TiffFile> own;
            if (!open) {
                own = std::make_unique<TiffFile>(first.path());
                open = own.get();
            }
            Worker worker(*open, layout, target);
            while (!stopped()) {
                const size_t unit = next++;
                if (unit >= units.size())
                    break;
                worker.decode(units[unit].first, units[unit].second, bandDone, stopped);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
    };

    std::vector<std::thread> helpers;
    const int count = std::clamp(threads, 1, int(units.size()));
    try {
        for (int i = 1; i < count; ++i)
            helpers.emplace_back(work, nullptr);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running share the work.
    }
    work(&first);
    for (std::thread& helper : helpers)
        helper.join();
    if (cancel && cancel->load())
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

} // namespace

namespace TiffPages {

Info readInfo(const QString& path)
{
    if (!QFile::exists(path))
        throw AppError(PageDecoder::unreadable(path, "파일이 없습니다."));
    const TiffFile file(path);
    const Layout layout = describe(file);
    return Info{layout.size, layout.format, layout.pieceRows, layout.pieces};
}

bool decodeInto(const QString& path, PageCanvas& page, int threads, const std::function<void(int y0, int y1)>& bandDone,
                const std::atomic<bool>* cancel)
{
    if (!QFile::exists(path))
        throw AppError(PageDecoder::unreadable(path, "파일이 없습니다."));
    const TiffFile file(path);
    const Layout layout = describe(file);
    if (page.size() != layout.size || page.format() != layout.format)
        throw AppError(PageDecoder::unreadable(path, "파일이 읽는 사이에 바뀌었습니다."));
    const Target target{page.scanLine(0), page.bytesPerLine(), page.format()};
    return decodeAll(file, layout, target, threads, bandDone, cancel);
}

QImage decodeImage(const QString& path)
{
    if (!QFile::exists(path))
        throw AppError(PageDecoder::unreadable(path, "파일이 없습니다."));
    const TiffFile file(path);
    const Layout layout = describe(file);
    const bool mono = layout.kind == Kind::Bilevel;
    QImage image(layout.size, mono ? QImage::Format_Mono : layout.format);
    if (image.isNull())
        throw AppError(QString("이미지를 담을 메모리가 부족합니다 (%1 MB).")
                           .arg(qint64(layout.size.width()) * layout.size.height() * 4 >> 20));
    if (mono) {
        image.setColorTable(layout.zeroIsBlack ? QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}
                                        : QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)});
    }
    const Target target{image.bits(), image.bytesPerLine(), image.format()};
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    decodeAll(file, layout, target, threads, nullptr, nullptr);
    return image;
}

} // namespace TiffPages
