#include "platform/sharemount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The production layer against a mount table written by the test and a stand-in for the
// desktop's gio program (a shell script that prompts as gio does and records what it got).
class TstShareMount : public QObject {
    Q_OBJECT

private slots:
    void init();
    void shareOfServerFolder_data();
    void shareOfServerFolder();
    void mountTableDecidesWithoutTheDesktop_data();
    void mountTableDecidesWithoutTheDesktop();
    void mountsWithGioAndReleasesOnlyItsOwn();
    void refusedPasswordIsNotAskedAgain();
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
    echo "uri: $4"; echo "local path: $state/smb-share:server=srv,share=docs"; exit 0 ;;
mount)
    if [ "$2" = "-u" ]; then rm -f "$state/mounted"; exit 0; fi
    echo "Authentication Required"
    while true; do
        printf 'User [tester]: '; read -r u
        printf 'Domain [WORKGROUP]: '; read -r d
        printf 'Password: '; read -r p
        printf 'GOT %s|%s|%s\n' "$u" "$d" "$p" >> "$FAKE_GIO_LOG"
        if [ "$p" = '%1' ]; then
            mkdir -p "$state/smb-share:server=srv,share=docs"; touch "$state/mounted"; exit 0
        fi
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
    QTest::addColumn<int>("result");
    const int already = int(ShareMount::Result::AlreadyMounted);
    const int failed = int(ShareMount::Result::Failed);
    QTest::newRow("the share, other case") << "지적 문서" << "//SRV/Docs" << already;
    QTest::newRow("another share on top") << "지적 문서" << "//srv/other" << failed;
    QTest::newRow("stacked: the share on top") << "stack" << "//srv/docs" << already;
    QTest::newRow("a plain folder") << "plain" << "" << failed;
    QTest::newRow("a drive letter") << "?:" << "" << failed;
}

void TstShareMount::mountTableDecidesWithoutTheDesktop()
{
    QFETCH(QString, mountPoint);
    QFETCH(QString, tableSource);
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

    SystemShareMount share(path("mountinfo"), path("gio"));
    QCOMPARE(int(share.mount("//srv/docs", point, {"user", "pw"})), result);
    QVERIFY(!share.release(point));   // nothing of its own to release
    QCOMPARE(log(), QString());       // the desktop was not asked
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

void TstShareMount::refusedPasswordIsNotAskedAgain()
{
    SystemShareMount share(path("mountinfo"), path("gio"));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(share.mount("//srv/docs", path("mnt/archive"), {"arch01", "wrong"}), ShareMount::Result::Failed);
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
