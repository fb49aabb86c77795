/*
 * Exercises the sheet archive functions directly against a fresh database and folder fixture,
 * without any window. Each test registers scans through registerSheet, which moves the scan into a
 * folder named after the region and stores a row. It then checks what searchSheets returns and
 * which files are left under the archive and restore roots. A fixed clock and a restarted random
 * generator make stored names repeatable, so a test can force a second sheet to draw a name that
 * is already taken. The last test fills c_orgwd by hand and checks the original-sheet search, its
 * date conversions and its input check.
 */
#include "drawings/mapsheets.h"
#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace MapSheets;

namespace {
// Every stored name begins with this instant as yyMMddhhmmss, so 2012-03-04 12:05:06 gives the
// prefix 120304120506 that the name patterns below expect.
const QDateTime kNoon(QDate(2012, 3, 4), QTime(12, 5, 6));
Clock fixedClock()
{
    // Each call returns the same instant, so two names drawn in one test can differ only in their
    // random part.
    return [] { return kNoon; };
}
}

class TestMapSheets : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    // Borrowed from m_dir; cleanup clears it before the fixture that owns it is destroyed.
    Tmodule* m_module = nullptr;
    int m_scanNo = 0;

    QString archive() const { return m_dir->archive(); }
    QString restore() const { return m_dir->restore(); }

    QString scan()
    {
        const int n = m_scanNo++;
        return m_dir->scan(QString("s%1.jpg").arg(n), QSize(8, 6), qRgb(20 * n, 10, 10), "JPG");
    }

    Row add(Kind kind, const QString& xcode, const QString& doho, const QString& remark = QString())
    {
        // Registers with scale 3 and member 7 under the fixed clock. The scan file is used up,
        // because registration moves it into the archive.
        return registerSheet(*m_module, kind, archive(), Fields{xcode, doho, 3, remark}, scan(), 7, fixedClock()).value;
    }

    QStringList files(const QString& root)
    {
        // Paths come back relative to root with forward slashes, as in "41001/<name>".
        return Scans::filesUnder(root);
    }

    QStringList dohos(const QList<Row>& rows)
    {
        QStringList out;
        for (const Row& r : rows)
            out << r.doho;
        return out;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        m_module = &m_dir->module();
        // Restarting the generator in each test makes the random part of the first name the same
        // in every test.
        P8_Lib::RestartRandom();
        m_scanNo = 0;
    }

    void cleanup()
    {
        m_module = nullptr;
        m_dir.reset();
    }

    void registrationFilesUnderTheRegionWithAGeneratedName()
    {
        const QString source = scan();
        const Row row = registerSheet(*m_module, Kind::Pd, archive(), Fields{"41001", "12", 3, "비고"}, source, 7,
                                      fixedClock()).value;
        QVERIFY(!QFile::exists(source));
        // The stored path is the region code with a trailing backslash, whatever separator the
        // file system uses on disk.
        QCOMPARE(row.path, QString("41001\\"));
        // The name is the clock stamp, the member number 7 and two to four random digits.
        QVERIFY2(QRegularExpression("^120304120506_7_\\d{2,4}\\.jpg$").match(row.name).hasMatch(), qPrintable(row.name));
        QCOMPARE(files(archive()), QStringList{"41001/" + row.name});
        const QList<Row> found = searchSheets(*m_module, Kind::Pd, "41001", {});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].xbun, row.xbun);
        QCOMPARE(found[0].doho + found[0].remark + found[0].path + found[0].name,
                 QString("12비고41001\\") + row.name);
        QCOMPARE(found[0].xscale, 3);
        // Kinds keep separate rows, so the same region searched as Wd finds nothing.
        QVERIFY(searchSheets(*m_module, Kind::Wd, "41001", {}).isEmpty());
    }

    void aTakenNameIsDrawnAgain()
    {
        // The same clock and a restarted generator draw the first name again: it must not be overwritten.
        const Row first = add(Kind::Wd, "41001", "1");
        // With the same clock, restarting the generator makes the second registration draw exactly
        // the first one's name.
        P8_Lib::RestartRandom();
        const Row second = add(Kind::Wd, "41001", "2");
        QVERIFY(first.name != second.name);
        QCOMPARE(files(archive()).size(), 2);
    }

    void aFailedRowMovesTheFileBack()
    {
        const QString source = scan();
        // Renaming the table makes the row insert fail after the file has been moved, so
        // registration has to move it back.
        QSqlQuery(m_module->ParzDB()).exec("alter table c_wdfile rename to c_wdfile_away");
        QVERIFY_THROWS_EXCEPTION(DbError, registerSheet(*m_module, Kind::Wd, archive(), Fields{"41001", "1", 0, ""},
                                                        source, 7, fixedClock()));
        // The table gets its name back before the checks, or the search below would fail as well.
        QSqlQuery(m_module->ParzDB()).exec("alter table c_wdfile_away rename to c_wdfile");
        QVERIFY(searchSheets(*m_module, Kind::Wd, "41001", {}).isEmpty());
        QVERIFY(QFile::exists(source));
        QVERIFY(files(archive()).isEmpty());
    }

    void aMissingArchiveRootWritesNothing()
    {
        const QString source = scan();
        // The root folder does not exist, so registration refuses with AppError before the source
        // is moved or a row is written.
        QVERIFY_THROWS_EXCEPTION(AppError, registerSheet(*m_module, Kind::Wd, m_dir->filePath("none/"),
                                                         Fields{"41001", "1", 0, ""}, source, 7, fixedClock()));
        QVERIFY(QFile::exists(source));
        QVERIFY(searchSheets(*m_module, Kind::Wd, "41001", {}).isEmpty());
    }

    void sheetRangeComparesIntegers()
    {
        for (const char* d : {"9", "10", "3", "100", "0"})
            add(Kind::Wd, "41001", d);
        add(Kind::Wd, "41002", "5");
        // doho is stored as text. As integers, 3..10 holds 9, 10 and 3, returned in registration
        // order; as text, "9" would sort after "10" and fall outside the range. 100, 0 and the
        // 41002 row are left out.
        QCOMPARE(dohos(searchSheets(*m_module, Kind::Wd, "41001", {true, 3, 10})), (QStringList{"9", "10", "3"}));
        QCOMPARE(dohos(searchSheets(*m_module, Kind::Wd, "41001", {true, 9, 9})), QStringList{"9"});
        // With the range switched off the bounds are ignored, even bounds that match no sheet.
        QCOMPARE(dohos(searchSheets(*m_module, Kind::Wd, "41001", {false, 50, 60})),
                 (QStringList{"9", "10", "3", "100", "0"}));
    }

    void reversedRangeIsRefused()
    {
        // A switched-on range whose start exceeds its end is refused with its message and the
        // field name "f_doho1".
        QCOMPARE(rangeCheck({true, 5, 3}),
                 CheckResult(Refusal{"시작 도호가 범위 도호보다 큽니다! 확인하십시오.", "f_doho1", true}));
        // Switched off, the same bounds pass, and equal bounds pass too.
        QVERIFY(!rangeCheck({false, 5, 3}));
        QVERIFY(!rangeCheck({true, 3, 3}));
    }

    void correctionInTheSameRegionKeepsTheFile()
    {
        const Row row = add(Kind::Wd, "41001", "1");
        const Row changed = modifySheet(*m_module, Kind::Wd, archive(), row, Fields{"41001", "2", 5, "새"}, 7,
                                        fixedClock()).value;
        // In the same region the file keeps both its folder and its name, while doho, remark and
        // scale change.
        QCOMPARE(changed.path + changed.name, row.path + row.name);
        const Row stored = searchSheets(*m_module, Kind::Wd, "41001", {}).value(0);
        QCOMPARE(stored.doho + stored.remark + QString::number(stored.xscale), QString("2새5"));
        QCOMPARE(files(archive()), QStringList{"41001/" + row.name});
    }

    void correctionToAnotherRegionMovesTheFile()
    {
        const Row row = add(Kind::Pd, "41001", "1");
        // The member is 9 here, so the new name carries _9_ instead of the _7_ it had at
        // registration.
        const Row moved = modifySheet(*m_module, Kind::Pd, archive(), row, Fields{"41002", "1", 3, ""}, 9,
                                      fixedClock()).value;
        QCOMPARE(moved.path, QString("41002\\"));
        QVERIFY(moved.name.startsWith("120304120506_9_"));
        QCOMPARE(files(archive()), QStringList{"41002/" + moved.name});
        QVERIFY(searchSheets(*m_module, Kind::Pd, "41001", {}).isEmpty());
        const Row stored = searchSheets(*m_module, Kind::Pd, "41002", {}).value(0);
        QCOMPARE(stored.path + stored.name, moved.path + moved.name);
    }

    void correctionOfAVanishedRowMovesTheFileBack()
    {
        Row row = add(Kind::Wd, "41001", "1");
        Row gone = row;
        // No row carries this key, so the update finds nothing to change after the file has been
        // moved toward 41002.
        gone.xbun += 100;
        QVERIFY_THROWS_EXCEPTION(AppError, modifySheet(*m_module, Kind::Wd, archive(), gone,
                                                       Fields{"41002", "1", 0, ""}, 7, fixedClock()));
        QCOMPARE(files(archive()), QStringList{"41001/" + row.name});
    }

    void restoreNeverOverwrites()
    {
        QDir().mkpath(restore());
        const Row a = add(Kind::Wd, "41001", "1");
        const QString first = restoreSheet(*m_module, Kind::Wd, archive(), restore(), a, fixedClock()).value;
        QCOMPARE(QFileInfo(first).fileName(), "re_" + a.name);
        QVERIFY(searchSheets(*m_module, Kind::Wd, "41001", {}).isEmpty());

        // A second sheet with the same stored name (another region's folder) meets the taken "re_" name.
        QFile older(first);
        QVERIFY(older.open(QIODevice::ReadOnly));
        const QByteArray olderBytes = older.readAll();
        older.close();
        // Restarting the generator gives sheet b the same stored name as a, but in the 41002
        // folder.
        P8_Lib::RestartRandom();
        const Row b = add(Kind::Wd, "41002", "1");
        QCOMPARE(b.name, a.name);
        const QString second = restoreSheet(*m_module, Kind::Wd, archive(), restore(), b, fixedClock()).value;
        // A fresh name is built from "re_", the clock stamp and two to four digits, without the
        // member part.
        QVERIFY2(QRegularExpression("^re_120304120506\\d{2,4}\\.jpg$").match(QFileInfo(second).fileName()).hasMatch(),
                 qPrintable(second));
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), olderBytes);
        QCOMPARE(files(restore()).size(), 2);
        QVERIFY(files(archive()).isEmpty());
    }

    void orgwdSearchComparesSheetsAndDatesAsIntegers()
    {
        DbQuery q(*m_module, "ExeQuery");
        const QList<QStringList> rows = {{"41001", "9", "19150301", "19301231"},
                                         {"41001", "10", "19201231", "19410101"},
                                         {"41001", "11", "19210101", "19350615"},
                                         {"41002", "9", "19160101", "19320101"}};
        for (const QStringList& r : rows) {
            q.setSql({"insert into c_orgwd (xcode, doho, sdate, edate, xscale, path, name)",
                      " values (:aa, :bb, :cc, :dd, :ee, :ff, :gg)"});
            q.bind(":aa", r[0]);
            q.bind(":bb", r[1]);
            q.bind(":cc", r[2]);
            q.bind(":dd", r[3]);
            q.bind(":ee", 6);
            q.bind(":ff", r[0] + "\\");
            q.bind(":gg", r[1] + ".jpg");
            q.execute();
        }
        auto found = [&](const OrgSearch& s) {
            QStringList out;
            for (const OrgSheet& o : searchOrgSheets(*m_module, s))
                out << o.doho;
            return out;
        };
        // The fields are the region, the sheet range, the start-date range and the end-date range.
        // All ranges are off here, so the three 41001 rows come back.
        OrgSearch s{"41001", {}, {}, {}};
        QCOMPARE(found(s), (QStringList{"9", "10", "11"}));
        s.sheets = {true, 9, 10};
        QCOMPARE(found(s), (QStringList{"9", "10"}));
        s.sheets = {};
        s.start = {true, "1915-01-01", "1920-12-31"};
        // Start dates 19150301 and 19201231 fall in the range, the second on its upper bound;
        // sheet 11's 19210101 is one day after.
        QCOMPARE(found(s), (QStringList{"9", "10"}));
        s.start = {};
        s.end = {true, "1930-01-01", "1940-12-31"};
        // End dates 19301231 and 19350615 fall between 1930-01-01 and 1940-12-31; sheet 10's
        // 19410101 does not.
        QCOMPARE(found(s), (QStringList{"9", "11"}));
        QCOMPARE(dashedDate("19150301"), QString("1915-03-01"));
        QCOMPARE(dateParameter("1920-12-31"), 19201231);
        // A date with spaces where digits belong is refused, and the refusal names the field
        // edate2.
        s.end = {true, "1930-01-01", "1940-1 -  "};
        QCOMPARE(orgSearchCheck(s), CheckResult(Refusal{"잘못된 일자 형식입니다! 확인하십시오.", "edate2", true}));
    }
};

NURI_DB_TEST_MAIN(TestMapSheets)
#include "tstdb_mapsheets.moc"
