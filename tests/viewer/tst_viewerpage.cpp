// Loading pages: format from content, large scans past the decoder's default limit, the reduced
// first view and the background decode.
#include "platform/dberror.h"
#include "viewer/firstviewcache.h"
#include "viewer/viewerpage.h"

#include <QDirIterator>
#include <QFileInfo>

#include <QImageReader>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TstViewerPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bmpBytesUnderJpgName();
    void unreadableFileThrowsAndKeepsThePage();
    void largeScanOpensPastTheDefaultLimit();
    void largeTiffIsDecodedInTheBackground();
    void anotherLoadCancelsTheBackgroundDecode();
    void failedBackgroundDecodeEmptiesThePage();
    void turnsKeepTheCopiesInStep();
    void reopenedScanShowsItsFirstViewFromTheCache();
    void scanChangedInPlaceNeverShowsTheOldView();
    void damagedCacheEntryIsPassedOver();
    void nextPageOfTheSameSizeTakesTheSameStorage();
    void scanIsReadOnceForTheFirstViewAndThePage();
    void cachedFirstViewComesBeforeThePageStorage();

private:
    QString write(const QImage& image, const QString& name, const char* format, int compression = -1);
    // Opens the file and waits for the whole page; the first views shown on the way.
    QList<QImage> openAndWatch(const QString& path);
    QStringList cacheEntries() const;
    QTemporaryDir m_dir;
    QTemporaryDir m_cacheHome;
};

void TstViewerPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_cacheHome.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome.path()));
    // Qt's default: 128 MB, counted at four bytes a pixel.
    QImageReader::setAllocationLimit(128);
}

QString TstViewerPage::write(const QImage& image, const QString& name, const char* format, int compression)
{
    const QString path = m_dir.filePath(name);
    QImageWriter writer(path, format);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TstViewerPage::bmpBytesUnderJpgName()
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(0, 128, 255));
    image.setPixel(4, 2, qRgb(255, 0, 0));
    const QString path = write(image, "scanner.jpg", "bmp");
    ViewerPage page;
    page.load(path);
    QVERIFY(page.isComplete());
    QCOMPARE(page.size(), QSize(5, 3));
    QCOMPARE(page.image().pixel(4, 2), qRgb(255, 0, 0));
    QCOMPARE(page.image().pixel(0, 0), qRgb(0, 128, 255));
}

void TstViewerPage::unreadableFileThrowsAndKeepsThePage()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    ViewerPage page;
    page.load(write(image, "good.png", "png"));
    QFile junk(m_dir.filePath("junk.jpg"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("this is no picture at all");
    junk.close();
    QVERIFY_THROWS_EXCEPTION(AppError, page.load(junk.fileName()));
    QVERIFY_THROWS_EXCEPTION(AppError, page.load(m_dir.filePath("missing.jpg")));
    QCOMPARE(page.size(), QSize(4, 4));
}

void TstViewerPage::largeScanOpensPastTheDefaultLimit()
{
    QImage scan(6400, 6000, QImage::Format_Grayscale8);
    scan.fill(200);
    for (int y = 2990; y < 3010; ++y)
        std::memset(scan.scanLine(y) + 3190, 10, 20);
    const QString path = write(scan, "a1.jpg", "jpeg");
    scan = QImage();
    {
        QImageReader plain(path);
        QVERIFY(plain.read().isNull());   // refused by the default limit
    }
    ViewerPage page;
    QSignalSpy completed(&page, &ViewerPage::completed);
    page.load(path);
    QCOMPARE(page.size(), QSize(6400, 6000));
    QVERIFY(!page.isComplete());
    QVERIFY(!page.paintSource(0.1).wholePage);
    QVERIFY(completed.wait(20000));
    QVERIFY(page.isComplete());
    QCOMPARE(page.canvas().format(), QImage::Format_Grayscale8);
    QVERIFY(qAbs(qGray(page.image().pixel(3200, 3000)) - 10) < 16);
    QVERIFY(qAbs(qGray(page.image().pixel(100, 100)) - 200) < 16);
    // Zoomed out, the page is painted from a copy of at least one pixel per screen pixel.
    const ViewerPage::Source far = page.paintSource(0.05);
    QVERIFY(far.wholePage);
    QCOMPARE(far.image.size(), QSize(400, 375));
    QCOMPARE(page.paintSource(0.5).image.size(), QSize(3200, 3000));
    QCOMPARE(page.paintSource(1.0).image.size(), QSize(6400, 6000));
    QCOMPARE(page.paintSource(4.0).image.size(), QSize(6400, 6000));
}

void TstViewerPage::largeTiffIsDecodedInTheBackground()
{
    QImage scan(4096, 3000, QImage::Format_Grayscale8);
    scan.fill(90);
    const QString path = write(scan, "plan.tif", "tiff", 1);
    ViewerPage page;
    page.load(path);
    QVERIFY(!page.isComplete());   // the view shows the strips as they come
    page.waitUntilComplete();
    QCOMPARE(page.size(), QSize(4096, 3000));
    QCOMPARE(qGray(page.image().pixel(4095, 2999)), 90);
}

void TstViewerPage::anotherLoadCancelsTheBackgroundDecode()
{
    QImage scan(4096, 3000, QImage::Format_RGB32);
    scan.fill(Qt::darkGreen);
    const QString large = write(scan, "large.jpg", "jpeg");
    QImage small(10, 10, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QString smallPath = write(small, "small.png", "png");
    ViewerPage page;
    QSignalSpy completed(&page, &ViewerPage::completed);
    page.load(large);
    page.load(smallPath);
    QVERIFY(page.isComplete());
    QCOMPARE(page.size(), QSize(10, 10));
    QTest::qWait(50);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(page.fileName(), smallPath);
}

void TstViewerPage::failedBackgroundDecodeEmptiesThePage()
{
    QImage scan(4096, 3000, QImage::Format_RGB32);
    for (int y = 0; y < scan.height(); ++y)
        for (int x = 0; x < scan.width(); ++x)
            scan.setPixel(x, y, qRgb(x, y, x ^ y));
    const QString path = write(scan, "cut.tif", "tiff", 1);
    // Garbage in the middle of the compressed strips; the directory at the end stays readable.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(file.size() / 3);
    file.write(QByteArray(int(file.size() / 3), char(0xff)));
    file.close();
    ViewerPage page;
    QSignalSpy failed(&page, &ViewerPage::loadFailed);
    page.load(path);
    QVERIFY(failed.wait(20000));
    QVERIFY(page.isEmpty());
    QVERIFY(failed.first().first().toString().contains(path));
}

void TstViewerPage::turnsKeepTheCopiesInStep()
{
    QImage scan(1500, 700, QImage::Format_RGB32);
    scan.fill(Qt::white);
    scan.setPixel(0, 0, qRgb(0, 0, 0));
    ViewerPage page;
    page.setImage(scan);
    QVERIFY(page.levelCount() > 0);
    page.rotate90();
    QCOMPARE(page.size(), QSize(700, 1500));
    QCOMPARE(page.paintSource(0.5).image.size(), QSize(350, 750));
    // The dark corner went to the top right, in the copies as well.
    QVERIFY(qGray(page.paintSource(0.5).image.pixel(349, 0)) < 255);
    QCOMPARE(qGray(page.paintSource(0.5).image.pixel(0, 0)), 255);
    page.rotate180();
    QVERIFY(qGray(page.paintSource(0.5).image.pixel(0, 749)) < 255);
}

QList<QImage> TstViewerPage::openAndWatch(const QString& path)
{
    ViewerPage page;
    QList<QImage> seen;
    connect(&page, &ViewerPage::changed, &page, [&] {
        const QImage first = page.paintSource(0.1).backdrop;
        if (!first.isNull() && !page.isComplete())
            seen << first.copy();
    });
    QSignalSpy completed(&page, &ViewerPage::completed);
    page.load(path);
    if (!completed.wait(20000))
        qFatal("%s did not open", qPrintable(path));
    return seen;
}

QStringList TstViewerPage::cacheEntries() const
{
    QStringList found;
    QDirIterator it(m_cacheHome.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// A grey scan large enough for a first view, in an archive folder of its own.
static QString writeScan(const QString& folder, int grey)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath("0001.jpg");
    QImage scan(6000, 5000, QImage::Format_Grayscale8);
    scan.fill(grey);
    QImageWriter writer(path, "jpeg");
    if (!writer.write(scan))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TstViewerPage::reopenedScanShowsItsFirstViewFromTheCache()
{
    const QString archive = m_dir.filePath("archive-a");
    const QString path = writeScan(archive, 70);
    const QStringList before = cacheEntries();
    openAndWatch(path);
    // One entry more, under the desktop's cache folder; the archive holds the scan alone.
    QStringList entries = cacheEntries();
    for (const QString& e : before)
        entries.removeOne(e);
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries.first().startsWith(FirstViewCache::folder() + "/"));
    QVERIFY(FirstViewCache::folder().startsWith(m_cacheHome.path() + "/"));
    QCOMPARE(QDir(archive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"0001.jpg"});

    const QList<QImage> seen = openAndWatch(path);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.first().size(), QSize(750, 625));
    QVERIFY(qAbs(qGray(seen.first().pixel(300, 300)) - 70) < 4);
}

void TstViewerPage::scanChangedInPlaceNeverShowsTheOldView()
{
    const QString path = writeScan(m_dir.filePath("archive-b"), 40);
    openAndWatch(path);
    // New content under the same name, as a rescan written over the old file would be; its
    // time set apart, as a coarse file system could give it the old one's.
    writeScan(m_dir.filePath("archive-b"), 220);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    for (int i = 0; i < 2; ++i) {
        for (const QImage& first : openAndWatch(path))
            QVERIFY(qAbs(qGray(first.pixel(300, 300)) - 220) < 4);
    }
}

void TstViewerPage::damagedCacheEntryIsPassedOver()
{
    const QString path = writeScan(m_dir.filePath("archive-c"), 130);
    openAndWatch(path);
    for (const QString& entry : cacheEntries()) {
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(int(f.size() / 2), char(0x5a)));
    }
    for (const QImage& first : openAndWatch(path)) {
        QVERIFY(qAbs(qGray(first.pixel(300, 300)) - 130) < 4);
        QVERIFY(qAbs(qGray(first.pixel(300, 600)) - 130) < 4);   // where the entry was damaged
    }
    // Made again from the file.
    QVERIFY(!FirstViewCache::find(path, QSize(750, 625)).isNull());
}

void TstViewerPage::nextPageOfTheSameSizeTakesTheSameStorage()
{
    QImage scan(3000, 2000, QImage::Format_RGB32);
    scan.fill(qRgb(10, 200, 30));
    const QString first = write(scan, "same1.jpg", "jpeg");
    scan.fill(qRgb(200, 10, 30));
    const QString second = write(scan, "same2.jpg", "jpeg");
    ViewerPage page;
    page.load(first);
    const uchar* storage = page.canvas().scanLine(0);
    page.load(second);
    QCOMPARE(page.canvas().scanLine(0), storage);
    QVERIFY(qAbs(qRed(page.image().pixel(1500, 1000)) - 200) < 4);
}

// Bytes this process has asked the system to read so far (every thread, every file).
static qint64 bytesReadByProcess()
{
    QFile io("/proc/self/io");
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The reduced first view is decoded beside the whole page: both come from one read of the file,
// so a scan on the archive share crosses the network once.
void TstViewerPage::scanIsReadOnceForTheFirstViewAndThePage()
{
    QImage scan(4200, 3200, QImage::Format_Grayscale8);
    quint32 seed = 12345;
    for (int y = 0; y < scan.height(); ++y) {
        uchar* line = scan.scanLine(y);
        for (int x = 0; x < scan.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = uchar(64 + (seed >> 25));
        }
    }
    const QString path = write(scan, "readonce.jpg", "jpeg");
    const qint64 size = QFileInfo(path).size();
    QVERIFY(size > 2'000'000);   // far more than any header read

    const qint64 before = bytesReadByProcess();
    QVERIFY(before >= 0);
    openAndWatch(path);
    const qint64 read = bytesReadByProcess() - before;
    QVERIFY2(read >= size && read < size + size / 4,
             qPrintable(QString("read %1 bytes of a %2-byte file").arg(read).arg(size)));
}

// A page opened before shows its first view from the cache before any storage is made for the
// whole page; the page follows once the view has painted it.
void TstViewerPage::cachedFirstViewComesBeforeThePageStorage()
{
    const QString path = writeScan(m_dir.filePath("archive-d"), 90);
    openAndWatch(path);   // now in the cache
    ViewerPage page;
    qsizetype storageAtFirstView = -1;
    connect(&page, &ViewerPage::changed, &page, [&] {
        if (storageAtFirstView < 0 && !page.paintSource(0.1).backdrop.isNull()) {
            storageAtFirstView = page.storageBytes();
            page.firstViewShown();   // as the view tells once it has painted it
        }
    });
    QSignalSpy completed(&page, &ViewerPage::completed);
    page.load(path);
    QVERIFY(completed.wait(20000));
    QCOMPARE(storageAtFirstView, qsizetype(0));
    QVERIFY(page.storageBytes() >= qsizetype(6000) * 5000);
    QVERIFY(qAbs(qGray(page.image().pixel(3000, 2500)) - 90) < 4);
}

QTEST_MAIN(TstViewerPage)
#include "tst_viewerpage.moc"
