/*
 * Checks the CardPages storage functions against a fresh archive folder and database for each
 * test. registerPage moves a scan into the archive under region and classification folders and
 * inserts its c_cardfile row; modifyPage moves it to new fields; restorePage takes it out again.
 * The tests also cover pagesOfLot and LotStep for searching and stepping between lots, and
 * batchCopy for copying the archive out. Several tests make the file move or the row insert fail,
 * to show that the file and the table stay consistent. init restarts P8_Lib's random draw, so
 * stored names come out the same, and fixedClock pins the time used for their prefix.
 */
#include "land_registers/cardpages.h"
#include "lots/lotstep.h"
#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "testdb.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace CardPages;

namespace {
// Stored names start with this time as yyMMddhhmmss: 120304120506.
const QDateTime kNoon(QDate(2012, 3, 4), QTime(12, 5, 6));
// A Clock that always returns kNoon, so name prefixes are predictable.
Clock fixedClock()
{
    return [] { return kNoon; };
}
}

class TestCardPages : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    Tmodule* m_module = nullptr;

    QString archive() const { return m_dir->archive(); }
    QString scans() const { return m_dir->scans(); }

    // Writes an 8 x 6 JPEG under the fixture's scan folder and returns its path.
    QString scan(const QString& name, QRgb colour = qRgb(200, 10, 10))
    {
        return m_dir->scan(name, QSize(8, 6), colour, "JPG");
    }

    // Fields take region, classification, main, sub, name and side in that order; the defaults are
    // classification 3 and side 0.
    Fields lot(const QString& xcode, const QString& main, const QString& sub, int gubun = 3, int frck = 0,
               const QString& name = QString())
    {
        return Fields{xcode, gubun, main, sub, name, frck};
    }

    qint64 rowCount()
    {
        DbQuery funcQuery(*m_module, "FuncQuery");
        funcQuery.setSql({"select count(xbun) as n from c_cardfile"});
        funcQuery.open();
        return funcQuery.integer("n");
    }

    QStringList archiveFiles()
    {
        // Paths relative to the archive with forward slashes, such as "41001/3/<name>".
        return Scans::filesUnder(archive());
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        m_module = &m_dir->module();
        // Makes every test start from the same random draw, which takenNameIsDrawnAgain and
        // restoreNeverOverwrites depend on.
        P8_Lib::RestartRandom();
    }

    void cleanup()
    {
        m_module = nullptr;
        m_dir.reset();
    }

    void registrationStoresFileAndRow()
    {
        const QString source = scan("0001.jpg");
        const Row row = registerPage(*m_module, archive(), lot("41001", "0012", "0", 3, 1, "가온빌라"), source).value;

        // The scan is moved, not copied.
        QVERIFY(!QFile::exists(source));
        // The stored path uses backslashes and ends with one, while the file on disk is under the
        // same folders with forward slashes.
        QCOMPARE(row.path, QString("41001\\3\\"));
        // Twelve time digits followed by two numbers from 1 to 99 without leading zeros, then
        // .jpg.
        QVERIFY2(QRegularExpression("^\\d{12}[1-9]\\d?[1-9]\\d?\\.jpg$").match(row.name).hasMatch(), qPrintable(row.name));
        QVERIFY(QFile::exists(archive() + "41001/3/" + row.name));

        DbQuery tempQuery(*m_module, "TempQuery");
        tempQuery.setSql({"select xbun, xcode, gubun, juso1, juso2, juso3, frck, path, name from c_cardfile"});
        tempQuery.open();
        QCOMPARE(tempQuery.recordCount(), 1);
        QCOMPARE(tempQuery.integer("xbun"), row.xbun);
        QCOMPARE(tempQuery.text("xcode"), QString("41001"));
        QCOMPARE(tempQuery.integer("gubun"), 3);
        QCOMPARE(tempQuery.text("juso1"), QString("0012"));   // leading zeros kept
        QCOMPARE(tempQuery.text("juso2"), QString());         // "0" stored as none
        QCOMPARE(tempQuery.text("juso3"), QString("가온빌라"));
        QCOMPARE(tempQuery.integer("frck"), 1);
        QCOMPARE(tempQuery.text("path"), QString("41001\\3\\"));
        QCOMPARE(tempQuery.text("name"), row.name);
    }

    void takenNameIsDrawnAgain()
    {
        // The first name after a restart; restarting again makes registerPage draw this same name
        // first, so it collides with the file written below.
        const QString expected = drawStoredName(kNoon);   // the first draw after a restart
        P8_Lib::RestartRandom();
        QDir().mkpath(archive() + "41001/3");
        QFile taken(archive() + "41001/3/" + expected);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("archived earlier");
        taken.close();

        const Row row = registerPage(*m_module, archive(), lot("41001", "1", ""), scan("a.jpg"), fixedClock()).value;
        QVERIFY(row.name != expected);
        QVERIFY(row.name.startsWith("120304120506"));
        // The earlier file keeps its contents; the new page went under a fresh name.
        QFile check(archive() + "41001/3/" + expected);
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("archived earlier"));
    }

    void failedMoveWritesNoRow()
    {
        // A missing source throws AppError and leaves the table empty.
        QVERIFY_THROWS_EXCEPTION(AppError, registerPage(*m_module, archive(), lot("41001", "1", ""),
                                                        scans() + "missing.jpg"));
        QCOMPARE(rowCount(), 0);
        // A row pointing outside the archive is refused before anything moves.
        const QString source = scan("b.jpg");
        // Region "..\\.." would put the stored path outside the archive.
        QVERIFY_THROWS_EXCEPTION(AppError, registerPage(*m_module, archive(), lot("..\\..", "1", ""), source));
        QVERIFY(QFile::exists(source));
        QCOMPARE(rowCount(), 0);
    }

    void failedInsertMovesTheFileBack()
    {
        const QString source = scan("c.jpg");
        // Renaming the table makes the insert fail after the file has moved.
        QSqlQuery(m_module->ParzDB()).exec("alter table c_cardfile rename to c_cardfile_away");
        QVERIFY_THROWS_EXCEPTION(DbError, registerPage(*m_module, archive(), lot("41001", "1", ""), source));
        // The table is renamed back before the checks so that rowCount can query it.
        QSqlQuery(m_module->ParzDB()).exec("alter table c_cardfile_away rename to c_cardfile");
        QVERIFY(QFile::exists(source));
        QCOMPARE(archiveFiles(), QStringList());
        QCOMPARE(rowCount(), 0);
    }

    void modifyMovesToAFreshNameEvenUnchanged()
    {
        const Row first = registerPage(*m_module, archive(), lot("41001", "5", "2"), scan("d.jpg")).value;
        // Modifying with unchanged fields still moves the file to a new name in the same folder,
        // leaving one file.
        const Row same = modifyPage(*m_module, archive(), first, first, Layout::ByRegion).value;
        QCOMPARE(same.path, first.path);
        QVERIFY(same.name != first.name);
        QCOMPARE(archiveFiles(), QStringList{"41001/3/" + same.name});

        // With ByRegionPrefix, region 41012 and classification 4 give the folder 410\4\.
        const Row moved = modifyPage(*m_module, archive(), same, lot("41012", "7", "", 4, 1), Layout::ByRegionPrefix).value;
        QCOMPARE(moved.path, QString("410\\4\\"));
        QCOMPARE(archiveFiles(), QStringList{"410/4/" + moved.name});
        // The row was updated too: a search on the new fields finds it with its new path, name and
        // side.
        const QList<Row> found = pagesOfLot(*m_module, "41012", "7", "", QString());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].path + found[0].name, moved.path + moved.name);
        QCOMPARE(found[0].frck, 1);
    }

    void restoreNeverOverwrites()
    {
        const QString restore = m_dir->filePath("restore");
        QDir().mkpath(restore);
        const Row a = registerPage(*m_module, archive(), lot("41001", "1", ""), scan("e.jpg", qRgb(1, 2, 3))).value;
        const Row b = registerPage(*m_module, archive(), lot("41001", "1", ""), scan("f.jpg", qRgb(9, 9, 9))).value;

        P8_Lib::RestartRandom();
        // Each restore moves the page out under a name starting "re_" and the kNoon time, and
        // deletes its row.
        const QString first = restorePage(*m_module, archive(), restore, a, fixedClock()).value;
        P8_Lib::RestartRandom();   // the same draw again: the name is taken and drawn afresh
        const QString second = restorePage(*m_module, archive(), restore, b, fixedClock()).value;
        QVERIFY(first != second);
        QVERIFY(QFileInfo(first).fileName().startsWith("re_120304120506"));
        QCOMPARE(QDir(restore).entryList(QDir::Files).size(), 2);
        QCOMPARE(rowCount(), 0);
        QCOMPARE(archiveFiles(), QStringList());
    }

    void searchMatchesNumbersAsStored()
    {
        registerPage(*m_module, archive(), lot("41001", "12", "", 3, 1), scan("g.jpg"));
        registerPage(*m_module, archive(), lot("41001", "12", "", 2, 0), scan("h.jpg"));
        registerPage(*m_module, archive(), lot("41001", "12", "", 3, 0, "가_동"), scan("i.jpg"));
        registerPage(*m_module, archive(), lot("41001", "012", "", 3, 0), scan("j.jpg"));

        auto sides = [](const QList<Row>& rows) {
            QStringList out;
            for (const Row& r : rows)
                out << QString("%1/%2/%3").arg(r.gubun).arg(r.frck).arg(r.juso3);
            return out;
        };
        // Sub "0" matches pages stored with no sub. The 012 page is not found, and the three pages
        // come back in this order.
        QCOMPARE(sides(pagesOfLot(*m_module, "41001", "12", "0", QString())),
                 QStringList({"2/0/", "3/0/가_동", "3/1/"}));
        // "_" in the name prefix is taken literally.
        QCOMPARE(sides(pagesOfLot(*m_module, "41001", "12", "", "가_")), QStringList({"3/0/가_동"}));
        QCOMPARE(pagesOfLot(*m_module, "41001", "12", "", "가%").size(), 0);   // "%" is no wildcard
        // "012" matches only the page stored as "012".
        QCOMPARE(pagesOfLot(*m_module, "41001", "012", "", QString()).size(), 1);
    }

    void lotStepping_data()
    {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("expected");   // "main-sub", or empty: no step
        // Sub numbers compare as integers, so 12-3 steps up to 12-10, not as text.
        QTest::newRow("up within main, integer order") << "up" << "12" << "3" << "12-10";
        QTest::newRow("up to next main") << "up" << "12" << "10" << "13-";
        // Main 0 with sub 0 is below every lot, so up finds the lowest, 12.
        QTest::newRow("up from nothing to the lowest") << "up" << "0" << "0" << "12-";
        QTest::newRow("up past the top") << "up" << "13" << "5" << "";
        QTest::newRow("down to lower main") << "down" << "13" << "0" << "12-10";
        QTest::newRow("down within main") << "down" << "13" << "7" << "13-5";
        QTest::newRow("down within main to none") << "down" << "12" << "3" << "12-";
        QTest::newRow("down from the lowest") << "down" << "12" << "0" << "";
    }

    void lotStepping()
    {
        QFETCH(QString, direction);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(QString, expected);
        // 12 (front and back), 12-3, 12-10, 13, 13-5 in one village; 11 in another.
        const QList<QStringList> lots = {{"12", ""}, {"12", ""}, {"12", "3"}, {"12", "10"}, {"13", ""}, {"13", "5"}};
        int n = 0;
        for (const QStringList& l : lots) {
            registerPage(*m_module, archive(), lot("41001", l[0], l[1], 3, n % 2), scan(QString("s%1.jpg").arg(n)));
            ++n;
        }
        // Lot 11 in village 41002 must never be a step target, as both stepping calls pass 41001.
        registerPage(*m_module, archive(), lot("41002", "11", ""), scan("other.jpg"));

        // No name prefix, so every page of the village counts.
        const LotSource source = lotSource(QString());
        const auto found = direction == "up" ? LotStep::higher(*m_module, source, "41001", main, sub)
                                             : LotStep::lower(*m_module, source, "41001", main, sub);
        QCOMPARE(found ? found->main + "-" + found->sub : QString(), expected);
    }

    void lotSteppingWithNamePrefix()
    {
        registerPage(*m_module, archive(), lot("41001", "1", "", 3, 0, "가동"), scan("k.jpg"));
        registerPage(*m_module, archive(), lot("41001", "2", "", 3, 0, "나동"), scan("l.jpg"));
        registerPage(*m_module, archive(), lot("41001", "3", "", 3, 0, "가동"), scan("m.jpg"));
        // With prefix "가", lot 2 (나동) is skipped and up from 1 reaches 3.
        const auto up = LotStep::higher(*m_module, lotSource("가"), "41001", "1", "0");
        QVERIFY(up);
        QCOMPARE(up->main, QString("3"));
    }

    void batchCopyGroupsByRegionPrefix()
    {
        const Row a = registerPage(*m_module, archive(), lot("41001", "1", "", 3), scan("n.jpg")).value;
        const Row b = registerPage(*m_module, archive(), lot("41012", "2", "", 3), scan("o.jpg")).value;
        // Registered under classification 4, and its file is deleted next, so copying it fails.
        const Row gone = registerPage(*m_module, archive(), lot("41001", "3", "", 4), scan("p.jpg")).value;
        QFile::remove(archive() + "41001/4/" + gone.name);
        const QString target = m_dir->filePath("usb");
        QDir().mkpath(target);

        QList<int> steps;
        // 41001 and 41012 both land under 410/3 in 복사데이터. Progress is reported once per row of
        // three: 33, 66, 100.
        const CopyReport r = batchCopy(*m_module, archive(), target, [&](int p) { steps << p; });
        QCOMPARE(r.copied, 2);
        QCOMPARE(r.failed.size(), 1);
        QVERIFY(QFile::exists(target + "/복사데이터/410/3/" + a.name));
        QVERIFY(QFile::exists(target + "/복사데이터/410/3/" + b.name));
        QCOMPARE(steps, QList<int>({33, 66, 100}));

        // A null progress callback is accepted, and copying again over the earlier copy still
        // copies both pages.
        const CopyReport again = batchCopy(*m_module, archive(), target, nullptr);   // an earlier copy is replaced
        QCOMPARE(again.copied, 2);
        // Copying leaves the archive file in place; the stored backslash path is turned into
        // forward slashes to find it.
        QVERIFY(QFile::exists(archive() + QString(a.path).replace(QChar(0x5c), QChar(0x2f)) + a.name));
    }
};

NURI_DB_TEST_MAIN(TestCardPages)
#include "tstdb_cardpages.moc"
