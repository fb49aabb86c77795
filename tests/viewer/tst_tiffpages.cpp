// TIFF pages read with libtiff on several threads: the same pixels as Qt's reader, every row
// told once, cancelling, and the reasons given for files that cannot be read.
#include "platform/dberror.h"
#include "viewer/tiffpages.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <tiffio.h>

#include <mutex>
#include <vector>

namespace {

// How a fixture is stored. Every file is written with libtiff itself.
struct TiffSpec {
    int width = 0;
    int height = 0;
    int bits = 8;   // per sample
    int samples = 1;
    int photometric = PHOTOMETRIC_MINISBLACK;
    int compression = COMPRESSION_LZW;
    int rowsPerStrip = 0;   // 0: the whole page in one strip
    int tile = 0;           // side of square tiles; 0: strips
    int extraSample = -1;   // EXTRASAMPLE_* of the last sample
    bool paletteOf8BitValues = false;   // as some old writers fill the 16-bit colour table
};

// Noise over a pattern: a pixel decoded from the wrong place or channel shows.
int sampleAt(const TiffSpec& s, int x, int y, int c)
{
    // Mixes x, y and the channel into one hash, with c + 1 so that channel 0 still adds its own
    // term; a pixel taken from a neighbour or the wrong channel then gets a different value.
    quint32 h = (quint32(x) * 73856093u) ^ (quint32(y) * 19349663u) ^ (quint32(c + 1) * 83492791u);
    h ^= h >> 16;
    h *= 0x45d9f3bu;
    h ^= h >> 16;
    // For 1-bit pages, a checkerboard of 4 by 3 cells with about one pixel in seven flipped by the
    // hash, so the fax coders meet long runs as well as noise.
    if (s.bits == 1)
        return (((x / 4) ^ (y / 3)) & 1) ^ int((h >> 11) % 7 == 0);
    // Below 8 bits the hash is masked to the depth: 4 bits keeps 0..15.
    if (s.bits < 8)
        return int(h >> 9) & ((1 << s.bits) - 1);
    // 16-bit samples repeat the byte in both halves: 200 becomes 51400, whose high byte is 200
    // again, so a reduction to 8 bits by the high byte gives back the 8-bit value.
    const int v = int((h >> 9) & 0xff);
    return s.bits == 16 ? v * 257 : v;
}

// Packs pixels [x0, x0 + count) of row y as the file stores them.
void packRow(const TiffSpec& s, int y, int x0, int count, uchar* out)
{
    // Colours stored premultiplied by their alpha are never above it.
    const bool associated = s.extraSample == EXTRASAMPLE_ASSOCALPHA;
    // Samples are packed interleaved, pixel by pixel, to match the contiguous planar layout that
    // writeTiff declares.
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < s.samples; ++c) {
            int v = sampleAt(s, x0 + i, y, c);
            // With associated alpha, the colour samples are clamped to the last sample, the alpha.
            if (associated && c < s.samples - 1)
                v = std::min(v, sampleAt(s, x0 + i, y, s.samples - 1));
            const int n = i * s.samples + c;
            // Sub-byte samples are packed from the high bit down and ORed in, so the buffer must
            // be zeroed first. With 4 bits, sample 0 shifts by 4 into the high nibble and sample 1
            // shifts by 0 into the low nibble of the same byte.
            if (s.bits < 8)
                out[n * s.bits / 8] = uchar(out[n * s.bits / 8] | (v << (8 - s.bits - n * s.bits % 8)));
            else if (s.bits == 8)
                out[n] = uchar(v);
            else
                reinterpret_cast<quint16*>(out)[n] = quint16(v);
        }
    }
}

// Writes the fixture through libtiff with contiguous samples and stops the whole run with qFatal
// if the file cannot be opened or any pixel write fails, so a case never compares against a
// missing or partial file.
void writeTiff(const QString& path, const TiffSpec& s)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        qFatal("cannot write %s", qPrintable(path));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(s.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(s.photometric));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(s.compression));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    // The extra sample is declared only when set, and it marks the last sample as alpha.
    if (s.extraSample >= 0) {
        const uint16_t types[1] = {uint16_t(s.extraSample)};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), types);
    }
    // The colour table has 256 entries, one for each 8-bit palette index; it is filled and set
    // only for palette pages.
    std::vector<uint16_t> red(256), green(256), blue(256);
    if (s.photometric == PHOTOMETRIC_PALETTE) {
        // Table entries are 16-bit: scale 257 stretches 0..255 to 0..65535. Without it the entries
        // stay within 0..255, so entry 200 is stored as 200 rather than 51400.
        const int scale = s.paletteOf8BitValues ? 1 : 257;
        for (int i = 0; i < 256; ++i) {
            red[size_t(i)] = uint16_t(i * scale);
            green[size_t(i)] = uint16_t((255 - i) * scale);
            blue[size_t(i)] = uint16_t(((i * 7) & 255) * scale);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    bool ok = true;
    // Every tile is written whole and padded with zeros past the page. For 100 x 70 with 32-pixel
    // tiles that is 4 tiles across and 3 down; the last column holds 4 pixels and the last row 6
    // rows.
    if (s.tile > 0) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(s.tile));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(s.tile));
        // Bytes in one row of a tile: 32 pixels of 8-bit RGB give 96.
        const qsizetype rowBytes = qsizetype(s.tile) * s.samples * s.bits / 8;
        for (int ty = 0; ty < s.height; ty += s.tile) {
            for (int tx = 0; tx < s.width; tx += s.tile) {
                // Each tile gets a fresh zeroed buffer, which gives zero padding and a clean base
                // for the ORed packing.
                std::vector<uchar> buffer(size_t(rowBytes * s.tile), 0);
                for (int r = 0; r < s.tile && ty + r < s.height; ++r)
                    packRow(s, ty + r, tx, std::min(s.tile, s.width - tx), buffer.data() + r * rowBytes);
                // After a first failure, ok short-circuits and the remaining tiles are not
                // written, but the loop still runs to the end.
                ok = ok && TIFFWriteTile(tif, buffer.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
        }
    } else {
        // A rowsPerStrip of 0 means the whole page height, which makes a single strip.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(s.rowsPerStrip > 0 ? s.rowsPerStrip : s.height));
        // Once the fields are set, libtiff gives the bytes of one packed row: 203 pixels at 1 bit
        // need 26 bytes.
        std::vector<uchar> row(size_t(TIFFScanlineSize64(tif)));
        for (int y = 0; y < s.height; ++y) {
            // The row is cleared every time because packRow ORs sub-byte samples into it.
            std::fill(row.begin(), row.end(), 0);
            packRow(s, y, 0, s.width, row.data());
            // TIFFWriteScanline returns 1 on success, and the rows are written in order from the
            // top.
            ok = ok && TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) == 1;
        }
    }
    // The file is closed before ok is checked, so the qFatal report comes after libtiff has let go
    // of it.
    TIFFClose(tif);
    if (!ok)
        qFatal("cannot write the pixels of %s", qPrintable(path));
}

// An uncompressed grey page whose directory comes before the pixels, as many scanners write
// it, cut off halfway through the pixels: the file opens, its rows do not all come.
void writeCutPixels(const QString& path, int width, int height)
{
    // The directory is built by hand so that it comes before the pixels; cutting off the pixel
    // data then leaves the directory readable.
    struct Entry {
        quint16 tag, type;
        quint32 count, value;
    };
    // The pixels start after the 8-byte header, the 2-byte entry count, nine 12-byte entries and
    // the 4-byte next offset: 8 + 2 + 108 + 4 = 122.
    const quint32 dataAt = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = {
        {256, 4, 1, quint32(width)}, {257, 4, 1, quint32(height)}, {258, 3, 1, 8},      {259, 3, 1, 1},
        {262, 3, 1, 1},              {273, 4, 1, dataAt},          {277, 3, 1, 1},      {278, 4, 1, quint32(height)},
        {279, 4, 1, quint32(width * height)},
    };
    // Little-endian header; put writes each value low byte first to match it.
    QByteArray bytes("II*\0", 4);
    const auto put = [&bytes](quint32 v, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
    };
    // The first directory starts right after the header, at offset 8.
    put(8, 4);
    // The entry count must match the nine entries that follow.
    put(9, 2);
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.type, 2);
        put(e.count, 4);
        put(e.value, 4);
    }
    // A zero next-directory offset ends the chain.
    put(0, 4);
    // Only half the declared width * height bytes are written: 400 x 300 declares 120000 bytes,
    // 60000 are present, and rows from 150 on are missing.
    bytes.append(QByteArray(width * height / 2, char(0x80)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The largest difference of a colour value between two pictures of the same size, compared as
// Qt's reader keeps pictures with alpha: premultiplied.
int largestDifference(const QImage& a, const QImage& b)
{
    // 256 is above any possible channel difference, so a size mismatch always exceeds the
    // tolerance.
    if (a.size() != b.size())
        return 256;
    // In premultiplied form, colour under zero alpha becomes zero, so only what would show is
    // compared.
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(pa.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(pb.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((la[x] >> shift) & 0xff) - int((lb[x] >> shift) & 0xff)));
    }
    return largest;
}

// The page as libtiff's own RGBA reading shows it. For a colour table of 8-bit values it is the
// reference, not Qt: libtiff sees such a table for what it is, Qt takes the high byte of every
// entry and shows the page black.
QImage libtiffReading(const QString& path)
{
    // If the file cannot be opened, a null image comes back, and samePixelsAsQt rejects it.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return QImage();
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    std::vector<uint32_t> rgba(size_t(width) * height);
    // Oriented top-left, the rows come top-down like QImage rows; the final 0 lets libtiff go on
    // past errors.
    const bool read = TIFFReadRGBAImageOriented(tif, width, height, rgba.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(tif);
    if (!read)
        return QImage();
    QImage out(int(width), int(height), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const uint32_t p = rgba[size_t(y) * width + size_t(x)];
            // Alpha is dropped, which is enough here because this reference is used only for the
            // palette case, which has no alpha.
            out.setPixel(x, y, qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p))));
        }
    return out;
}

// Qt premultiplies a file's separate alpha with its own rounding, one step off here and there.
int toleranceFor(const QImage& qt)
{
    // Only pictures with alpha are allowed a difference of 1.
    return qt.hasAlphaChannel() ? 1 : 0;
}

// Counts how often each row was told.
class RowTally {
public:
    // One counter per page row, all starting at zero.
    explicit RowTally(int rows) : m_counts(size_t(rows), 0) {}
    void tell(int y0, int y1)
    {
        // Bands are told from several decoding threads, so the counts are kept under the lock.
        const std::lock_guard<std::mutex> lock(m_lock);
        for (int y = y0; y < y1; ++y)
            ++m_counts.at(size_t(y));
        ++m_bands;
    }
    // Counts rows told zero times or more than once; 0 means every row was told exactly once.
    int rowsToldOtherThanOnce() const { return int(std::count_if(m_counts.begin(), m_counts.end(), [](int n) { return n != 1; })); }
    int rowsTold() const { return int(std::count_if(m_counts.begin(), m_counts.end(), [](int n) { return n > 0; })); }
    int bands() const { return m_bands; }

private:
    std::mutex m_lock;
    std::vector<int> m_counts;
    int m_bands = 0;
};

} // namespace

// Lets TiffSpec travel through QTest data columns.
Q_DECLARE_METATYPE(TiffSpec)

class TstTiffPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void samePixelsAsQt_data();
    void samePixelsAsQt();
    void cancelStopsEarly();
    void unreadableFilesGiveTheReason_data();
    void unreadableFilesGiveTheReason();

private:
    QTemporaryDir m_dir;
};

void TstTiffPages::samePixelsAsQt_data()
{
    // The last two columns are the strip height and strip count that readInfo must report.
    QTest::addColumn<TiffSpec>("spec");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("rowsPerStrip");
    QTest::addColumn<int>("strips");
    const auto spec = [](int w, int h, int bits, int samples, int photometric, int compression, int rows) {
        TiffSpec s;
        s.width = w;
        s.height = h;
        s.bits = bits;
        s.samples = samples;
        s.photometric = photometric;
        s.compression = compression;
        s.rowsPerStrip = rows;
        return s;
    };
    // 61 rows in strips of 16 make 4 strips, the last with 13 rows.
    QTest::newRow("1-bit G4, zero is white, last strip shorter")
        << spec(203, 61, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 16) << QImage::Format_Grayscale8 << 16 << 4;
    QTest::newRow("1-bit G3, zero is white")
        << spec(120, 30, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX3, 30) << QImage::Format_Grayscale8 << 30 << 1;
    QTest::newRow("1-bit LZW, zero is black")
        << spec(203, 61, 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 0) << QImage::Format_Grayscale8 << 61 << 1;
    // 53 rows in strips of 7 make 8 strips, the last with 4 rows.
    QTest::newRow("grey LZW, last strip shorter")
        << spec(211, 53, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 7) << QImage::Format_Grayscale8 << 7 << 8;
    // A single strip of 300 rows, still to be decoded and told over several bands.
    QTest::newRow("grey in one strip of several bands")
        << spec(97, 300, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 0) << QImage::Format_Grayscale8 << 300 << 1;
    QTest::newRow("grey one row a strip")
        << spec(33, 290, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, 1) << QImage::Format_Grayscale8 << 1 << 290;
    QTest::newRow("grey, zero is white")
        << spec(50, 20, 8, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_LZW, 6) << QImage::Format_Grayscale8 << 6 << 4;
    QTest::newRow("4-bit grey")
        << spec(51, 20, 4, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 6) << QImage::Format_Grayscale8 << 6 << 4;
    QTest::newRow("RGB LZW") << spec(150, 40, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW, 5) << QImage::Format_RGB32 << 5 << 8;
    QTest::newRow("RGB Deflate")
        << spec(150, 40, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, 9) << QImage::Format_RGB32 << 9 << 5;
    // 33 rows in strips of 4 give 9 strips; the fourth sample becomes alpha.
    TiffSpec alpha = spec(77, 33, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_PACKBITS, 4);
    alpha.extraSample = EXTRASAMPLE_UNASSALPHA;
    QTest::newRow("RGB with alpha, PackBits") << alpha << QImage::Format_ARGB32 << 4 << 9;
    TiffSpec associated = alpha;
    associated.extraSample = EXTRASAMPLE_ASSOCALPHA;
    QTest::newRow("RGB with associated alpha") << associated << QImage::Format_ARGB32 << 4 << 9;
    QTest::newRow("palette, uncompressed")
        << spec(64, 20, 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_NONE, 3) << QImage::Format_RGB32 << 3 << 7;
    TiffSpec eightBitPalette = spec(64, 20, 8, 1, PHOTOMETRIC_PALETTE, COMPRESSION_LZW, 3);
    eightBitPalette.paletteOf8BitValues = true;
    QTest::newRow("palette of 8-bit values, against libtiff") << eightBitPalette << QImage::Format_RGB32 << 3 << 7;
    QTest::newRow("16-bit grey, last strip shorter")
        << spec(90, 45, 16, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, 8) << QImage::Format_Grayscale8 << 8 << 6;
    TiffSpec tiled = spec(100, 70, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_LZW, 0);
    tiled.tile = 32;
    // A tiled page reports its tile height as rowsPerStrip and its 3 rows of tiles as strips (70 /
    // 32 rounded up).
    QTest::newRow("tiled RGB, edge tiles") << tiled << QImage::Format_RGB32 << 32 << 3;
}

void TstTiffPages::samePixelsAsQt()
{
    QFETCH(TiffSpec, spec);
    QFETCH(QImage::Format, format);
    QFETCH(int, rowsPerStrip);
    QFETCH(int, strips);
    const QString path = m_dir.filePath(QString("%1.tif").arg(QTest::currentDataTag()));
    writeTiff(path, spec);
    QImageReader reader(path);
    // For a colour table of 8-bit values, libtiff's reading is the reference and Qt's reader is
    // not called.
    const QImage qt = spec.paletteOf8BitValues ? libtiffReading(path) : reader.read();
    QVERIFY2(!qt.isNull(), qPrintable(reader.errorString()));

    const TiffPages::Info info = TiffPages::readInfo(path);
    QCOMPARE(info.size, QSize(spec.width, spec.height));
    QCOMPARE(info.format, format);
    QCOMPARE(info.rowsPerStrip, rowsPerStrip);
    QCOMPARE(info.strips, strips);

    // One thread and three must both tell every row exactly once and match the reference.
    for (int threads : {1, 3}) {
        PageCanvas page = PageCanvas::allocate(info.size, info.format);
        RowTally tally(spec.height);
        QVERIFY(TiffPages::decodeInto(path, page, threads, [&tally](int y0, int y1) { tally.tell(y0, y1); }, nullptr));
        QCOMPARE(tally.rowsToldOtherThanOnce(), 0);
        QVERIFY(largestDifference(page.image(), qt) <= toleranceFor(qt));
    }

    // decodeImage returns 1-bit pages as Format_Mono, whereas decodeInto fills Grayscale8.
    const QImage stored = TiffPages::decodeImage(path);
    QCOMPARE(stored.format(), spec.bits == 1 ? QImage::Format_Mono : format);
    QVERIFY(largestDifference(stored, qt) <= toleranceFor(qt));
}

// 4096 one-row strips are decoded on two threads, and the first band told sets cancel. Bands
// already under way may still finish, so the bound allows a quarter of the rows rather than a
// single band.
void TstTiffPages::cancelStopsEarly()
{
    TiffSpec spec;
    spec.width = 64;
    spec.height = 4096;
    spec.rowsPerStrip = 1;
    const QString path = m_dir.filePath("long.tif");
    writeTiff(path, spec);
    const TiffPages::Info info = TiffPages::readInfo(path);
    PageCanvas page = PageCanvas::allocate(info.size, info.format);
    RowTally tally(spec.height);
    std::atomic<bool> cancel{false};
    const bool whole = TiffPages::decodeInto(path, page, 2, [&](int y0, int y1) {
        tally.tell(y0, y1);
        cancel = true;
    }, &cancel);
    QVERIFY(!whole);
    QVERIFY2(tally.rowsTold() <= spec.height / 4, qPrintable(QString::number(tally.rowsTold())));
    // Rows never told count as other than once. The difference therefore equals height minus told
    // rows only when no row was told twice.
    QCOMPARE(tally.rowsToldOtherThanOnce(), spec.height - tally.rowsTold());
}

void TstTiffPages::unreadableFilesGiveTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");   // the fault shows only once the rows are read
    QTest::addColumn<QString>("reason");

    TiffSpec spec;
    spec.width = 300;
    spec.height = 200;
    spec.rowsPerStrip = 10;
    writeTiff(m_dir.filePath("cut.tif"), spec);
    QFile cut(m_dir.filePath("cut.tif"));
    QVERIFY(cut.open(QIODevice::ReadWrite));
    // Halving the file removes the directory, which libtiff writes after the pixels.
    QVERIFY(cut.resize(cut.size() / 2));   // the directory, written last, is gone
    cut.close();
    QFile text(m_dir.filePath("text.tif"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("this is no picture at all");
    text.close();
    // The directory is intact but half the pixel bytes are missing, so the file opens but fails
    // while decoding.
    writeCutPixels(m_dir.filePath("cutpixels.tif"), 400, 300);

    QTest::newRow("no TIFF") << "text.tif" << false << "TIFF 파일이 아니거나 손상되었습니다.";
    QTest::newRow("cut short, directory lost") << "cut.tif" << false << "TIFF 파일이 아니거나 손상되었습니다.";
    QTest::newRow("missing") << "missing.tif" << false << "파일이 없습니다.";
    QTest::newRow("cut short in the pixels") << "cutpixels.tif" << true << "그림 데이터가 손상되었거나 파일이 중간에 잘렸습니다.";
}

void TstTiffPages::unreadableFilesGiveTheReason()
{
    QFETCH(QString, name);
    QFETCH(bool, opens);
    QFETCH(QString, reason);
    const QString path = m_dir.filePath(name);
    // The message names the path, then the reason after a line break; startsWith allows more text
    // after the reason.
    const QString expected = QString("이미지 파일을 읽을 수 없습니다: %1\n%2").arg(path, reason);
    // Reaching QFAIL means no AppError was thrown.
    const auto check = [&](const std::function<void()>& read) {
        try {
            read();
            QFAIL("no error");
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
        }
    };
    // decodeImage must throw for every file in the table.
    check([&] { TiffPages::decodeImage(path); });
    // Files that cannot be opened must already fail in readInfo.
    if (!opens) {
        check([&] { TiffPages::readInfo(path); });
        return;
    }
    // Here readInfo succeeds, and the fault has to come from decoding the rows on three threads.
    const TiffPages::Info info = TiffPages::readInfo(path);
    PageCanvas page = PageCanvas::allocate(info.size, info.format);
    check([&] { TiffPages::decodeInto(path, page, 3, nullptr, nullptr); });
}

QTEST_MAIN(TstTiffPages)
#include "tst_tiffpages.moc"
