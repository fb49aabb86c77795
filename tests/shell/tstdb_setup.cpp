/*
 * Tests Setup's one-time steps, each on a fresh TestDb and Tmodule of its own: an officer is
 * created only while none exists, with a hashed password, and demo reference data and demo folders
 * may be prepared twice without duplicating rows or overwriting a folder already set.
 */
#include "platform/passwordhash.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/tmodule.h"

#include "testdb.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestSetup : public QObject {
    Q_OBJECT

    qint64 count(Tmodule& m, const QString& table)
    {
        DbQuery tempQuery(m, "TempQuery");
        tempQuery.setSql({"select count(*) as n from " + table});
        tempQuery.open();
        return tempQuery.integer("n");
    }

private slots:
    void officerOnceWithHashedPassword()
    {
        TestDb db;
        Tmodule m;
        QVERIFY(m.openDatabase(db.config()));
        QVERIFY(!Setup::hasOfficer(m));
        QVERIFY(Setup::createOfficer(m, "admin", "담당자", "first"));
        // Refused because an officer now exists; the table keeps only the first one, with power 0
        // and a password stored as a hash that verifies against first.
        QVERIFY(!Setup::createOfficer(m, "boss", "다른사람", "second"));
        QCOMPARE(count(m, "c_member"), 1);

        DbQuery tempQuery(m, "TempQuery");
        tempQuery.setSql({"select xid, xpass, xpower from c_member"});
        tempQuery.open();
        QCOMPARE(tempQuery.text("xid"), QString("admin"));
        QCOMPARE(tempQuery.integer("xpower"), 0);
        QVERIFY(!tempQuery.text("xpass").contains("first"));
        QVERIFY(PasswordHash::verify(tempQuery.text("xpass"), "first"));
    }

    void demoDataOnce()
    {
        TestDb db;
        Tmodule m;
        QVERIFY(m.openDatabase(db.config()));
        Setup::addDemoReferenceData(m);
        // The second call adds nothing: the counts 3, 7 and 4 are those of a single call.
        Setup::addDemoReferenceData(m);
        QCOMPARE(count(m, "c_umgu"), 3);
        QCOMPARE(count(m, "c_zipcode"), 7);
        QCOMPARE(count(m, "c_gubun3"), 4);
        // The card branch is the level-2 entry named "카드".
        DbQuery tempQuery(m, "TempQuery");
        tempQuery.setSql({"select c_gubun3.name3 from c_gubun2, c_gubun3",
                            " where c_gubun3.code2 = c_gubun2.code2 and c_gubun2.name2 = :aa", " order by code3"});
        tempQuery.bind(":aa", "카드");
        tempQuery.open();
        QCOMPARE(tempQuery.recordCount(), 2);
    }

    void demoFoldersKeepWhatIsSet()
    {
        QTemporaryDir dir;
        const QString appDir = dir.path() + '/';
        // A card save folder set before preparing must survive both calls, while the Hz folder is
        // filled in as archive/hz/ under appDir and created; the card open folder ends up with 6
        // jpg files.
        IniFile(appDir + "zovizez.ini").writeString("card", "savedir", "/srv/archive/card/");
        Setup::prepareDemoFolders(appDir);
        Setup::prepareDemoFolders(appDir);
        IniFile ini(appDir + "zovizez.ini");
        const Settings s(ini);
        QCOMPARE(s.saveDir(DocKind::Card), QString("/srv/archive/card/"));
        QCOMPARE(s.saveDir(DocKind::Hz), appDir + "archive/hz/");
        QVERIFY(QFileInfo(s.saveDir(DocKind::Hz)).isDir());
        QCOMPARE(QDir(s.openDir(DocKind::Card)).entryList({"*.jpg"}).size(), 6);
    }
};

NURI_DB_TEST_MAIN(TestSetup)
#include "tstdb_setup.moc"
