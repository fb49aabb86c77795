/*
 * Tests the start-up settings step against a test database. loadSettingsAndConnect reads the ini
 * file and asks a scripted share layer to release and mount the share. It updates the share flag
 * and per-kind folder flags in MainState, and may return a status panel. fillStatusMemo builds the
 * panel lines, the registration statistics and the connection icon, and releaseShare undoes a
 * mount. One database is opened and seeded for all test functions, and its row counts fix the
 * expected statistics. Every test function and data row gets a fresh app folder and MainState, and
 * writes its own ini there before calling the code under test.
 */
#include "platform/archiveroot.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/startsettings.h"
#include "shell/tmodule.h"

#include "scriptedsharemount.h"
#include "testdb.h"

#include <QDir>
#include <QImage>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets ShareMount::Result be a QTest data column, both alone and inside a QList, and be read back
// with QFETCH.
Q_DECLARE_METATYPE(ShareMount::Result)

namespace {
// Suffix carried by every failed line of the status panel; statusLines appends it to the share
// line and to the six folder lines writeFolders leaves missing.
const QString kCheck = "실패 - 환경설정 및 네트워크 연결 상태를 확인하십시오.";
// Placeholder used in data rows and expected calls for the mount point, which is only known once
// the temporary app folder exists; the test functions replace it before use.
const QString kMountPointMark = "MP";
}

class TestStartSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tmodule> m_module;
    // Recreated in init, so the ini file, folders, notice and pictures of one data row never reach
    // the next.
    std::unique_ptr<QTemporaryDir> m_appDir;
    // Passed by reference to the code under test, which changes it; init resets it before each
    // row.
    MainState m_state;

    // Ends in a slash, so file and folder names are appended directly.
    QString appDir() const { return m_appDir->path() + '/'; }
    QString iniPath() const { return appDir() + "zovizez.ini"; }
    QString mountPoint() const { return appDir() + "archive"; }

    // Runs sql the given number of times inside one transaction. value is bound to :aa only when
    // it is valid, so statements without that placeholder use the default. A failing QVERIFY
    // returns from this helper only, not from initTestCase.
    void insertRows(const QString& sql, int rows, const QVariant& value = {})
    {
        DbTransaction tx(*m_module);
        QSqlQuery q(m_module->ParzDB());
        QVERIFY(q.prepare(sql));
        for (int i = 0; i < rows; ++i) {
            if (value.isValid())
                q.bindValue(":aa", value);
            QVERIFY(q.exec());
        }
        tx.commit();
    }

    // The archive folders of card and ck exist; the other six do not.
    void writeFolders(IniFile& ini)
    {
        QVERIFY(QDir().mkpath(appDir() + "토지대장"));
        QVERIFY(QDir().mkpath(appDir() + "측량결과도"));
        // Every kind is first pointed at a missing folder, and then card and ck are overwritten;
        // swapping the order would leave all eight missing.
        for (const char* kind : {"card", "idn", "hz", "ck", "mz", "wd", "pd", "orgwd"})
            ini.writeString(kind, "savedir", appDir() + "없는폴더/");
        ini.writeString("card", "savedir", appDir() + "토지대장/");
        ini.writeString("ck", "savedir", appDir() + "측량결과도/");
    }

    // Expected opening lines of every panel. The folder lines are fixed to match writeFolders, so
    // callers must have used it or set the same flags. The lines follow panel order, not the flag
    // array: ck's line comes fifth, while its flag is fourth in the arrays compared in
    // shareStateTable.
    static QStringList statusLines(bool shareOk, const QString& user)
    {
        return {"",
                " 접속 사용자 : " + user,
                "",
                " 데이터베이스 서버 연결 : 정상",
                shareOk ? " 지적문서전산파일 서버 연결 : 정상" : " 지적문서전산파일 서버 연결 : " + kCheck,
                "",
                " 토지대장 파일 폴더 연결 : 정상",
                " 이동결의서 폴더 연결 : " + kCheck,
                " 환지계획서 폴더 연결 : " + kCheck,
                " 면적측정부 폴더 연결 : " + kCheck,
                " 측량결과도 폴더 연결 : 정상",
                " 최초지적원도 폴더 연결 : " + kCheck,
                " 세부측량원도 폴더 연결 : " + kCheck,
                " 지적/폐도 폴더 연결 : " + kCheck,
                ""};
    }

private slots:
    void initTestCase()
    {
        // The share password's credentials file goes to the per-user config folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // The module is opened on this database once, and every test function shares it.
        m_db = std::make_unique<TestDb>();
        m_module = std::make_unique<Tmodule>();
        QVERIFY2(m_module->openDatabase(m_db->config()), qPrintable(m_module->lastError()));

        // Two members in total, which gives the expected user count of 2. Only caretakers gets
        // statistics in statusPanelText; kim has power 2.
        insertRows("insert into c_member (xname, xid, xpower) values ('관리인', 'caretakers', 0)", 1);
        insertRows("insert into c_member (xname, xid, xpower) values ('김담당', 'kim', 2)", 1);
        // 1200 front rows with frck 0 plus 34 back rows with frck 1 give the expected total of
        // 1,234 pages.
        insertRows("insert into c_cardfile (frck) values (:aa)", 1200, 0);
        insertRows("insert into c_cardfile (frck) values (:aa)", 34, 1);
        // Two books and five pages give the expected "2 권 (5 면)".
        insertRows("insert into c_idnbook (kname) values ('')", 2);
        insertRows("insert into c_idnfile (xkind) values (0)", 5);
        insertRows("insert into c_hzbook (sdate) values ('')", 1);
        insertRows("insert into c_hzfile (xkind) values (0)", 3);
        insertRows("insert into c_mzfile (xkind) values (0)", 7);
        // 4 front, 2 back or attachment and 1 index row add up to the 7 pages expected for the ck
        // kind.
        insertRows("insert into c_ckfile (xkind) values (0)", 4);
        insertRows("insert into c_ckextfile (kind) values (0)", 2);
        insertRows("insert into c_ckidx (xno) values (0)", 1);
        // One and two rows match the 1 and 2 page lines; no table is seeded for the line expected
        // at 0.
        insertRows("insert into c_wdfile (doho) values ('')", 1);
        insertRows("insert into c_pdfile (doho) values ('')", 2);
    }

    void cleanupTestCase()
    {
        // The module is released before the test database it was opened on.
        m_module.reset();
        m_db.reset();
    }

    // QTest calls init before every data row, not only before each test function.
    void init()
    {
        m_appDir = std::make_unique<QTemporaryDir>();
        m_state = MainState();
        m_state.AppDir = appDir();
        m_state.IniFileName = iniPath();
        m_state.DbConnected = true;
        // Default login: shareStateTable expects this member's name in the panel.
        m_state.LoginId = "caretakers";
    }

    // Each row: the state before, the settings, what the share layer answers; then the calls
    // made on it, the share flag after and whether flags and panel were refreshed.
    void shareStateTable_data()
    {
        QTest::addColumn<bool>("mappedBefore");
        QTest::addColumn<QString>("netDrive");   // "MP": the test's mount point; empty: not in the file
        QTest::addColumn<QString>("loginId");    // empty: not in the file
        QTest::addColumn<QList<ShareMount::Result>>("answers");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("password");   // the mount's password, when mounted
        QTest::addColumn<bool>("mappedAfter");
        QTest::addColumn<bool>("refreshed");

        using R = ShareMount::Result;
        // Every attempt releases the mount point before mounting. With no loginid in the file, the
        // expected account is gaon07 with password "8093".
        const QStringList mountBuiltIn = {"release MP", "mount //srv/docs MP gaon07"};
        QTest::newRow("mounts with the built-in account")
            << false << "MP" << "" << QList<R>{R::Mounted} << mountBuiltIn << "8093" << true << true;
        // AlreadyMounted counts as mapped, just like Mounted.
        QTest::newRow("the system has it there")
            << false << "MP" << "ik3h" << QList<R>{R::AlreadyMounted} << mountBuiltIn << "8093" << true << true;
        // A refused mount leaves the flag false, but the panel and folder flags are still
        // refreshed.
        QTest::newRow("mount refused")
            << false << "MP" << "" << QList<R>{R::Failed} << mountBuiltIn << "8093" << false << true;
        // A loginid in the file replaces the default account, and the password comes from the
        // value Settings stored at the start of the test.
        QTest::newRow("own account")
            << false << "MP" << "kim01" << QList<R>{R::Mounted}
            << QStringList{"release MP", "mount //srv/docs MP kim01"} << "공유 비번" << true << true;
        // With the share already mapped, the layer is not called at all, yet the panel is still
        // built.
        QTest::newRow("mounted earlier in this run")
            << true << "MP" << "" << QList<R>{} << QStringList{} << "" << true << true;
        // A net_drive of ":?" counts as no mount point: only a release is issued, nothing is
        // mounted, no panel is returned and KindDirOk keeps its earlier values.
        QTest::newRow("no mount point")
            << false << ":?" << "" << QList<R>{} << QStringList{"release :?"} << "" << false << false;
        QTest::newRow("no mount point, mounted earlier")
            << true << ":?" << "" << QList<R>{} << QStringList{} << "" << true << true;
        // Without net_drive in the file, the calls go to "?:", and that mount point is still
        // tried.
        QTest::newRow("the default is tried")
            << false << "" << "" << QList<R>{R::Failed}
            << QStringList{"release ?:", "mount //srv/docs ?: gaon07"} << "8093" << false << true;
    }

    void shareStateTable()
    {
        QFETCH(bool, mappedBefore);
        QFETCH(QString, netDrive);
        QFETCH(QString, loginId);
        QFETCH(QList<ShareMount::Result>, answers);
        QFETCH(QStringList, calls);
        QFETCH(QString, password);
        QFETCH(bool, mappedAfter);
        QFETCH(bool, refreshed);

        IniFile ini(iniPath());
        writeFolders(ini);
        // Written with a backslash; the expected calls show it as "//srv/docs", so backslashes
        // become slashes behind a leading "//".
        ini.writeString("public", "server_dir", "srv\\docs");
        // Checked in every row, including those that return no panel, so the viewer scale is read
        // either way.
        ini.writeString("viewer", "scale", "4");
        if (!netDrive.isEmpty())
            ini.writeString("public", "net_drive", netDrive == kMountPointMark ? mountPoint() : netDrive);
        if (!loginId.isEmpty())
            ini.writeString("public", "loginid", loginId);
        Settings(ini).setSharePassword("공유 비번");

        m_state.NetDriveMapped = mappedBefore;
        m_state.KindDirOk.fill(true);   // as an earlier run left them
        ScriptedShareMount share;
        share.results = answers;

        const std::optional<StatusPanel> panel = loadSettingsAndConnect(m_state, ini, share, *m_module);

        // Expected calls use the mark, so the real mount point is put in before comparing.
        calls.replaceInStrings(kMountPointMark, mountPoint());
        QCOMPARE(share.calls, calls);
        // Only rows that mounted passed an account; the last one must carry the expected password.
        if (!share.accounts.isEmpty())
            QCOMPARE(share.accounts.last().password, password);
        QCOMPARE(m_state.NetDriveMapped, mappedAfter);
        QCOMPARE(m_state.ViewerScale, 4);
        QCOMPARE(panel.has_value(), refreshed);
        // Matches writeFolders: only the card and ck folders exist, at flag positions 0 and 3.
        const std::array<bool, kDocKindCount> cardAndCk{true, false, false, true, false, false, false, false};
        const std::array<bool, kDocKindCount> asBefore{true, true, true, true, true, true, true, true};
        // Without a refresh, the flags keep the all-true values set above.
        QCOMPARE(m_state.KindDirOk, refreshed ? cardAndCk : asBefore);
        if (panel)
            QCOMPARE(panel->lines, statusLines(mappedAfter, "관리인"));
    }

    // Statistics appear only for caretakers with memock "1". Another user, or memock "2" or "0",
    // gets none, and an id missing from c_member shows a fixed text as the user.
    void statusPanelText_data()
    {
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<QString>("memock");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("statistics");
        QTest::newRow("privileged, memock 1") << "caretakers" << "1" << "관리인" << true;
        QTest::newRow("other user, memock 1") << "kim" << "1" << "김담당" << false;
        QTest::newRow("privileged, memock 2") << "caretakers" << "2" << "관리인" << false;
        QTest::newRow("privileged, memock 0") << "caretakers" << "0" << "관리인" << false;
        QTest::newRow("id not in c_member") << "nobody" << "1" << "자료없음" << false;
    }

    void statusPanelText()
    {
        QFETCH(QString, loginId);
        QFETCH(QString, memock);
        QFETCH(QString, user);
        QFETCH(bool, statistics);

        IniFile ini(iniPath());
        writeFolders(ini);
        ini.writeString("public", "memock", memock);
        // The notice as an older desktop left it: CP949 with CR LF.
        QFile notice(appDir() + "parzinform.txt");
        QVERIFY(notice.open(QIODevice::WriteOnly));
        // Encoded as windows-949 with CR LF endings. The expected lines show CRs dropped, blank
        // lines kept and the leading spaces of the last line kept.
        notice.write(QStringEncoder("windows-949").encode(QString("공지: 12월 31일 점검\r\n\r\n  문의 내선 1234\r\n")));
        notice.close();

        m_state.LoginId = loginId;
        // Share mapped plus the card and ck folders present, so statusLines(true, user) gives the
        // opening lines.
        m_state.NetDriveMapped = true;
        for (DocKind k : {DocKind::Card, DocKind::Ck})
            m_state.kindDirOk(k) = true;
        // Called directly, so no mount is attempted.
        const StatusPanel panel = fillStatusMemo(m_state, ini, *m_module);

        QStringList expected = statusLines(true, user);
        // The numbers come from the rows seeded in initTestCase, with thousands separators; for
        // example 1200 + 34 is shown as "1,234". A blank line follows each entry.
        if (statistics)
            expected << ""
                     << " 토지대장 등록 합계 : 1,234 면 (앞 : 1,200 면 + 뒤 : 34 면)" << ""
                     << " 이동결의서 등록 합계 : 2 권 (5 면)" << ""
                     << " 환지계획서 등록 합계 : 1 권 (3 면)" << ""
                     << " 면적측정부 등록 합계 : 7 면" << ""
                     << " 측량결과도 등록 합계 : 7 면 (앞 : 4 면 + 뒤/첨부 : 2 면 + 색인표 : 1 면)" << ""
                     << " 최초지적원도 등록 합계 : 0 면" << ""
                     << " 세부측량원도 등록 합계 : 1 면" << ""
                     << " 지적/폐도 등록 합계 : 2 면" << ""
                     << " 사용자 등록 총 : 2 명" << "";
        // The notice follows two more blank lines.
        expected << "" << "" << "공지: 12월 31일 점검" << "" << "  문의 내선 1234";
        QCOMPARE(panel.lines, expected);
    }

    void connectionIcon_data()
    {
        QTest::addColumn<bool>("dbConnected");
        QTest::addColumn<bool>("allFolders");
        QTest::addColumn<QString>("offPicture");   // "image", "garbage" or "none"
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("loadsOffPicture");
        QTest::newRow("all there") << true << true << "image" << true << false;
        QTest::newRow("a folder missing") << true << false << "image" << false << true;
        QTest::newRow("no database") << false << true << "image" << false << true;
        // Without a readable picture the icon's picture path is empty, even though it shows
        // disconnected.
        QTest::newRow("picture missing") << true << false << "none" << false << false;
        QTest::newRow("picture unreadable") << true << false << "garbage" << false << false;
    }

    void connectionIcon()
    {
        QFETCH(bool, dbConnected);
        QFETCH(bool, allFolders);
        QFETCH(QString, offPicture);
        QFETCH(bool, connected);
        QFETCH(bool, loadsOffPicture);

        const QString picture = appDir() + "Lib/ing_off.bmp";
        QVERIFY(QDir().mkpath(appDir() + "Lib"));
        if (offPicture == "image") {
            QImage img(24, 24, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(picture, "BMP"));
        } else if (offPicture == "garbage") {
            QFile f(picture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        // No settings are written, so the icon depends only on DbConnected and the folder flags.
        IniFile ini(iniPath());
        m_state.DbConnected = dbConnected;
        m_state.NetDriveMapped = false;   // plays no part
        m_state.KindDirOk.fill(true);
        // One missing kind folder is enough to show the icon as disconnected.
        if (!allFolders)
            m_state.kindDirOk(DocKind::Orgwd) = false;

        const ConnectionIcon icon = fillStatusMemo(m_state, ini, *m_module).icon;
        QCOMPARE(icon.connected, connected);
        QCOMPARE(icon.hint, connected ? QString("서버와 정상적으로 연결 됨") : QString("서버와 연결 오류 발생"));
        // The off picture's path is set only when disconnected and the file loads as an image.
        QCOMPARE(icon.picture, loadsOffPicture ? picture : QString());
    }

    // An archive root in use before roots carried their marker gets it at login, but a folder
    // under the share's mount point only while this run finds the share there: otherwise that
    // folder is on the local disk, and pages filed in it would be out of every other desktop's sight.
    void rootInUseIsAdoptedOnlyOnTheShare_data()
    {
        QTest::addColumn<bool>("underMountPoint");
        QTest::addColumn<bool>("mappedBefore");
        QTest::addColumn<ShareMount::Result>("mountResult");   // when this run asks
        QTest::addColumn<bool>("pagesInIt");
        QTest::addColumn<bool>("adopted");
        QTest::newRow("share there") << true << false << ShareMount::Result::AlreadyMounted << true << true;
        QTest::newRow("share not mounted, a kind folder with pages left under the mount point")
            << true << false << ShareMount::Result::Failed << true << false;
        QTest::newRow("share not mounted, an empty kind folder under the mount point")
            << true << false << ShareMount::Result::Failed << false << false;
        QTest::newRow("share mounted earlier in the run, gone since")
            << true << true << ShareMount::Result::Failed << true << false;
        // A root outside the mount point is adopted whether or not the share is mounted.
        QTest::newRow("root on the local disk, share not mounted") << false << false << ShareMount::Result::Failed << true << true;
    }

    void rootInUseIsAdoptedOnlyOnTheShare()
    {
        QFETCH(bool, underMountPoint);
        QFETCH(bool, mappedBefore);
        QFETCH(ShareMount::Result, mountResult);
        QFETCH(bool, pagesInIt);
        QFETCH(bool, adopted);

        // The root lies either under the mount point or directly in the app folder.
        const QString root = (underMountPoint ? mountPoint() + "/" : appDir()) + "토지대장/";
        QVERIFY(QDir().mkpath(root));
        if (pagesInIt) {
            // The page sits two folder levels below the root.
            QVERIFY(QDir().mkpath(root + "41001/3"));
            QFile page(root + "41001/3/120304120506412.jpg");
            QVERIFY(page.open(QIODevice::WriteOnly));
            page.write("a page");
        }
        IniFile ini(iniPath());
        ini.writeString("public", "net_drive", mountPoint());
        ini.writeString("card", "savedir", root);
        ScriptedShareMount share;
        share.results = {mountResult};
        m_state.NetDriveMapped = mappedBefore;
        loadSettingsAndConnect(m_state, ini, share, *m_module);

        // The card folder exists in every row, so its flag is true whether or not the root was
        // adopted.
        QVERIFY(m_state.kindDirOk(DocKind::Card));
        QCOMPARE(ArchiveRoot::isConnected(root), adopted);
        // Adopting a root means writing its marker file into it.
        QCOMPARE(QFileInfo::exists(root + ArchiveRoot::markerName()), adopted);
    }

    void releaseAtShutdownOnlyUndoesOwnMount()
    {
        IniFile ini(iniPath());
        ini.writeString("public", "net_drive", mountPoint());
        ScriptedShareMount share;
        share.results = {ShareMount::Result::Mounted};
        // A successful mount returns a panel and sets the share flag.
        QVERIFY(loadSettingsAndConnect(m_state, ini, share, *m_module));
        QVERIFY(m_state.NetDriveMapped);

        // Releasing clears the flag and issues a release for the mount point.
        releaseShare(m_state, share);
        QVERIFY(!m_state.NetDriveMapped);
        QCOMPARE(share.calls.last(), "release " + mountPoint());

        // The settings window dropped it: the next run mounts again.
        share.results = {ShareMount::Result::Mounted};
        loadSettingsAndConnect(m_state, ini, share, *m_module);
        QVERIFY(m_state.NetDriveMapped);
        // Two mounts in total. Because the flag was cleared, the second run mounts again; with the
        // flag still set it would make no calls, as the "mounted earlier in this run" row shows.
        QCOMPARE(share.calls.filter(QRegularExpression("^mount ")).size(), 2);
    }
};

NURI_DB_TEST_MAIN(TestStartSettings)
#include "tstdb_startsettings.moc"
