// The first views kept of pages opened before: private to their user, and trimmed from the
// views used longest ago.
#include "viewer/firstviewcache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

void setAge(const QString& path, int hours)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600 * hours), QFileDevice::FileModificationTime));
}

// An entry of another page: only its size and age count when the folder is trimmed. Sparse, so
// that the test fills the limit without writing it.
QString fillerEntry(const QString& name, qint64 bytes, int hoursOld)
{
    const QString path = QDir(FirstViewCache::folder()).filePath(name + ".view");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(bytes))
        qFatal("cannot make %s", qPrintable(path));
    f.close();
    setAge(path, hoursOld);
    return path;
}

QStringList entryNames()
{
    return QDir(FirstViewCache::folder()).entryList({"*.view"}, QDir::Files, QDir::Name);
}

} // namespace

class TestFirstViewCache : public QObject {
    Q_OBJECT

    QTemporaryDir m_pages;
    QTemporaryDir m_cacheHome;

    QString writePage(const QString& name, int grey)
    {
        QImage page(400, 300, QImage::Format_Grayscale8);
        page.fill(grey);
        const QString path = m_pages.filePath(name);
        if (!QImageWriter(path, "jpeg").write(page))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QImage viewOf(int grey)
    {
        QImage view(200, 150, QImage::Format_Grayscale8);
        view.fill(grey);
        return view;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_pages.isValid() && m_cacheHome.isValid());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome.path()));
        QVERIFY(FirstViewCache::folder().startsWith(m_cacheHome.path() + "/"));
    }

    void init()
    {
        // A link a test left goes as a link, never with what it points at.
        const QString programCache = QFileInfo(FirstViewCache::folder()).absolutePath();
        for (const QString& dir : {FirstViewCache::folder(), programCache})
            if (QFileInfo(dir).isSymLink())
                QFile::remove(dir);
        QDir(programCache).removeRecursively();
    }

    // Pictures of land-record pages are their user's: the entry and both folders the program
    // makes are closed to every other account, whatever the desktop's file mode mask, and folders
    // an earlier version left open are closed at the next view kept.
    void entriesArePrivate_data()
    {
        QTest::addColumn<bool>("foldersLeftOpen");
        QTest::newRow("new folders") << false;
        QTest::newRow("folders left open before") << true;
    }

    void entriesArePrivate()
    {
        QFETCH(bool, foldersLeftOpen);
        const QString programCache = QFileInfo(FirstViewCache::folder()).absolutePath();
        if (foldersLeftOpen) {
            QVERIFY(QDir().mkpath(FirstViewCache::folder()));
            QVERIFY(::chmod(QFile::encodeName(programCache).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(FirstViewCache::folder()).constData(), 0755) == 0);
        }
        const mode_t mask = ::umask(022);
        const QString page = writePage("open.jpg", 90);
        FirstViewCache::store(page, viewOf(90));
        ::umask(mask);

        const QStringList entries = entryNames();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(modeOf(QDir(FirstViewCache::folder()).filePath(entries.first())), mode_t(0600));
        QCOMPARE(modeOf(FirstViewCache::folder()), mode_t(0700));
        QCOMPARE(modeOf(programCache), mode_t(0700));
        QVERIFY(!FirstViewCache::find(page, QSize(200, 150)).isNull());
    }

    // A cache folder turned into a link (to another account's folder, say) is never followed:
    // nothing is kept or chmod-ed where it points, and no view is taken from there.
    void linkedFolderIsNotFollowed_data()
    {
        QTest::addColumn<bool>("programFolder");   // the program's cache folder, else its views folder
        QTest::newRow("views folder linked") << false;
        QTest::newRow("program's cache folder linked") << true;
    }

    void linkedFolderIsNotFollowed()
    {
        QFETCH(bool, programFolder);
        const QString views = FirstViewCache::folder();
        const QString linked = programFolder ? QFileInfo(views).absolutePath() : views;
        QTemporaryDir other;
        QVERIFY(::chmod(QFile::encodeName(other.path()).constData(), 0755) == 0);
        QVERIFY(QDir().mkpath(other.filePath("firstviews")));
        QVERIFY(QDir().mkpath(QFileInfo(linked).absolutePath()));
        QVERIFY(QFile::link(other.path(), linked));

        const QString page = writePage("linked.jpg", 70);
        FirstViewCache::store(page, viewOf(70));

        QCOMPARE(modeOf(other.path()), mode_t(0755));
        QCOMPARE(modeOf(other.filePath("firstviews")), mode_t(0755));
        QCOMPARE(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"firstviews"});
        QCOMPARE(QDir(other.filePath("firstviews")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QVERIFY(QFileInfo(linked).isSymLink());
        QVERIFY(FirstViewCache::find(page, QSize(200, 150)).isNull());
    }

    // Over the limit, the views used longest ago go: a view just shown again counts as new
    // however old its entry, and the view just kept always stays.
    void trimmingDropsTheViewsUsedLongestAgo()
    {
        const QString seenAgain = writePage("seen-again.jpg", 60);
        FirstViewCache::store(seenAgain, viewOf(60));
        QCOMPARE(entryNames().size(), 1);
        const QString seenAgainEntry = QDir(FirstViewCache::folder()).filePath(entryNames().first());
        setAge(seenAgainEntry, 5);
        QVERIFY(!FirstViewCache::find(seenAgain, QSize(200, 150)).isNull());   // used again now

        // Sparse fillers that pass the limit together, by a little, with the oldest large enough
        // that dropping it alone is enough.
        const qint64 part = FirstViewCache::kLimitBytes / 200;
        const QString oldest = fillerEntry("oldest", 90 * part, 4);
        const QString middle = fillerEntry("middle", 60 * part, 3);
        const QString recent = fillerEntry("recent", 55 * part, 2);

        const QString justOpened = writePage("just-opened.jpg", 200);
        FirstViewCache::store(justOpened, viewOf(200));

        QVERIFY(!QFile::exists(oldest));
        QVERIFY(QFile::exists(middle));
        QVERIFY(QFile::exists(recent));
        QVERIFY(QFile::exists(seenAgainEntry));
        QVERIFY(!FirstViewCache::find(justOpened, QSize(200, 150)).isNull());
        QVERIFY(!FirstViewCache::find(seenAgain, QSize(200, 150)).isNull());
    }
};

QTEST_MAIN(TestFirstViewCache)
#include "tst_firstviewcache.moc"
