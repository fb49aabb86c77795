/*
 * Checks how lot markers, labels and strike-through lines are drawn and placed. Painters from
 * lotMarkerPainter, pendingLotMarkerPainter and strikeThroughPainter are set on a PositionedLayer
 * and burned into a white page, 400 by 300 by default. The tests then count strongly red pixels in
 * chosen rectangles to find where a marker landed and how far it reached. The label and geometry
 * tests compare the text, rectangle, origin and line helpers against fixed values.
 */
#include "drawings/lotmarkers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace LotMarkers;

class TestLotMarkers : public QObject {
    Q_OBJECT

    static int redPixels(const QImage& img, const QRect& area)
    {
        // A pixel counts when red is above 150 and green and blue are below 100. The loops include
        // the rectangle's right and bottom edges, so QRect(x, y, 1, 1) tests exactly one pixel.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 100 && c.blue() < 100;
            }
        return n;
    }

    // Burns one layer into a white page at image scale, as flattening does.
    static QImage burn(PositionedLayer& layer, QSize size = QSize(400, 300))
    {
        QImage page(size, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        // A scale of 1.0 and the layer's own location make layer coordinates page pixels.
        LayerPaintContext c{p, page, layer.location(), 1.0};
        layer.paint(c);
        p.end();
        return page;
    }

private slots:
    // The spiral winds out from the lot's point to a tenth of the marker's half size, in each
    // direction by its own half, so a marker stretched with the image keeps its look.
    void spiralReachesATenthOfTheHalfSize_data()
    {
        QTest::addColumn<QSize>("marker");
        QTest::newRow("at image scale") << QSize(64, 64);
        QTest::newRow("stretched") << QSize(640, 400);
        QTest::newRow("tall") << QSize(200, 600);
    }
    void spiralReachesATenthOfTheHalfSize()
    {
        QFETCH(QSize, marker);
        const QPoint centre(200, 150);
        PositionedLayer layer;
        // Centres the layer on the lot's point at the marker's size; for example, 640 by 400
        // around (200,150) starts at (-120,-50).
        layer.setLocation(QRectF(QPointF(centre) - QPointF(marker.width() / 2.0, marker.height() / 2.0), marker));
        layer.setPainter(lotMarkerPainter(centre, QString()));
        const QImage page = burn(layer);
        QRect red;
        // Grows one bounding box over every red pixel on the page.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (redPixels(page, QRect(x, y, 1, 1)))
                    red |= QRect(x, y, 1, 1);
        // A tenth of each half size, which for 640 by 400 is 32 pixels across and 20 pixels down
        // each way.
        const double rx = marker.width() / 20.0, ry = marker.height() / 20.0;
        // Red must touch the 3 by 3 square at the centre and stay within one pixel of the radii.
        // It must also span at least 90% of each diameter, since 1.8 r is 90% of 2 r.
        QVERIFY(redPixels(page, QRect(centre - QPoint(1, 1), QSize(3, 3))) > 0);
        QVERIFY2(red.left() >= centre.x() - rx - 1 && red.right() <= centre.x() + rx + 1 &&
                     red.top() >= centre.y() - ry - 1 && red.bottom() <= centre.y() + ry + 1,
                 qPrintable(QString("red over %1,%2 %3x%4").arg(red.x()).arg(red.y()).arg(red.width()).arg(red.height())));
        QVERIFY(red.width() >= 1.8 * rx && red.height() >= 1.8 * ry);
    }

    void labels_data()
    {
        QTest::addColumn<bool>("forest");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("label");
        // The forest flag puts "(산)" before the numbers, the category 무 is left out, and an empty
        // sub drops the hyphen.
        QTest::newRow("forest") << true << "3" << "C" << "가온읍 중앙리 (산) 105-3 C";
        QTest::newRow("forest, 무") << true << "3" << "무" << "가온읍 중앙리 (산) 105-3";
        QTest::newRow("land, no sub") << false << "" << "대" << "가온읍 중앙리 105 대";
    }
    void labels()
    {
        QFETCH(bool, forest);
        QFETCH(QString, sub);
        QFETCH(QString, category);
        QFETCH(QString, label);
        QCOMPARE(lotLabel("가온읍", "중앙리", forest, lotText("105", sub, category)), label);
    }

    void geometry()
    {
        // The marker box is 64 by 64 centred on the point (1200 - 32 = 1168), and the label starts
        // 12 right and 5 up. The strike line runs 130 pixels right for land and 150 for forest.
        QCOMPARE(markerLocation(QPointF(1200, 850)), QRectF(1168, 818, 64, 64));
        QCOMPARE(labelOrigin(QPointF(1200, 850)), QPointF(1212, 845));
        QCOMPARE(strikeThroughLine(QPoint(10, 20), false), QLineF(10, 20, 140, 20));
        QCOMPARE(strikeThroughLine(QPoint(10, 20), true), QLineF(10, 20, 160, 20));
    }

    void storedMarkerIsBurnedAtItsPosition()
    {
        PositionedLayer layer;
        layer.setLocation(markerLocation(QPointF(50, 50)));   // wherever the layer is, the lot decides
        layer.setPainter(lotMarkerPainter(QPoint(200, 150), "가온읍 중앙리 1"));
        const QImage page = burn(layer);
        // This square covers 4 pixels on each side of (200,150), the point given to the painter.
        // The square around the layer's own location at (50,50) must stay white.
        QVERIFY(redPixels(page, QRect(196, 146, 9, 9)) > 5);
        QCOMPARE(redPixels(page, QRect(0, 0, 120, 120)), 0);
    }

    void pendingMarkerReportsItsCentre()
    {
        PositionedLayer layer;
        // A fractional point shows how the reported centre is cut: 300.7,120.2 is reported as
        // 300,120.
        layer.setLocation(markerLocation(QPointF(300.7, 120.2)));
        QPoint reported;
        // The first callback supplies the label text, and the second receives the centre the
        // painter drew at.
        layer.setPainter(pendingLotMarkerPainter([] { return QString("x"); },
                                                 [&](int x, int y) { reported = QPoint(x, y); }));
        const QImage page = burn(layer);
        QCOMPARE(reported, QPoint(300, 120));
        QVERIFY(redPixels(page, QRect(296, 116, 9, 9)) > 5);
    }

    void strikeThroughIncludesItsEnd_data()
    {
        QTest::addColumn<bool>("forest");
        QTest::addColumn<int>("length");
        QTest::newRow("land") << false << 130;
        QTest::newRow("forest") << true << 150;
    }
    void strikeThroughIncludesItsEnd()
    {
        QFETCH(bool, forest);
        QFETCH(int, length);
        PositionedLayer layer;
        layer.setLocation(markerLocation(QPointF(20, 100)));
        layer.setPainter(strikeThroughPainter(QPoint(20, 100), forest));
        const QImage page = burn(layer);
        // The line includes both ends, so from x = 20 a length of 130 paints 131 pixels up to x =
        // 150. Nothing red may appear in the five columns past the end over rows 99 to 101, nor in
        // rows 0 to 97.
        QCOMPARE(redPixels(page, QRect(20, 100, length + 1, 1)), length + 1);
        QCOMPARE(redPixels(page, QRect(21 + length, 99, 5, 3)), 0);
        QCOMPARE(redPixels(page, QRect(0, 0, 400, 98)), 0);
    }
};

QTEST_MAIN(TestLotMarkers)
#include "tst_lotmarkers.moc"
