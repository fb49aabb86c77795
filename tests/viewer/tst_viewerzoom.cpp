// The zoom box arithmetic and the view geometry of the viewer (no widgets).
#include "viewer/viewgeometry.h"
#include "viewer/zoommath.h"

#include <QtTest>

using namespace ZoomMath;

class TstViewerZoom : public QObject {
    Q_OBJECT
private slots:
    void typedZoom_data();
    void typedZoom();
    void halvesRoundToEven_data();
    void halvesRoundToEven();
    void zoomSteps_data();
    void zoomSteps();
    void fitToWidth();
    void centeredLayerSize();
    void panLimits_data();
    void panLimits();
    void smallPageIsCentred();
    void zoomKeepsViewportCentre();
};

// Columns: typed text, current scale, whether it applies, the resulting scale and the text the box
// then shows.
void TstViewerZoom::typedZoom_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("current");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("box");
    QTest::newRow("list item") << "50%" << 1.0 << true << 0.5 << "50%";
    QTest::newRow("blank before %") << "100 %" << 0.5 << true << 1.0 << "100%";
    QTest::newRow("no per cent sign") << "100" << 0.5 << true << 1.0 << "100%";
    // Blanks anywhere are dropped: " 1 5 0 " reads as 150, so the scale is 1.5.
    QTest::newRow("blanks inside") << " 1 5 0 " << 0.5 << true << 1.5 << "150%";
    QTest::newRow("upper bound") << "2000" << 0.5 << true << 20.0 << "2000%";
    QTest::newRow("lower bound") << "1%" << 0.5 << true << 0.01 << "1%";
    // 2001 is out of range: the scale stays 0.5 and the box shows it again as 50%.
    QTest::newRow("above bound restores") << "2001" << 0.5 << true << 0.5 << "50%";
    QTest::newRow("zero restores") << "0" << 0.75 << true << 0.75 << "75%";
    QTest::newRow("letters restore") << "abc" << 0.25 << true << 0.25 << "25%";
    // 0.125 x 100 = 12.5, which rounds half to even to 12, so the box shows 12%.
    QTest::newRow("restore rounds half to even") << "x" << 0.125 << true << 0.125 << "12%";
    // 0.29 x 100 is 28.999999999999996 in double, and it must still show 29%.
    QTest::newRow("restore of a near-integer product") << "x" << 0.29 << true << 0.29 << "29%";
    // Text that is empty or has only blanks and signs applies nothing and leaves the box empty.
    QTest::newRow("empty leaves all") << "" << 0.5 << false << 0.5 << "";
    QTest::newRow("only signs leave all") << " % %" << 0.5 << false << 0.5 << "";
}

void TstViewerZoom::typedZoom()
{
    QFETCH(QString, text);
    QFETCH(double, current);
    QFETCH(bool, applies);
    QFETCH(double, scale);
    QFETCH(QString, box);
    const ZoomEntry e = applyZoomText(text, current);
    QCOMPARE(e.applies, applies);
    QCOMPARE(e.scale, scale);
    QCOMPARE(e.boxText, box);
    // The caret sits just before the trailing "%": for "50%" (size 3) it is at 2.
    if (applies)
        QCOMPARE(e.caret, box.size() - 1);
}

// Exact halves go to the even neighbour (12.5 to 12, 13.5 to 14); other values round to the
// nearest integer.
void TstViewerZoom::halvesRoundToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("12.5") << 12.5 << 12;
    QTest::newRow("13.5") << 13.5 << 14;
    QTest::newRow("37.5") << 37.5 << 38;
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("12.4") << 12.4 << 12;
    QTest::newRow("12.6") << 12.6 << 13;
    QTest::newRow("28.999999999999996") << 0.29 * 100 << 29;
}

void TstViewerZoom::halvesRoundToEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(roundHalfEven(value), rounded);
}

// fifteen picks the list: 16 items with 100% at index 9, or 15 items with 200% there.
void TstViewerZoom::zoomSteps_data()
{
    QTest::addColumn<bool>("fifteen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("index");   // -1: nothing changes
    // Up to 6 and down to 4 put 50% at index 5 of the long list.
    QTest::newRow("up from 50%") << true << "50%" << 1 << 6;
    QTest::newRow("down from 50%") << true << "50%" << -1 << 4;
    QTest::newRow("up past the last") << true << "2000%" << 1 << -1;
    QTest::newRow("down past the first") << true << "5%" << -1 << -1;
    // A box text not in the list counts as typed: up selects the first item, down does nothing.
    QTest::newRow("typed zoom, up selects 5%") << true << "150%" << 1 << 0;
    QTest::newRow("typed zoom, down does nothing") << true << "150%" << -1 << -1;
    // Up from 10% gives 2, so 10% is at index 1 of the short list; 15% is not in it at all.
    QTest::newRow("short list, up from 10%") << false << "10%" << 1 << 2;
    QTest::newRow("short list, 15% is typed") << false << "15%" << 1 << 0;
}

void TstViewerZoom::zoomSteps()
{
    QFETCH(bool, fifteen);
    QFETCH(QString, box);
    QFETCH(int, delta);
    QFETCH(int, index);
    const QStringList items = zoomItems(fifteen);
    QCOMPARE(items.size(), fifteen ? 16 : 15);
    QCOMPARE(items.at(9), fifteen ? QString("100%") : QString("200%"));
    const auto next = steppedIndex(items, box, delta);
    QCOMPARE(next.value_or(-1), index);
}

void TstViewerZoom::fitToWidth()
{
    // The first value over the second, times 100, cut toward zero: 800 / 7000 x 100 = 11.43 gives
    // 11.
    QCOMPARE(fitToWidthPercent(800, 7000).value_or(-1), 11);   // 11.43 cut
    QCOMPARE(fitToWidthPercent(800, 400).value_or(-1), 200);
    QCOMPARE(fitToWidthPercent(800, 20).value_or(-1), 4000);    // the zoom box refuses it later
    QVERIFY(!fitToWidthPercent(800, 0));
}

void TstViewerZoom::centeredLayerSize()
{
    // The half size is 160 divided by the scale: 160, 320 and 80.
    QCOMPARE(centeredLayerHalfSize(1.0), 160.0);
    QCOMPARE(centeredLayerHalfSize(0.5), 320.0);
    QCOMPARE(centeredLayerHalfSize(2.0), 80.0);
}

// With a 400 x 300 view, scroll is clamped to 0 up to the scaled page less the view.
void TstViewerZoom::panLimits_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QPoint>("scroll");
    const QSize big(2000, 1000);
    QTest::newRow("inside") << big << 1.0 << QPoint(100, 50) << QPoint(100, 50);
    QTest::newRow("before the start") << big << 1.0 << QPoint(-30, -1) << QPoint(0, 0);
    // 2000 - 400 = 1600 and 1000 - 300 = 700.
    QTest::newRow("past the end") << big << 1.0 << QPoint(5000, 5000) << QPoint(1600, 700);
    // At 2.0 the page is 4000 x 2000: 4000 - 400 = 3600 and 2000 - 300 = 1700.
    QTest::newRow("zoomed in") << big << 2.0 << QPoint(5000, 5000) << QPoint(3600, 1700);
    // 300 wide fits in 400, so x is held at 0 while y still scrolls.
    QTest::newRow("page narrower than the view") << QSize(300, 1000) << 1.0 << QPoint(50, 50) << QPoint(0, 50);
    // At 0.1 the page is 200 x 100, smaller both ways, so both axes stay at 0.
    QTest::newRow("page smaller than the view") << big << 0.1 << QPoint(50, 50) << QPoint(0, 0);
}

void TstViewerZoom::panLimits()
{
    QFETCH(QSize, image);
    QFETCH(double, scale);
    QFETCH(QPoint, asked);
    QFETCH(QPoint, scroll);
    ViewGeometry g;
    g.setViewportSize(QSize(400, 300));
    g.setImageSize(image);
    g.setScale(scale);
    g.setScroll(asked);
    QCOMPARE(g.scroll(), scroll);
    // Image point (0, 0) lands on origin() whatever the clamping did.
    QCOMPARE(g.imageToView(QPointF(0, 0)), QPointF(g.origin()));
}

void TstViewerZoom::smallPageIsCentred()
{
    ViewGeometry g;
    g.setViewportSize(QSize(400, 300));
    g.setImageSize(QSize(100, 50));
    // The 100 x 50 page sits in the middle: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
    QCOMPARE(g.origin(), QPoint(150, 125));
    QCOMPARE(g.viewToImage(QPointF(150, 125)), QPointF(0, 0));
    QCOMPARE(g.visibleImageRect(), QRectF(0, 0, 100, 50));
    QCOMPARE(g.viewportCenterInImage(), QPointF(50, 25));
}

void TstViewerZoom::zoomKeepsViewportCentre()
{
    ViewGeometry g;
    g.setViewportSize(QSize(400, 300));
    g.setImageSize(QSize(4000, 3000));
    g.setScroll(QPoint(1000, 800));
    // Scroll (1000, 800) plus half the view gives the centre (1200, 950) in image units.
    const QPointF before = g.viewportCenterInImage();
    g.setScale(2.0);
    QCOMPARE(g.viewportCenterInImage(), before);
    // At scale 2 the centre is kept: 1200 x 2 - 200 = 2200 and 950 x 2 - 150 = 1750.
    QCOMPARE(g.scroll(), QPoint(2200, 1750));
    // Scroll over scale gives (1100, 875), and the 400 x 300 view covers 200 x 150 image units.
    QCOMPARE(g.visibleImageRect(), QRectF(1100, 875, 200, 150));
}

QTEST_MAIN(TstViewerZoom)
#include "tst_viewerzoom.moc"
