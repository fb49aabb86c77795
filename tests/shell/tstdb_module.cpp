#include "platform/dberror.h"
#include "shell/dialect.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"

#include "scripteddialogs.h"
#include "testdb.h"

#include <QtTest>

class TestModule : public QObject {
    Q_OBJECT

    TestDb* m_db = nullptr;
    Tmodule* m_module = nullptr;

    void addVillage(const QString& code, int township, const QString& name)
    {
        SharedQuery& q = m_module->ExeQuery;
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
        SharedQuery& q = m_module->ExeQuery;
        QList<qint64> keys;
        for (const char* name : {"가온읍", "누리면"}) {
            q.setSql({"insert into c_umgu (umguname)", " values (:aa)"});
            q.bind(":aa", QString(name));
            keys << q.insertReturningKey("xcode");
        }
        QVERIFY(keys[0] > 0);
        QCOMPARE(keys[1], keys[0] + 1);

        SharedQuery& t = m_module->TempQuery;
        t.setSql({"select xcode, umguname from c_umgu", " where xcode = :aa"});
        t.bind(":aa", keys[1]);
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.text("umguname"), QString("누리면"));
        QCOMPARE(t.integer("xcode"), keys[1]);
    }

    void walkSurvivesSecondSelectAndUpdates()
    {
        addVillage("41001", 1, "중앙리");
        addVillage("41002", 1, "동문리");
        addVillage("41011", 2, "상리");

        SharedQuery& walk = m_module->TempQuery;
        walk.setSql({"select xcode, ridongname from c_zipcode", " order by xcode"});
        walk.open();
        QStringList seen;
        for (; !walk.eof(); walk.next()) {
            SharedQuery& inner = m_module->TempQuery2;
            inner.setSql({"select count(xcode) as n from c_zipcode", " where umgucode = :aa"});
            inner.bind(":aa", 1);
            inner.open();
            m_module->ExeQuery.setSql({"update c_zipcode set ridongname = :aa", " where xcode = :bb"});
            m_module->ExeQuery.bind(":aa", walk.text("ridongname") + "*");
            m_module->ExeQuery.bind(":bb", walk.text("xcode"));
            m_module->ExeQuery.execute();
            seen << walk.text("xcode") + ":" + QString::number(inner.integer("n"));
        }
        QCOMPARE(seen, QStringList({"41001:2", "41002:2", "41011:2"}));
    }

    void closeAllLeavesEveryQueryClosed()
    {
        for (SharedQuery* q : {&m_module->TempQuery, &m_module->TempQuery2, &m_module->FuncQuery}) {
            q->setSql({"select xcode from c_umgu"});
            q->open();
            QVERIFY(q->isActive());
        }
        m_module->closeAllQueries();
        for (SharedQuery* q : {&m_module->TempQuery, &m_module->TempQuery2, &m_module->ExeQuery, &m_module->FuncQuery})
            QVERIFY(!q->isActive());
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            DbTransaction tx(m_module->ParzDB());
            addVillage("41001", 1, "중앙리");
        }
        {
            DbTransaction tx(m_module->ParzDB());
            addVillage("41002", 1, "동문리");
            tx.commit();
        }
        SharedQuery& t = m_module->TempQuery;
        t.setSql({"select xcode from c_zipcode"});
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.text("xcode"), QString("41002"));
    }

    // Lot numbers are texts of digits; they order and compare as numbers, an empty text as 0.
    void textDigitsOrderAsNumbers()
    {
        addVillage("41001", 1, "10");
        addVillage("41002", 1, "9");
        addVillage("41003", 1, QString());   // a null text is stored as an empty text, never NULL
        addVillage("41004", 1, " 100");
        SharedQuery& t = m_module->TempQuery;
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
        SharedQuery& t = m_module->FuncQuery;
        t.setSql({"select xcode from c_zipcode", " where ridongname = :aa"});
        t.bind(":aa", "상%");
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.text("xcode"), QString("41001"));
    }

    void failedStatementReachesErrorBox()
    {
        ScriptedDialogs* dialogs = ScriptedDialogs::install();
        bool reachedEnd = false;
        guarded([&] {
            m_module->ExeQuery.setSql({"insert into c_nosuchtable (a)", " values (:aa)"});
            m_module->ExeQuery.bind(":aa", 1);
            m_module->ExeQuery.execute();
            reachedEnd = true;
        });
        QVERIFY(!reachedEnd);
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(dialogs->shown[0].kind, QString("error"));
        QVERIFY(dialogs->shown[0].text.startsWith("SQL 문을"));

        // Reading a column that a select did not return is an error too, not a silent empty text.
        guarded([&] {
            m_module->TempQuery.setSql({"select xcode from c_umgu"});
            m_module->TempQuery.open();
            m_module->TempQuery.text("umguname");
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
