/*
 * Tests the lookup side of drawings: searching by lot with optional kind and year filters,
 * stepping the arrows to the neighbouring lot, checking the search form, and building grid texts.
 * Each test starts from a fresh ArchiveDbFixture loaded with demo reference data, which supplies
 * the kind and place names in the expected texts. Tests that need drawings build a DrawingFixture
 * for Ck or Mz, with drawings a, b and c that the data tables refer to by their first grid
 * columns. Ck and Mz run the same search table, so both kinds must behave alike.
 */
#include "drawings/drawingsearch.h"
#include "lots/lotstep.h"
#include "shell/setup.h"
#include "shell/tmodule.h"

#include "drawingfixture.h"
#include "archivefixture.h"
#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DrawingSearch;

// Lets DrawingKind be a QTest data column.
Q_DECLARE_METATYPE(DrawingKind)

class TestDrawingSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    Tmodule* m_module = nullptr;

    // A search for one lot in region 41001; the filters stay off until a test sets them.
    Query lot(const QString& main, const QString& sub, bool san = false)
    {
        Query q;
        q.regionCode = "41001";
        q.san = san;
        q.main = main;
        q.sub = sub;
        return q;
    }

    // Only the first five grid texts are compared. The rest are hidden columns, checked on their
    // own in searchFindsTheDrawingsOfALot.
    QStringList found(DrawingKind kind, const Query& q)
    {
        QStringList out;
        for (const Found& f : search(*m_module, kind, q))
            out << resultRow(*m_module, kind, f).mid(0, 5).join('|');
        return out;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        m_module = &m_dir->module();
        // Supplies the names that resultRow, lotRow and kindNames look up.
        Setup::addDemoReferenceData(*m_module);
    }

    void cleanup()
    {
        m_module = nullptr;
        m_dir.reset();
    }

    // The grid texts, in key order, of the drawings (books) that show a lot, through the filters.
    void searchFindsTheDrawingsOfALot_data()
    {
        QTest::addColumn<DrawingKind>("kind");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("san");
        QTest::addColumn<int>("kindCode");
        QTest::addColumn<QString>("fromYear");
        QTest::addColumn<QString>("toYear");
        QTest::addColumn<QStringList>("rows");
        // Expected first five grid texts of the three fixture drawings.
        const QString a = "1985|지적확정측량|1/1000|7|3";
        const QString b = "1990|분할측량|1/500|12|2";
        const QString c = "1980|지적확정측량|1/600|3|2";
        for (DrawingKind kind : {DrawingKind::Ck, DrawingKind::Mz}) {
            const QByteArray k = kind == DrawingKind::Ck ? "ck " : "mz ";
            QTest::newRow(k + "no sub-number finds only lots without one")
                << kind << "10" << "" << false << 0 << "" << "" << QStringList{a, b};
            // A sub-number of "0" searches the same as an empty one.
            QTest::newRow(k + "sub-number 0 is none") << kind << "10" << "0" << false << 0 << "" << ""
                                                      << QStringList{a, b};
            QTest::newRow(k + "sub-number") << kind << "10" << "9" << false << 0 << "" << "" << QStringList{c};
            QTest::newRow(k + "forest") << kind << "10" << "" << true << 0 << "" << "" << QStringList{c};
            QTest::newRow(k + "kind") << kind << "10" << "" << false << 1 << "" << "" << QStringList{a};
            QTest::newRow(k + "years") << kind << "10" << "" << false << 0 << "1986" << "1995" << QStringList{b};
            // Both ends of the year range count: 1985 and 1990 are kept.
            QTest::newRow(k + "years inclusive") << kind << "10" << "" << false << 0 << "1985" << "1990"
                                                 << QStringList{a, b};
            QTest::newRow(k + "kind and years") << kind << "10" << "" << false << 2 << "1980" << "1989"
                                                << QStringList{};
            QTest::newRow(k + "nothing") << kind << "12" << "" << false << 0 << "" << "" << QStringList{};
        }
    }

    void searchFindsTheDrawingsOfALot()
    {
        QFETCH(DrawingKind, kind);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(bool, san);
        QFETCH(int, kindCode);
        QFETCH(QString, fromYear);
        QFETCH(QString, toYear);
        QFETCH(QStringList, rows);
        DrawingFixture fixture(*m_module, kind, m_dir->archive(), m_dir->scans());
        Query q = lot(main, sub, san);
        // A kind code of 0 in the table means no kind filter.
        q.kindFilter = kindCode != 0;
        q.kind = kindCode;
        // An empty start year turns the year filter off.
        q.yearFilter = !fromYear.isEmpty();
        q.fromYear = fromYear;
        q.toYear = toYear;
        QCOMPARE(found(kind, q), rows);

        // The hidden columns name the row and its stored file.
        if (rows.size() == 1 && rows[0].startsWith("1980")) {
            const QStringList row = resultRow(*m_module, kind, search(*m_module, kind, q)[0]);
            QCOMPARE(row.mid(5), (QStringList{QString::number(fixture.c.xbun), fixture.c.path, fixture.c.name}));
        }
    }

    // The arrows step over the lots of the drawings that pass the filters.
    void arrowsStepToTheNextLot_data()
    {
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("kindCode");
        QTest::addColumn<QString>("next");
        QTest::newRow("up within the main number") << true << "10" << "9" << 0 << "10-10";
        QTest::newRow("up to the next main number") << true << "10" << "10" << 0 << "11-";
        QTest::newRow("up at the highest lot") << true << "11" << "0" << 0 << "none";
        QTest::newRow("down within the main number") << false << "10" << "10" << 0 << "10-9";
        QTest::newRow("down again") << false << "10" << "9" << 0 << "10-1";
        QTest::newRow("down to no sub-number") << false << "10" << "1" << 0 << "10-";
        QTest::newRow("up of one kind") << true << "10" << "1" << 1 << "10-9";
        // No lot of kind 2 lies above 10-1, so the step finds nothing.
        QTest::newRow("up of the other kind") << true << "10" << "1" << 2 << "none";
    }

    void arrowsStepToTheNextLot()
    {
        QFETCH(bool, up);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(int, kindCode);
        QFETCH(QString, next);
        DrawingFixture fixture(*m_module, DrawingKind::Ck, m_dir->archive(),
                               m_dir->scans());
        Query q = lot(main, sub);
        q.kindFilter = kindCode != 0;
        q.kind = kindCode;
        // The lot source carries the query's filters, so the arrows skip lots of drawings the
        // filters drop.
        const LotSource source = lotSource(DrawingKind::Ck, q);
        const auto lot = up ? LotStep::higher(*m_module, source, "41001", main, sub)
                            : LotStep::lower(*m_module, source, "41001", main, sub);
        QCOMPARE(lot ? lot->main + '-' + lot->sub : QString("none"), next);
    }

    // Only drawing c passes the 1980-1984 range. Above 10-1 that leaves 10-9; below it, c has no
    // land lot.
    void yearsFilterTheArrows()
    {
        DrawingFixture fixture(*m_module, DrawingKind::Mz, m_dir->archive(),
                               m_dir->scans());
        Query q = lot("10", "1");
        q.yearFilter = true;
        q.fromYear = "1980";
        q.toYear = "1984";
        // Only C (1980) passes: 10-9 above, nothing of it below 10-1 on land.
        const LotSource source = lotSource(DrawingKind::Mz, q);
        const auto up = LotStep::higher(*m_module, source, "41001", "10", "1");
        QVERIFY(up);
        QCOMPARE(up->main + '-' + up->sub, QString("10-9"));
        QVERIFY(!LotStep::lower(*m_module, source, "41001", "10", "1"));
    }

    // Each row fails one check but may also fail later ones. The expected message shows which
    // check runs first: village and main number, then the year order, then main digits, then sub
    // digits.
    void checksRefuseInTheirOrder_data()
    {
        QTest::addColumn<QString>("village");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("years");
        QTest::addColumn<QString>("refusal");
        // Expected refusals are the message and the form field to focus, joined with '|'.
        const QString reversed = "시작 연도가 범위 연도보다 큽니다! 확인하십시오.|fdate";
        QTest::newRow("no village") << "" << "10" << "" << false << "주소를 입력하십시오!|xjuso1";
        // The years are also reversed here, yet the missing address is reported first.
        QTest::newRow("no main number") << "중앙리" << "" << "" << true << "주소를 입력하십시오!|xjuso1";
        // The main number is not digits either, yet the reversed years are reported first.
        QTest::newRow("years reversed") << "중앙리" << "1a" << "" << true << reversed;
        QTest::newRow("main not digits") << "중앙리" << "1a" << "" << false
                                         << "본번이 숫자가 아닙니다! 확인하십시오.|xjuso3";
        QTest::newRow("sub not digits") << "중앙리" << "1" << "-2" << false
                                        << "부번이 숫자가 아닙니다! 확인하십시오.|xjuso4";
        QTest::newRow("accepted") << "중앙리" << "10" << "0" << false << "";
    }

    void checksRefuseInTheirOrder()
    {
        QFETCH(QString, village);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(bool, years);
        QFETCH(QString, refusal);
        // The years are always 1990 to 1980, so they are refused whenever the years flag is on.
        const CheckResult r = searchCheck(village, main, sub, years, "1990", "1980");
        // No refusal compares as an empty string.
        QCOMPARE(r ? r->message + '|' + r->field : QString(), refusal);
    }

    void lotRowsAndSearchedLot()
    {
        DrawingFixture fixture(*m_module, DrawingKind::Ck, m_dir->archive(),
                               m_dir->scans());
        // The Store is read without a clock, because it only reads drawing c's lots and record
        // here.
        DrawingRecords::Store s(*m_module, DrawingKind::Ck, m_dir->archive());
        const QList<DrawingRecords::Lot> lots = s.lots(fixture.c.xbun);
        QCOMPARE(lotRow(*m_module, lots[0]),
                 (QStringList{"가온읍", "중앙리", "토지", "10", "9", "대", "100", "100"}));
        QCOMPARE(lotRow(*m_module, lots[1]), (QStringList{"가온읍", "중앙리", "임야", "10", "", "임", "200", "200"}));
        // searchedLot gives the index of the lot that matches the query, or -1. Drawing c's land
        // lot is 10-9 and its forest lot is 10-, so a land search for 10- finds neither.
        QCOMPARE(searchedLot(lots, lot("10", "", true)), 1);
        QCOMPARE(searchedLot(lots, lot("10", "9")), 0);
        QCOMPARE(searchedLot(lots, lot("10", "")), -1);
        // The remark text starts with a line holding the volume number 12, then an empty line,
        // then the remark.
        QCOMPARE(remarkText(s.record(fixture.c.xbun)), QString("권 번호 : 12\n\n비고"));
        QCOMPARE(kindNames(*m_module), (QStringList{"지적확정측량", "분할측량", "경계복원측량"}));
    }
};

NURI_DB_TEST_MAIN(TestDrawingSearch)
#include "tstdb_drawingsearch.moc"
