// Page pixels: turning in place and through a second bitmap, brightness, the downscaled copies.
#include "viewer/pagecanvas.h"
#include "viewer/pixelops.h"

#include <QtTest>

namespace {

// A page whose every pixel tells where it came from: red = x, green = y.
QImage numbered(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    // Built in RGB32 whatever format is asked, so setPixel always takes a full colour. Blue holds
    // the 256-pixel block (x / 256 plus 16 per block row), so pixel (300, 10) gets qRgb(44, 10, 1)
    // and differs from (44, 10).
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + y / 256 * 16) % 256));
    return image.convertToFormat(format);
}

// Copies the image into storage from PageCanvas::allocate, whose rows may be longer than the
// image's. Only width × bytesPerPixel bytes go into each row, so the canvas must share the image's
// format, which allocate is given.
PageCanvas padded(const QImage& image)
{
    PageCanvas c = PageCanvas::allocate(image.size(), image.format());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(c.scanLine(y), image.constScanLine(y), size_t(image.width()) * c.bytesPerPixel());
    return c;
}

// The page as a plain image, to compare with QImage's own turns.
QImage plain(const PageCanvas& c)
{
    // copy() makes a deep copy, so the result keeps its pixels after the canvas is turned, changed
    // or destroyed.
    return c.image().copy();
}

} // namespace

class TstViewerCanvas : public QObject {
    Q_OBJECT
private slots:
    void rotate90MapsPixels_data();
    void rotate90MapsPixels();
    void fourTurnsGiveThePageBack();
    void turnsOfALargePage();
    void rotate180ReversesPixels();
    void adoptedOddFormatsBecomePageFormats();
    void brightnessClampsAndMakesOpaque();
    void brightnessOnGrey();
    void fillKeepsSize();
    void halfSizeAverages();
};

// Each format is tried both ways: padded() gives storage made by allocate, and adopt() takes the
// QImage as given.
void TstViewerCanvas::rotate90MapsPixels_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<int>("format");
    QTest::newRow("padded colour") << true << int(QImage::Format_RGB32);
    QTest::newRow("padded grey") << true << int(QImage::Format_Grayscale8);
    QTest::newRow("adopted colour") << false << int(QImage::Format_RGB32);
    QTest::newRow("adopted grey") << false << int(QImage::Format_Grayscale8);
}

void TstViewerCanvas::rotate90MapsPixels()
{
    QFETCH(bool, inPlace);
    QFETCH(int, format);
    // 3 x 2: a b c / d e f turns into d a / e b / f c.
    QImage tiny(3, 2, QImage::Format_RGB32);
    const QRgb a = qRgb(10, 0, 0), b = qRgb(20, 0, 0), c = qRgb(30, 0, 0);
    const QRgb d = qRgb(40, 0, 0), e = qRgb(50, 0, 0), f = qRgb(60, 0, 0);
    tiny.setPixel(0, 0, a); tiny.setPixel(1, 0, b); tiny.setPixel(2, 0, c);
    tiny.setPixel(0, 1, d); tiny.setPixel(1, 1, e); tiny.setPixel(2, 1, f);
    tiny = tiny.convertToFormat(QImage::Format(format));
    PageCanvas canvas = inPlace ? padded(tiny) : PageCanvas::adopt(tiny);
    QCOMPARE(canvas.turnsInPlace(), inPlace);
    canvas.rotate90();
    QCOMPARE(canvas.size(), QSize(2, 3));
    const QImage turned = plain(canvas).convertToFormat(QImage::Format_RGB32);
    // Taken after tiny's conversion, so in the grey rows the expected pixels are the greys of a to
    // f, not the reds set above.
    const QImage expected = tiny.convertToFormat(QImage::Format_RGB32);
    // The turn is clockwise: new (x, y) takes old (y, 1 − x), 1 being the old height less one, so
    // new (1, 0) takes old (0, 0).
    QCOMPARE(turned.pixel(0, 0), expected.pixel(0, 1));   // d
    QCOMPARE(turned.pixel(1, 0), expected.pixel(0, 0));   // a
    QCOMPARE(turned.pixel(0, 1), expected.pixel(1, 1));   // e
    QCOMPARE(turned.pixel(1, 1), expected.pixel(1, 0));   // b
    QCOMPARE(turned.pixel(0, 2), expected.pixel(2, 1));   // f
    QCOMPARE(turned.pixel(1, 2), expected.pixel(2, 0));   // c
    // A turned adopted page is kept in padded storage from then on.
    QVERIFY(canvas.turnsInPlace());
}

void TstViewerCanvas::fourTurnsGiveThePageBack()
{
    // The width is odd and the sides are unequal, so they swap on every turn. The comparison is
    // exact, so any pixel lost or moved fails it.
    const QImage page = numbered(131, 70);
    PageCanvas canvas = padded(page);
    for (int i = 0; i < 4; ++i)
        canvas.rotate90();
    QCOMPARE(plain(canvas), page);
}

void TstViewerCanvas::turnsOfALargePage()
{
    // Not a whole number of blocks either way, so the padding moves with every turn.
    const QImage page = numbered(3000, 2000);
    PageCanvas canvas = padded(page);
    const qsizetype storage = canvas.storageBytes();
    canvas.rotate90();
    QCOMPARE(canvas.size(), QSize(2000, 3000));
    QCOMPARE(canvas.storageBytes(), storage);   // turned in place, no second bitmap
    // QTransform::rotate(90) gives QImage the clockwise turn that rotate90 is expected to match.
    QTransform clockwise;
    clockwise.rotate(90);
    QCOMPARE(plain(canvas), page.transformed(clockwise));
    // One more quarter turn and a half turn complete 360 degrees.
    canvas.rotate90();
    canvas.rotate180();
    QCOMPARE(plain(canvas), page);
}

void TstViewerCanvas::rotate180ReversesPixels()
{
    const QImage page = numbered(70, 65, QImage::Format_Grayscale8);
    for (bool inPlace : {true, false}) {
        // On either storage, rotate180 must equal QImage's flip of both axes. With an odd height
        // of 65, middle row 32 stays in place.
        PageCanvas canvas = inPlace ? padded(page) : PageCanvas::adopt(page);
        canvas.rotate180();
        QCOMPARE(plain(canvas), page.mirrored(true, true));
    }
}

void TstViewerCanvas::adoptedOddFormatsBecomePageFormats()
{
    QImage mono(16, 8, QImage::Format_Mono);
    mono.fill(1);
    mono.setColor(0, qRgb(0, 0, 0));
    mono.setColor(1, qRgb(255, 255, 255));
    QCOMPARE(PageCanvas::adopt(mono).format(), QImage::Format_Grayscale8);
    QImage palette(4, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    palette.fill(0);
    QCOMPARE(PageCanvas::adopt(palette).format(), QImage::Format_RGB32);
    QImage alpha(4, 4, QImage::Format_RGBA8888);
    alpha.fill(Qt::transparent);
    QCOMPARE(PageCanvas::adopt(alpha).format(), QImage::Format_ARGB32);
    QCOMPARE(PageCanvas::adopt(QImage(4, 4, QImage::Format_RGB888)).format(), QImage::Format_RGB32);
}

void TstViewerCanvas::brightnessClampsAndMakesOpaque()
{
    QImage page(2, 1, QImage::Format_ARGB32);
    page.setPixel(0, 0, qRgba(250, 3, 100, 255));
    page.setPixel(1, 0, qRgba(255, 255, 255, 40));
    PageCanvas canvas = PageCanvas::adopt(page);
    // Traced on pixel 0: (250, 3, 100) goes to (255, 8, 105), then (255, 13, 110), then down to
    // (250, 8, 105) and (245, 3, 100). Red lost 5 at the clamp.
    PixelOps::adjustBrightness(canvas, 5);
    PixelOps::adjustBrightness(canvas, 5);
    PixelOps::adjustBrightness(canvas, -5);
    PixelOps::adjustBrightness(canvas, -5);
    const QImage out = plain(canvas);
    // Lightening was held at 255, so up then down darkens.
    QCOMPARE(out.pixel(0, 0), qRgba(245, 3, 100, 255));
    // The half-transparent white loses 10 the same way and comes out with alpha 255.
    QCOMPARE(out.pixel(1, 0), qRgba(245, 245, 245, 255));
    PixelOps::adjustBrightness(canvas, 70);
    // 245 + 70 clamps at 255, while 3 + 70 = 73 and 100 + 70 = 170.
    QCOMPARE(plain(canvas).pixel(0, 0), qRgba(255, 73, 170, 255));
}

void TstViewerCanvas::brightnessOnGrey()
{
    QImage page(3, 1, QImage::Format_Grayscale8);
    page.scanLine(0)[0] = 0;
    page.scanLine(0)[1] = 128;
    page.scanLine(0)[2] = 252;
    PageCanvas canvas = padded(page);
    PixelOps::adjustBrightness(canvas, 5);
    // Grey pages are read as raw bytes, one per pixel; 252 + 5 clamps at 255.
    const uchar* row = canvas.constScanLine(0);
    QCOMPARE(int(row[0]), 5);
    QCOMPARE(int(row[1]), 133);
    QCOMPARE(int(row[2]), 255);
}

void TstViewerCanvas::fillKeepsSize()
{
    PageCanvas canvas = padded(numbered(90, 70));
    PixelOps::fill(canvas, Qt::black);
    QCOMPARE(canvas.size(), QSize(90, 70));
    const QImage out = plain(canvas);
    QCOMPARE(out.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(out.pixel(89, 69), qRgb(0, 0, 0));
}

void TstViewerCanvas::halfSizeAverages()
{
    QImage page(3, 2, QImage::Format_RGB32);
    page.fill(qRgb(0, 0, 0));
    page.setPixel(0, 0, qRgb(100, 0, 0));
    page.setPixel(1, 1, qRgb(0, 200, 0));
    page.setPixel(2, 0, qRgb(0, 0, 40));
    // 3 × 2 halves to 2 × 1: the width rounds up and the height is 2 / 2 = 1.
    const PageCanvas half = PixelOps::halfSize(padded(page));
    QCOMPARE(half.size(), QSize(2, 1));
    const QImage out = plain(half);
    // The first pixel averages its 2 × 2 block: red 100 / 4 = 25, green 200 / 4 = 50. In the
    // second pixel, blue is (40 + 40 + 0 + 0) / 4 = 20.
    QCOMPARE(out.pixel(0, 0), qRgb(25, 50, 0));
    // The odd last column counts twice.
    QCOMPARE(out.pixel(1, 0), qRgb(0, 0, 20));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TstViewerCanvas)
#include "tst_viewercanvas.moc"
