#include "app/mainu.h"
#include "land_registers/cardpages.h"
#include "land_registers/ui/card_insertu.h"
#include "land_registers/ui/card_selectu.h"
#include "land_registers/ui/card_viewu.h"
#include "platform/archiveroot.h"
#include "platform/boundedio.h"
#include "platform/durable.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "platform/sharemount.h"
#include "shell/archivecheck.h"
#include "shell/archiveoperation.h"
#include "shell/dbquery.h"
#include "shell/picturecheck.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "viewer/docexport.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "formdriving.h"
#include "pgrelay.h"
#include "pdfprints.h"
#include "sambashare.h"
#include "scripteddialogs.h"
#include "shareoffice.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <sys/mount.h>
#include <unistd.h>

// Starts the office on the share; a machine that cannot run one skips the test.
#define START_OR_SKIP(office)                                                                       \
    do {                                                                                            \
        const QString failure = (office).start();                                                   \
        if (!shareTestsMissing().isEmpty())                                                         \
            QSKIP(qPrintable(failure));                                                             \
        QVERIFY2(failure.isEmpty(), qPrintable(failure));                                           \
    } while (false)

// The archive where an office keeps it, on a file server, and the database on a server: a
// connection that drops while the server commits, a share that goes away in the middle of a batch,
// a file server that stops answering. No page is misplaced, lost or left without its row.
class TestShareFaults : public QObject {
    Q_OBJECT

    // The land-register pages with their stored files, "missing <path>" for a row without its file.
    static QStringList pagesIn(Tmodule& module, const QString& archive) { return cardPagesIn(module, archive); }

    static QStringList everythingUnder(const QString& folder)
    {
        QStringList out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        return out;
    }

    static Tcard_insert* openRegistration(Tmain* main)
    {
        auto* w = qobject_cast<Tcard_insert*>(main->openChild("N1Click"));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    // Stages every scan of the source folder for lot 12 as the clerk does: describe, then 추가 per file.
    static void stageAll(Tcard_insert* w, int pages)
    {
        pick(w->part<ListChooser>("juso4"), "토지카드");
        w->part<QLineEdit>("juso5")->setText("12");
        for (int i = 0; i < pages; ++i)
            QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
    }

    static bool run(const QString& program, const QStringList& args)
    {
        return QProcess::execute(program, args) == 0;
    }

    // An archive with its journal folder, and the database reached through a relay that can cut
    // the connection around a commit.
    struct RelayedArchive {
        TestDb db;
        PgRelay relay{db.config().host, db.config().port};
        ArchiveFixture folders;
        Tmodule module;

        ~RelayedArchive() { JournalFile::setFolder(QString()); }

        // Empty once the archive is adopted and the database open through the relay.
        QString open()
        {
            JournalFile::setFolder(folders.root("journal"));
            QDir().mkpath(folders.archive());
            if (!ArchiveRoot::adopt(folders.archive()))
                return "the archive folder cannot be adopted";
            DbConfig viaRelay = db.config();
            viaRelay.port = relay.port();
            return module.openDatabase(viaRelay) ? QString() : module.lastError();
        }
    };

    static CardPages::Fields lotTwelve()
    {
        CardPages::Fields lot;
        lot.xcode = "41001";
        lot.juso1 = "12";
        return lot;
    }

private slots:
    // The server commits and the connection drops before its answer arrives: the program reads
    // the operation's marker once it is connected again. Committed, the page is stored and the
    // clerk is told so; not committed, the page goes back to the scan folder; with the server
    // still away, the files wait for recovery, which settles the work once the server is back.
    void lostCommitAnswerIsSettledByTheMarker_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("serverStaysAway");
        QTest::addColumn<bool>("saved");
        QTest::newRow("answer lost") << int(PgRelay::Cut::AfterCommit) << false << true;
        QTest::newRow("commit lost") << int(PgRelay::Cut::BeforeCommit) << false << false;
        QTest::newRow("answer lost, server away") << int(PgRelay::Cut::AfterCommit) << true << true;
    }

    void lostCommitAnswerIsSettledByTheMarker()
    {
        QFETCH(int, cut);
        QFETCH(bool, serverStaysAway);
        QFETCH(bool, saved);
        if (TestDb::engine() != DbConfig::Engine::Postgresql)
            QSKIP("a commit's answer is lost only on the way from a server");
        RelayedArchive office;
        const QString failure = office.open();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        PgRelay& relay = office.relay;
        ArchiveFixture& folders = office.folders;
        Tmodule& module = office.module;
        const QString scan = folders.scan("1.jpg");
        const CardPages::Fields lot = lotTwelve();

        relay.cutNextCommit(PgRelay::Cut(cut));
        relay.refuseConnections(serverStaysAway);
        QString said;
        QStringList notices;
        try {
            notices = CardPages::registerPage(module, folders.archive(), lot, scan).notices;
        } catch (const AppError& e) {
            said = e.message();
        }
        QVERIFY(relay.cutHappened());
        if (serverStaysAway) {
            QVERIFY2(said.startsWith("데이터베이스 서버와 연결이 끊어져 토지대장 등록이(가) 저장되었는지 아직 알 수 없습니다."),
                     qPrintable(said));
            QVERIFY(!QFile::exists(scan));   // the files stay where they were put
            relay.refuseConnections(false);
            QCOMPARE(ArchiveRecovery::run(module), QStringList{"중단된 작업 복구: 토지대장 등록 1건 마무리"});
        } else if (saved) {
            QCOMPARE(said, QString());
            QCOMPARE(notices, QStringList{"데이터베이스 서버와 연결이 잠시 끊어졌지만 토지대장 등록은(는) 저장되었습니다."});
        } else {
            QCOMPARE(said, QString("데이터베이스 서버와 연결이 끊어져 토지대장 등록을(를) 저장하지 못했습니다. 옮긴 파일은 "
                                   "제자리로 되돌립니다. 다시 시도하십시오."));
        }
        const QStringList pages = pagesIn(module, folders.archive());
        QCOMPARE(pages.size(), saved ? 1 : 0);
        QCOMPARE(QFile::exists(scan), !saved);
        QCOMPARE(everythingUnder(folders.archive()).size(), saved ? 2 : 1);   // the page (when saved) and the marker
        QCOMPARE(JournalFile::present(), QStringList());
        IniFile ini(folders.filePath("zovizez.ini"));
        fileKinds(ini.path(), {DocKind::Card}, {folders.archive(), {}, {}});
        QCOMPARE(ArchiveCheck::problems(module, ini), QStringList());
        JournalFile::setFolder(QString());
    }

    // A batch whose second group saves although its commit's answer is lost: the clerk hears it
    // once, after the handler, and never in the middle of the batch; when a page further on
    // ends the batch, with that page's error.
    void lostAnswerInABatchIsToldOnceAfterIt_data()
    {
        QTest::addColumn<bool>("refusedPageAtTheEnd");
        QTest::newRow("batch ends well") << false;
        QTest::newRow("batch ends with an error") << true;
    }

    void lostAnswerInABatchIsToldOnceAfterIt()
    {
        QFETCH(bool, refusedPageAtTheEnd);
        if (TestDb::engine() != DbConfig::Engine::Postgresql)
            QSKIP("a commit's answer is lost only on the way from a server");
        RelayedArchive office;
        const QString failure = office.open();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const CardPages::Fields lot = lotTwelve();
        QList<CardPages::Staged> batch;
        for (int i = 0; i < 51; ++i)   // two groups: the second one page
            batch.append({lot, office.folders.scan(QString("%1.jpg").arg(i))});
        QString refused;
        if (refusedPageAtTheEnd) {
            const QString notAPicture = office.folders.filePath("scans/x.jpg");
            QFile file(notAPicture);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("no picture") > 0);
            file.close();
            batch.append({lot, notAPicture});
            try {
                PictureCheck::require(notAPicture);
            } catch (const AppError& e) {
                refused = e.message();
            }
            QVERIFY(!refused.isEmpty());
        }

        ScriptedDialogs* dialogs = ScriptedDialogs::install();
        int groups = 0;
        guarded([&] {
            told(CardPages::registerPages(office.module, office.folders.archive(), batch, [&](int) {
                if (++groups == 1)
                    office.relay.cutNextCommit(PgRelay::Cut::AfterCommit);
            }));
            QCOMPARE(dialogs->shown.size(), 0);
        });
        QVERIFY(office.relay.cutHappened());
        QCOMPARE(groups, 2);
        const QString notice("데이터베이스 서버와 연결이 잠시 끊어졌지만 토지대장 등록은(는) 저장되었습니다.");
        if (refusedPageAtTheEnd)
            QCOMPARE(dialogs->texts("error"), QStringList{refused + "\n\n" + notice});
        else
            QCOMPARE(dialogs->texts("message"), QStringList{notice});
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(pagesIn(office.module, office.folders.archive()).size(), 51);
        QCOMPARE(JournalFile::present(), QStringList());
    }

    // The share's folder goes away in the middle of a batch: before the first scan reaches it, or
    // just after it did. The batch stops with the server named, nothing is ever written under the
    // bare mount point, every page stays staged with its scan, and no row is left. What is on the
    // share is out of reach (a copy that reached it, the claims on its names): it stays with its
    // journal, and recovery takes it back once the share is there again. The pages then register as if nothing happened.
    // Reached directly and through a link to the mount point.
    // The root's marker is looked at once a group and once after its moves: a share that goes
    // between two pages, after the last one, or leaving its folders on the local disk under the
    // mount point (the pages then land there) still fails the group before it commits.
    void shareThatDropsMidBatchIsNeverTheLocalDisk_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::addColumn<int>("dropAtCopy");   // 0: when the journal is made durable
        QTest::addColumn<bool>("foldersLeft");
        QTest::newRow("mount point") << false << 0 << false;
        QTest::newRow("link to the mount point") << true << 0 << false;
        QTest::newRow("gone once a copy was on the share") << false << 1 << false;
        QTest::newRow("gone once the last copy was on the share") << false << 3 << false;
        QTest::newRow("gone, its folders left under the mount point") << false << 0 << true;
    }

    void shareThatDropsMidBatchIsNeverTheLocalDisk()
    {
        QFETCH(bool, throughLink);
        QFETCH(int, dropAtCopy);
        QFETCH(bool, foldersLeft);
        if (::geteuid() != 0)
            QSKIP("a mount of the test's own needs root");
        QTemporaryDir dir;
        const QString server = dir.filePath("server");
        const QString mountPoint = dir.filePath("mnt");
        QVERIFY(QDir().mkpath(server) && QDir().mkpath(mountPoint));
        QVERIFY(run("mount", {"--bind", server, mountPoint}));
        const QString drive = throughLink ? dir.filePath("drive") : mountPoint;
        if (throughLink)
            QVERIFY(QFile::link(mountPoint, drive));
        const QString archive = drive + "/토지대장/";

        AppFixture app;
        Setup::addDemoReferenceData(app.module());
        const QString scans = app.appDir() + "scans/";
        for (int i = 1; i <= 3; ++i)
            Scans::write(scans + QString("%1.jpg").arg(i), QSize(40, 30), qRgb(200, 10 * i, 7), "JPG");
        fileKinds(app.iniPath(), {DocKind::Card}, {archive, {}, scans});
        {
            IniFile ini(app.iniPath());
            Settings s(ini);
            s.setServerDir("fileserver\\archive");
            s.setNetDrive(drive);
        }
        std::unique_ptr<Tmain> main = app.startAs("admin", "s3cret!");
        Tcard_insert* w = openRegistration(main.get());
        stageAll(w, 3);
        QCOMPARE(w->staging()->dataRowCount(), 3);

        // The share goes when the journal is made durable (nothing moved yet), or the moment a
        // copy is published on it.
        std::atomic<bool> dropped = false;
        std::atomic<int> copies = 0;
        const QByteArray point = QFile::encodeName(mountPoint);
        Durable::setTrace([&](const char* what, const QString& path) {
            const bool now = dropAtCopy > 0
                ? qstrcmp(what, "rename") == 0 && path.contains("/토지대장/") && ++copies == dropAtCopy
                : qstrcmp(what, "sync") == 0 && path.startsWith(JournalFile::folder());
            if (!now || dropped.exchange(true))
                return;
            ::umount2(point.constData(), MNT_DETACH);
            if (!foldersLeft)
                return;
            QDirIterator it(server, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                QDir().mkpath(mountPoint + it.next().mid(server.size()));
        });
        app.dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        Durable::setTrace({});

        QVERIFY(dropped);
        const QString notConnected = "보관 폴더가 연결되어 있지 않습니다: " + archive
                                     + "\n파일 서버(fileserver\\archive)의 공유 폴더가 연결되어 있는지 확인한 뒤 다시 시도하십시오. "
                                       "새로 만든 저장 폴더이면 환경 설정에서 저장 폴더를 다시 적용하십시오.";
        const QStringList errors = app.dialogs()->texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(notConnected), qPrintable(errors.first()));
        QCOMPARE(everythingUnder(mountPoint), QStringList());
        QCOMPARE(pagesIn(app.module(), server + "/토지대장/"), QStringList());
        QCOMPARE(w->staging()->dataRowCount(), 3);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(QFile::exists(scans + QString("%1.jpg").arg(i)));

        QVERIFY(run("mount", {"--bind", server, mountPoint}));
        // What the next start does first.
        const QStringList recovered = ArchiveRecovery::run(app.module());
        QCOMPARE(recovered, QStringList{"중단된 작업 복구: 토지대장 등록 1건 되돌림"});
        app.dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(app.dialogs()->texts("error").size(), 1);
        const QStringList pages = pagesIn(app.module(), archive);
        QCOMPARE(pages.size(), 3);
        QVERIFY2(!pages.join(' ').contains("missing"), qPrintable(pages.join('\n')));
        IniFile ini(app.iniPath());
        QCOMPARE(ArchiveCheck::problems(app.module(), ini), QStringList());
        QVERIFY2(!everythingUnder(server).join(' ').contains("/.nuridoc-claim-"), qPrintable(everythingUnder(server).join('\n')));
        w->close();
        main.reset();
        QVERIFY(run("umount", {mountPoint}));
    }

    // The file server stops answering (its processes stopped, the connections open) while the
    // clerk registers a batch on the share: the window keeps answering, the batch stops within
    // the time limit with the server's message instead of a permission error minutes later, and
    // once the server answers again recovery leaves every page either stored with its row or in
    // the scan folder. A second 등록, clicked and keyed while the first waits, starts nothing.
    // (How long the window pauses in such a wait is measured by bench_filewait.)
    void stoppedFileServerKeepsTheWindowAnswering()
    {
        ShareOffice office;
        START_OR_SKIP(office);
        AppFixture& app = office.app();
        const QString scans = office.scans();
        const QString archive = office.archive();
        QList<QByteArray> sums;
        for (int i = 1; i <= 3; ++i) {
            Scans::write(scans + QString("%1.jpg").arg(i), QSize(400, 300), qRgb(200, 10 * i, 7), "JPG");
            sums << Scans::checksum(scans + QString("%1.jpg").arg(i));
        }
        Tcard_insert* w = openRegistration(office.main());
        stageAll(w, 3);

        const int limitMs = 2000;
        BoundedIo::setTimeLimit(limitMs);
        QVERIFY(office.samba().pause());
        auto* button = w->part<QPushButton>("suiButton18");
        bool answeredInWait = false;
        QObject thisTest;   // what the timer may touch lives as long as this test
        QTimer::singleShot(300, &thisTest, [&] {
            answeredInWait = app.dialogs()->texts("error").isEmpty();
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(button, Qt::Key_Space);
        });
        app.dialogs()->answers << true << true << true;   // a second registration would be let through
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(button, Qt::LeftButton);
        const qint64 took = clock.elapsed();
        QVERIFY(office.samba().resume());
        BoundedIo::setTimeLimit(BoundedIo::kDefaultLimitMs);

        QVERIFY(answeredInWait);
        QCOMPARE(app.dialogs()->texts("question").size(), 1);
        const QStringList errors = app.dialogs()->texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QString("파일 서버가 응답하지 않습니다 (%1).").arg(office.samba().serverDir())),
                 qPrintable(errors.first()));
        QVERIFY2(took < limitMs + 10000, qPrintable(QString::number(took)));

        // Once the server answers, what was in flight ends, and recovery (the next start) settles it.
        QVERIFY(BoundedIo::waitForStalled(60000));
        const QStringList recovered = ArchiveRecovery::run(app.module());
        QVERIFY2(!recovered.join('\n').contains("실패"), qPrintable(recovered.join('\n')));
        const QStringList pages = pagesIn(app.module(), archive);
        QVERIFY2(!pages.join(' ').contains("missing"), qPrintable(pages.join('\n')));
        QList<QByteArray> found;
        for (const QString& page : pages)
            found << Scans::checksum(page);
        for (const QString& left : QDir(scans).entryList(QDir::Files))
            found << Scans::checksum(scans + left);
        std::sort(found.begin(), found.end());
        std::sort(sums.begin(), sums.end());
        QCOMPARE(found, sums);   // every page once: stored with its row or back in the scan folder
        IniFile ini(app.iniPath());
        QCOMPARE(ArchiveCheck::problems(app.module(), ini), QStringList());
        w->close();
    }

    // The file server stops answering while the clerk reads a stored page: opens it in 토지대장
    // 조회 (a large page stops while it is read in the background), prints it, sends it to the
    // word processor, copies the archive in a batch. Each read ends within the time limit with
    // the server's message, never "파일이 없습니다", and the window goes on serving its events
    // meanwhile.
    void stoppedFileServerEndsEveryRead_data()
    {
        QTest::addColumn<QString>("read");
        QTest::newRow("open in the viewer") << "open";
        QTest::newRow("large page, server stops while it is read") << "open large";
        QTest::newRow("certified copy") << "print";
        QTest::newRow("page to the word processor") << "export";
        QTest::newRow("batch copy") << "batch copy";
    }

    void stoppedFileServerEndsEveryRead()
    {
        QFETCH(QString, read);
        ShareOffice office;
        START_OR_SKIP(office);
        AppFixture& app = office.app();
        const QString scan = Scans::write(office.scans() + "1.jpg", QSize(400, 300), qRgb(20, 200, 7), "JPG");
        CardPages::registerPage(app.module(), office.archive(), {"41001", office.landCard(), "12", "", "", 0}, scan);
        const bool large = read == "open large";
        if (large) {
            // On the server, in place of the page registered: 60 MB, read a part at a time.
            const QString onMount = pagesIn(app.module(), office.archive()).value(0);
            const QString onServer = office.samba().folder() + "/토지대장/" + onMount.mid(office.archive().size());
            QVERIFY(QFile::exists(onServer));
            Scans::write(onServer, QSize(5000, 4000), qRgb(20, 200, 7), "BMP");
        }
        PdfPrints* prints = PdfPrints::install(app.appDir() + "prints");
        DocExport::setOpener([](const QString&) { return true; });

        const int limitMs = 1500;
        QWidget* window = nullptr;
        std::function<void()> act;
        if (read == "batch copy") {
            auto* w = qobject_cast<Tcard_select*>(office.main()->openChild("N52Click"));
            QVERIFY(w && showActive(w));
            const QString target = app.appDir() + "usb";
            QVERIFY(QDir().mkpath(target));
            app.dialogs()->pickedPaths << target;
            QTest::mouseClick(w->part<QPushButton>("redvBrowse"), Qt::LeftButton);
            window = w;
            act = [w, &app] {
                app.dialogs()->answers << true;
                QTest::mouseClick(w->part<QPushButton>("suiButton3"), Qt::LeftButton);
            };
        } else {
            auto* w = qobject_cast<Tcard_view*>(office.main()->openChild("N2Click"));
            QVERIFY(w && showActive(w));
            w->part<QLineEdit>("xjuso3")->setText("12");
            QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
            CodeGrid* grid = w->results();
            const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
            const auto open = [grid, at] {
                QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            };
            if (!read.startsWith("open")) {
                open();   // while the server answers
                QVERIFY(!w->viewer()->isEmpty());
            }
            window = w;
            if (read == "open")
                act = open;
            else if (large)
                act = [open, &office, limitMs] {
                    open();
                    QVERIFY(office.samba().pause());   // the page is on its way
                    QTRY_VERIFY_WITH_TIMEOUT(!office.app().dialogs()->texts("error").isEmpty(), limitMs + 10000);
                };
            else if (read == "print")
                act = [w] { QTest::mouseClick(w->part<QToolButton>("suiButton13"), Qt::LeftButton); };
            else
                act = [w, &app] {
                    app.dialogs()->answers << true;
                    QTest::mouseClick(w->output()->button(ViewFormOutput::Op::ImageToWord), Qt::LeftButton);
                };
        }
        QCOMPARE(app.dialogs()->texts("error"), QStringList());

        BoundedIo::setTimeLimit(limitMs);
        if (!large)
            QVERIFY(office.samba().pause());
        bool answeredInWait = false;
        QObject thisRow;   // what the timer may touch lives as long as this row
        QTimer::singleShot(100, &thisRow, [&] { answeredInWait = app.dialogs()->texts("error").isEmpty(); });
        QElapsedTimer clock;
        clock.start();
        act();
        const qint64 took = clock.elapsed();
        QVERIFY(office.samba().resume());
        BoundedIo::setTimeLimit(BoundedIo::kDefaultLimitMs);

        const QString notAnswering = QString("파일 서버가 응답하지 않습니다 (%1). 서버와 네트워크 상태를 확인한 뒤 다시 시도하십시오.")
                                         .arg(office.samba().serverDir());
        const QStringList errors = app.dialogs()->texts("error");
        QCOMPARE(errors.size(), 1);
        // The batch copy writes what it copies, as a move does, and says what becomes of it.
        if (read == "batch copy")
            QVERIFY2(errors.first().startsWith(notAnswering + "\n"), qPrintable(errors.first()));
        else
            QCOMPARE(errors.first(), notAnswering);
        QVERIFY(answeredInWait);
        QVERIFY2(took < limitMs + 10000, qPrintable(QString::number(took)));
        QCOMPARE(prints->jobs.size(), 0);
        QVERIFY(BoundedIo::waitForStalled(60000));
        DocExport::setOpener(nullptr);
        window->close();
    }
};

NURI_DB_TEST_MAIN(TestShareFaults)
#include "tstdb_sharefaults.moc"
