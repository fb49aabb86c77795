// Magnifier geometry, the rubber band's drags and the burn-in of layers into the page.
#include "viewer/burnin.h"
#include "viewer/magnifier.h"
#include "viewer/viewerlayers.h"
#include "viewer/viewerpage.h"

#include <QPainter>
#include <QtTest>

using Drag = RubberBandLayer::Drag;
// Lets QTest columns and QFETCH carry the Drag enum.
Q_DECLARE_METATYPE(Drag)

namespace {

// A 40 x 40 blue page with a red 6 x 6 square at its middle (17..22).
QImage targetPage()
{
    QImage page(40, 40, QImage::Format_RGB32);
    page.fill(qRgb(0, 0, 255));
    // The loops cover 17 up to 23, so the square is centred on 20, like the 40 × 40 page.
    for (int y = 17; y < 23; ++y)
        for (int x = 17; x < 23; ++x)
            page.setPixel(x, y, qRgb(255, 0, 0));
    return page;
}

PositionedLayer* addMagnifier(LayerCollection& layers, const QRectF& location, const MagnifierSettings& settings)
{
    auto* layer = layers.add<PositionedLayer>();
    layer->setLocation(location);
    // The painter captures settings by reference, so settings must outlive every paint of this
    // layer; burnedMagnifier keeps it until burn-in is done.
    layer->setPainter([&settings](PositionedLayer&, LayerPaintContext& c) {
        Magnifier::paint(c.painter, c.buffer, c.location, settings);
    });
    return layer;
}

// The target page with a magnifier over (8, 8)-(32, 32) burned into it.
QImage burnedMagnifier(int magnification, int opacity = 255)
{
    ViewerPage page;
    page.setImage(targetPage());
    LayerCollection layers;
    MagnifierSettings settings;
    settings.magnification = magnification;
    settings.opacity = opacity;
    addMagnifier(layers, QRectF(8, 8, 24, 24), settings);
    burnLayersIntoPage(page, layers, Qt::black);
    return page.image().copy();
}

// Inside the five bevel frames of a box.
QRect inner(const QRect& box)
{
    // Shrinks by 5 on each side: QRect(8, 8, 24, 24) gives 13..26, the range
    // burnInMagnifiesTheMiddle checks.
    return box.adjusted(5, 5, -5, -5);
}

} // namespace

class TstViewerMagnifier : public QObject {
    Q_OBJECT
private slots:
    void factorAndGeometry();
    void bevelOpacities();
    void symmetricResizeKeepsCentre_data();
    void symmetricResizeKeepsCentre();
    void rubberBandDrags();
    void burnInAtFactorOne();
    void burnInMagnifiesTheMiddle();
    void transparentMagnifierLeavesOnlyFrames();
    void stampBlendsAndGreyPageTurnsColour();
    void hiddenLayersAreNotBurnedIn();
};

void TstViewerMagnifier::factorAndGeometry()
{
    // The three values fit 10 to the power m / 50: 1 at 0, about 1.585 at 10, and 10 at 50.
    QCOMPARE(Magnifier::factor(0), 1.0);
    QVERIFY(qAbs(Magnifier::factor(10) - 1.585) < 0.001);
    QCOMPARE(Magnifier::factor(50), 10.0);

    const QRectF location(10.4, 20.6, 99.8, 60.0);
    const QRect box = Magnifier::wholePixels(location);
    // Each edge rounds on its own: left 10.4 to 10, top 20.6 to 21, right 110.2 to 110, bottom
    // 80.6 to 81. The expected source rect reaches 30 past left and right and 50 past top and
    // bottom.
    QCOMPARE(box, QRect(10, 21, 100, 60));
    // Widened by half the height left and right, by half the width up and down.
    QCOMPARE(Magnifier::sourceRect(location), QRectF(QPointF(-19.6, -29.4), QPointF(140.2, 130.6)));

    // The box's middle stays in the middle; distances from it grow by the factor.
    const QTransform t = Magnifier::transform(box, 2.0, 0);
    // Centre (60, 51) maps to (50, 30), half of 100 × 60. A point 5 right of it lands 10 right at
    // factor 2.
    QCOMPARE(t.map(QPointF(60, 51)), QPointF(50, 30));
    QCOMPARE(t.map(QPointF(65, 51)), QPointF(60, 30));
    const QTransform turned = Magnifier::transform(box, 1.0, 180);
    const QPointF p = turned.map(QPointF(65, 51));
    // At factor 1 turned 180 degrees, 5 right of the centre becomes 5 left, (45, 30). It is
    // compared within a tolerance to allow for floating-point rounding.
    QVERIFY(qAbs(p.x() - 45) < 1e-9 && qAbs(p.y() - 30) < 1e-9);
}

void TstViewerMagnifier::bevelOpacities()
{
    // Light values fit contrast × 5.1 rounded (35 → 178.5 → 179). Dark values fit contrast × 2.55
    // with the fraction dropped (27 → 68.85 → 68).
    const int contrasts[] = {35, 27, 19, 11, 3};
    const int light[] = {179, 138, 97, 56, 15};
    const int dark[] = {89, 68, 48, 28, 7};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Magnifier::lightAlpha(contrasts[i]), light[i]);
        QCOMPARE(Magnifier::darkAlpha(contrasts[i]), dark[i]);
    }
}

void TstViewerMagnifier::symmetricResizeKeepsCentre_data()
{
    QTest::addColumn<Drag>("drag");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRectF>("asked");
    QTest::addColumn<QRectF>("result");
    const QRectF old(100, 100, 40, 20);   // centre (120, 110)
    const int ctrl = Qt::ControlModifier;
    // Only Ctrl with an edge or corner drag changes the request. A move, no key, or Shift alone
    // leaves it as asked.
    QTest::newRow("move stays") << Drag::Move << ctrl << QRectF(90, 90, 40, 20) << QRectF(90, 90, 40, 20);
    QTest::newRow("no key stays") << Drag::Left << 0 << QRectF(90, 100, 50, 20) << QRectF(90, 100, 50, 20);
    QTest::newRow("shift stays") << Drag::Left << int(Qt::ShiftModifier) << QRectF(90, 100, 50, 20)
                                 << QRectF(90, 100, 50, 20);
    // The left edge is pulled 10 out, so the right edge also goes 10 out: width 40 + 20 = 60,
    // centre still 120.
    QTest::newRow("ctrl left edge") << Drag::Left << ctrl << QRectF(90, 100, 50, 20) << QRectF(90, 100, 60, 20);
    // Shift adds nothing: the bottom's extra 10 is matched at the top, giving (100, 90, 40, 40).
    QTest::newRow("ctrl shift bottom edge") << Drag::Bottom << int(ctrl | Qt::ShiftModifier) << QRectF(100, 100, 40, 30)
                                            << QRectF(100, 90, 40, 40);
    // Right and bottom each move 10 out and are mirrored at left and top, giving (90, 90, 60, 40)
    // around (120, 110).
    QTest::newRow("ctrl corner") << Drag::BottomRight << ctrl << QRectF(100, 100, 50, 30) << QRectF(90, 90, 60, 40);
    // Mirroring the 25 and 15 pulled in would give negative sizes. The result stays 4 × 4 around
    // (120, 110), at (118, 108).
    QTest::newRow("ctrl corner, never below 4 x 4") << Drag::TopLeft << ctrl << QRectF(125, 115, 15, 5)
                                                    << QRectF(118, 108, 4, 4);
}

void TstViewerMagnifier::symmetricResizeKeepsCentre()
{
    QFETCH(Drag, drag);
    QFETCH(int, modifiers);
    QFETCH(QRectF, asked);
    QFETCH(QRectF, result);
    QRectF location = asked;
    // The first argument is the frame before the drag. location comes in as the asked rect and is
    // changed in place.
    symmetricResize(QRectF(100, 100, 40, 20), location, drag, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(location, result);
}

void TstViewerMagnifier::rubberBandDrags()
{
    const QRectF frame(100, 100, 50, 40);
    // Frame (100, 100, 50, 40) ends at x 150 and y 140. Points 2 pixels outside still grab an edge
    // or corner; 10 outside grab nothing.
    QCOMPARE(RubberBandLayer::hitTest(frame, QPointF(125, 120)), Drag::Move);
    QCOMPARE(RubberBandLayer::hitTest(frame, QPointF(98, 102)), Drag::TopLeft);
    QCOMPARE(RubberBandLayer::hitTest(frame, QPointF(152, 139)), Drag::BottomRight);
    QCOMPARE(RubberBandLayer::hitTest(frame, QPointF(125, 141)), Drag::Bottom);
    QCOMPARE(RubberBandLayer::hitTest(frame, QPointF(160, 120)), Drag::None);
    QCOMPARE(RubberBandLayer::dragged(frame, Drag::Move, QPointF(5, -5)), QRectF(105, 95, 50, 40));
    // Width 50 − 80 would be −30; the result keeps the left at 100 and a width of 1.
    QCOMPARE(RubberBandLayer::dragged(frame, Drag::Right, QPointF(-80, 0)), QRectF(100, 100, 1, 40));

    // Dragging the frame moves or resizes the framed layer; Ctrl keeps the centre.
    LayerCollection layers;
    auto* child = layers.add<PositionedLayer>();
    child->setLocation(frame);
    auto* band = layers.add<RubberBandLayer>();
    band->setChild(child);
    band->onResizing = symmetricResize;
    band->beginDrag(Drag::TopLeft, QPointF(100, 100));
    // The top-left corner moves by (−10, −5), and with Ctrl this is mirrored: (90, 95, 70, 50),
    // still centred at (125, 120).
    band->dragTo(QPointF(90, 95), Qt::ControlModifier);
    band->endDrag();
    QCOMPARE(child->location(), QRectF(90, 95, 70, 50));
    // Removing the framed layer from the collection must also clear the band's child.
    layers.remove(child);
    QCOMPARE(band->child(), nullptr);
}

void TstViewerMagnifier::burnInAtFactorOne()
{
    // At factor 1, pixels outside the box and inside the frames keep the page's colour; only the
    // five frame rings may differ.
    const QImage out = burnedMagnifier(0);
    const QImage before = targetPage();
    QCOMPARE(out.size(), QSize(40, 40));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const QPoint p(x, y);
            if (inner(QRect(8, 8, 24, 24)).contains(p) || !QRect(8, 8, 24, 24).contains(p))
                QCOMPARE(out.pixel(p), before.pixel(p));
        }
    // The outer frame: lighter at the top, darker at the bottom.
    QVERIFY(qGreen(out.pixel(15, 8)) > 0);
    // The page is pure blue, so green at the top or less blue at the bottom can only come from the
    // frame.
    QVERIFY(qBlue(out.pixel(15, 31)) < 255);
}

void TstViewerMagnifier::burnInMagnifiesTheMiddle()
{
    // The 6-pixel red square times 10 is 60 wide, more than the 14 × 14 inside the frames, and
    // both share centre 20.
    const QImage out = burnedMagnifier(50);   // ten times
    // The red square, 6 pixels wide, fills the whole box inside the frames.
    for (int y = 13; y < 27; ++y)
        for (int x = 13; x < 27; ++x)
            QCOMPARE(out.pixel(x, y), qRgb(255, 0, 0));
    QCOMPARE(out.pixel(3, 3), qRgb(0, 0, 255));
}

void TstViewerMagnifier::transparentMagnifierLeavesOnlyFrames()
{
    // At opacity 0 the inside shows the plain page: blue at (14, 14), where 10× would put red. The
    // outer frame at (8, 20) still changes.
    const QImage out = burnedMagnifier(50, 0);
    QCOMPARE(out.pixel(14, 14), qRgb(0, 0, 255));
    QVERIFY(out.pixel(8, 20) != qRgb(0, 0, 255));
}

void TstViewerMagnifier::stampBlendsAndGreyPageTurnsColour()
{
    QImage grey(20, 10, QImage::Format_Grayscale8);
    grey.fill(255);
    ViewerPage page;
    page.setImage(grey);
    // A grey page stays grey until a coloured layer is burned in; then it becomes RGB32.
    QCOMPARE(page.canvas().format(), QImage::Format_Grayscale8);
    LayerCollection layers;
    auto* stamp = layers.add<BitmapLayer>();
    stamp->bitmap = QImage(2, 1, QImage::Format_ARGB32_Premultiplied);
    stamp->bitmap.setPixel(0, 0, qRgba(255, 0, 0, 255));
    stamp->bitmap.setPixel(1, 0, qPremultiply(qRgba(255, 0, 0, 128)));
    stamp->setLocation(QRectF(4, 2, 2, 1));
    burnLayersIntoPage(page, layers, Qt::black);
    const QImage out = page.image();
    QCOMPARE(page.canvas().format(), QImage::Format_RGB32);
    QCOMPARE(out.pixel(4, 2), qRgb(255, 0, 0));
    QCOMPARE(qRed(out.pixel(5, 2)), 255);
    // Half-alpha red over white leaves green near 255 − 128 = 127; the 2 allows for rounding.
    QVERIFY(qAbs(qGreen(out.pixel(5, 2)) - 127) <= 2);
    QCOMPARE(out.pixel(0, 0), qRgb(255, 255, 255));
    // With master alpha a quarter, the opaque red shows a quarter through the white.
    stamp->masterAlpha = 64;
    // setImage resets the white page first; otherwise the new stamp would land on the previous
    // one.
    page.setImage(grey);
    burnLayersIntoPage(page, layers, Qt::black);
    // Alpha 64 of 255 lets the red a quarter through: green is about 255 − 64 = 191.
    QVERIFY(qAbs(qGreen(page.image().pixel(4, 2)) - 191) <= 2);
}

void TstViewerMagnifier::hiddenLayersAreNotBurnedIn()
{
    ViewerPage page;
    page.setImage(targetPage());
    LayerCollection layers;
    auto* child = layers.add<PositionedLayer>();
    child->setLocation(QRectF(2, 2, 10, 10));
    auto* band = layers.add<RubberBandLayer>();
    band->setChild(child);
    // Only the band is made invisible; burn-in must then leave the page equal to targetPage.
    band->setVisible(false);
    burnLayersIntoPage(page, layers, Qt::black);
    QCOMPARE(page.image(), targetPage());
}

QTEST_MAIN(TstViewerMagnifier)
#include "tst_viewermagnifier.moc"
