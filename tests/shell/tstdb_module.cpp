#include "platform/dberror.h"
#include "platform/usernotices.h"
#include "shell/dialect.h"
#include "shell/login.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"

#include "scripteddialogs.h"
#include "testdb.h"

#include <QSqlQuery>
#include <QSqlResult>
#include <QtTest>

#include <dlfcn.h>
#include <stdexcept>

namespace {

// SQLite's own count of the runs of a statement since it was prepared (sqlite3_stmt_status with
// SQLITE_STMTSTATUS_RUN), asked of the library the driver has loaded.
int sqliteRunsSincePrepare(const QSqlQuery& q)
{
    using StmtStatus = int (*)(void*, int, int);
    void* library = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD);
    auto status = library ? reinterpret_cast<StmtStatus>(dlsym(library, "sqlite3_stmt_status")) : nullptr;
    if (!status)
        return -1;
    const QVariant handle = q.driver() ? q.result()->handle() : QVariant();
    void* stmt = handle.isValid() ? *static_cast<void* const*>(handle.constData()) : nullptr;
    const int runs = stmt ? status(stmt, 6 /* SQLITE_STMTSTATUS_RUN */, 0) : -1;
    dlclose(library);
    return runs;
}

} // namespace

class TestModule : public QObject {
    Q_OBJECT

    TestDb* m_db = nullptr;
    Tmodule* m_module = nullptr;

    void addVillage(const QString& code, int township, const QString& name)
    {
        DbQuery q(*m_module, "ExeQuery");
        q.setSql({"insert into c_zipcode (xcode, umgucode, ridongname)", " values (:aa, :bb, :cc)"});
        q.bind(":aa", code);
        q.bind(":bb", township);
        q.bind(":cc", name);
        QCOMPARE(q.execute(), 1);
    }

private slots:
    void init()
    {
        m_db = new TestDb;
        m_module = new Tmodule;
        QVERIFY2(m_module->openDatabase(m_db->config()), qPrintable(m_module->lastError()));
    }

    void cleanup()
    {
        delete m_module;
        delete m_db;
    }

    void insertHandsBackGeneratedKeys()
    {
        DbQuery q(*m_module, "ExeQuery");
        QList<qint64> keys;
        for (const char* name : {"가온읍", "누리면"}) {
            q.setSql({"insert into c_umgu (umguname)", " values (:aa)"});
            q.bind(":aa", QString(name));
            keys << q.insertReturningKey("xcode");
        }
        QVERIFY(keys[0] > 0);
        QCOMPARE(keys[1], keys[0] + 1);

        DbQuery t(*m_module, "TempQuery");
        t.setSql({"select xcode, umguname from c_umgu", " where xcode = :aa"});
        t.bind(":aa", keys[1]);
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.text("umguname"), QString("누리면"));
        QCOMPARE(t.integer("xcode"), keys[1]);
    }

    // The statements written from one column list insert, update and read back the same columns,
    // each value under its own name, on both engines.
    void columnListStatementsRoundTrip()
    {
        const QStringList columns{"xcode", "umgucode", "ridongname"};
        QCOMPARE(ColumnList::names(columns), QString("xcode, umgucode, ridongname"));
        DbQuery q(*m_module, "ExeQuery");
        q.setSql(ColumnList::insertLines("c_zipcode", columns));
        QCOMPARE(q.sql(), QString("insert into c_zipcode (xcode, umgucode, ridongname)  values (:xcode, :umgucode, :ridongname)"));
        q.bind(":ridongname", QString("중앙리"));
        q.bind(":umgucode", 7);
        q.bind(":xcode", QString("41001"));
        QCOMPARE(q.execute(), 1);
        q.setSql({"update c_zipcode set " + ColumnList::assignments({"umgucode", "ridongname"}), " where xcode = :xcode"});
        q.bind(":xcode", QString("41001"));
        q.bind(":ridongname", QString("동리"));
        q.bind(":umgucode", 8);
        QCOMPARE(q.execute(), 1);

        DbQuery t(*m_module, "TempQuery");
        t.setSql({"select " + ColumnList::names(columns) + " from c_zipcode"});
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(QStringList({t.text("xcode"), t.text("umgucode"), t.text("ridongname")}),
                 QStringList({"41001", "8", "동리"}));
    }

    void walkSurvivesSecondSelectAndUpdates()
    {
        addVillage("41001", 1, "중앙리");
        addVillage("41002", 1, "동문리");
        addVillage("41011", 2, "상리");

        DbQuery walk(*m_module, "TempQuery");
        walk.setSql({"select xcode, ridongname from c_zipcode", " order by xcode"});
        walk.open();
        QStringList seen;
        for (; !walk.eof(); walk.next()) {
            DbQuery inner(*m_module, "TempQuery2");
            inner.setSql({"select count(xcode) as n from c_zipcode", " where umgucode = :aa"});
            inner.bind(":aa", 1);
            inner.open();
            DbQuery exeQuery(*m_module, "ExeQuery");
            exeQuery.setSql({"update c_zipcode set ridongname = :aa", " where xcode = :bb"});
            exeQuery.bind(":aa", walk.text("ridongname") + "*");
            exeQuery.bind(":bb", walk.text("xcode"));
            exeQuery.execute();
            seen << walk.text("xcode") + ":" + QString::number(inner.integer("n"));
        }
        QCOMPARE(seen, QStringList({"41001:2", "41002:2", "41011:2"}));
    }

    // Each operation walks rows of its own: a second use of the very same statement (other values)
    // and a core helper selecting too, both inside the walk, leave the walk where it was.
    void nestedUseLeavesTheOuterWalkAlone()
    {
        addVillage("41001", 1, "중앙리");
        addVillage("41002", 1, "동문리");
        addVillage("41011", 2, "상리");
        const QStringList ofTownship{"select xcode from c_zipcode", " where umgucode = :aa", " order by xcode"};

        DbQuery walk(*m_module, "TempQuery");
        walk.setSql(ofTownship);
        walk.bind(":aa", 1);
        walk.open();
        QStringList seen;
        for (; !walk.eof(); walk.next()) {
            DbQuery same(*m_module, "TempQuery");
            same.setSql(ofTownship);
            same.bind(":aa", 2);
            same.open();
            QVERIFY(!checkLogin(*m_module, "nobody", "x").accepted);
            seen << walk.text("xcode") + ":" + same.text("xcode");
        }
        QCOMPARE(seen, QStringList({"41001:41011", "41002:41011"}));
    }

    // A statement is prepared once per connection and run again for every later use of its text.
    void sameTextIsPreparedOnce()
    {
        addVillage("41001", 1, "중앙리");
        const QString text = "select ridongname from c_zipcode where xcode = :aa";
        const int before = m_module->preparedStatementCount();
        for (const char* code : {"41001", "41002", "41001"}) {
            DbQuery q(*m_module, "FuncQuery");
            q.setSql({text});
            q.bind(":aa", QString(code));
            q.open();
            QCOMPARE(q.eof(), QString(code) != "41001");
        }
        QCOMPARE(m_module->preparedStatementCount(), before + 1);
        if (m_module->engine() != DbConfig::Engine::Postgresql) {
            // The file database counts three runs of the one statement it prepared.
            QCOMPARE(sqliteRunsSincePrepare(m_module->statement(text, "FuncQuery")), 3);
            return;
        }
        // The server itself holds one prepared statement of the text and ran it three times.
        DbQuery server(*m_module, "TempQuery");
        server.setSql({"select generic_plans + custom_plans as runs from pg_prepared_statements",
                       " where statement like :aa"});
        server.bind(":aa", "%from c_zipcode where xcode = $1%");
        server.open();
        QCOMPARE(server.recordCount(), 1);
        QCOMPARE(server.integer("runs"), 3);
    }

    // The main window's activation releases what a statement still holds, so no result (and no
    // read lock of a file database) outlives the window that left it; the statements stay prepared.
    void closeAllReleasesOpenResults()
    {
        addVillage("41001", 1, "중앙리");
        QSqlQuery& held = m_module->statement("select xcode from c_zipcode", "TempQuery");
        QVERIFY(held.exec());
        QVERIFY(m_module->hasOpenResult());
        const int prepared = m_module->preparedStatementCount();
        m_module->closeAllQueries();
        QVERIFY(!m_module->hasOpenResult());
        QCOMPARE(m_module->preparedStatementCount(), prepared);

        DbQuery again(*m_module, "TempQuery");
        again.setSql({"select xcode from c_zipcode"});
        again.open();
        QCOMPARE(again.text("xcode"), QString("41001"));
        QVERIFY(!m_module->hasOpenResult());
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            DbTransaction tx(*m_module);
            addVillage("41001", 1, "중앙리");
        }
        {
            DbTransaction tx(*m_module);
            addVillage("41002", 1, "동문리");
            tx.commit();
        }
        DbQuery t(*m_module, "TempQuery");
        t.setSql({"select xcode from c_zipcode"});
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.text("xcode"), QString("41002"));
    }

    // A transaction belongs to the module it is opened on, whatever other module was made since
    // (the setup tool's own, one a check makes and drops): a connection lost in the middle of it
    // is told as work cut off, not quietly reopened under it.
    void transactionIsCountedOnItsOwnModule()
    {
        delete new Tmodule;
        QVERIFY2(m_module->openDatabase(m_db->config()), qPrintable(m_module->lastError()));
        {
            DbTransaction tx(*m_module);
            QCOMPARE(m_module->openTransactions(), 1);
        }
        QCOMPARE(m_module->openTransactions(), 0);
    }

    // Lot numbers are texts of digits; they order and compare as numbers, an empty text as 0.
    void textDigitsOrderAsNumbers()
    {
        addVillage("41001", 1, "10");
        addVillage("41002", 1, "9");
        addVillage("41003", 1, QString());   // a null text is stored as an empty text, never NULL
        addVillage("41004", 1, " 100");
        DbQuery t(*m_module, "TempQuery");
        t.setSql({"select xcode, ridongname from c_zipcode",
                  " where " + Dialect::intOfText("ridongname") + " < :aa",
                  " order by " + Dialect::intOfText("ridongname") + ", xcode"});
        t.bind(":aa", 50);
        t.open();
        QStringList order;
        for (; !t.eof(); t.next())
            order << t.text("xcode");
        QCOMPARE(order, QStringList({"41003", "41002", "41001"}));
    }

    void typedWildcardsMatchOnlyThemselves()
    {
        addVillage("41001", 1, "상%");
        addVillage("41002", 1, "상리");
        DbQuery t(*m_module, "FuncQuery");
        t.setSql({"select xcode from c_zipcode", " where ridongname = :aa"});
        t.bind(":aa", "상%");
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.text("xcode"), QString("41001"));
    }

    // What the clerk must hear although the work ended well is said once the outermost handler
    // is over (never from an event served in the middle of it), and once.
    void noticeIsSaidAfterTheOutermostHandler()
    {
        ScriptedDialogs* dialogs = ScriptedDialogs::install();
        guarded([&] {
            guarded([] { told(Saved<void>{{"저장되었습니다."}}); });
            QCOMPARE(dialogs->shown.size(), 0);
        });
        QCOMPARE(dialogs->texts("message"), QStringList{"저장되었습니다."});
        guarded([] {});
        QCOMPARE(dialogs->shown.size(), 1);

        // A handler ended by any other failure still says what it saved before, with its error.
        guarded([] {
            told(Saved<void>{{"저장되었습니다."}});
            throw std::runtime_error("bad");
        });
        QCOMPARE(dialogs->texts("error"), QStringList{"bad\n\n저장되었습니다."});
        guarded([] {});
        QCOMPARE(dialogs->shown.size(), 2);
    }

    void failedStatementReachesErrorBox()
    {
        ScriptedDialogs* dialogs = ScriptedDialogs::install();
        bool reachedEnd = false;
        guarded([&] {
            DbQuery exeQuery(*m_module, "ExeQuery");
            exeQuery.setSql({"insert into c_nosuchtable (a)", " values (:aa)"});
            exeQuery.bind(":aa", 1);
            exeQuery.execute();
            reachedEnd = true;
        });
        QVERIFY(!reachedEnd);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, QString("error"));
        QVERIFY(dialogs->shown[0].text.startsWith("SQL 문을"));
        // The driver's own words go to the log, not into the clerk's box.
        QVERIFY2(!dialogs->shown[0].text.contains("c_nosuchtable"), qPrintable(dialogs->shown[0].text));

        // Reading a column that a select did not return is an error too, not a silent empty text.
        guarded([&] {
            DbQuery tempQuery(*m_module, "TempQuery");
            tempQuery.setSql({"select xcode from c_umgu"});
            tempQuery.open();
            tempQuery.text("umguname");
        });
        QCOMPARE(dialogs->texts("error").size(), 2);
    }

    void unreachableDatabaseDoesNotOpen()
    {
        DbConfig bad = m_db->config();
        if (bad.engine == DbConfig::Engine::Sqlite)
            bad.file = "/proc/no-such-dir/x.db";
        else
            bad.port = 1;   // nothing listens there
        QVERIFY(!m_module->openDatabase(bad));
        QVERIFY(!m_module->isConnected());
    }
};

NURI_DB_TEST_MAIN(TestModule)
#include "tstdb_module.moc"
