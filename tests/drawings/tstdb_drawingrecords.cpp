/*
 * Tests how DrawingRecords::Store files scanned drawings into the archive and writes their
 * database rows. Each test gets a fresh ArchiveDbFixture from init(), which holds the archive and
 * scan folders and the database module. Stores are built with a fixed clock, so the time stamp
 * that separates clashing names is always kStamp. The random generator is restarted before each
 * test, so drawn names repeat from run to run. Tests check moved files, table rows, what reads
 * back through the Store, and that a failure leaves sources, archive and tables as they were.
 */
#include "drawings/drawingrecords.h"
#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace DrawingRecords;

namespace {
// The moment every stamped name and insert time comes from: 2012-03-04 12:05:06.
const QDateTime kNoon(QDate(2012, 3, 4), QTime(12, 5, 6));
// kNoon as two-digit year, month, day, hour, minute and second: 12 03 04 12 05 06 gives
// "120304120506".
const QString kStamp = "120304120506";
// Makes every Store in these tests see the same moment, so a second register in a test falls in
// the same second as the first and reuses the stamp.
Clock fixedClock()
{
    return [] { return kNoon; };
}
}

class TestDrawingRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    Tmodule* m_module = nullptr;

    QString archive() const { return m_dir->archive(); }
    QString scans() const { return m_dir->scans(); }

    // Writes a small 8x6 BMP under the scan folder and returns its path. A different colour gives
    // different bytes, so a test can tell which file ended up where.
    QString scan(const QString& name, QRgb colour = qRgb(200, 10, 10))
    {
        return m_dir->scan(name, QSize(8, 6), colour, "BMP");
    }

    Store store(DrawingKind kind) { return Store(*m_module, kind, archive(), fixedClock()); }

    // A drawing whose fields the row checks below spell out; corners go to ltx, lty, rtx, rty,
    // rbx, rby, lbx, lby in that order.
    Record drawing(const QString& year = "1985")
    {
        Record r;
        r.xdate = year;
        r.xkind = 2;
        r.xscale = 3;
        r.doho = "7";
        r.xno = 12;
        r.corners = {"1", "2", "3", "4", "5", "6", "7", "8"};
        r.remark = "비고";
        return r;
    }

    // The second lot is forest (san true). The first has sub-number "0", which the c_ckjuso check
    // expects stored as an empty juso2.
    QList<Lot> twoLots()
    {
        return {Lot{"41001", false, "12", "0", "08", 1200, 850}, Lot{"41002", true, "3", "4", "05", 10, 20}};
    }

    qint64 count(const QString& table)
    {
        DbQuery funcQuery(*m_module, "FuncQuery");
        funcQuery.setSql({"select count(*) as n from " + table});
        funcQuery.open();
        return funcQuery.integer("n");
    }

    // Archive file paths under the root, compared as sorted lists with forward slashes.
    QStringList archiveFiles()
    {
        return Scans::filesUnder(archive());
    }

    // Each result row as its columns joined with '|'. A failed query returns its own SQL instead
    // of rows, so QCOMPARE shows which query failed rather than an empty list.
    QStringList rows(const QString& sql)
    {
        QSqlQuery q(m_module->ParzDB());
        if (!q.exec(sql))
            return {"failed: " + sql};
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join('|');
        }
        return out;
    }

    // Renaming a table makes the next insert into it fail, which the rollback tests use. The
    // rename back restores the schema for the row counts that follow.
    void renameTable(const QString& from, const QString& to)
    {
        QSqlQuery(m_module->ParzDB()).exec("alter table " + from + " rename to " + to);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        m_module = &m_dir->module();
        // Restarts the random names from the same point in every test.
        // bookLiesUnderItsFirstLotsRegionAndYear relies on this to force a name clash.
        P8_Lib::RestartRandom();
    }

    void cleanup()
    {
        m_module = nullptr;
        m_dir.reset();
    }

    // A front image plus two attachments is moved under its year folder. The attachment that
    // shares the front's name gets the stamp prefix rather than replacing it.
    void drawingIsStoredUnderItsOwnNameWithItsRows()
    {
        const QString front = scan("12_1985_7.jpg");
        const QByteArray bytes = Scans::bytes(front);
        const QString back = scan("other/back.jpg");
        const QString same = scan("other/12_1985_7.jpg", qRgb(1, 2, 3));   // an attachment named like the front
        Store s = store(DrawingKind::Ck);
        // The last argument is the user written to iuser (7), and the map keys are attachment
        // kinds.
        const Record r = s.registerBundle(drawing(), twoLots(), front, {{0, back}, {2, same}}, 7).value;

        // The stored path uses backslashes, though archiveFiles() lists forward slashes.
        QCOMPARE(r.path, QString("1985\\"));
        QCOMPARE(r.name, QString("12_1985_7.jpg"));
        QCOMPARE(archiveFiles(), QStringList({"1985/120304120506_12_1985_7.jpg", "1985/12_1985_7.jpg", "1985/back.jpg"}));
        QVERIFY(!QFile::exists(front) && !QFile::exists(back) && !QFile::exists(same));
        QFile stored(s.imageFile(r));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), bytes);   // moved with its bytes, whatever its name says

        QCOMPARE(rows("select xbun, xdate, xkind, xscale, doho, xno, ltx, lty, rtx, rty, rbx, rby, lbx, lby, remark,"
                      " path, name, iuser, idate, itime from c_ckfile"),
                 QStringList({QString::number(r.xbun)
                              + "|1985|2|3|7|12|1|2|3|4|5|6|7|8|비고|1985\\|12_1985_7.jpg|7|20120304|1205"}));
        const QString k = QString::number(r.xbun);
        QCOMPARE(rows("select xbun, xcode, san, juso1, juso2, zimok, xv, yv from c_ckjuso order by xcode"),
                 QStringList({k + "|41001|0|12||08|1200|850", k + "|41002|1|3|4|05|10|20"}));
        QCOMPARE(rows("select xbun, kind, name from c_ckextfile order by kind"),
                 QStringList({k + "|0|back.jpg", k + "|2|" + kStamp + "_12_1985_7.jpg"}));

        // Reading back what was written.
        QCOMPARE(s.ReadBackByStoredFile("1985", 2, "1985\\", "12_1985_7.jpg"), r.xbun);
        // The same file under another xkind (1 instead of 2) finds no drawing and returns 0.
        QCOMPARE(s.ReadBackByStoredFile("1985", 1, "1985\\", "12_1985_7.jpg"), qint64(0));
        const Record read = s.record(r.xbun);
        QCOMPARE(read.corners, r.corners);
        QCOMPARE(read.itime, QString("1205"));
        const QList<Lot> lots = s.lots(r.xbun);
        QCOMPARE(lots.size(), 2);
        // The "0" sub-number comes back empty, so the lot is compared against "".
        QVERIFY(lots[0].sameLot(Lot{"41001", false, "12", "", "08"}));
        QCOMPARE(QPoint(lots[0].xv, lots[0].yv), QPoint(1200, 850));
        QVERIFY(lots[1].san);
        QCOMPARE(s.lotCount(r.xbun), 2);
        const QList<Attachment> att = s.attachments(r.xbun);
        QCOMPARE(att.size(), 2);
        QVERIFY(QFile::exists(s.attachmentFile(read, att[1])));
        QCOMPARE(attachmentKindText(att[1].kind), QString("첨부 서류"));
    }

    // The first clash adds the stamp once. A further clash within the same second is refused, with
    // no second stamp.
    void takenNameGetsTheTimeStampOnce()
    {
        Store s = store(DrawingKind::Ck);
        s.registerBundle(drawing(), twoLots(), scan("a.jpg"), {}, 7);
        const Record second = s.registerBundle(drawing(), twoLots(), scan("a.jpg"), {}, 7).value;
        QCOMPARE(second.name, kStamp + "_a.jpg");
        // The stamped name is taken too (same second): refused, nothing written, the source stays.
        const QString third = scan("a.jpg");
        QVERIFY_THROWS_EXCEPTION(AppError, s.registerBundle(drawing(), twoLots(), third, {}, 7));
        QVERIFY(QFile::exists(third));
        // Still two drawings with two lots each, so nothing from the refused third register was
        // written.
        QCOMPARE(count("c_ckfile"), qint64(2));
        QCOMPARE(count("c_ckjuso"), qint64(4));
    }

    // Any file that cannot be placed stops the bundle before a row is written, and files already
    // moved go back.
    void failedMoveWritesNoRow()
    {
        Store s = store(DrawingKind::Ck);
        QVERIFY_THROWS_EXCEPTION(AppError, s.registerBundle(drawing(), twoLots(), scans() + "gone.jpg", {}, 7));
        // An attachment that cannot be moved takes the front image back with it.
        const QString front = scan("front.jpg");
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 s.registerBundle(drawing(), twoLots(), front, {{1, scans() + "gone.jpg"}}, 7));
        QVERIFY(QFile::exists(front));
        // A year that would leave the archive is refused before anything moves.
        QVERIFY_THROWS_EXCEPTION(AppError, s.registerBundle(drawing("..\\.."), twoLots(), front, {}, 7));
        QVERIFY(QFile::exists(front));
        QCOMPARE(archiveFiles(), QStringList());
        QCOMPARE(count("c_ckfile") + count("c_ckjuso") + count("c_ckextfile"), qint64(0));
    }

    void missingRootIsRefused()
    {
        // The root folder does not exist, so registering must fail without creating it.
        Store s(*m_module, DrawingKind::Ck, m_dir->filePath("no-root"), fixedClock());
        const QString front = scan("front.jpg");
        QVERIFY_THROWS_EXCEPTION(AppError, s.registerBundle(drawing(), twoLots(), front, {}, 7));
        QVERIFY(QFile::exists(front));
        QVERIFY(!QFileInfo::exists(m_dir->filePath("no-root")));
    }

    // One row per table, so a failure at each of the three inserts is tried.
    void failedInsertMovesEveryFileBack_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("file row") << "c_ckfile";
        QTest::newRow("lot row") << "c_ckjuso";
        QTest::newRow("attachment row") << "c_ckextfile";
    }
    void failedInsertMovesEveryFileBack()
    {
        QFETCH(QString, table);
        const QString front = scan("front.jpg");
        const QString back = scan("back.jpg");
        // Only the named table is missing, so the inserts before it succeed and must be undone
        // with the files.
        renameTable(table, table + "_away");
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 store(DrawingKind::Ck).registerBundle(drawing(), twoLots(), front, {{0, back}}, 7));
        renameTable(table + "_away", table);
        QVERIFY(QFile::exists(front) && QFile::exists(back));
        QCOMPARE(archiveFiles(), QStringList());
        QCOMPARE(count("c_ckfile") + count("c_ckjuso") + count("c_ckextfile"), qint64(0));
    }

    // A Mz book is filed under the region of its first lot as given (41002, not the lower 41001),
    // then its year. Its name is the stamp, the user (9) and two drawn numbers from 1 to 99, with
    // a .jpg extension whatever the source's.
    void bookLiesUnderItsFirstLotsRegionAndYear()
    {
        Store s = store(DrawingKind::Mz);
        Record r = drawing("1990");
        const QList<Lot> lots = {Lot{"41002", false, "5", "", "01"}, Lot{"41001", true, "1", "2", "05"}};
        const QString source = scan("book.bmp");
        const Record b = s.registerBundle(r, lots, source, {}, 9).value;
        QCOMPARE(b.path, QString("41002\\1990\\"));
        QVERIFY(QRegularExpression("^" + kStamp + "_9_[1-9][0-9]?[1-9][0-9]?\\.jpg$").match(b.name).hasMatch());
        QVERIFY(!QFile::exists(source));
        QCOMPARE(archiveFiles(), QStringList({"41002/1990/" + b.name}));
        QCOMPARE(rows("select xbun, xdate, xkind, xscale, doho, remark, path, name from c_mzfile"),
                 QStringList({QString::number(b.xbun) + "|1990|2|3|7|비고|41002\\1990\\|" + b.name}));
        const QString k = QString::number(b.xbun);
        QCOMPARE(rows("select xbun, xcode, san, juso1, juso2, zimok from c_mzjuso order by xcode"),
                 QStringList({k + "|41001|1|1|2|05", k + "|41002|0|5||01"}));
        QCOMPARE(s.ReadBackByStoredFile("1990", 2, b.path, b.name), b.xbun);
        // Lots read back ordered by xcode, not in the order they were given.
        QCOMPARE(s.lots(b.xbun).first().xcode, QString("41001"));
        QCOMPARE(s.lotCount(b.xbun), 2);

        // The same moment again draws fresh numbers until the name is free.
        P8_Lib::RestartRandom();
        const Record again = s.registerBundle(r, lots, scan("book.bmp"), {}, 9).value;
        QVERIFY(again.name != b.name);
        QCOMPARE(archiveFiles().size(), 2);
    }

    // Index sheets go to their own folder with the volume number (12) in front. A clash puts the
    // stamp between volume and name: 12_120304120506_a.jpg.
    void indexSheetsTakeTheVolumeInFront()
    {
        Store s = store(DrawingKind::Ck);
        const IndexSheet first = s.registerIndexSheet(12, scan("a.jpg"), 7).value;
        const IndexSheet second = s.registerIndexSheet(12, scan("a.jpg"), 7).value;
        QCOMPARE(first.name, QString("12_a.jpg"));
        QCOMPARE(second.name, "12_" + kStamp + "_a.jpg");
        QCOMPARE(archiveFiles(), QStringList({"색인표/12_" + kStamp + "_a.jpg", "색인표/12_a.jpg"}));
        QCOMPARE(rows("select xno, name, iuser, idate, itime from c_ckidx order by xbun"),
                 QStringList({"12|12_a.jpg|7|20120304|1205", "12|12_" + kStamp + "_a.jpg|7|20120304|1205"}));
        const QList<IndexSheet> sheets = s.indexSheets(12);
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0].xbun, first.xbun);
        QVERIFY(QFile::exists(s.indexSheetFile(sheets[1])));
        // Sheets are looked up by volume; volume 13 has none.
        QVERIFY(s.indexSheets(13).isEmpty());

        const QString source = scan("b.jpg");
        // With c_ckidx missing, the insert fails and the sheet's source file must stay in the scan
        // folder.
        renameTable("c_ckidx", "c_ckidx_away");
        QVERIFY_THROWS_EXCEPTION(DbError, s.registerIndexSheet(12, source, 7));
        renameTable("c_ckidx_away", "c_ckidx");
        QVERIFY(QFile::exists(source));
        QCOMPARE(archiveFiles().size(), 2);
    }

    // The first restore name is re_ plus the stored name. Later ones are re_, the stamp and one or
    // two drawn numbers, so none can equal the stored file's name.
    void restoreNamesNeverRepeatTheStoredOne()
    {
        const NameDrawer draw = restoreNames("a.jpg", fixedClock());
        QCOMPARE(draw(), QString("re_a.jpg"));
        QVERIFY(QRegularExpression("^re_" + kStamp + "[1-9][0-9]?[1-9][0-9]?\\.jpg$").match(draw()).hasMatch());
        QCOMPARE(ckFolder("1985"), QString("1985\\"));
        QCOMPARE(mzFolder("41001", "1985"), QString("41001\\1985\\"));
    }
};

NURI_DB_TEST_MAIN(TestDrawingRecords)
#include "tstdb_drawingrecords.moc"
