/*
 * Exercises the volume maintenance functions directly, against a test database and a temporary
 * archive with a restore folder, without any window. Helpers register resolution (idn) or plan
 * (hz) volumes from generated scans through registerVolume with a fixed clock, add owner and lot
 * rows, and read tables back. The tests cover the helpers that touch no files (insert positions,
 * texts, modification checks). They also cover the operations that move files and rows together:
 * modifying a volume, restoring a page or a whole volume, and replacing a page image. Several
 * tests rename a table through ddl so that the row writes fail, then check that files and rows are
 * as they were before.
 */
#include "resolutions_plans/volumemaintenance.h"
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

using namespace Volumes;
using namespace VolumeMaintenance;

namespace {
// Every operation sees this time, so names made from it begin "re_061220143005", the year, month,
// day, hour, minute and second of 2006-12-20 14:30:05 in two digits each (see
// restoringPageClosesGap).
const QDateTime kNow(QDate(2006, 12, 20), QTime(14, 30, 5));
Clock fixedClock()
{
    // Each call of the returned Clock gives the same kNow.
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

// Runs f and reports how it failed: "DbError" for a DbError, the message for an AppError, or an
// empty string when nothing is thrown. DbError is matched first, so it yields that fixed text even
// if it is also an AppError; any other exception passes through.
template <typename F>
QString errorOf(F&& f)
{
    try {
        f();
    } catch (const DbError&) {
        return "DbError";
    } catch (const AppError& e) {
        return e.message();
    }
    return {};
}
}

class TestVolumeMaintenance : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    // Points into m_dir's module; cleanup clears it before m_dir goes.
    Tmodule* m_module = nullptr;

    QString archive() const { return m_dir->archive(); }
    QString restore() const { return m_dir->restore(); }

    // Writes an 8×6 JPG through the fixture, with a red channel of 20 per character of the name:
    // "1.jpg" gives 100.
    QString scan(const QString& name)
    {
        return m_dir->scan(name, QSize(8, 6), qRgb(name.size() * 20, 10, 10), "JPG");
    }

    // Returns the paths of the scans "1.jpg" to "n.jpg", in that order; an n of 0 gives none.
    QStringList scans(int n)
    {
        QStringList paths;
        for (int i = 1; i <= n; ++i)
            paths << scan(QString("%1.jpg").arg(i));
        return paths;
    }

    QStringList filesUnder(const QString& root)
    {
        return Scans::filesUnder(root);
    }

    void exec(const QString& sql)
    {
        DbQuery exeQuery(*m_module, "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }

    // Schema changes are not prepared statements on PostgreSQL.
    void ddl(const QString& sql)
    {
        QSqlQuery q(m_module->ParzDB());
        // On failure, QVERIFY2 leaves only this helper: the test is marked failed, but the caller
        // goes on after the call.
        QVERIFY2(q.exec(sql), qPrintable(sql));
    }

    qint64 count(const QString& table)
    {
        DbQuery funcQuery(*m_module, "FuncQuery");
        funcQuery.setSql({"select count(*) as n from " + table});
        funcQuery.open();
        return funcQuery.integer("n");
    }

    // "fcode" of every row of a table, in page order.
    QList<int> pageNumbers(const QString& table)
    {
        DbQuery funcQuery(*m_module, "FuncQuery");
        funcQuery.setSql({"select fcode from " + table + " order by fcode"});
        funcQuery.open();
        QList<int> numbers;
        for (; !funcQuery.eof(); funcQuery.next())
            numbers << int(funcQuery.integer("fcode"));
        return numbers;
    }

    // A change-resolution volume of n pages; each page k has an owner, a former and a new lot
    // whose numbers are k, so the renumbering shows in every table.
    Registration idnVolume(int n)
    {
        Volume v;
        v.sdate = "2005";
        v.kname = "A-1";
        v.bname = "결의서";
        // Registered with the year 2005 and kname A-1; .value is the registration, carrying the
        // new volume's code and its pages.
        const Registration r = registerVolume(*m_module, idn(), archive(), v, scans(n), fixedClock()).value;
        for (int k = 1; k <= n; ++k) {
            exec(QString("insert into c_idnown (xcode, fcode, oname, oreg) values (%1, %2, 'o%2', '')")
                     .arg(r.volume.xcode)
                     .arg(k));
            // The former and the new lot of page k both read 41001, san 0, main number k,
            // sub-number 0.
            for (const char* table : {"c_idnbefor", "c_idnafter"})
                exec(QString("insert into %1 (xcode, fcode, zipcode, san, juso1, juso2) values (%2, %3, '41001', 0, "
                             "%3, 0)")
                         .arg(table)
                         .arg(r.volume.xcode)
                         .arg(k));
        }
        return r;
    }

    Registration hzVolume(int n)
    {
        Volume v;
        v.sdate = "2006";
        v.zname = "동부지구";
        // The area is above 0, as checkModification requires of a plan volume (see
        // modificationChecks).
        v.xarea = 10.5;
        return registerVolume(*m_module, hz(), archive(), v, scans(n), fixedClock()).value;
    }

    // Each page's owner and lots carry its original number: the owner names in page order.
    QStringList ownersInOrder()
    {
        DbQuery funcQuery(*m_module, "FuncQuery");
        funcQuery.setSql({"select oname from c_idnown order by fcode"});
        funcQuery.open();
        QStringList names;
        for (; !funcQuery.eof(); funcQuery.next())
            names << funcQuery.text("oname");
        return names;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        m_module = &m_dir->module();
        // The restore folder exists from the start; tests that want a missing one use
        // m_dir->filePath("none"), which is never created.
        QDir().mkpath(restore());
        P8_Lib::RestartRandom();
    }

    void cleanup()
    {
        m_module = nullptr;
        m_dir.reset();
    }

    // insertPosition(typed, selected, 5) for a volume of five pages. A typed number from 1 to 5
    // wins, and one beyond the last appends as 6. A typed 0 falls back to the selected page or,
    // when none is selected (0), appends.
    void insertPositions_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("expected");
        QTest::newRow("typed inside") << 3 << 4 << 3;
        QTest::newRow("typed last") << 5 << 0 << 5;
        QTest::newRow("typed beyond appends") << 9 << 2 << 6;
        QTest::newRow("before the selected page") << 0 << 2 << 2;
        QTest::newRow("nothing selected appends") << 0 << 0 << 6;
    }
    void insertPositions()
    {
        QFETCH(int, typed);
        QFETCH(int, selected);
        QFETCH(int, expected);
        QCOMPARE(insertPosition(typed, selected, 5), expected);
    }

    // A number is taken only by a page of the same volume, on each volume kind's own table.
    void pageNumberTaken()
    {
        // The resolution volume has pages 1 to 3 and the plan volume pages 1 to 5.
        const Registration r = idnVolume(3);
        const Registration other = hzVolume(5);
        QVERIFY(IsPageNumberTaken(*m_module, idn(), r.volume.xcode, 3));
        QVERIFY(!IsPageNumberTaken(*m_module, idn(), r.volume.xcode, 4));
        // No page of code + 1 exists in the resolution table.
        QVERIFY(!IsPageNumberTaken(*m_module, idn(), r.volume.xcode + 1, 3));
        QVERIFY(IsPageNumberTaken(*m_module, hz(), other.volume.xcode, 5));
        // The plan volume's page 5 lives in the plan table, so the resolution table does not count
        // it.
        QVERIFY(!IsPageNumberTaken(*m_module, idn(), other.volume.xcode, 5));
    }

    void insertTexts()
    {
        QCOMPARE(insertQuestion(3), QString("선택한 서류를 3 번으로 추가하겠습니까?"));
        const QString ask = "서류가 추가되었습니다. 서류속성입력 및 수정을 선택하여 서류 정보를 입력하십시오.";
        // For a resolution, 신청서 and 토지이동지조서 get the follow-up message and 기타 an empty one; a plan
        // page gets its own message even with an empty kind name.
        QCOMPARE(insertedMessage(idn(), "신청서"), ask);
        QCOMPARE(insertedMessage(idn(), "토지이동지조서"), ask);
        QCOMPARE(insertedMessage(idn(), "기타"), QString());
        QCOMPARE(insertedMessage(hz(), ""),
                 QString("서류가 추가되었습니다. 환지계획서 등록(입력)을 선택하여 서류 정보를 입력하십시오."));
        QCOMPARE(volumeRestoreQuestion(idn()), QString("선택한 이동결의서 한 권을 복구하겠습니까?"));
        QCOMPARE(volumeRestoreQuestion(hz()), QString("선택한 환지계획서 한 권을 복구하겠습니까?"));
    }

    void modificationChecks_data()
    {
        QTest::addColumn<bool>("isIdn");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("area");
        QTest::addColumn<bool>("refused");
        // The refused cases are the year "0000", a title or district of spaces only, and a plan
        // with area 0; a resolution is not asked for an area.
        QTest::newRow("idn no year") << true << "0000" << "제목" << 0.0 << true;
        QTest::newRow("idn blank title") << true << "2006" << "  " << 0.0 << true;
        QTest::newRow("idn area not asked") << true << "2006" << "제목" << 0.0 << false;
        QTest::newRow("hz blank district") << false << "2006" << " " << 5.0 << true;
        QTest::newRow("hz no area") << false << "2006" << "동부" << 0.0 << true;
        QTest::newRow("hz ready") << false << "2006" << "동부" << 5.0 << false;
    }
    void modificationChecks()
    {
        QFETCH(bool, isIdn);
        QFETCH(QString, year);
        QFETCH(QString, name);
        QFETCH(double, area);
        QFETCH(bool, refused);
        Volume v;
        v.sdate = year;
        (isIdn ? v.bname : v.zname) = name;
        v.xarea = area;
        const CheckResult r = checkModification(isIdn ? idn() : hz(), v);
        // A CheckResult is true when the change is refused; every refusal here gives the same
        // message and points at s_sdate.
        QCOMPARE(bool(r), refused);
        if (r) {
            QCOMPARE(r->message, QString("필수 정보를 입력한 후 수정하십시오!"));
            QCOMPARE(r->field, QString("s_sdate"));
        }
    }

    void yearChangeMovesFiles()
    {
        const Registration r = idnVolume(2);
        const qint64 code = r.volume.xcode;
        Volume edited = r.volume;
        edited.sdate = "2006";
        edited.kname = " B-2 ";
        edited.bname = " 새 제목 ";
        // The year goes from 2005 to 2006, so the files move to 2006/<code>/ and each page row's
        // path becomes "2006\<code>\"; kname and bname are stored trimmed.
        modifyVolume(*m_module, idn(), archive(), r.volume, edited);

        const QString folder = QString("2006\\%1\\").arg(code);
        QStringList expected;
        for (const VolumePage& p : pagesOf(*m_module, idn(), code)) {
            QCOMPARE(p.path, folder);
            expected << QString("2006/%1/%2").arg(code).arg(p.name);
        }
        expected.sort();
        QCOMPARE(filesUnder(archive()), expected);
        Volume stored;
        QVERIFY(volumeOf(*m_module, idn(), code, stored));
        QCOMPARE(stored.sdate, QString("2006"));
        QCOMPARE(stored.kname, QString("B-2"));
        QCOMPARE(stored.bname, QString("새 제목"));

        // Only the title: nothing moves.
        const QStringList files = filesUnder(archive());
        // listed is the volume as it was before, stored the edited one; the year is unchanged, so
        // the folder stays.
        Volume listed = stored;
        stored.bname = "다른 제목";
        modifyVolume(*m_module, idn(), archive(), listed, stored);
        QCOMPARE(filesUnder(archive()), files);
        QVERIFY(volumeOf(*m_module, idn(), code, stored));
        QCOMPARE(stored.bname, QString("다른 제목"));
    }

    void districtRename()
    {
        const Registration r = hzVolume(2);
        const QStringList files = filesUnder(archive());
        Volume edited = r.volume;
        edited.zname = "  동부지구 ";
        // storedCompletionDate turns "2007-03-04" into "20070304". The district trims to the same
        // name, so no file moves.
        edited.edate = storedCompletionDate("2007-03-04");
        edited.jbct = 4;
        edited.oact = 9;
        modifyVolume(*m_module, hz(), archive(), r.volume, edited);
        QCOMPARE(filesUnder(archive()), files);
        Volume stored;
        QVERIFY(volumeOf(*m_module, hz(), r.volume.xcode, stored));
        QCOMPARE(stored.zname, QString("동부지구"));
        QCOMPARE(stored.edate, QString("20070304"));
        QCOMPARE(stored.jbct, 4);
        QCOMPARE(stored.oact, 9);

        Volume listed = stored;
        stored.zname = "서부지구";
        // A new district name moves the files, because plan pages are filed by district: they land
        // in 2006/서부지구/.
        modifyVolume(*m_module, hz(), archive(), listed, stored);
        for (const VolumePage& p : pagesOf(*m_module, hz(), r.volume.xcode)) {
            QCOMPARE(p.path, QString("2006\\서부지구\\"));
            QVERIFY(QFile::exists(archive() + "2006/서부지구/" + p.name));
        }
    }

    void failedModificationChangesNothing()
    {
        const Registration r = idnVolume(2);
        const QStringList files = filesUnder(archive());
        Volume edited = r.volume;
        edited.sdate = "2006";
        edited.bname = "새 제목";

        // A file of a page's name already in the new folder is never overwritten.
        const QString blocker = archive() + QString("2006/%1/").arg(r.volume.xcode) + r.pages[1].name;
        QDir().mkpath(QFileInfo(blocker).absolutePath());
        QFile::copy(scan("x.jpg"), blocker);
        QVERIFY(errorOf([&] { modifyVolume(*m_module, idn(), archive(), r.volume, edited); })
                    .startsWith("파일을 이동할 수 없습니다: "));
        QFile::remove(blocker);
        QCOMPARE(filesUnder(archive()), files);

        // Rows that fail bring the files back.
        ddl("alter table c_idnbook rename to c_idnbook_gone");
        // Renaming c_idnbook makes the row update fail. The files come back, and the stored title
        // and page paths are the old ones.
        QCOMPARE(errorOf([&] { modifyVolume(*m_module, idn(), archive(), r.volume, edited); }), QString("DbError"));
        ddl("alter table c_idnbook_gone rename to c_idnbook");
        QCOMPARE(filesUnder(archive()), files);
        Volume stored;
        QVERIFY(volumeOf(*m_module, idn(), r.volume.xcode, stored));
        QCOMPARE(stored.bname, QString("결의서"));
        QCOMPARE(pagesOf(*m_module, idn(), r.volume.xcode)[0].path, r.pages[0].path);

        // A volume without pages cannot be moved.
        exec(QString("delete from c_idnfile where xcode = %1").arg(r.volume.xcode));
        // With the page rows deleted and the files still on disk, modifyVolume refuses with
        // readBackMessage for the volume code, and the year stays 2005.
        QCOMPARE(errorOf([&] { modifyVolume(*m_module, idn(), archive(), r.volume, edited); }),
                 readBackMessage(QString::number(r.volume.xcode)));
        QVERIFY(volumeOf(*m_module, idn(), r.volume.xcode, stored));
        QCOMPARE(stored.sdate, QString("2005"));
    }

    void restoringPageClosesGap()
    {
        const Registration r = idnVolume(5);
        const qint64 code = r.volume.xcode;
        VolumePage second = pagesOf(*m_module, idn(), code)[1];
        // Page 2 goes to restore/re_<name> and leaves the archive folder 2005/<code>/.
        const QString restored = restorePage(*m_module, idn(), archive(), restore(), second, fixedClock()).value;
        QCOMPARE(restored, QDir(restore()).filePath("re_" + second.name));
        QVERIFY(QFile::exists(restored));
        QVERIFY(!QFile::exists(archive() + QString("2005/%1/").arg(code) + second.name));

        // Every later page moves down one in all four tables: five pages become 1 to 4, and old
        // page 3's owner o3 now sits at page 2.
        for (const char* table : {"c_idnfile", "c_idnbefor", "c_idnafter", "c_idnown"})
            QCOMPARE(pageNumbers(table), QList<int>({1, 2, 3, 4}));
        QCOMPARE(ownersInOrder(), QStringList({"o1", "o3", "o4", "o5"}));
        const QList<VolumePage> pages = pagesOf(*m_module, idn(), code);
        QCOMPARE(pages[1].name, r.pages[2].name);

        // "re_" + the name is taken: a fresh restored name, the old file untouched.
        QFile::copy(scan("x.jpg"), restore() + "re_" + pages[0].name);
        // "re_" plus page 1's name is already taken, so a timestamped name is used. The folder
        // then holds three files: page 2's, the blocker and page 1's.
        const QString fresh = restorePage(*m_module, idn(), archive(), restore(), pages[0], fixedClock()).value;
        QVERIFY(QFileInfo(fresh).fileName().startsWith("re_061220143005"));
        QVERIFY(QFile::exists(fresh));
        QCOMPARE(filesUnder(restore()).size(), 3);
    }

    void restorePageRefusals()
    {
        const Registration one = hzVolume(1);
        // The only page of a volume is refused; the volume restore is pointed to instead.
        QCOMPARE(errorOf([&] { restorePage(*m_module, hz(), archive(), restore(), one.pages[0], fixedClock()); }),
                 QString("최소 한 장의 서류는 존재해야합니다! 우측의 한 권 복구를 실행하십시오"));
        const Registration two = hzVolume(2);
        VolumePage nameless = two.pages[0];
        // An empty name counts as no page chosen.
        nameless.name.clear();
        QCOMPARE(errorOf([&] { restorePage(*m_module, hz(), archive(), restore(), nameless, fixedClock()); }),
                 QString("복구할 서류를 선택하십시오!"));
        QCOMPARE(errorOf([&] {
                     restorePage(*m_module, hz(), archive(), m_dir->filePath("none"), two.pages[0], fixedClock());
                 }),
                 QString("복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오."));

        // Rows that fail bring the file back.
        const QStringList files = filesUnder(archive());
        // With c_hzown missing, the rows fail: the file goes back to the archive, the restore
        // folder stays empty and both pages remain.
        ddl("alter table c_hzown rename to c_hzown_gone");
        QCOMPARE(errorOf([&] { restorePage(*m_module, hz(), archive(), restore(), two.pages[0], fixedClock()); }),
                 QString("DbError"));
        ddl("alter table c_hzown_gone rename to c_hzown");
        QCOMPARE(filesUnder(archive()), files);
        QVERIFY(filesUnder(restore()).isEmpty());
        QCOMPARE(pagesOf(*m_module, hz(), two.volume.xcode).size(), 2);
    }

    void restoringVolumeRemovesEverything()
    {
        const Registration keep = idnVolume(1);
        const Registration r = idnVolume(3);
        QList<int> progress;
        // The callback gets an integer percentage after each page: 1*100/3 = 33, 2*100/3 = 66,
        // 3*100/3 = 100.
        restoreVolume(*m_module, idn(), archive(), restore(), r.volume.xcode, fixedClock(),
                      [&](int p) { progress << p; });
        QCOMPARE(progress, QList<int>({33, 66, 100}));
        QStringList restored;
        for (const VolumePage& p : r.pages)
            restored << "re_" + p.name;
        restored.sort();
        QCOMPARE(filesUnder(restore()), restored);
        Volume v;
        QVERIFY(!volumeOf(*m_module, idn(), r.volume.xcode, v));
        // Only the kept one-page volume's rows remain, page 1 in each table, and its image is the
        // one file left in the archive.
        for (const char* table : {"c_idnfile", "c_idnbefor", "c_idnafter", "c_idnown"})
            QCOMPARE(pageNumbers(table), QList<int>({1}));
        QVERIFY(volumeOf(*m_module, idn(), keep.volume.xcode, v));
        QCOMPARE(filesUnder(archive()).size(), 1);
    }

    void failedVolumeRestoreChangesNothing()
    {
        const Registration r = hzVolume(2);
        QCOMPARE(errorOf([&] {
                     restoreVolume(*m_module, hz(), archive(), m_dir->filePath("none"), r.volume.xcode, fixedClock());
                 }),
                 QString("복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오."));
        const QStringList files = filesUnder(archive());
        // This volume has no c_hzafter rows, yet with the table missing the restore fails and
        // files, folders and rows stay as they were.
        ddl("alter table c_hzafter rename to c_hzafter_gone");
        QCOMPARE(errorOf([&] { restoreVolume(*m_module, hz(), archive(), restore(), r.volume.xcode, fixedClock()); }),
                 QString("DbError"));
        ddl("alter table c_hzafter_gone rename to c_hzafter");
        QCOMPARE(filesUnder(archive()), files);
        QVERIFY(filesUnder(restore()).isEmpty());
        Volume v;
        QVERIFY(volumeOf(*m_module, hz(), r.volume.xcode, v));
        QCOMPARE(pagesOf(*m_module, hz(), r.volume.xcode).size(), 2);
    }

    void replacingPageImage()
    {
        const Registration r = idnVolume(1);
        // A 6×8 image replaces the 8×6 scan at the page's own path, under the same name.
        QImage rotated(6, 8, QImage::Format_RGB32);
        rotated.fill(Qt::white);
        const QString path = archive() + QString("2005/%1/").arg(r.volume.xcode) + r.pages[0].name;
        replacePageImage(archive(), r.pages[0], rotated, path);
        QImage stored(path, "JPG");
        QCOMPARE(stored.size(), QSize(6, 8));
        QCOMPARE(filesUnder(archive()).size(), 1);
        // Nothing to write, no stored file to replace, or a picture of another file: refused,
        // and the stored page stays.
        QCOMPARE(errorOf([&] { replacePageImage(archive(), r.pages[0], QImage(), path); }),
                 QString("변환/저장할 이미지가 없습니다."));
        // A page whose name has no stored file is refused with the same text as an empty image.
        VolumePage gone = r.pages[0];
        gone.name = "gone.jpg";
        QCOMPARE(errorOf([&] { replacePageImage(archive(), gone, rotated, path); }),
                 QString("변환/저장할 이미지가 없습니다."));
        // The shown path, whether empty or another file, must be the page's own; the 3×3 image
        // never reaches the archive.
        for (const QString& shown : {QString(), QString(archive() + "picked.jpg")})
            QCOMPARE(errorOf([&] { replacePageImage(archive(), r.pages[0], rotated.scaled(3, 3), shown); }),
                     QString("선택한 서류의 이미지가 아닙니다! 서류를 다시 선택하십시오."));
        QCOMPARE(QImage(path, "JPG").size(), QSize(6, 8));
        QCOMPARE(filesUnder(archive()).size(), 1);
    }
};

NURI_DB_TEST_MAIN(TestVolumeMaintenance)
#include "tstdb_volumemaintenance.moc"
