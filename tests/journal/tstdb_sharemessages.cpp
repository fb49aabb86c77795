#include "drawings/mapsheets.h"
#include "land_registers/cardpages.h"
#include "platform/archiveroot.h"
#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "platform/durable.h"
#include "platform/inifile.h"
#include "platform/sharemount.h"
#include "shell/archivecheck.h"
#include "shell/archiveoperation.h"

#include "archivefixture.h"
#include "sambashare.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <sys/mount.h>
#include <unistd.h>

// What the clerk is told when the archive's file server fails in the middle of a move: the place
// that failed is the file server, never the clerk's own restore folder, and a share that went away
// is said to be away, not taken for a missing file.
class TestShareMessages : public QObject {
    Q_OBJECT

    // The message of what op throws; empty when it throws nothing.
    static QString saidBy(const std::function<void()>& op)
    {
        try {
            op();
        } catch (const AppError& e) {
            return e.message();
        }
        return {};
    }

    // A page of lot 41001-12 of this kind stored from scan, and the restore of it into restore.
    static std::function<void()> storedPage(const QString& kind, Tmodule& module, const QString& archive,
                                            const QString& scan, const QString& restore)
    {
        if (kind == "card") {
            CardPages::Fields lot;
            lot.xcode = "41001";
            lot.juso1 = "12";
            const CardPages::Row row = CardPages::registerPage(module, archive, lot, scan).value;
            return [&module, archive, restore, row] { CardPages::restorePage(module, archive, restore, row); };
        }
        const MapSheets::Row row = MapSheets::registerSheet(module, MapSheets::Kind::Wd, archive,
                                                            MapSheets::Fields{"41001", "12", 3, ""}, scan, 7).value;
        return [&module, archive, restore, row] {
            MapSheets::restoreSheet(module, MapSheets::Kind::Wd, archive, restore, row);
        };
    }

    static void requireConsistent(Tmodule& module, const QString& iniPath, const QString& archive, const QString& restore)
    {
        fileKinds(iniPath, {DocKind::Card, DocKind::Wd}, {archive, restore, {}});
        IniFile ini(iniPath);
        QCOMPARE(ArchiveCheck::problems(module, ini), QStringList());
    }

private slots:
    // The file server stops answering while a page is restored to the clerk's local folder.
    void hungServerIsNamedNotTheRestoreFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("land register") << "card";
        QTest::newRow("map sheet") << "sheet";
    }

    void hungServerIsNamedNotTheRestoreFolder()
    {
        QFETCH(QString, kind);
        START_SHARE_TESTBED(bed);
        SambaServer& samba = bed.samba;
        ArchiveDbFixture fx;
        const QString mountPoint = fx.filePath("지적 문서");
        SystemShareMount share;
        QCOMPARE(share.mount(ShareMount::shareOf(samba.serverDir()), mountPoint, {samba.user(), samba.password()}),
                 ShareMount::Result::Mounted);
        ArchiveRoot::setShare(samba.serverDir(), mountPoint);
        QVERIFY(QDir(samba.folder()).mkpath("지적"));
        QVERIFY(ArchiveRoot::adopt(samba.folder() + "/지적/"));
        const QString archive = mountPoint + "/지적/";
        QVERIFY(QDir().mkpath(fx.restore()));
        const auto restore = storedPage(kind, fx.module(), archive, fx.scan("1.jpg", QSize(400, 300)), fx.restore());

        BoundedIo::setTimeLimit(2000);
        QVERIFY(samba.pause());
        const QString said = saidBy(restore);
        QVERIFY(samba.resume());
        BoundedIo::setTimeLimit(BoundedIo::kDefaultLimitMs);
        QCOMPARE(said, QString("파일 서버가 응답하지 않습니다 (%1). 서버와 네트워크 상태를 확인한 뒤 다시 시도하십시오.\n"
                               "옮기던 파일은 서버가 다시 응답하면 프로그램이 마무리하거나 되돌립니다.")
                           .arg(samba.serverDir()));

        QVERIFY(BoundedIo::waitForStalled(60000));
        // Recovery of that restore on a server that hangs again names the server too.
        BoundedIo::setTimeLimit(2000);
        QVERIFY(samba.pause());
        const QStringList recovering = ArchiveRecovery::run(fx.module());
        QVERIFY(samba.resume());
        BoundedIo::setTimeLimit(BoundedIo::kDefaultLimitMs);
        QCOMPARE(recovering.size(), 1);
        QVERIFY2(recovering.first().startsWith("중단된 작업 복구 실패: ") && recovering.first().endsWith('\n' + said),
                 qPrintable(recovering.join('\n')));
        QVERIFY(BoundedIo::waitForStalled(60000));
        ArchiveRecovery::run(fx.module());
        requireConsistent(fx.module(), fx.filePath("zovizez.ini"), archive, fx.restore());
        ArchiveRoot::setShare({}, {});
        QVERIFY(share.release(mountPoint));
    }

    // The share goes away while a page is copied onto it or restored from it: the clerk hears that
    // the archive is not connected, with the file server named, not that the file is missing; once
    // the share is back, nothing is lost and nothing is left over.
    void vanishedShareIsNotAMissingFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("restoring");
        QTest::newRow("land register, registration") << "card" << false;
        QTest::newRow("land register, restore") << "card" << true;
        QTest::newRow("map sheet, restore") << "sheet" << true;
    }

    void vanishedShareIsNotAMissingFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, restoring);
        if (::geteuid() != 0)
            QSKIP("a mount of the test's own needs root");
        ArchiveDbFixture fx;
        const QString server = fx.filePath("server");
        const QString mountPoint = fx.filePath("mnt");
        QVERIFY(QDir().mkpath(server) && QDir().mkpath(mountPoint));
        QVERIFY(QProcess::execute("mount", {"--bind", server, mountPoint}) == 0);
        ArchiveRoot::setShare("fileserver\\archive", mountPoint);
        const QString archive = mountPoint + "/지적/";
        QVERIFY(QDir().mkpath(archive) && ArchiveRoot::adopt(archive));
        QVERIFY(QDir().mkpath(fx.restore()));
        const QString scan = fx.scan("1.jpg", QSize(40, 30));
        std::function<void()> op;
        if (restoring)
            op = storedPage(kind, fx.module(), archive, scan, fx.restore());
        else
            op = [&] { storedPage(kind, fx.module(), archive, scan, fx.restore()); };

        // The share goes the moment the copy is complete: published in the restore folder, or
        // synced on the share before it gets its name there.
        std::atomic<bool> dropped = false;
        const QByteArray point = QFile::encodeName(mountPoint);
        const QString restoreFolder = fx.restore();
        Durable::setTrace([&](const char* what, const QString& path) {
            const bool now = restoring ? qstrcmp(what, "rename") == 0 && path.contains(" -> " + restoreFolder)
                                       : qstrcmp(what, "sync") == 0 && path.contains("/.nuridoc-partial-");
            if (now && !dropped.exchange(true))
                ::umount2(point.constData(), MNT_DETACH);
        });
        const QString said = saidBy(op);
        Durable::setTrace({});
        QVERIFY(dropped);
        QCOMPARE(said, "보관 폴더가 연결되어 있지 않습니다: " + archive
                           + "\n파일 서버(fileserver\\archive)의 공유 폴더가 연결되어 있는지 확인한 뒤 다시 시도하십시오. "
                             "새로 만든 저장 폴더이면 환경 설정에서 저장 폴더를 다시 적용하십시오.");

        QVERIFY(QProcess::execute("mount", {"--bind", server, mountPoint}) == 0);
        ArchiveRecovery::run(fx.module());
        QCOMPARE(QFile::exists(scan), !restoring);
        QCOMPARE(Scans::filesUnder(fx.restore()), QStringList());
        requireConsistent(fx.module(), fx.filePath("zovizez.ini"), archive, fx.restore());
        ArchiveRoot::setShare({}, {});
        QVERIFY(QProcess::execute("umount", {mountPoint}) == 0);
    }
};

NURI_DB_TEST_MAIN(TestShareMessages)
#include "tstdb_sharemessages.moc"
