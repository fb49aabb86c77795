// The worker's days of survey-drawing registration with their pages, lots and pay, on each engine.
#include "admin/workerstatus.h"
#include "platform/dberror.h"

#include "appfixture.h"
#include "worktoolsfixture.h"

#include <QtTest>

class TestWorkerStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    int m_worker = 0;

    Tmodule& m() { return m_app->module(); }

    QStringList january()
    {
        return texts(WorkerStatus::dayRows(m(), m_worker, "사용자", QDate(2012, 1, 1), QDate(2012, 1, 31)));
    }

private slots:
    void initTestCase()
    {
        m_app = std::make_unique<AppFixture>();
        m_app->addUser("kim1", "pw", 1);
        m_app->addUser("kim2", "pw", 1);
        const int other = P8_Lib::MemberCodeOfId(m(), "kim1");
        m_worker = P8_Lib::MemberCodeOfId(m(), "kim2");
        // Registered out of time order; the rows follow the day and then the time.
        addDrawing(m(), "2012", m_worker, "20120105", "1730", 0, 0);
        addDrawing(m(), "2012", m_worker, "20120105", "0905", 2, 3);
        addDrawing(m(), "2012", m_worker, "20120103", "1000", 0, 1);
        addDrawing(m(), "2012", m_worker, "20120201", "1000", 0, 1);
        addDrawing(m(), "2012", other, "20120105", "1000", 5, 5);
    }
    void cleanupTestCase() { m_app.reset(); }

    // Every user by code: two users of the same name stay two entries with their own codes.
    void workersByCode()
    {
        QList<int> codes;
        QStringList names;
        for (const WorkerStatus::Worker& w : WorkerStatus::workers(m())) {
            codes << w.code;
            names << w.name;
        }
        QCOMPARE(codes, (QList<int>{m_app->officerCode(), P8_Lib::MemberCodeOfId(m(), "kim1"), m_worker}));
        QCOMPARE(names, (QStringList{"담당자", "사용자", "사용자"}));
    }

    void excessPay_data()
    {
        QTest::addColumn<int>("lots");
        QTest::addColumn<int>("excess");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("threshold") << 2500 << 0;
        QTest::newRow("17.5 to even 18") << 2501 << 18;
        QTest::newRow("35") << 2502 << 35;
        QTest::newRow("52.5 to even 52") << 2503 << 52;
        QTest::newRow("1000 above") << 3500 << 17500;
    }
    void excessPay()
    {
        QFETCH(int, lots);
        QFETCH(int, excess);
        QCOMPARE(WorkerStatus::excessPay(lots), excess);
        QCOMPARE(WorkerStatus::dayPay(lots), excess + 35000);
    }

    void dateRange_data()
    {
        using O = WorkerStatus::DateRange::Outcome;
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("outcome");   // -1: the text is no date
        QTest::newRow("both empty") << "0000-00-00" << "0000-00-00" << int(O::Nothing);
        QTest::newRow("one day") << "2012-01-04" << "2012-01-04" << int(O::Search);
        QTest::newRow("reversed") << "2012-01-05" << "2012-01-04" << int(O::EndBeforeStart);
        QTest::newRow("one empty") << "0000-00-00" << "2012-01-04" << -1;
        QTest::newRow("no such month") << "2012-13-01" << "2012-12-04" << -1;
    }
    void dateRange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, outcome);
        if (outcome < 0)
            QVERIFY_THROWS_EXCEPTION(AppError, WorkerStatus::readRange(from, to));
        else
            QCOMPARE(int(WorkerStatus::readRange(from, to).outcome), outcome);
    }

    // Only the worker's drawings of the range count: a drawing without attachments is one page, one
    // without lots adds none; the day's span runs from its first to its last registration.
    void daysOfTheRange()
    {
        QCOMPARE(january(), (QStringList{"사용자|2012-01-03|10시00분 ~ 10시00분|1|1|0|35000",
                                         "사용자|2012-01-05|09시05분 ~ 17시30분|4|3|0|35000", "T 합계|||5|4|0|70000"}));
        QVERIFY(WorkerStatus::dayRows(m(), m_worker, "사용자", QDate(2011, 1, 1), QDate(2011, 12, 31)).isEmpty());
    }

    // The pay rule holds for the last day as for every other.
    void lastDayEarnsItsExcess()
    {
        {
            DbTransaction tx(m());
            addDrawing(m(), "2012", m_worker, "20120131", "0800", 0, 2503);
            tx.commit();
        }
        QCOMPARE(january().mid(2), (QStringList{"사용자|2012-01-31|08시00분 ~ 08시00분|1|2503|52|35052",
                                                "T 합계|||6|2507|52|105052"}));
    }
};

NURI_DB_TEST_MAIN(TestWorkerStatus)
#include "tstdb_workerstatus.moc"
