// JPEG pages decoded by libjpeg-turbo into page storage, and the zoomed-out copies made from
// bands as they come in: the same pixels as Qt's decode and as copies made from the whole page.
#include "platform/dberror.h"
#include "viewer/jpegpages.h"
#include "viewer/pagebuild.h"
#include "viewer/pixelops.h"
#include "viewer/viewerpage.h"

#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <thread>

#include <jpeglib.h>

namespace {

// Grain, edges and colour, so that every part of the decoder has work.
QImage pattern(QSize size, QImage::Format format)
{
    // Built in RGB32 first, so `setPixel` takes `qRgb` values in any target format. Converting to
    // greyscale then mixes all three channels.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, ((x ^ y) * 3) % 256));
    // Sizes come from the caller; rows such as 9 x 700 check that the pattern's formulas still
    // cover thin pages.
    return image.convertToFormat(format);
}

// Each byte of a pixel the mean of the 2 x 2 it covers, rounded; the last odd row and column
// are paired with themselves.
QImage halvedByHand(const QImage& page)
{
    // Rounded up, so 37 x 11 halves to 19 x 6 and a single column stays one column.
    QImage half((page.width() + 1) / 2, (page.height() + 1) / 2, page.format());
    // RGB32 counts 4 bytes, including the fixed alpha byte, which averages to itself.
    const int bpp = page.depth() / 8;
    for (int y = 0; y < half.height(); ++y) {
        const uchar* r0 = page.constScanLine(2 * y);
        // On an odd height the last output row reads the last input row twice.
        const uchar* r1 = page.constScanLine(std::min(2 * y + 1, page.height() - 1));
        for (int x = 0; x < half.width(); ++x) {
            const int x0 = 2 * x * bpp;
            // On an odd width the last output column pairs the last column with itself: for width
            // 37, x = 18 reads column 36 twice.
            const int x1 = std::min(2 * x + 1, page.width() - 1) * bpp;
            // Adds 2 before dividing by 4, so ties round up: 1 + 2 + 2 + 2 = 7 gives (7 + 2) >> 2
            // = 2.
            for (int c = 0; c < bpp; ++c)
                half.scanLine(y)[x * bpp + c] = uchar((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) >> 2);
        }
    }
    return half;
}

// A CMYK JPEG as prepress software writes it; Qt's writer makes none.
void writeCmykJpeg(const QString& path, QSize size)
{
    // A plain C file handle, because `jpeg_stdio_dest` writes through one.
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        qFatal("cannot write %s", qPrintable(path));
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The standard error manager ends the process on a libjpeg error, so a failed write aborts the
    // run instead of returning.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, file);
    c.image_width = JDIMENSION(size.width());
    c.image_height = JDIMENSION(size.height());
    c.input_components = 4;
    // The input colour space must be set before `jpeg_set_defaults`, which chooses its defaults
    // from it.
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    // Forces a four-channel CMYK file; the defaults alone could pick another stored colour space.
    jpeg_set_colorspace(&c, JCS_CMYK);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(size_t(size.width()) * 4);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < size.width(); ++x) {
            // Cyan follows the column, magenta the row, yellow is fixed, and black changes halfway
            // across. That gives the converted image two distinct halves and gradients to compare.
            row[size_t(x) * 4 + 0] = JSAMPLE(x % 256);
            row[size_t(x) * 4 + 1] = JSAMPLE(c.next_scanline % 256);
            row[size_t(x) * 4 + 2] = 40;
            row[size_t(x) * 4 + 3] = JSAMPLE(x < size.width() / 2 ? 0 : 120);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    // Must come before destroy, to flush the last data and the end marker.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(file);
}

// Copies `bytesPerLine` of each source row, so each canvas row must be at least that long and have
// the same format.
void fillCanvas(PageCanvas& canvas, const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(canvas.scanLine(y), image.constScanLine(y), size_t(image.bytesPerLine()));
}

} // namespace

class TstJpegPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void samePixelsAsQt_data();
    void samePixelsAsQt();
    void cutShortFileIsRefusedInKorean();
    void cmykPageIsLeftToQt_data();
    void cmykPageIsLeftToQt();
    void halvingMatchesTheMeanOfFour_data();
    void halvingMatchesTheMeanOfFour();
    void copiesFromBandsInAnyOrderEqualCopiesOfTheWholePage_data();
    void copiesFromBandsInAnyOrderEqualCopiesOfTheWholePage();

private:
    QString write(const QImage& image, const QString& name, bool progressive = false);
    QTemporaryDir m_dir;
};

void TstJpegPages::initTestCase()
{
    // Every write lands in this folder; an invalid folder would make each test fail on a path
    // error.
    QVERIFY(m_dir.isValid());
}

QString TstJpegPages::write(const QImage& image, const QString& name, bool progressive)
{
    const QString path = m_dir.filePath(name);
    QImageWriter writer(path, "jpeg");
    // Fixed quality, so files and their decodes do not change between runs.
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TstJpegPages::samePixelsAsQt_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("progressive");
    // Sizes that are no multiple of the 8 or 16 pixel blocks.
    QTest::newRow("colour") << QImage::Format_RGB32 << QSize(333, 217) << false;
    QTest::newRow("grey") << QImage::Format_Grayscale8 << QSize(333, 217) << false;
    QTest::newRow("colour progressive") << QImage::Format_RGB32 << QSize(250, 131) << true;
    QTest::newRow("tall and narrow") << QImage::Format_RGB32 << QSize(9, 700) << false;
}

void TstJpegPages::samePixelsAsQt()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    QFETCH(bool, progressive);
    const QString path = write(pattern(size, format), QTest::currentDataTag() + QString(".jpg"), progressive);
    const JpegPages::Info info = JpegPages::readInfo(path);
    QCOMPARE(info.size, size);
    QCOMPARE(info.format, format);
    // `direct` marks a page that `decodeInto` decodes itself; the CMYK test expects it false.
    QVERIFY(info.direct);

    PageCanvas page = PageCanvas::allocate(size, format);
    std::vector<std::pair<int, int>> bands;
    // The callback receives half-open row ranges [y0, y1) as they are finished.
    QVERIFY(JpegPages::decodeInto(path, page, [&](int y0, int y1) { bands.emplace_back(y0, y1); }));
    // Every row reported once, top to bottom.
    int next = 0;
    // Each band must start where the last ended and be non-empty, so rows are neither skipped nor
    // repeated.
    for (const auto& [y0, y1] : bands) {
        QCOMPARE(y0, next);
        QVERIFY(y1 > y0);
        next = y1;
    }
    QCOMPARE(next, size.height());

    // Converted to the same format, so greyscale pixels compare as equal RGB values.
    QImage byQt = QImageReader(path).read().convertToFormat(format);
    const QImage ours = page.image();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (ours.pixel(x, y) != byQt.pixel(x, y))
                QFAIL(qPrintable(QString("pixel (%1, %2): %3 against Qt's %4")
                                     .arg(x).arg(y).arg(ours.pixel(x, y), 8, 16).arg(byQt.pixel(x, y), 8, 16)));
}

void TstJpegPages::cutShortFileIsRefusedInKorean()
{
    const QString whole = write(pattern(QSize(640, 480), QImage::Format_RGB32), "whole.jpg");
    QFile in(whole);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const QString path = m_dir.filePath("cut.jpg");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Keeps only the first half of the bytes, so decoding runs out of data partway through the
    // scan.
    out.write(bytes.left(bytes.size() / 2));
    out.close();

    PageCanvas page = PageCanvas::allocate(QSize(640, 480), QImage::Format_RGB32);
    try {
        // Must throw; returning, even with false, counts as a failure.
        JpegPages::decodeInto(path, page, [](int, int) {});
        QFAIL("a file cut short was decoded");
    } catch (const AppError& e) {
        // The message names the path and, on a second line, says the file is cut short.
        QCOMPARE(e.message(), QString("이미지 파일을 읽을 수 없습니다: %1\n파일이 중간에 끊겨 있습니다.").arg(path));
    }
}

void TstJpegPages::cmykPageIsLeftToQt_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("decoded at once") << QSize(300, 200);
    QTest::newRow("decoded in the background") << QSize(1000, 700);
}

void TstJpegPages::cmykPageIsLeftToQt()
{
    QFETCH(QSize, size);
    const QString path = m_dir.filePath(QTest::currentDataTag() + QString(".jpg"));
    writeCmykJpeg(path, size);
    // CMYK files are not decoded directly and fall back to Qt's reader.
    QVERIFY(!JpegPages::readInfo(path).direct);
    ViewerPage page;
    page.load(path);
    const QImage shown = page.image();
    QCOMPARE(shown, QImageReader(path).read().convertToFormat(QImage::Format_RGB32));
    // Its copies are made as for any page.
    const ViewerPage::Source half = page.paintSource(0.5);
    // Half the size is expected to come from the whole page, with the size rounded up: 300 x 200
    // gives 150 x 100.
    QVERIFY(half.wholePage);
    QCOMPARE(half.image.size(), QSize((size.width() + 1) / 2, (size.height() + 1) / 2));
}

void TstJpegPages::halvingMatchesTheMeanOfFour_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QSize>("size");
    QTest::newRow("colour, odd") << QImage::Format_RGB32 << QSize(37, 11);
    QTest::newRow("colour, even") << QImage::Format_RGB32 << QSize(64, 8);
    QTest::newRow("grey, odd") << QImage::Format_Grayscale8 << QSize(41, 9);
    // A 1 x 5 page halves to 1 x 3, pairing each edge pixel with itself.
    QTest::newRow("grey, one column") << QImage::Format_Grayscale8 << QSize(1, 5);
}

void TstJpegPages::halvingMatchesTheMeanOfFour()
{
    QFETCH(QImage::Format, format);
    QFETCH(QSize, size);
    QImage page(size, format);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < size.height(); ++y)
        for (int i = 0; i < page.bytesPerLine(); ++i)
            page.scanLine(y)[i] = uchar(random->bounded(256));
    PageCanvas canvas = PageCanvas::allocate(size, format);
    fillCanvas(canvas, page);
    // Halves the canvas and takes its image for comparison with the hand-made mean.
    const QImage half = PixelOps::halfSize(canvas).image();
    const QImage expected = halvedByHand(page);
    QCOMPARE(half.size(), expected.size());
    for (int y = 0; y < half.height(); ++y)
        QVERIFY2(std::memcmp(half.constScanLine(y), expected.constScanLine(y), size_t(half.width() * page.depth() / 8)) == 0,
                 qPrintable(QString("row %1").arg(y)));
}

void TstJpegPages::copiesFromBandsInAnyOrderEqualCopiesOfTheWholePage_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("colour") << QImage::Format_RGB32;
    QTest::newRow("grey") << QImage::Format_Grayscale8;
}

void TstJpegPages::copiesFromBandsInAnyOrderEqualCopiesOfTheWholePage()
{
    QFETCH(QImage::Format, format);
    // 1203 x 2071 halves to 602 x 1036, then 301 x 518, then 151 x 259, so odd edges occur on most
    // levels.
    const QSize size(1203, 2071);   // odd at every level
    const QImage image = pattern(size, format);
    std::vector<PageCanvas> none;
    PageBuild build(size, format);
    build.allocate(none);
    fillCanvas(build.page(), image);

    // Bands of uneven height, odd and even edges, reported out of order from four threads as a
    // TIFF's strips are.
    std::vector<std::pair<int, int>> bands;
    // Band heights run 1, 4, 7 and on by 3 up to 37, then restart at 3 (37 % 37 + 3), giving a mix
    // of odd and even starts and ends.
    for (int y = 0, step = 1; y < size.height(); y += step, step = step % 37 + 3)
        bands.emplace_back(y, std::min(size.height(), y + step));
    // A fixed seed keeps the order the same on every run, so a failure can be repeated.
    std::shuffle(bands.begin(), bands.end(), std::mt19937(7));
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each thread takes the next index from the atomic counter, so each band is reported
            // exactly once, by whichever thread gets it.
            for (size_t i; (i = next++) < bands.size();)
                build.rowsWritten(bands[i].first, bands[i].second);
        });
    for (std::thread& t : threads)
        t.join();

    const std::vector<QSize> sizes = PageBuild::levelSizes(size);
    // Level 0 is the page itself, hence one more level than `levelSizes` returns.
    QCOMPARE(build.levelCount(), int(sizes.size()) + 1);
    // At least three halvings, so some levels are built from copies that were themselves made from
    // bands.
    QVERIFY(sizes.size() >= 3);
    PageCanvas whole = PageCanvas::adopt(image);
    std::vector<PageCanvas> levels;
    const PageCanvas* from = &whole;
    // The expected copies are built by halving the whole page again and again, each from the one
    // before.
    for (size_t i = 0; i < sizes.size(); ++i) {
        levels.push_back(PixelOps::halfSize(*from));
        from = &levels.back();
    }
    for (int level = 0; level < build.levelCount(); ++level) {
        // Every row of every level must be ready once all bands are in, whatever order they
        // arrived in.
        QCOMPARE(build.readyRows(level), build.levelSize(level).height());
        const QImage expected = level == 0 ? image : levels[size_t(level - 1)].image();
        QCOMPARE(build.readyImage(level), expected);
    }
}

QTEST_GUILESS_MAIN(TstJpegPages)
#include "tst_jpegpages.moc"
