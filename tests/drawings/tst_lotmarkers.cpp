#include "drawings/lotmarkers.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

using namespace LotMarkers;

class TestLotMarkers : public QObject {
    Q_OBJECT

    static int redPixels(const QImage& img, const QRect& area)
    {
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
        LayerPaintContext c{p, page, layer.location(), 1.0};
        layer.paint(c);
        p.end();
        return page;
    }

private slots:
    void spiralFollowsItsFormula()
    {
        const QPolygonF pts = spiralPoints(QPointF(100, 50), 32, 32);
        QCOMPARE(pts.size(), 202);
        QCOMPARE(pts[0], QPointF(100, 50));
        QCOMPARE(pts[1], QPointF(100, 50));   // i = 0
        const double r = 200 * 32 / 2000.0;   // one tenth of the half size at the end
        QVERIFY(qFuzzyCompare(pts.last().x(), 100 + std::cos(100.0) * r));
        QVERIFY(qFuzzyCompare(pts.last().y(), 50 + std::sin(100.0) * r));
        double far = 0;
        for (const QPointF& p : pts)
            far = std::max(far, std::hypot(p.x() - 100, p.y() - 50));
        QVERIFY(far <= r + 1e-9);
    }

    void labels_data()
    {
        QTest::addColumn<bool>("forest");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("label");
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
        QVERIFY(redPixels(page, QRect(196, 146, 9, 9)) > 5);
        QCOMPARE(redPixels(page, QRect(0, 0, 120, 120)), 0);
    }

    void pendingMarkerReportsItsCentre()
    {
        PositionedLayer layer;
        layer.setLocation(markerLocation(QPointF(300.7, 120.2)));
        QPoint reported;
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
        QCOMPARE(redPixels(page, QRect(20, 100, length + 1, 1)), length + 1);
        QCOMPARE(redPixels(page, QRect(21 + length, 99, 5, 3)), 0);
        QCOMPARE(redPixels(page, QRect(0, 0, 400, 98)), 0);
    }
};

QTEST_MAIN(TestLotMarkers)
#include "tst_lotmarkers.moc"
