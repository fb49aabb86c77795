/*
 * Tests the Volumes functions against a fixture database with archive and scans folders: which
 * staged files are accepted, registration tokens and drawn file names, the order of registration
 * checks, registering Idn and Hz volumes, and inserting a page in the middle of a volume.
 * Registration moves scans into archive/<year>/<xcode or district>/ and inserts one book row plus
 * one file row per page. The failure tests rename tables with raw DDL to make an insert fail, then
 * check that rows, moved files and sources are all back as they were. A fixed clock and
 * P8_Lib::RestartRandom in init make drawn names predictable.
 */
#include "resolutions_plans/volumes.h"
#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"

#include "archivefixture.h"
#include "scripteddialogs.h"
#include "testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Volumes;

namespace {
// 2006-12-20 14:30:05 gives the timestamp "061220143005" (yy MM dd hh mm ss) that tokens and names
// start with.
const QDateTime kNow(QDate(2006, 12, 20), QTime(14, 30, 5));
Clock fixedClock()
{
    return [] { return kNow; };
}
const VolumeKind& idn()
{
    return VolumeKind::of(DocKind::Idn);
}
const VolumeKind& hz()
{
    return VolumeKind::of(DocKind::Hz);
}
}

class TestVolumes : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    // Points into m_dir's module without owning it, and is cleared before m_dir is destroyed.
    Tmodule* m_module = nullptr;

    QString archive() const { return m_dir->archive(); }
    QString scans() const { return m_dir->scans(); }

    // Writes an 8×6 scan whose red channel is 20 times the name length, so names of different
    // lengths give different bytes.
    QString scan(const QString& name, const char* format = "JPG")
    {
        return m_dir->scan(name, QSize(8, 6), qRgb(name.size() * 20, 10, 10), format);
    }

    // Names ending in BMP, in any case, are written as BMP; every other name is written as JPG.
    QStringList scansOf(const QStringList& names)
    {
        QStringList paths;
        for (const QString& n : names)
            paths << scan(n, n.endsWith("BMP", Qt::CaseInsensitive) ? "BMP" : "JPG");
        return paths;
    }

    qint64 count(const QString& table)
    {
        DbQuery funcQuery(*m_module, "FuncQuery");
        funcQuery.setSql({"select count(*) as n from " + table});
        funcQuery.open();
        return funcQuery.integer("n");
    }

    QStringList filesUnder(const QString& root)
    {
        return Scans::filesUnder(root);
    }

    // Schema changes are not prepared statements on PostgreSQL.
    void ddl(const QString& sql)
    {
        QSqlQuery q(m_module->ParzDB());
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

    void exec(const QString& sql)
    {
        DbQuery exeQuery(*m_module, "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }

    // Blanks around kname and bname let the tests check that registration trims them.
    Volume idnVolume()
    {
        Volume v;
        v.sdate = "2006";
        v.kname = " A-12-3 ";
        v.bname = " 토지이동결의서 ";
        return v;
    }

    // storedCompletionDate("0000-00-00") gives an empty edate, and the four counts are distinct so
    // the tests can check each one is stored.
    Volume hzVolume()
    {
        Volume v;
        v.sdate = "2006";
        v.edate = storedCompletionDate("0000-00-00");
        v.zname = " 동부지구 ";
        v.xarea = 1234.5;
        v.jbct = 10;
        v.jact = 8;
        v.obct = 7;
        v.oact = 6;
        return v;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        m_module = &m_dir->module();
        // Resets the random sequence so drawn names repeat between runs and within a test.
        P8_Lib::RestartRandom();
    }

    void cleanup()
    {
        m_module = nullptr;
        m_dir.reset();
    }

    void staging()
    {
        // Only ".jpg"/".JPG" and ".bmp"/".BMP" are kept, in the given order: "c.Jpg" and "e.jpeg"
        // are dropped, and "2" stays ahead of "10".
        QCOMPARE(stagedImageFiles({"2.jpg", "10.JPG", "b.BMP", "c.Jpg", "d.bmp", "e.jpeg"}),
                 QStringList({"2.jpg", "10.JPG", "b.BMP", "d.bmp"}));
    }

    void tokenAndNames()
    {
        // The token is the timestamp followed by random digits, 15 to 20 characters in all.
        const QString token = RegistrationToken(kNow);
        QVERIFY(token.startsWith("061220143005"));
        QVERIFY(token.size() >= 15 && token.size() <= 20);
        // A drawn name is xcode_page_timestamp plus four digits, of which the first and third are
        // never 0, then ".jpg".
        QVERIFY(QRegularExpression("^57_3_061220143005[1-9][0-9][1-9][0-9]\\.jpg$")
                    .match(drawStoredName(57, 3, kNow))
                    .hasMatch());
        QCOMPARE(storedCompletionDate("2006-01-05"), QString("20060105"));
        QCOMPARE(storedCompletionDate("0000-00-00"), QString());
    }

    void checksInOrder_data()
    {
        QTest::addColumn<bool>("isIdn");
        QTest::addColumn<int>("staged");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString none = "서류를 추가한 후 등록하십시오!";
        const QString required = "필수 정보를 입력한 후 등록하십시오!";
        // The empty-staging check runs first, so it wins even when the year is also missing.
        QTest::newRow("nothing staged beats a missing year") << true << 0 << "0000" << "" << none;
        QTest::newRow("idn no year") << true << 2 << "0000" << "제목" << required;
        QTest::newRow("idn blank title") << true << 2 << "2006" << "  " << required;
        QTest::newRow("idn ready") << true << 2 << "2006" << "제목" << "";
        QTest::newRow("hz blank district") << false << 1 << "2006" << " " << required;
        QTest::newRow("hz ready") << false << 1 << "2006" << "동부" << "";
    }
    void checksInOrder()
    {
        QFETCH(bool, isIdn);
        QFETCH(int, staged);
        QFETCH(QString, year);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Volume v;
        v.sdate = year;
        (isIdn ? v.bname : v.zname) = name;
        const CheckResult r = checkRegistration(isIdn ? idn() : hz(), staged, v);
        QCOMPARE(r ? r->message : QString(), message);
        if (r)
            QCOMPARE(r->field, QString(staged == 0 ? "fgrid" : "f_sdate"));
    }

    void registersChangeResolutionVolume()
    {
        const QStringList sources = scansOf({"a.jpg", "b.BMP", "c.jpg"});
        const QByteArray bmpBytes = Scans::bytes(sources[1]);
        QList<int> progress;
        const Registration r = registerVolume(*m_module, idn(), archive(), idnVolume(), sources, fixedClock(),
                                              [&](int p) { progress << p; }).value;
        QVERIFY(r.volume.xcode > 0);
        // Progress is reported as whole percentages: 0 before the first move, then 33, 66 and 100
        // after each of the three pages.
        QCOMPARE(progress, QList<int>({0, 33, 66, 100}));
        // Idn files go in a folder named by the new xcode, stored with backslashes.
        const QString folder = QString("2006\\%1\\").arg(r.volume.xcode);
        QCOMPARE(r.pages.size(), 3);

        Volume stored;
        QVERIFY(volumeOf(*m_module, idn(), r.volume.xcode, stored));
        QCOMPARE(stored.sdate, QString("2006"));
        QCOMPARE(stored.kname, QString("A-12-3"));
        QCOMPARE(stored.bname, QString("토지이동결의서"));
        QCOMPARE(stored.regcode, r.volume.regcode);
        QVERIFY(stored.regcode.startsWith("061220143005"));

        const QList<VolumePage> pages = pagesOf(*m_module, idn(), r.volume.xcode);
        QCOMPARE(pages.size(), 3);
        // Pages are numbered from 1 in source order with kinds 0, and each source file is gone
        // after the move.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pages[i].fcode, i + 1);
            QCOMPARE(pages[i].xkind, 0);
            QCOMPARE(pages[i].gkind, 0);
            QCOMPARE(pages[i].path, folder);
            QVERIFY2(QRegularExpression(QString("^%1_%2_061220143005\\d{4}\\.jpg$").arg(r.volume.xcode).arg(i + 1))
                         .match(pages[i].name)
                         .hasMatch(),
                     qPrintable(pages[i].name));
            QVERIFY(QFile::exists(archive() + QString("2006/%1/").arg(r.volume.xcode) + pages[i].name));
            QVERIFY(!QFile::exists(sources[i]));
        }
        // The BMP keeps its bytes under its ".jpg" name.
        QFile moved(archive() + QString("2006/%1/").arg(r.volume.xcode) + pages[1].name);
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), bmpBytes);
    }

    void registersReplottingPlanVolume()
    {
        const QStringList sources = scansOf({"1.jpg", "2.jpg"});
        const Registration r = registerVolume(*m_module, hz(), archive(), hzVolume(), sources, fixedClock()).value;
        Volume stored;
        QVERIFY(volumeOf(*m_module, hz(), r.volume.xcode, stored));
        QCOMPARE(stored.zname, QString("동부지구"));
        QCOMPARE(stored.edate, QString());
        QCOMPARE(stored.xarea, 1234.5);
        // Counts come back exactly as given, while edate stays empty and zname is trimmed.
        QCOMPARE(QList<int>({stored.jbct, stored.jact, stored.obct, stored.oact}), QList<int>({10, 8, 7, 6}));
        const QList<VolumePage> pages = pagesOf(*m_module, hz(), r.volume.xcode);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[1].path, QString("2006\\동부지구\\"));
        // The four per-page zone and count fields all start at 0.
        QCOMPARE(QList<int>({pages[1].zcode1, pages[1].zcode2, pages[1].ct1, pages[1].ct2}), QList<int>(4, 0));
        // Hz files go under the trimmed district name, and nothing else is written to the archive.
        QCOMPARE(filesUnder(archive()), QStringList({"2006/동부지구/" + pages[0].name, "2006/동부지구/" + pages[1].name}));
    }

    void takenNameIsDrawnAgain()
    {
        // Predict the first name of volume 1, page 1 and put a file there beforehand.
        RegistrationToken(kNow);
        const QString first = drawStoredName(1, 1, kNow);
        P8_Lib::RestartRandom();
        QDir().mkpath(archive() + "2006/동부지구");
        QFile blocker(archive() + "2006/동부지구/" + first);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("keep");
        blocker.close();

        const Registration r = registerVolume(*m_module, hz(), archive(), hzVolume(), scansOf({"a.jpg"}), fixedClock()).value;
        // The first volume in an empty table gets xcode 1, so the predicted folder and name match.
        QCOMPARE(r.volume.xcode, 1);
        // The taken name is drawn again, and the blocking file keeps its content.
        QVERIFY(r.pages[0].name != first);
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("keep"));
    }

    void failedPageRowLeavesNothing()
    {
        const QStringList sources = scansOf({"a.jpg", "b.jpg"});
        // Without c_idnfile the page rows fail after the book row and the moves, so the rollback
        // of both is exercised.
        ddl("alter table c_idnfile rename to c_idnfile_gone");
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 registerVolume(*m_module, idn(), archive(), idnVolume(), sources, fixedClock()));
        ddl("alter table c_idnfile_gone rename to c_idnfile");
        // Both counts are 0, the sources are back and the archive is empty.
        QCOMPARE(count("c_idnbook"), 0);
        QCOMPARE(count("c_idnfile"), 0);
        QVERIFY(QFile::exists(sources[0]) && QFile::exists(sources[1]));
        QCOMPARE(filesUnder(archive()), QStringList());
    }

    // The page rows fail once the files are in place, and a newer scan has taken the name of one
    // meanwhile: the error box names the file that cannot go back below the error; the rows are
    // gone and the other file is back.
    void fileThatCannotGoBackIsNamedWithTheError()
    {
        const QStringList sources = scansOf({"a.jpg", "b.jpg"});
        ddl("alter table c_idnfile rename to c_idnfile_gone");
        // Records the texts guarded shows, so the test can read the one error box.
        ScriptedDialogs* dialogs = ScriptedDialogs::install();
        QString failure;
        guarded([&] {
            try {
                // At 100 percent every file has been moved; writing a new scan at sources[0] makes
                // that file's way back collide.
                told(registerVolume(*m_module, idn(), archive(), idnVolume(), sources, fixedClock(), [&](int percent) {
                    if (percent == 100)
                        Scans::write(sources[0], QSize(8, 6), qRgb(1, 2, 3));
                }));
            } catch (const AppError& e) {
                // Rethrown after saving the message, so guarded still shows its error box.
                failure = e.message();
                throw;
            }
        });
        ddl("alter table c_idnfile_gone rename to c_idnfile");
        QVERIFY(!failure.isEmpty());
        const QStringList shown = dialogs->texts("error");
        QCOMPARE(shown.size(), 1);
        // The box holds the error, a blank line, the notice that a file cannot go back, and lines
        // ending in "→ " plus the blocked source path.
        QVERIFY2(shown[0].startsWith(failure + "\n\n파일을 되돌려 놓을 수 없습니다. 같은 이름의 파일이 이미 있습니다.\n"),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].endsWith("→ " + sources[0]), qPrintable(shown[0]));
        QCOMPARE(dialogs->shown.size(), 1);
        QCOMPARE(count("c_idnbook"), 0);
        QVERIFY(QFile::exists(sources[1]));
        // Only the file that could not go back stays in the archive; the book row is gone.
        QCOMPARE(filesUnder(archive()).size(), 1);
    }

    void failedMoveLeavesNothing()
    {
        // The third source does not exist, so its move fails after two files have already moved.
        const QStringList sources = scansOf({"a.jpg", "b.jpg"}) << scans() + "missing.jpg";
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 registerVolume(*m_module, hz(), archive(), hzVolume(), sources, fixedClock()));
        QCOMPARE(count("c_hzbook"), 0);
        QCOMPARE(count("c_hzfile"), 0);
        QVERIFY(QFile::exists(sources[0]) && QFile::exists(sources[1]));
        QCOMPARE(filesUnder(archive()), QStringList());
    }

    void districtOutsideRootRefused()
    {
        Volume v = hzVolume();
        // A district that climbs out of the archive root is refused before any row or file is
        // written.
        v.zname = "..\\..\\..";
        const QStringList sources = scansOf({"a.jpg"});
        QVERIFY_THROWS_EXCEPTION(AppError, registerVolume(*m_module, hz(), archive(), v, sources, fixedClock()));
        QCOMPARE(count("c_hzbook"), 0);
        QVERIFY(QFile::exists(sources[0]));
    }

    void insertingShiftsPages()
    {
        const Registration r =
            registerVolume(*m_module, idn(), archive(), idnVolume(), scansOf({"a.jpg", "b.jpg", "c.jpg"}), fixedClock()).value;
        const qint64 code = r.volume.xcode;
        // The owner row sits on page 2 and the before row on page 3, both at or after the insert
        // point; the after row on page 1 sits before it.
        exec(QString("insert into c_idnown (xcode, fcode, oname, oreg) values (%1, 2, '홍길동', '')").arg(code));
        exec(QString("insert into c_idnbefor (xcode, fcode, zipcode, san, juso1, juso2) values (%1, 3, '41001', 0, 5, 0)")
                 .arg(code));
        exec(QString("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) values (%1, 1, '41001', 0, 6, 0)")
                 .arg(code));

        // Page 2 of kind 4 is inserted; the old pages 2 and 3 become 3 and 4.
        const VolumePage added = insertPageAt(*m_module, idn(), archive(), code, 2, scan("new.jpg"), 4, fixedClock()).value;
        QCOMPARE(added.fcode, 2);
        QVERIFY(added.name.startsWith(QString("%1_2_").arg(code)));
        const QList<VolumePage> pages = pagesOf(*m_module, idn(), code);
        QStringList order;
        for (const VolumePage& p : pages)
            order << QString("%1:%2").arg(p.fcode).arg(p.name == added.name ? "new" : p.name.section('_', 1, 1));
        QCOMPARE(order, QStringList({"1:1", "2:new", "3:2", "4:3"}));
        QCOMPARE(pages[1].xkind, 4);
        QVERIFY(QFile::exists(archive() + QString("2006/%1/").arg(code) + added.name));

        DbQuery funcQuery(*m_module, "FuncQuery");
        funcQuery.setSql({"select fcode from c_idnown"});
        funcQuery.open();
        // Rows at or after the insert point shift by one (2→3, 3→4); the row on page 1 stays.
        QCOMPARE(funcQuery.integer("fcode"), 3);
        funcQuery.setSql({"select fcode from c_idnbefor"});
        funcQuery.open();
        QCOMPARE(funcQuery.integer("fcode"), 4);
        funcQuery.setSql({"select fcode from c_idnafter"});
        funcQuery.open();
        QCOMPARE(funcQuery.integer("fcode"), 1);

        // After the last page nothing shifts.
        insertPageAt(*m_module, idn(), archive(), code, 5, scan("end.jpg"), 0, fixedClock());
        QCOMPARE(pagesOf(*m_module, idn(), code).size(), 5);
    }

    void failedInsertUndoesShiftAndMove()
    {
        const Registration r =
            registerVolume(*m_module, hz(), archive(), hzVolume(), scansOf({"a.jpg", "b.jpg"}), fixedClock()).value;
        const QStringList before = filesUnder(archive());
        const QString source = scan("new.jpg");
        // Without c_hzown the shift of the dependent rows fails, so the page renumbering and the
        // file move must both be undone.
        ddl("alter table c_hzown rename to c_hzown_gone");
        QVERIFY_THROWS_EXCEPTION(DbError, insertPageAt(*m_module, hz(), archive(), r.volume.xcode, 1, source, 0,
                                                       fixedClock()));
        ddl("alter table c_hzown_gone rename to c_hzown");
        QVERIFY(QFile::exists(source));
        QCOMPARE(filesUnder(archive()), before);
        const QList<VolumePage> pages = pagesOf(*m_module, hz(), r.volume.xcode);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].name, r.pages[0].name);
        QCOMPARE(pages[0].fcode, 1);
    }

    void insertIntoMissingVolume()
    {
        const QString source = scan("new.jpg");
        try {
            // Volume 77 does not exist, so the insert stops with an error naming code 77 and
            // leaves the source where it is.
            insertPageAt(*m_module, idn(), archive(), 77, 1, source, 0, fixedClock());
            QFAIL("no error");
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QString("데이터베이스 중복 등록/검색 오류입니다! 담당자와 상의하십오\n오류코드 : 77"));
        }
        QVERIFY(QFile::exists(source));
    }
};

NURI_DB_TEST_MAIN(TestVolumes)
#include "tstdb_volumes.moc"
