// The nine counts of "파일 분석" on a small archive, on each engine, and the scratch tables that two
// desktops share without mixing their counts.
#include "admin/filestatistics.h"

#include "appfixture.h"
#include "worktoolsfixture.h"

#include <QtTest>

class TestFileStatistics : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

    Tmodule& m() { return m_app->module(); }

    QStringList scratchRows()
    {
        DbQuery q(m(), "TempQuery");
        q.setSql({"select xdate, xcount from c_azck"});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.text("xdate") + ":" + q.text("xcount");
        q.setSql({"select xcode, gubun, xcount from c_azcard"});
        q.open();
        for (; !q.eof(); q.next())
            out << q.text("xcode") + ":" + q.text("gubun") + ":" + q.text("xcount");
        return out;
    }

private slots:
    void initTestCase()
    {
        m_app = std::make_unique<AppFixture>();
        addCountingFixture(m());
    }
    void cleanupTestCase() { m_app.reset(); }

    void reports_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("progress");
        // Progress follows each report's walk: level-3 entries (0, 1), result rows (2, 3), years
        // (4, 5, 7); the area books and master drawings walk nothing and show none.
        // Report 0 and 1 count only pages of registered level-3 entries (the page of 999 stays out);
        // "고아" has no level-2 parent and so counts as book branch; 임야카드 has no page.
        QTest::newRow("0 card and book") << 0 << QStringList{"카드|4", "부책|2", "T 합계|6"}
                                         << QList<int>{20, 40, 60, 80, 100};
        QTest::newRow("1 by region") << 1
                                     << QStringList{"41001|가온읍|중앙리|카드|3", "41001|가온읍|중앙리|부책|1",
                                                    "41011|누리면|상리|카드|1", "41011|누리면|상리|부책|1",
                                                    "T 합계||||6"}
                                     << QList<int>{20, 40, 60, 80, 100};
        QTest::newRow("2 by classification")
            << 2
            << QStringList{"41001|가온읍|중앙리|토지|카드|토지카드|3", "41001|가온읍|중앙리|토지|부책|토지대장부|1",
                           "41002|가온읍|동문리|자료없슴|자료없슴|자료없슴|1", "41011|누리면|상리|토지|카드|토지카드|1",
                           "41011|누리면|상리|자료없슴|자료없슴|고아|1", "T 합계||||||7"}
            << QList<int>{20, 40, 60, 80, 100};
        QTest::newRow("3 by side")
            << 3
            << QStringList{"41001|가온읍|중앙리|토지|카드|토지카드|앞면|2",
                           "41001|가온읍|중앙리|토지|카드|토지카드|뒷면|1",
                           "41001|가온읍|중앙리|토지|부책|토지대장부|앞면|1", "41002|가온읍|동문리|자료없슴|자료없슴|자료없슴|앞면|1",
                           "41011|누리면|상리|토지|카드|토지카드|앞면|1", "41011|누리면|상리|자료없슴|자료없슴|고아|앞면|1",
                           "T 합계|||||||7"}
            << QList<int>{16, 33, 50, 66, 83, 100};
        // A volume without pages counts 0 pages.
        QTest::newRow("4 change resolutions") << 4 << QStringList{"2001|2|3", "2003|1|2", "T 합계|3|5"}
                                              << QList<int>{50, 100};
        QTest::newRow("5 replotting plans") << 5 << QStringList{"1999|1|1", "T 합계|1|1"} << QList<int>{100};
        QTest::newRow("6 area books") << 6 << QStringList{"2010|2", "2011|1", "T 합계|3"} << QList<int>{};
        // A drawing without attachments counts 0; the total adds drawings and attachments.
        QTest::newRow("7 survey drawings") << 7 << QStringList{"2005|2|2", "2006|1|1", "S 소계|3|3", "T 합계||6"}
                                           << QList<int>{50, 100};
        QTest::newRow("8 master drawings") << 8 << QStringList{"41001|가온읍|중앙리|2", "41011|누리면|상리|1", "T 합계|||3"}
                                            << QList<int>{};
    }

    void reports()
    {
        QFETCH(int, report);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, progress);
        QList<int> shown;
        QCOMPARE(texts(FileStatistics::run(m(), report, [&](int p) { shown << p; })), rows);
        QCOMPARE(shown, progress);
        QCOMPARE(FileStatistics::layouts().at(report).columns.size(), rows.first().count('|') + 1);
    }

    // Rows another desktop left in the scratch tables are not counted, and a run commits none of
    // its own, so no other desktop's run can ever count them.
    void scratchRowsStayWithTheirRun()
    {
        runSql(m(), "insert into c_azck (xdate, xcount) values (:aa, :bb)", {"1", 100});
        runSql(m(), "insert into c_azck (xdate, xcount) values (:aa, :bb)", {"2005", 100});
        runSql(m(), "insert into c_azcard (xcode, gubun, xzero, xcount) values (:aa, :bb, :cc, :dd)",
               {"41001", 1, 0, 100});
        const QStringList before = scratchRows();
        QList<int> progress;
        QCOMPARE(texts(FileStatistics::run(m(), 0, [&](int p) { progress << p; })),
                 (QStringList{"카드|4", "부책|2", "T 합계|6"}));
        QCOMPARE(progress, (QList<int>{20, 40, 60, 80, 100}));   // one step per level-3 entry
        QCOMPARE(texts(FileStatistics::run(m(), 1)).last(), QString("T 합계||||6"));
        QCOMPARE(texts(FileStatistics::run(m(), 7)).first(), QString("2005|2|2"));
        QCOMPARE(scratchRows(), before);
        runSql(m(), "delete from c_azck", {});
        runSql(m(), "delete from c_azcard", {});
    }

    // Runs last: it empties the archive.
    void emptyArchiveGivesOnlyTheTotal()
    {
        for (const char* table : {"c_cardfile", "c_ckfile", "c_ckextfile"})
            runSql(m(), QString("delete from ") + table, {});
        QCOMPARE(texts(FileStatistics::run(m(), 0)), QStringList{"T 합계|0"});
        QCOMPARE(texts(FileStatistics::run(m(), 1)), QStringList{"T 합계||||0"});
        QCOMPARE(texts(FileStatistics::run(m(), 7)), (QStringList{"S 소계|0|0", "T 합계||0"}));
    }
};

NURI_DB_TEST_MAIN(TestFileStatistics)
#include "tstdb_filestatistics.moc"
