// The page block: one block of page storage written ahead for the whole process, reused by every
// page that fits, and the size remembered in the program folder. The block is the process's own,
// so the cases run in their order: first while it is still being written, then written.
#include "viewer/jpegpages.h"
#include "viewer/pageblock.h"
#include "viewer/pagebuild.h"
#include "viewer/pixelops.h"
#include "viewer/tiffpages.h"
#include "viewer/viewerpage.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

class TstPageBlock : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rememberedSize_data();
    void rememberedSize();
    void rememberingKeepsTheLargest();
    void pageOpenedWhileTheBlockIsWritten();
    void successivePagesOfBothFormatsTakeTheBlock();
    void largerPageTakesItsOwnStorage();
    void tiffCopiesEqualTheWholePageHalved_data();
    void tiffCopiesEqualTheWholePageHalved();

private:
    QString write(const QImage& image, const QString& name);
    QTemporaryDir m_dir;
    QTemporaryDir m_appDir;
};

namespace {

// Paper with grain and a few strokes: every pixel differs from its neighbours somewhere.
QImage scan(QSize size, bool grey)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 2463534242u;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const int g = int(seed % 40);
            line[x] = (x / 97 + y / 61) % 7 == 0 ? qRgb(20 + g, 30, 160) : qRgb(215 + g, 210 + g, 190 + g / 2);
        }
    }
    return grey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

// The page as decoded into storage of its own, by the same decoder the viewer takes.
PageCanvas decodedAlone(const QString& path)
{
    if (path.endsWith(".tif")) {
        const TiffPages::Info info = TiffPages::readInfo(path);
        PageCanvas page = PageCanvas::allocate(info.size, info.format);
        TiffPages::decodeInto(path, page, 1, nullptr, nullptr);
        return page;
    }
    const JpegPages::Info info = JpegPages::readInfo(path);
    PageCanvas page = PageCanvas::allocate(info.size, info.format);
    JpegPages::decodeInto(path, page, [](int, int) {}, nullptr, JpegPages::CutShort::ShowAsFarAsItGoes);
    return page;
}

// The halved copies made from the whole page, one after the other.
QList<QImage> copiesOf(const PageCanvas& page)
{
    std::vector<PageCanvas> levels;
    const std::vector<QSize> sizes = PageBuild::levelSizes(page.size());
    levels.reserve(sizes.size());
    const PageCanvas* from = &page;
    for (const QSize& s : sizes) {
        levels.push_back(PageCanvas::allocate(s, page.format()));
        PixelOps::halveRows(*from, levels.back(), 0, s.height());
        from = &levels.back();
    }
    QList<QImage> images;
    for (const PageCanvas& level : levels)
        images << level.image().copy();
    return images;
}

// Waits for the whole page and compares it and every copy with the page decoded on its own.
void compareWhenComplete(ViewerPage& page, const QString& path)
{
    page.waitUntilComplete();
    const PageCanvas alone = decodedAlone(path);
    QCOMPARE(page.size(), alone.size());
    QCOMPARE(page.canvas().format(), alone.format());
    QVERIFY(page.image() == alone.image());
    const QList<QImage> copies = copiesOf(alone);
    QCOMPARE(page.levelCount(), int(copies.size()));
    for (int level = 1; level <= int(copies.size()); ++level) {
        const ViewerPage::Source source = page.paintSource(1.0 / (1 << level));
        QVERIFY(source.wholePage);
        QVERIFY2(source.image == copies[level - 1], qPrintable(QString("copy %1").arg(level)));
    }
}

void openAndCompare(ViewerPage& page, const QString& path)
{
    page.load(path);
    compareWhenComplete(page, path);
}

void writeRemembered(const QString& appDir, qsizetype bytes)
{
    QFile file(QDir(appDir).filePath("pageblock.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write("nuridoc page block\n" + QByteArray::number(bytes) + "\n") < 0)
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

constexpr QSize kBlockPage(2000, 1500);   // the remembered page the block is made for

} // namespace

void TstPageBlock::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_appDir.isValid());
    QImageReader::setAllocationLimit(0);
}

QString TstPageBlock::write(const QImage& image, const QString& name)
{
    const QString path = m_dir.filePath(name);
    QImageWriter writer(path);
    writer.setCompression(1);   // TIFF: LZW, in strips
    writer.setQuality(90);
    if (!writer.write(image))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TstPageBlock::rememberedSize_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qsizetype>("expected");   // 0: the default
    QTest::newRow("none") << QByteArray() << qsizetype(0);
    QTest::newRow("remembered") << QByteArray("nuridoc page block\n377000000\n") << qsizetype(377000000);
    QTest::newRow("no last line end") << QByteArray("nuridoc page block\n377000000") << qsizetype(377000000);
    QTest::newRow("empty") << QByteArray("") << qsizetype(0);
    QTest::newRow("foreign") << QByteArray("[viewer]\nblock=377000000\n") << qsizetype(0);
    QTest::newRow("number alone") << QByteArray("377000000\n") << qsizetype(0);
    QTest::newRow("damaged number") << QByteArray("nuridoc page block\n37x000000\n") << qsizetype(0);
    QTest::newRow("negative") << QByteArray("nuridoc page block\n-377000000\n") << qsizetype(0);
    QTest::newRow("too small") << QByteArray("nuridoc page block\n4096\n") << qsizetype(0);
    QTest::newRow("beyond any scan") << QByteArray("nuridoc page block\n99999999999999\n") << qsizetype(0);
    QTest::newRow("binary") << QByteArray("\x00\xff\x10nuridoc\n\x01", 12) << qsizetype(0);
}

void TstPageBlock::rememberedSize()
{
    QFETCH(QByteArray, content);
    QFETCH(qsizetype, expected);
    QTemporaryDir appDir;
    if (!content.isNull()) {
        QFile file(appDir.filePath("pageblock.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(PageBlock::rememberedBytes(appDir.path()), expected ? expected : PageBlock::defaultBytes());
}

void TstPageBlock::rememberingKeepsTheLargest()
{
    QTemporaryDir appDir;
    const qsizetype colourA1 = PageBuild::storageFor(QSize(7016, 9933), QImage::Format_RGB32);
    QVERIFY(colourA1 > PageBlock::defaultBytes());
    PageBlock::remember(appDir.path(), PageBlock::defaultBytes() / 2);   // below the default: nothing to keep
    QVERIFY(!QFile::exists(appDir.filePath("pageblock.txt")));
    PageBlock::remember(appDir.path(), colourA1);
    PageBlock::remember(appDir.path(), colourA1 / 2);
    // What the next run reads.
    QCOMPARE(PageBlock::rememberedBytes(appDir.path()), colourA1);

    // A damaged file is written over by the next page larger than the default.
    QFile file(appDir.filePath("pageblock.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("nuridoc page block\nrubbish\n");
    file.close();
    PageBlock::remember(appDir.path(), colourA1 / 2);
    QCOMPARE(PageBlock::rememberedBytes(appDir.path()), colourA1 / 2);
}

// A page that comes while the block is still being written takes it as it stands and decodes
// correctly; the writing goes on once the page lets the block go.
void TstPageBlock::pageOpenedWhileTheBlockIsWritten()
{
    // Smaller than the default: only a file of the program's own names it.
    const qsizetype remembered = PageBuild::storageFor(kBlockPage, QImage::Format_RGB32);
    writeRemembered(m_appDir.path(), remembered);
    PageBlock::pauseWriting(true);
    PageBlock::prepare(m_appDir.path());
    QTRY_VERIFY(PageBlock::size() > 0);
    QVERIFY(PageBlock::size() >= remembered && PageBlock::size() < remembered + (2 << 20));
    QCOMPARE(PageBlock::readyBytes(), qsizetype(0));

    const QString path = write(scan(QSize(1900, 1400), false), "while.jpg");
    {
        ViewerPage page;
        page.load(path);
        QTRY_VERIFY(page.storageBytes() > 0);
        PageBlock::pauseWriting(false);
        compareWhenComplete(page, path);
        QVERIFY(PageBlock::holds(page.canvas().storage()));
        QCOMPARE(PageBlock::readyBytes(), qsizetype(0));   // the page holds the block
    }
    QTRY_COMPARE_WITH_TIMEOUT(PageBlock::readyBytes(), PageBlock::size(), 60000);
}

void TstPageBlock::successivePagesOfBothFormatsTakeTheBlock()
{
    const QStringList files{
        write(scan(QSize(1901, 1403), false), "colour.jpg"),
        write(scan(QSize(1999, 1499), true), "grey.tif"),
        write(scan(QSize(1203, 1801), false), "colour.tif"),
        write(scan(QSize(1500, 1100), true), "grey.jpg"),
    };
    // A small page, decoded at once, leaves the block to the large ones.
    QImage stamp(300, 200, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    ViewerPage small;
    small.load(write(stamp, "stamp.png"));
    QVERIFY(small.isComplete());
    QVERIFY(!PageBlock::holds(small.canvas().storage()));

    ViewerPage page;
    const uchar* storage = nullptr;
    for (const QString& path : files) {
        openAndCompare(page, path);
        if (!storage)
            storage = page.canvas().storage();
        QVERIFY(PageBlock::holds(storage));
        QCOMPARE(page.canvas().storage(), storage);
    }
    // A page held elsewhere keeps the block: a second page meanwhile takes storage of its own.
    ViewerPage other;
    openAndCompare(other, files.first());
    QVERIFY(!PageBlock::holds(other.canvas().storage()));
}

void TstPageBlock::largerPageTakesItsOwnStorage()
{
    const QSize larger(2600, 2100);
    QVERIFY(PageBuild::storageFor(larger, QImage::Format_RGB32) > PageBlock::size());
    ViewerPage page;
    openAndCompare(page, write(scan(larger, false), "larger.jpg"));
    QVERIFY(!PageBlock::holds(page.canvas().storage()));
    // The next run makes the block for it.
    QCOMPARE(PageBlock::rememberedBytes(m_appDir.path()), PageBuild::storageFor(larger, QImage::Format_RGB32));
}

void TstPageBlock::tiffCopiesEqualTheWholePageHalved_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("grey");
    QTest::newRow("grey, odd sides") << QSize(2501, 1799) << true;
    QTest::newRow("colour, odd sides") << QSize(1799, 2501) << false;
    QTest::newRow("grey, one strip of rows") << QSize(6001, 101) << true;
}

// Each decoding thread halves its own rows as they come: the copies are those of the whole page.
void TstPageBlock::tiffCopiesEqualTheWholePageHalved()
{
    QFETCH(QSize, size);
    QFETCH(bool, grey);
    ViewerPage page;
    openAndCompare(page, write(scan(size, grey), QString("halves-%1.tif").arg(QTest::currentDataTag())));
}

QTEST_MAIN(TstPageBlock)
#include "tst_pageblock.moc"
