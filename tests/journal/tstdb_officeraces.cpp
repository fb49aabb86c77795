#include "land_registers/cardpages.h"
#include "platform/archiveroot.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "platform/usernotices.h"
#include "shell/archivecheck.h"
#include "shell/archiveoperation.h"
#include "shell/dbquery.h"

#include "archivefixture.h"
#include "pgrelay.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// What an office with several desktops and one database server does to an operation: a commit
// that lands on the server after the connection dropped. Every page ends up once: stored with its
// row, or back where it came from.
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
                          "$$ begin perform pg_sleep(3); return null; end $$")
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
        try {
            CardPages::registerPage(module, fx.archive(), lot, scan);
        } catch (const AppError& e) {
            said = e.message();
        }
        ArchiveOperation::setSettleLimit(15000);
        QVERIFY(relay.cutHappened());
        const QStringList notices = UserNotices::take();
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
};

NURI_DB_TEST_MAIN(TestOfficeRaces)
#include "tstdb_officeraces.moc"
