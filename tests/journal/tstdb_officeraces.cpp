#include "drawings/drawingcorrection.h"
#include "drawings/mapsheets.h"
#include "land_registers/cardpages.h"
#include "platform/archiveroot.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "shell/archivecheck.h"
#include "shell/archiveoperation.h"
#include "shell/archivepath.h"
#include "shell/dbquery.h"
#include "resolutions_plans/volumemaintenance.h"
#include "resolutions_plans/volumes.h"

#include "archivefixture.h"
#include "pgrelay.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <thread>

// What an office with several desktops and one database server does to an operation: a commit
// that lands on the server after the connection dropped, a page another desktop corrected while
// this one had it open. Every page ends up once: stored with its row, or back where it came from.
class TestOfficeRaces : public QObject {
    Q_OBJECT

    // Sessions on this test's database other than the module's own.
    static qint64 otherSessions(Tmodule& module)
    {
        DbQuery q(module, "TempQuery");
        q.setSql({"select count(pid) as n from pg_stat_activity",
                  " where datname = current_database() and pid <> pg_backend_pid()"});
        q.open();
        return q.integer("n");
    }

    // Runs one operation as another desktop: a process of its own with its own connection.
    static int otherDesktop(const QString& appDir, const QStringList& args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(CRASH_DRIVER, QStringList{appDir} + args);
        if (!p.waitForFinished(60000))
            p.kill();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

private slots:
    // The COMMIT reaches the server, the connection drops at once and the server takes seconds to
    // commit. The outcome is read only once that transaction is over: saved and said so, or not
    // saved with the scan back; a commit that outlasts the wait is left to recovery, never guessed.
    void commitThatLandsLateIsWaitedFor_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("commit lands after the drop") << int(PgRelay::Cut::WhileCommitting) << 15000 << "saved";
        QTest::newRow("commit never arrives") << int(PgRelay::Cut::BeforeCommit) << 15000 << "undone";
        QTest::newRow("commit outlasts the wait") << int(PgRelay::Cut::WhileCommitting) << 300 << "not known";
        // Recovery (the next start, --repair) may come while the server still commits.
        QTest::newRow("recovery while the commit runs") << int(PgRelay::Cut::WhileCommitting) << 300 << "recovered at once";
    }

    void commitThatLandsLateIsWaitedFor()
    {
        QFETCH(int, cut);
        QFETCH(int, waitMs);
        QFETCH(QString, outcome);
        if (TestDb::engine() != DbConfig::Engine::Postgresql)
            QSKIP("a commit lands late only on a server");
        ArchiveDbFixture fx;
        PgRelay relay(fx.db().config().host, fx.db().config().port);
        // A commit that takes seconds on the server: a slow disk, a standby that must confirm it.
        QSqlQuery ddl(fx.module().ParzDB());
        QVERIFY2(ddl.exec("create function slow_commit() returns trigger language plpgsql as "
                          "$$ begin perform pg_sleep(5); return null; end $$")
                     && ddl.exec("create constraint trigger slow_commit after insert on c_cardfile deferrable initially "
                                 "deferred for each row execute function slow_commit()"),
                 qPrintable(ddl.lastError().text()));
        DbConfig viaRelay = fx.db().config();
        viaRelay.port = relay.port();
        Tmodule& module = fx.module();
        QVERIFY2(module.openDatabase(viaRelay), qPrintable(module.lastError()));
        const QString scan = fx.scan("1.jpg");
        CardPages::Fields lot;
        lot.xcode = "41001";
        lot.juso1 = "12";

        ArchiveOperation::setSettleLimit(waitMs);
        relay.cutNextCommit(PgRelay::Cut(cut));
        QString said;
        QStringList notices;
        try {
            notices = CardPages::registerPage(module, fx.archive(), lot, scan).notices;
        } catch (const AppError& e) {
            said = e.message();
        }
        ArchiveOperation::setSettleLimit(15000);
        QVERIFY(relay.cutHappened());
        if (outcome == "recovered at once") {
            QVERIFY2(otherSessions(module) > 0, "the commit is still running on the server");
            ArchiveOperation::setSettleLimit(waitMs);
            const QStringList early = ArchiveRecovery::run(module);
            ArchiveOperation::setSettleLimit(15000);
            QCOMPARE(early, QStringList{"중단된 작업 복구 실패: 토지대장 등록\n데이터베이스 서버가 이 작업을 아직 저장하고 "
                                        "있습니다. 저장이 끝나면 다음 시작 때 마무리하거나 되돌립니다."});
            QVERIFY(!QFile::exists(scan));   // nothing was moved back
        }
        // The cut transaction is over on the server before anything is counted.
        QTRY_COMPARE_WITH_TIMEOUT(otherSessions(module), 0, 30000);

        if (outcome == "saved") {
            QCOMPARE(said, QString());
            QCOMPARE(notices, QStringList{"데이터베이스 서버와 연결이 잠시 끊어졌지만 토지대장 등록은(는) 저장되었습니다."});
        } else if (outcome == "undone") {
            QCOMPARE(said, QString("데이터베이스 서버와 연결이 끊어져 토지대장 등록을(를) 저장하지 못했습니다. 옮긴 파일은 "
                                   "제자리로 되돌립니다. 다시 시도하십시오."));
        } else {
            QVERIFY2(said.startsWith("데이터베이스 서버와 연결이 끊어져 토지대장 등록이(가) 저장되었는지 아직 알 수 없습니다. "
                                     "옮긴 파일은 그대로 두었습니다."),
                     qPrintable(said));
            QVERIFY(!QFile::exists(scan));   // the files stay where they were put
            QCOMPARE(ArchiveRecovery::run(module), QStringList{"중단된 작업 복구: 토지대장 등록 1건 마무리"});
        }
        // The scan exactly once: stored with its row, or back in the scan folder.
        const bool saved = outcome != "undone";
        const QStringList pages = cardPagesIn(module, fx.archive());
        QCOMPARE(pages.size(), saved ? 1 : 0);
        QVERIFY2(!pages.join(' ').contains("missing"), qPrintable(pages.join('\n')));
        QCOMPARE(QFile::exists(scan), !saved);
        QCOMPARE(JournalFile::present(), QStringList());
        const QString iniPath = fx.filePath("zovizez.ini");
        fileKinds(iniPath, {DocKind::Card}, {fx.archive(), {}, {}});
        IniFile ini(iniPath);
        QCOMPARE(ArchiveCheck::problems(module, ini), QStringList());
    }

    // Two desktops have the same page open; the other one corrects or restores it first. This
    // one's correction is refused, saying another desktop changed the page (or that it is gone) and to search again,
    // before any file moves: nothing is lost, no row is left without its file, and a page number
    // that moved on is never taken for another page.
    void pageAnotherDesktopChangedIsRefused_data()
    {
        QTest::addColumn<QString>("other");   // what the other desktop does first
        QTest::addColumn<QString>("here");    // what this desktop then does with what it loaded
        QTest::addColumn<QString>("said");
        const QString changed = "다른 컴퓨터에서 이 자료를 먼저 수정하거나 복구했습니다. 다시 검색한 뒤 작업하십시오.";
        QTest::newRow("land register corrected twice") << "card-modify" << "card-modify" << changed;
        QTest::newRow("land register restored, then corrected")
            << "card-restore" << "card-modify" << "수정할 서류가 더 이상 없습니다. 다시 검색하십시오.";
        QTest::newRow("land register corrected, then restored") << "card-modify" << "card-restore" << changed;
        QTest::newRow("map sheet corrected, then restored") << "sheet-modify" << "sheet-restore" << changed;
        QTest::newRow("drawing moved to another year, then corrected") << "drawing-year" << "drawing-modify" << changed;
        QTest::newRow("attachment restored twice") << "attachment-restore" << "attachment-restore" << changed;
        QTest::newRow("index sheet restored twice") << "index-restore" << "index-restore" << changed;
        QTest::newRow("volume page restored, then the next one") << "page-restore" << "page-restore" << changed;
    }

    void pageAnotherDesktopChangedIsRefused()
    {
        QFETCH(QString, other);
        QFETCH(QString, here);
        QFETCH(QString, said);
        ArchiveDbFixture fx;
        Tmodule& module = fx.module();
        const QString archive = fx.archive();
        const QString restore = fx.restore();
        const QString iniPath = fx.filePath("zovizez.ini");
        fx.db().writeIni(iniPath);
        fileKinds(iniPath, {DocKind::Card, DocKind::Idn, DocKind::Wd, DocKind::Ck}, {archive, restore, fx.scans()});
        QStringList picked;
        for (int i = 1; i <= 4; ++i)
            picked << fx.scan(QString("%1.jpg").arg(i), QSize(8, 6), qRgb(40 * i, 10, 7), "JPG");

        // The page as this desktop's window loaded it, and what it does with it later.
        QString key;
        std::function<void()> act;
        if (other.startsWith("card")) {
            CardPages::Fields lot;
            lot.xcode = "41001";
            lot.juso1 = "7";
            const CardPages::Row row = CardPages::registerPage(module, archive, lot, picked.at(0)).value;
            key = QString::number(row.xbun);
            act = [&, row] {
                if (here == "card-restore") {
                    CardPages::restorePage(module, archive, restore, row);
                    return;
                }
                CardPages::Fields changed = row;
                changed.juso1 = "8";
                CardPages::modifyPage(module, archive, row, changed, CardPages::Layout::ByRegion);
            };
        } else if (other.startsWith("sheet")) {
            const MapSheets::Row row = MapSheets::registerSheet(module, MapSheets::Kind::Wd, archive,
                                                                MapSheets::Fields{"41001", "12", 3, ""}, picked.at(0), 7)
                                           .value;
            key = QString::number(row.xbun);
            act = [&, row] { MapSheets::restoreSheet(module, MapSheets::Kind::Wd, archive, restore, row); };
        } else if (other.startsWith("page")) {
            const VolumeKind& t = VolumeKind::of(DocKind::Idn);
            Volume v;
            v.sdate = "2005";
            v.kname = "A-1";
            v.bname = "결의서";
            const qint64 xcode = Volumes::registerVolume(module, t, archive, v, picked.mid(0, 3)).value.volume.xcode;
            key = QString::number(xcode);
            const VolumePage second = Volumes::pagesOf(module, t, xcode).at(1);
            act = [&, second] { VolumeMaintenance::restorePage(module, VolumeKind::of(DocKind::Idn), archive, restore, second); };
        } else {
            const DrawingRecords::Record r = registerSurveyDrawing(module, archive, picked);
            DrawingRecords::Store store(module, DrawingKind::Ck, archive);
            key = QString::number(r.xbun);
            const DrawingRecords::Attachment attachment = store.attachments(r.xbun).value(0);
            const DrawingRecords::IndexSheet sheet = store.indexSheets(12).value(0);
            act = [&, r, attachment, sheet] {
                DrawingCorrection::Corrector corrector(module, DrawingKind::Ck, archive, restore);
                if (here == "drawing-modify") {
                    DrawingRecords::Record edited = r;
                    edited.doho = "8";
                    corrector.modifyBundle(edited, 1);
                } else if (here == "attachment-restore") {
                    corrector.restoreAttachment(attachment);
                } else {
                    corrector.restoreIndexSheet(sheet);
                }
            };
        }
        QStringList args{other, archive};
        if (other.endsWith("-restore"))
            args << restore;
        if (other != "index-restore")
            args << key;
        if (other == "drawing-year")
            args << "1986";
        QCOMPARE(otherDesktop(fx.path(), args), 0);
        const QStringList filesBefore = fx.filesUnder("archive") + fx.filesUnder("restore");

        QString refused;
        try {
            act();
        } catch (const AppError& e) {
            refused = e.message();
        }
        QCOMPARE(refused, said);
        QCOMPARE(fx.filesUnder("archive") + fx.filesUnder("restore"), filesBefore);
        QCOMPARE(JournalFile::present(), QStringList());
        IniFile ini(iniPath);
        QCOMPARE(ArchiveCheck::problems(module, ini), QStringList());
    }

    // The other desktop is in the middle of its correction (its file moved, its row changed, its
    // commit not yet sent) when this one corrects the same page: this one waits for it, then
    // hears that the page was changed, and moves nothing.
    void correctionWaitsForTheOtherDesktopsCorrection()
    {
        if (TestDb::engine() != DbConfig::Engine::Postgresql)
            QSKIP("a file database lets one desktop write at a time");
        ArchiveDbFixture fx;
        Tmodule& module = fx.module();
        CardPages::Fields lot;
        lot.xcode = "41001";
        lot.juso1 = "7";
        const CardPages::Row row = CardPages::registerPage(module, fx.archive(), lot, fx.scan("1.jpg")).value;
        const QString from = ArchivePath::fileIn(fx.archive(), row.path, row.name);
        const QString to = ArchivePath::fileIn(fx.archive(), row.path, "moved.jpg");

        std::atomic<int> step = 0;   // 1: the other desktop moved and holds its row; 2: it committed
        QString otherFailed;
        std::thread other([&] {
            const DbConfig c = fx.db().config();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "other desktop");
                db.setHostName(c.host);
                db.setPort(c.port);
                db.setDatabaseName(c.name);
                db.setUserName(c.user);
                db.setPassword(c.password);
                QSqlQuery q(db);
                if (!db.open() || !db.transaction()
                    || !q.exec(QString("update c_cardfile set name = 'moved.jpg' where xbun = %1").arg(row.xbun))
                    || !QFile::rename(from, to)) {
                    otherFailed = "the other desktop could not start: " + db.lastError().text() + q.lastError().text();
                    step = 2;
                } else {
                    step = 1;
                    // Commits once this desktop's statement waits for its row.
                    const QDeadlineTimer deadline(60000);
                    QSqlDatabase watch = QSqlDatabase::cloneDatabase(db, "watch");
                    watch.open();
                    QSqlQuery waiting(watch);
                    while (!deadline.hasExpired()
                           && !(waiting.exec("select pid from pg_stat_activity where datname = current_database() "
                                             "and wait_event_type = 'Lock'")
                                && waiting.next()))
                        QThread::msleep(10);
                    watch.close();
                    db.commit();
                    step = 2;
                }
                db.close();
            }
            QSqlDatabase::removeDatabase("watch");
            QSqlDatabase::removeDatabase("other desktop");
        });
        QTRY_VERIFY_WITH_TIMEOUT(step > 0, 30000);

        QString said;
        try {
            CardPages::Fields changed = row;
            changed.juso1 = "8";
            CardPages::modifyPage(module, fx.archive(), row, changed, CardPages::Layout::ByRegion);
        } catch (const AppError& e) {
            said = e.message();
        }
        other.join();
        QVERIFY2(otherFailed.isEmpty(), qPrintable(otherFailed));
        QCOMPARE(said, QString("다른 컴퓨터에서 이 자료를 먼저 수정하거나 복구했습니다. 다시 검색한 뒤 작업하십시오."));
        QCOMPARE(cardPagesIn(module, fx.archive()), QStringList{to});
        QCOMPARE(JournalFile::present(), QStringList());
    }
};

NURI_DB_TEST_MAIN(TestOfficeRaces)
#include "tstdb_officeraces.moc"
