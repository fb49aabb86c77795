#include "platform/dberror.h"
#include "platform/durable.h"
#include "platform/filemove.h"
#include "platform/journalfile.h"
#include "platform/sharemount.h"

#include "sambashare.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

// Whether a copy is safe before its scan goes, on every way the archive is reached: on a disk of
// this machine and on a share the kernel mounts a sync reaches the storage; through the desktop's
// gvfs FUSE folder it ends at this machine, so the copy is read back from the real Samba server
// (the test's own) and compared with what was written before the scan may go.
class TestCopyReadBack : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<SambaServer> m_samba;
    QTemporaryDir m_work;
    SystemShareMount m_mounts;
    QString m_shareMissing;   // why the gvfs share cannot be had here; empty when it is mounted

    QString gvfsFolder() const { return m_work.filePath("gvfs"); }

    static QByteArray page(int size)
    {
        QByteArray bytes(size, '\0');
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 131) >> 3);
        return bytes;
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The folder that row kind names, mounted for the row where it must be; why not when it
    // cannot be had here.
    QString folderOf(const QString& kind, QTemporaryDir& own, bool* mounted, QString* why)
    {
        const QByteArray point = QFile::encodeName(own.path());
        if (kind == "local")
            return own.path();
        if (kind == "missing")
            return own.filePath("not there");
        if (kind == "gvfs") {
            *why = m_shareMissing;
            return gvfsFolder() + "/" + QFileInfo(own.path()).fileName();
        }
        if (kind == "tmpfs") {
            *mounted = ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=8m") == 0;
            if (!*mounted)
                *why = QString("a tmpfs cannot be mounted here: %1").arg(std::strerror(errno));
            return own.path();
        }
        // The kernel's own SMB client against the same server, as an administrator's fstab would.
        if (!m_shareMissing.isEmpty()) {
            *why = m_shareMissing;
            return {};
        }
        const QString port = m_samba->serverDir().section(':', 1).section('/', 0, 0);
        const QByteArray options = QString("ip=127.0.0.1,port=%1,username=%2,password=%3,vers=3.0")
                                       .arg(port, m_samba->user(), m_samba->password())
                                       .toUtf8();
        *mounted = ::mount("//127.0.0.1/docs", point.constData(), "cifs", 0, options.constData()) == 0;
        if (!*mounted)
            *why = QString("the kernel does not mount cifs here (mount -t cifs //127.0.0.1/docs: %1)")
                       .arg(std::strerror(errno));
        return own.path() + "/cifs-" + QFileInfo(own.path()).fileName();
    }

private slots:
    void initTestCase()
    {
        m_shareMissing = shareTestsMissing();
        if (!m_shareMissing.isEmpty())
            return;
        m_desktop = std::make_unique<DesktopSession>();
        m_samba = std::make_unique<SambaServer>();
        const QString failed = startShareServices(*m_desktop, *m_samba);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(m_mounts.mount(ShareMount::shareOf(m_samba->serverDir()), gvfsFolder(),
                                {m_samba->user(), m_samba->password()}),
                 ShareMount::Result::Mounted);
    }

    void cleanupTestCase()
    {
        if (m_samba)
            m_mounts.release(gvfsFolder());
        m_samba.reset();
        m_desktop.reset();
    }

    // Each way the archive can lie, and what a copy onto it costs: a read-back only where a sync
    // does not reach the storage.
    void storageDecidesTheReadBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Durable::Storage>("storage");
        QTest::addColumn<bool>("syncReaches");
        QTest::newRow("local disk") << "local" << Durable::Storage::Local << true;
        QTest::newRow("tmpfs") << "tmpfs" << Durable::Storage::Local << true;
        QTest::newRow("kernel cifs") << "cifs" << Durable::Storage::KernelShare << true;
        QTest::newRow("gvfs FUSE") << "gvfs" << Durable::Storage::Fuse << false;
        QTest::newRow("missing folder") << "missing" << Durable::Storage::Unknown << false;
    }

    void storageDecidesTheReadBack()
    {
        QFETCH(QString, kind);
        QFETCH(Durable::Storage, storage);
        QFETCH(bool, syncReaches);

        QTemporaryDir own(m_work.filePath("own-XXXXXX"));
        bool mounted = false;
        QString why;
        const QString folder = folderOf(kind, own, &mounted, &why);
        const auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount2(QFile::encodeName(own.path()).constData(), MNT_DETACH);
        });
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        if (kind == "cifs" || kind == "gvfs")
            QVERIFY(QDir().mkpath(folder));
        QCOMPARE(Durable::storageOf(kind == "missing" ? folder : QFileInfo(folder).absolutePath()), storage);
        QCOMPARE(Durable::syncReachesStorage(folder), syncReaches);
        if (kind == "missing")
            return;

        // A scan on another file system than the archive, so the move is a copy.
        QTemporaryDir scans(kind == "tmpfs" ? m_work.filePath("scan-XXXXXX") : QString("/dev/shm/nuridoc-scan-XXXXXX"));
        const QByteArray bytes = page(1 << 20);
        writeFile(scans.filePath("scan.jpg"), bytes);
        QStringList readBacks;
        QMutex lock;
        Durable::setTrace([&](const char* what, const QString& path) {
            QMutexLocker locked(&lock);
            if (qstrcmp(what, "read-back") == 0)
                readBacks << path;
        });
        const auto untrace = qScopeGuard([] { Durable::setTrace({}); });
        const QString target = folder + "/41000/a.jpg";
        int error = 0;
        QCOMPARE(FileMove::moveNoOverwrite(scans.filePath("scan.jpg"), target, &error), FileMove::Result::Done);
        QCOMPARE(readFile(target), bytes);
        QVERIFY(!QFile::exists(scans.filePath("scan.jpg")));
        QCOMPARE(readBacks, syncReaches ? QStringList() : QStringList{target});
    }

    // Through gvfs, what the server holds is read back before the scan goes: a copy that the server
    // lost or changed between the write and the read-back keeps the scan, leaves nothing on the
    // share and fails the move with what to do.
    void copyOnTheGvfsShareIsReadBack_data()
    {
        QTest::addColumn<QString>("onServer");   // what happens to the server's file once it is written
        QTest::newRow("kept as written") << "";
        QTest::newRow("truncated") << "truncate";
        QTest::newRow("changed") << "change";
        QTest::newRow("removed") << "remove";
    }

    void copyOnTheGvfsShareIsReadBack()
    {
        QFETCH(QString, onServer);
        if (!m_shareMissing.isEmpty())
            QSKIP(qPrintable(m_shareMissing));

        const QString region = QString("region-%1").arg(QTest::currentDataTag()).replace(' ', '-');
        QTemporaryDir scans;
        const QByteArray bytes = page(1 << 20);
        writeFile(scans.filePath("scan.jpg"), bytes);
        const QString target = gvfsFolder() + "/" + region + "/a.jpg";
        const QString onTheServer = m_samba->folder() + "/" + region + "/a.jpg";
        // The moment the copy has its stored name on the server, before anything reads it back.
        QStringList events;
        Durable::setTrace([&](const char* what, const QString& path) {
            events << what;
            if (qstrcmp(what, "rename") != 0 || !path.endsWith(" -> " + target) || onServer.isEmpty())
                return;
            if (onServer == "remove") {
                QFile::remove(onTheServer);
                return;
            }
            QFile f(onTheServer);
            if (!f.open(QIODevice::ReadWrite))
                return;
            if (onServer == "truncate") {
                f.resize(4096);
            } else {
                f.seek(300000);
                f.write("XXXX");
            }
        });
        const auto untrace = qScopeGuard([] { Durable::setTrace({}); });

        QString failure;
        JournalFile::setFolder(scans.filePath("journal"));
        const auto noJournal = qScopeGuard([] { JournalFile::setFolder(QString()); });
        {
            MoveJournal journal;
            journal.keepDurably("시험");
            try {
                journal.moveToFreshName(scans.filePath("scan.jpg"), QFileInfo(target).absolutePath(),
                                        [] { return QString("a.jpg"); });
                journal.commit();
            } catch (const AppError& e) {
                failure = e.message();
            }
        }
        // The move is marked done once the copy has its name, before it is read back: killed
        // during the read-back, recovery takes the copy for this operation's and settles it.
        const int renamed = events.lastIndexOf("rename");
        QCOMPARE(events.mid(renamed, 3), (QStringList{"rename", "journal-write", "read-back"}));
        if (onServer.isEmpty()) {
            QCOMPARE(failure, QString());
            QCOMPARE(readFile(onTheServer), bytes);
            QVERIFY(!QFile::exists(scans.filePath("scan.jpg")));
            return;
        }
        QCOMPARE(failure, "파일을 옮길 수 없습니다. 파일 서버에 저장된 사본이 원본과 다릅니다. 원본 파일은 그대로 "
                          "두었습니다. 파일 서버의 상태를 확인한 뒤 다시 시도하십시오.\n"
                              + scans.filePath("scan.jpg") + "\n→ " + target);
        QCOMPARE(readFile(scans.filePath("scan.jpg")), bytes);
        QCOMPARE(QDir(QFileInfo(onTheServer).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
};

QTEST_MAIN(TestCopyReadBack)
#include "tst_copyreadback.moc"
