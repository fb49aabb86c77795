#include "platform/dberror.h"
#include "viewer/pagedecoder.h"
#include "viewer/printpicture.h"

#include "pdfprints.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

// Stored pages read for a print: a JPEG larger than the paper needs at the print quality is
// decoded reduced by the decoder, in eighths, keeping at least the paper's pixels and the scan's own size
// for the layout; everything else is read whole.
class TestPrintPicture : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString scan(const QString& name, QImage::Format format, const char* type)
    {
        QImage page(2480, 3508, QImage::Format_RGB32);
        QPainter p(&page);
        QLinearGradient shade(0, 0, 0, page.height());
        shade.setColorAt(0, QColor(240, 235, 220));
        shade.setColorAt(1, QColor(160, 170, 200));
        p.fillRect(page.rect(), shade);
        p.setPen(QPen(Qt::black, 8));
        for (int y = 300; y < 3300; y += 200)
            p.drawLine(200, y, 2280, y);
        p.end();
        const QString file = m_dir.filePath(name);
        if (!page.convertToFormat(format).save(file, type, 95))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

private slots:
    void decodesNoLargerThanThePaperNeeds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("stretched");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<int>("decodedFormat");
        QTest::addColumn<QSize>("laidOutAs");
        const int grey = QImage::Format_Grayscale8, rgb = QImage::Format_RGB32;
        const QSize whole(2480, 3508), asIs;
        // The decoder leaves twice the print's pixels: A4 portrait at 75 dpi needs 620 x 877, twice
        // that is 1240 x 1754, exactly half the scan.
        QTest::newRow("grey, 75 dpi: a half") << "g.jpg" << grey << 75 << true << QSize(1240, 1754) << grey << asIs;
        // At 50 dpi twice is 827 x 1169: three eighths give 930 x 1316, a half would be more.
        QTest::newRow("grey, 50 dpi: three eighths") << "g.jpg" << grey << 50 << true << QSize(930, 1316) << grey
                                                     << asIs;
        // At 100 dpi (twice: 1654 x 2339) six eighths, where a half is too small and the whole too much.
        QTest::newRow("colour, 100 dpi: six eighths") << "c.jpg" << rgb << 100 << true << QSize(1860, 2631) << rgb
                                                      << asIs;
        QTest::newRow("grey, 35 dpi: a quarter") << "g.jpg" << grey << 35 << true << QSize(620, 877) << grey << asIs;
        QTest::newRow("colour, 15 dpi: an eighth") << "c.jpg" << rgb << 15 << true << QSize(310, 439) << rgb << asIs;
        QTest::newRow("grey, 150 dpi: whole") << "g.jpg" << grey << 150 << true << whole << -1 << asIs;
        QTest::newRow("colour, 300 dpi: whole") << "c.jpg" << rgb << 300 << true << whole << -1 << asIs;
        // Turned in the view, the page's width spans the paper's length: a half is too narrow.
        QTest::newRow("laid out turned, 75 dpi: six eighths") << "g.jpg" << grey << 75 << true << QSize(1860, 2631)
                                                              << grey << whole.transposed();
        QTest::newRow("at its own size: whole") << "g.jpg" << grey << 70 << false << whole << -1 << asIs;
        QTest::newRow("not a JPEG: whole") << "b.bmp" << rgb << 70 << true << whole << -1 << asIs;
    }

    void decodesNoLargerThanThePaperNeeds()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        QFETCH(int, dpi);
        QFETCH(bool, stretched);
        QFETCH(QSize, decoded);
        QFETCH(int, decodedFormat);
        QFETCH(QSize, laidOutAs);
        const QString file = scan(name, QImage::Format(format), name.endsWith("bmp") ? "BMP" : "JPG");
        const PrintPicture picture = PrintPicture::load(file, dpi, stretched, 100, laidOutAs);
        QCOMPARE(picture.ownSize, QSize(2480, 3508));
        QCOMPARE(picture.image.size(), decoded);
        const QImage whole = PageDecoder::decodeImage(file);
        if (decodedFormat >= 0)
            QCOMPARE(int(picture.image.format()), decodedFormat);
        else
            QCOMPARE(picture.image.format(), whole.format());
        // The same page, only smaller (the decoder's own reduction averages its 8 x 8 blocks, so
        // sharp lines differ a little from a smooth scaling).
        const QImage reference = whole.scaled(decoded, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double db = PdfCheck::psnr(picture.image.convertToFormat(QImage::Format_RGB32),
                                         reference.convertToFormat(QImage::Format_RGB32));
        QVERIFY2(db > 25, qPrintable(QString("PSNR %1 dB").arg(db)));
    }

    // A file cut short, which the archive may hold from before pictures were checked on staging,
    // prints as far as it goes, as the viewer shows it.
    void cutShortJpegPrintsAsFarAsItGoes()
    {
        const QString file = scan("t.jpg", QImage::Format_RGB32, "JPG");
        QFile f(file);
        QVERIFY(f.resize(f.size() / 2));
        const PrintPicture picture = PrintPicture::load(file, 70);
        QCOMPARE(picture.ownSize, QSize(2480, 3508));
        QVERIFY(!picture.image.isNull());
        const QColor top = picture.image.pixelColor(picture.image.width() / 2, 2);
        QVERIFY2(qAbs(top.red() - 240) < 12 && qAbs(top.green() - 235) < 12 && qAbs(top.blue() - 220) < 12,
                 qPrintable(top.name()));
    }

    // A damaged file is refused with the reader's words, as every page read is: here the scan
    // header names a colour component the frame does not have.
    void damagedJpegIsRefused()
    {
        const QString file = scan("d.jpg", QImage::Format_RGB32, "JPG");
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        const qsizetype sos = bytes.indexOf("\xff\xda");
        QVERIFY(sos > 0);
        bytes[sos + 5] = '\x77';
        f.seek(0);
        f.write(bytes);
        f.close();
        QVERIFY_THROWS_EXCEPTION(AppError, PrintPicture::load(file, 70));
        try {
            PrintPicture::load(file, 70);
        } catch (const AppError& e) {
            QVERIFY2(e.message().startsWith("이미지 파일을 읽을 수 없습니다: " + file + "\n"), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestPrintPicture)
#include "tst_printpicture.moc"
