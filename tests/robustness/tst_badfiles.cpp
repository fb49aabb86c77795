// Files that are no whole picture of a sane size are refused, with the reason, before anything
// is read into memory; the viewer's decoder holds the same size limit.
#include "platform/dberror.h"
#include "shell/picturecheck.h"
#include "viewer/pagedecoder.h"

#include "archivefixture.h"
#include "refusalof.h"
#include "badfiles.h"

#include <QElapsedTimer>
#include <QImageReader>
#include <QtTest>

class TestBadFiles : public QObject {
    Q_OBJECT

private slots:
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

    // Real scans pass: a JPEG, a BMP under a ".jpg" name (decided by content), a TIFF and a JPEG
    // with an Exif preview.
    void wholePicturesPass()
    {
        ArchiveFixture dir;
        for (const char* format : {"JPG", "BMP", "TIFF"}) {
            const QString file = dir.scan(QString("a-%1.jpg").arg(format), QSize(40, 30), qRgb(9, 9, 9), format);
            QCOMPARE(refusalOf([&] { PictureCheck::require(file); }), QString());
        }
        const QString previewed = BadFiles::write(dir.filePath("scans/previewed.jpg"), BadFiles::scanWithThumbnail());
        QCOMPARE(refusalOf([&] { PictureCheck::require(previewed); }), QString());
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
