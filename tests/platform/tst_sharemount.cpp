#include "platform/sharemount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <signal.h>

// The production layer against a mount table written by the test and a stand-in for the
// desktop's gio program (a shell script that prompts as gio does and records what it got).
// FAKE_GIO_LATE=n: the desktop's folder of a new mount can be looked into only at the n-th look;
// FAKE_GIO_FLAP=n: at the n-th look the folder is gone again, and back at the next;
// FAKE_GIO_HANG=1: the server takes the connection and never answers.
class TstShareMount : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shareOfServerFolder_data();
    void shareOfServerFolder();
    void mountTableDecidesWithoutTheDesktop_data();
    void mountTableDecidesWithoutTheDesktop();
    void mountsWithGioAndReleasesOnlyItsOwn();
    void mountPointFolder_data();
    void mountPointFolder();
    void desktopFolderAnswersLate();
    void desktopFolderMustAnswerInARow();
    void refusedPasswordIsNotAskedAgain();
    void silentServerIsGivenUpWhileTheCallerRuns();
    void shareTheDesktopHasIsLinkedNotOwned();

private:
    void writeMountInfo(const QStringList& lines);
    void writeFakeGio(const QString& password);
    QString log() const;
    QString path(const QString& name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstShareMount::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(path("state")));
    qputenv("FAKE_GIO_LOG", path("gio.log").toUtf8());
    qputenv("FAKE_GIO_STATE", path("state").toUtf8());
    qunsetenv("FAKE_GIO_LATE");
    qunsetenv("FAKE_GIO_FLAP");
    qunsetenv("FAKE_GIO_HANG");
    writeMountInfo({});
    writeFakeGio("s3cret pass");
}

void TstShareMount::writeMountInfo(const QStringList& lines)
{
    QFile f(path("mountinfo"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
    for (const QString& line : lines)
        f.write(line.toUtf8() + '\n');
}

void TstShareMount::writeFakeGio(const QString& password)
{
    const QString script = QStringLiteral(R"(#!/bin/bash
printf 'ARGS %s\n' "$*" >> "$FAKE_GIO_LOG"
state=$FAKE_GIO_STATE
case "$1" in
info)
    [ -e "$state/mounted" ] || { echo "gio: $4: not mounted" >&2; exit 2; }
    looks=$(( $(cat "$state/looks" 2>/dev/null || echo 0) + 1 )); echo $looks > "$state/looks"
    [ "$looks" -ge "${FAKE_GIO_LATE:-1}" ] && mkdir -p "$state/smb-share:server=srv,share=docs"
    [ "$looks" = "${FAKE_GIO_FLAP:-0}" ] && rmdir "$state/smb-share:server=srv,share=docs"
    echo "uri: $4"; echo "local path: $state/smb-share:server=srv,share=docs"; exit 0 ;;
mount)
    if [ "$2" = "-u" ]; then rm -f "$state/mounted" "$state/looks"; exit 0; fi
    if [ -n "$FAKE_GIO_HANG" ]; then echo $$ > "$state/hung.pid"; exec sleep 60; fi
    echo "Authentication Required"
    while true; do
        printf 'User [tester]: '; read -r u
        printf 'Domain [WORKGROUP]: '; read -r d
        printf 'Password: '; read -r p
        printf 'GOT %s|%s|%s\n' "$u" "$d" "$p" >> "$FAKE_GIO_LOG"
        if [ "$p" = '%1' ]; then touch "$state/mounted"; exit 0; fi
        echo "Authentication Required"
    done ;;
esac
exit 1
)").arg(password);
    QFile f(path("gio"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(script.toUtf8());
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QString TstShareMount::log() const
{
    QFile f(m_dir->filePath("gio.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TstShareMount::shareOfServerFolder_data()
{
    QTest::addColumn<QString>("serverDir");
    QTest::addColumn<QString>("share");
    QTest::newRow("default") << "0.0.0.0" << "//0.0.0.0";
    QTest::newRow("as the settings kept it") << "srv\\docs" << "//srv/docs";
    QTest::newRow("with backslashes") << "\\\\srv\\docs\\" << "//srv/docs";
    QTest::newRow("with slashes") << "//srv/docs/" << "//srv/docs";
    QTest::newRow("korean") << " 문서서버/지적 문서 " << "//문서서버/지적 문서";
}

void TstShareMount::shareOfServerFolder()
{
    QFETCH(QString, serverDir);
    QFETCH(QString, share);
    QCOMPARE(ShareMount::shareOf(serverDir), share);
}

void TstShareMount::mountTableDecidesWithoutTheDesktop_data()
{
    QTest::addColumn<QString>("mountPoint");   // under the test folder unless it is "?:"
    QTest::addColumn<QString>("tableSource");  // what the mount table has there; empty: nothing
    QTest::addColumn<QString>("share");        // as the settings name it
    QTest::addColumn<int>("result");
    const int already = int(ShareMount::Result::AlreadyMounted);
    const int failed = int(ShareMount::Result::Failed);
    QTest::newRow("the share, other case") << "지적 문서" << "//SRV/Docs" << "//srv/docs" << already;
    QTest::newRow("another share on top") << "지적 문서" << "//srv/other" << "//srv/docs" << failed;
    QTest::newRow("stacked: the share on top") << "stack" << "//srv/docs" << "//srv/docs" << already;
    QTest::newRow("a drive letter") << "?:" << "" << "//srv/docs" << failed;
    // The kernel's cifs keeps the port among its options, not in the source.
    QTest::newRow("the share on another port") << "지적 문서" << "//srv/docs" << "srv:4450/docs" << already;
    QTest::newRow("another server on that port") << "지적 문서" << "//srv2/docs" << "srv:4450/docs" << failed;
}

void TstShareMount::mountTableDecidesWithoutTheDesktop()
{
    QFETCH(QString, mountPoint);
    QFETCH(QString, tableSource);
    QFETCH(QString, share);
    QFETCH(int, result);
    const QString point = mountPoint == "?:" ? mountPoint : path(mountPoint);
    if (point != "?:")
        QVERIFY(QDir().mkpath(point));
    if (!tableSource.isEmpty()) {
        QString escaped = QFileInfo(point).canonicalFilePath();
        escaped.replace(' ', "\\040");
        QStringList lines = {QString("40 22 0:50 / %1 rw - cifs %2 rw").arg(escaped, tableSource)};
        if (mountPoint == "stack")
            lines.prepend(QString("39 22 0:49 / %1 rw - cifs //srv/old rw").arg(escaped));
        writeMountInfo(lines);
    }

    SystemShareMount mounts(path("mountinfo"), path("gio"));
    QCOMPARE(int(mounts.mount(share, point, {"user", "pw"})), result);
    QVERIFY(!mounts.release(point));   // nothing of its own to release
    QCOMPARE(log(), QString());        // the desktop was not asked
}

void TstShareMount::mountsWithGioAndReleasesOnlyItsOwn()
{
    const QString point = path("mnt/archive");
    SystemShareMount share(path("mountinfo"), path("gio"));
    QCOMPARE(share.mount("//srv/docs", point, {"arch01", "s3cret pass"}), ShareMount::Result::Mounted);

    QVERIFY(QFileInfo(point).isSymLink());
    QCOMPARE(QFileInfo(point).canonicalFilePath(),
             QFileInfo(path("state/smb-share:server=srv,share=docs")).canonicalFilePath());
    const QString calls = log();
    QVERIFY2(calls.contains("ARGS mount smb://srv/docs\n"), qPrintable(calls));
    QVERIFY(calls.contains("GOT arch01||s3cret pass\n"));                  // asked on standard input
    QVERIFY(!calls.section("GOT", 0, 0).contains("s3cret"));               // never an argument

    QVERIFY(share.release(point));
    QVERIFY(log().endsWith("ARGS mount -u smb://srv/docs\n"));             // no force
    QVERIFY(!share.release(point));
}

// A folder the clerk made for the share may take it while nothing is in it.
void TstShareMount::mountPointFolder_data()
{
    QTest::addColumn<QString>("inside");   // a file made in the folder; empty: none
    QTest::addColumn<bool>("mounted");
    QTest::newRow("empty folder") << "" << true;
    QTest::newRow("folder with a file") << "대장.jpg" << false;
    QTest::newRow("folder with a hidden file") << ".keep" << false;
}

void TstShareMount::mountPointFolder()
{
    QFETCH(QString, inside);
    QFETCH(bool, mounted);
    const QString point = path("지적 문서");
    QVERIFY(QDir().mkpath(point));
    if (!inside.isEmpty()) {
        QFile f(point + '/' + inside);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    SystemShareMount share(path("mountinfo"), path("gio"));
    const ShareMount::Result result = share.mount("//srv/docs", point, {"arch01", "s3cret pass"});
    QCOMPARE(result, mounted ? ShareMount::Result::Mounted : ShareMount::Result::Failed);
    QCOMPARE(QFileInfo(point).isSymLink(), mounted);
    if (mounted) {
        QCOMPARE(QFileInfo(point).canonicalFilePath(),
                 QFileInfo(path("state/smb-share:server=srv,share=docs")).canonicalFilePath());
        QVERIFY(share.release(point));
    } else {
        QVERIFY(QFile::exists(point + '/' + inside));   // what the folder holds stays
        QCOMPARE(log(), QString());                     // the desktop was not asked
    }
}

// Right after the mount the desktop's folder answers the first looks with an error.
void TstShareMount::desktopFolderAnswersLate()
{
    qputenv("FAKE_GIO_LATE", "6");
    const QString point = path("mnt/archive");
    SystemShareMount share(path("mountinfo"), path("gio"));
    QCOMPARE(share.mount("//srv/docs", point, {"arch01", "s3cret pass"}), ShareMount::Result::Mounted);
    QCOMPARE(QFileInfo(point).canonicalFilePath(),
             QFileInfo(path("state/smb-share:server=srv,share=docs")).canonicalFilePath());
    QVERIFY(share.release(point));
}

// The folder answers once and fails again at the next look (as right after a release of the same
// share): the share counts as there only after three looks in a row found it.
void TstShareMount::desktopFolderMustAnswerInARow()
{
    qputenv("FAKE_GIO_FLAP", "2");
    const QString point = path("mnt/archive");
    SystemShareMount share(path("mountinfo"), path("gio"));
    QCOMPARE(share.mount("//srv/docs", point, {"arch01", "s3cret pass"}), ShareMount::Result::Mounted);
    QFile looks(path("state/looks"));
    QVERIFY(looks.open(QIODevice::ReadOnly));
    QCOMPARE(looks.readAll().trimmed(), QByteArray("5"));
    QVERIFY(QFileInfo(point).isDir());
    QVERIFY(share.release(point));
}

// The server takes the connection and never answers: the caller's thread goes on running its
// timers (a window keeps painting), and the attempt ends at the time limit with gio stopped.
void TstShareMount::silentServerIsGivenUpWhileTheCallerRuns()
{
    qputenv("FAKE_GIO_HANG", "1");
    const int limitMs = 700;
    SystemShareMount share(path("mountinfo"), path("gio"), limitMs);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(share.mount("//srv/docs", path("mnt/archive"), {"arch01", "s3cret pass"}), ShareMount::Result::TimedOut);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= limitMs && took < limitMs + 2000, qPrintable(QString::number(took)));
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));

    QFile pidFile(path("state/hung.pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid, 0), -1);   // gio is gone
    QVERIFY(!QFileInfo(path("mnt/archive")).isSymLink());
    QVERIFY(!share.release(path("mnt/archive")));
}

void TstShareMount::refusedPasswordIsNotAskedAgain()
{
    SystemShareMount share(path("mountinfo"), path("gio"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(share.mount("//srv/docs", path("mnt/archive"), {"arch01", "wrong"}), ShareMount::Result::Refused);
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(log().count("GOT "), 1);
    QVERIFY(!QFileInfo(path("mnt/archive")).isSymLink());
    QVERIFY(!share.release(path("mnt/archive")));
}

void TstShareMount::shareTheDesktopHasIsLinkedNotOwned()
{
    QVERIFY(QDir().mkpath(path("state/smb-share:server=srv,share=docs")));
    QFile mounted(path("state/mounted"));
    QVERIFY(mounted.open(QIODevice::WriteOnly));
    mounted.close();

    const QString point = path("archive");
    SystemShareMount share(path("mountinfo"), path("gio"));
    QCOMPARE(share.mount("//srv/docs", point, {"arch01", "pw"}), ShareMount::Result::AlreadyMounted);
    QVERIFY(QFileInfo(point).isSymLink());
    QVERIFY(!log().contains("ARGS mount"));
    QVERIFY(!share.release(point));
    QVERIFY(QFile::exists(path("state/mounted")));   // the desktop's mount stays
}

QTEST_MAIN(TstShareMount)
#include "tst_sharemount.moc"
