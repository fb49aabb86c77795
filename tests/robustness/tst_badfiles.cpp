// Files that are no whole picture of a sane size are refused, with the reason, before anything
// is read into memory; the viewer's decoder holds the same size limit.
#include "platform/dberror.h"
#include "shell/picturecheck.h"
#include "viewer/pagedecoder.h"
#include "viewer/tiffpages.h"

#include "archivefixture.h"
#include "refusalof.h"
#include "badfiles.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QImageWriter>
#include <QTimer>
#include <QtTest>

#include <tuple>

class TestBadFiles : public QObject {
    Q_OBJECT

private slots:
    // The decoder's limit as the program sets it at start: what Qt's reader would decode whole
    // there, the check must judge by itself.
    void initTestCase() { QImageReader::setAllocationLimit(2048); }

    void refusedWithReason_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < BadFiles::all().size(); ++i)
            QTest::newRow(BadFiles::all()[i].label) << i;
    }

    void refusedWithReason()
    {
        QFETCH(int, index);
        const BadFiles::Case& c = BadFiles::all()[index];
        ArchiveFixture dir;
        const QString file = BadFiles::write(dir.filePath("scans/0001.jpg"), c.bytes());
        const QString message = refusalOf([&] { PictureCheck::require(file); });
        QVERIFY2(message.startsWith(QString::fromUtf8(c.message)), qPrintable(message));
        QVERIFY(message.endsWith(file));
    }

    // Real scans pass, in every layout the check reads by itself: a JPEG, a BMP under a ".jpg"
    // name (decided by content), TIFFs plain and LZW, PNGs of 8 and 16 bits and one stored as
    // Adam7's seven passes, a BMP in runs, a JPEG with an Exif preview and a progressive one. The
    // ones written by hand are first shown to be what Qt reads.
    void wholePicturesPass()
    {
        ArchiveFixture dir;
        for (const char* format : {"JPG", "BMP", "TIFF", "PNG"}) {
            const QString file = dir.scan(QString("a-%1.jpg").arg(format), QSize(40, 30), qRgb(9, 9, 9), format);
            QCOMPARE(refusalOf([&] { PictureCheck::require(file); }), QString());
        }
        QImage noisy(301, 203, QImage::Format_RGB32);
        for (int y = 0; y < noisy.height(); ++y)
            for (int x = 0; x < noisy.width(); ++x)
                noisy.setPixel(x, y, qRgb(x * y & 255, (x + 3 * y) & 255, (x ^ y) & 255));
        const QList<std::tuple<QString, QImage, const char*, int>> written{
            {"lzw.tif", noisy, "TIFF", 1},
            {"grey16.png", noisy.convertToFormat(QImage::Format_Grayscale16), "PNG", -1},
            {"rgba64.png", noisy.convertToFormat(QImage::Format_RGBA64), "PNG", -1},
            {"palette.png", noisy.convertToFormat(QImage::Format_Indexed8), "PNG", -1},
            {"bits.png", noisy.convertToFormat(QImage::Format_Mono), "PNG", -1},
        };
        for (const auto& [name, image, format, compression] : written) {
            QImageWriter writer(dir.filePath(name), format);
            if (compression >= 0)
                writer.setCompression(compression);
            QVERIFY(writer.write(image));
            QCOMPARE(refusalOf([&] { PictureCheck::require(dir.filePath(name)); }), QString());
        }
        for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(37, 29), QSize(64, 64)}) {
            const QString file = BadFiles::write(dir.filePath("interlaced.png"), BadFiles::interlacedPng(size));
            QCOMPARE(QImage(file).convertToFormat(QImage::Format_Grayscale8), BadFiles::interlacedPngPicture(size));
            QCOMPARE(refusalOf([&] { PictureCheck::require(file); }), QString());
        }
        const QString runs = BadFiles::write(dir.filePath("runs.bmp"), BadFiles::rleBmp());
        QCOMPARE(QImage(runs).size(), QSize(40, 30));
        QCOMPARE(refusalOf([&] { PictureCheck::require(runs); }), QString());
        const QString previewed = BadFiles::write(dir.filePath("scans/previewed.jpg"), BadFiles::scanWithThumbnail());
        QCOMPARE(refusalOf([&] { PictureCheck::require(previewed); }), QString());
        // The progressive JPEG written by hand, small: a whole picture, as the large one is.
        const QString progressive =
            BadFiles::write(dir.filePath("progressive.jpg"), BadFiles::progressiveGreyJpeg(QSize(203, 61)));
        QImage flat(203, 61, QImage::Format_Grayscale8);
        flat.fill(128);
        QCOMPARE(QImage(progressive).convertToFormat(QImage::Format_Grayscale8), flat);
        QCOMPARE(refusalOf([&] { PictureCheck::require(progressive); }), QString());
    }

    // A real grey page of 26000 x 26000 (within the pixel limit) is checked to its last row
    // without being decoded whole: with the decoder's own limit far below the page's size, the
    // check still passes it.
    void largePageIsCheckedWithoutDecodingItWhole()
    {
        ArchiveFixture dir;
        const QString file = dir.filePath("large.png");
        BadFiles::writeLargeGreyPng(file, QSize(26000, 26000));
        QCOMPARE(QImageReader(file).size(), QSize(26000, 26000));
        const int limitBefore = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(64);
        const QString message = refusalOf([&] { PictureCheck::require(file); });
        QImageReader::setAllocationLimit(limitBefore);
        QCOMPARE(message, QString());
    }

    // The check runs beside the window's thread, which goes on handling its events meanwhile: a
    // call queued before the check is served while the check is still under way.
    void checkLeavesTheWindowsThreadFree()
    {
        ArchiveFixture dir;
        const QString file = dir.scan("page.jpg", QSize(600, 400), qRgb(90, 90, 90), "JPG");
        bool checking = false;
        bool served = false;
        bool servedDuringCheck = false;
        QTimer::singleShot(0, qApp, [&] {
            served = true;
            servedDuringCheck = checking;
        });
        checking = true;
        PictureCheck::require(file);
        checking = false;
        QTRY_VERIFY(served);
        QVERIFY(servedDuringCheck);
    }

    // A strip whose byte count is short of its rows, from a file that never passed the check: both
    // of the viewer's readers stop at the strip's end and say so, instead of reading on past it.
    void viewerStopsAtTheEndOfAShortStrip()
    {
        ArchiveFixture dir;
        const QString file = BadFiles::write(dir.filePath("short.tif"), BadFiles::tiffStripShorterThanItsRows());
        const QString unreadable = PageDecoder::unreadable(file, QString());
        QVERIFY(refusalOf([&] { TiffPages::decodeImage(file); }).startsWith(unreadable + "그림 데이터가 손상되었거나"));
        QVERIFY(refusalOf([&] { PageDecoder::decode(file); }).startsWith(unreadable));
    }

    void viewerRefusesGiantPictureBeforeDecoding()
    {
        ArchiveFixture dir;
        const int limitBefore = QImageReader::allocationLimit();
        for (const auto& bytes : {BadFiles::pixelBombJpeg(), BadFiles::pixelBombTiff()}) {
            const QString file = BadFiles::write(dir.filePath("bomb.jpg"), bytes);
            const QString decoded = refusalOf([&] { PageDecoder::decode(file); });
            QVERIFY2(decoded.startsWith("그림이 너무 큽니다"), qPrintable(decoded));
            QVERIFY(refusalOf([&] { PageDecoder::decodeImage(file); }).startsWith("그림이 너무 큽니다"));
            QVERIFY(refusalOf([&] { PageDecoder::ensureAllocationLimit(QSize(65500, 65500), file); })
                        .startsWith("그림이 너무 큽니다"));
            QCOMPARE(QImageReader::allocationLimit(), limitBefore);
        }
        // An A0 sheet at 600 dpi is within the limit and raises the decoder's limit to fit it.
        PageDecoder::ensureAllocationLimit(QSize(19866, 28087));
        QVERIFY(QImageReader::allocationLimit() >= qint64(19866) * 28087 * 4 >> 20);
    }
};

QTEST_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
