/*
 * Runs the program's start-up end to end on an AppFixture. start shows the splash and title and
 * then builds Tmain with the fixture's module and a scripted share mount. By the time start
 * returns, the database connection and the scripted login answer have been handled, so MainState,
 * the ini file and the splash can be checked at once. Messages queued during start-up appear only
 * when the window is activated, so tests call FormActivate before reading them. Each test gets a
 * fresh fixture with two extra members and scripted dialogs, which cleanup destroys.
 */
#include "platform/inifile.h"
#include "platform/passwordhash.h"
#include "shell/appdir.h"
#include "shell/setup.h"
#include "shell/tmodule.h"
#include "app/mainu.h"
#include "app/startup.h"
#include "shell/ui/startu.h"

#include "appfixture.h"
#include "scriptedsharemount.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {
// Message expected when the database cannot be reached.
const QString kNoConnection = "데이터 베이스와 연결되지 않았습니다. 네트워크 연결 상태를 확인하십시오!";
// Message expected for every refused login.
const QString kRefused = "올바른 사용자가 아닙니다. 프로그램을 사용 할 수 없습니다.!";
}

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Belongs to the fixture and is only valid until cleanup resets it.
    ScriptedDialogs* m_dialogs = nullptr;

    QString iniPath() const { return m_app->iniPath(); }

    // Reads the raw stored xpass value, to check how the password is kept.
    QString storedPassword(const QString& id)
    {
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select xpass from c_member", " where xid = :aa"});
        q.bind(":aa", id);
        q.open();
        return q.text("xpass");
    }

    // As the program starts: splash and title first, then the main window.
    std::unique_ptr<Tmain> start()
    {
        showSplashAndTitle();
        return std::make_unique<Tmain>(m_app->module(), new ScriptedShareMount);
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        // kim is added with power 2 and unKnown with power 1, the powers the login rows expect.
        m_app->addUser("kim", "1111", 2);
        m_app->addUser("unKnown", "2222", 1);
        m_dialogs = m_app->dialogs();
    }

    void cleanup()
    {
        m_app.reset();
    }

    void loginOutcomes_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("loginId");
        QTest::addColumn<int>("power");
        QTest::addColumn<QString>("systemid");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("keepsRunning");

        QTest::newRow("officer") << false << "admin" << "s3cret!" << "admin" << 0 << "admin" << QStringList() << true;
        // kim logs in with the password given to addUser; clearPasswordIsHashedAtFirstLogin checks
        // what is stored afterwards.
        QTest::newRow("clear password of an older desktop") << false << "kim" << "1111" << "kim" << 2 << "kim"
                                                            << QStringList() << true;
        // A refusal sets LoginId to kLoginRefused, still writes the typed id as systemid, shows
        // one message and ends the program.
        QTest::newRow("wrong password") << false << "admin" << "s3cret" << kLoginRefused << 0 << "admin"
                                        << QStringList{kRefused} << false;
        QTest::newRow("unknown id") << false << "lee" << "1111" << kLoginRefused << 0 << "lee"
                                    << QStringList{kRefused} << false;
        // Text shaped like SQL is refused like any other wrong password.
        QTest::newRow("password typed as SQL") << false << "admin" << "' or '1'='1" << kLoginRefused << 0 << "admin"
                                               << QStringList{kRefused} << false;
        // Refused although the password is right, while LoginPower still shows this member's power
        // of 1.
        QTest::newRow("user named like the refusal") << false << "unKnown" << "2222" << kLoginRefused << 1
                                                     << "unKnown" << QStringList{kRefused} << false;
        // Cancelling leaves systemid at its earlier value, shows no message and ends the program.
        QTest::newRow("cancel") << true << "" << "" << kLoginCancelled << 0 << "before" << QStringList() << false;
    }

    void loginOutcomes()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, loginId);
        QFETCH(int, power);
        QFETCH(QString, systemid);
        QFETCH(QStringList, messages);
        QFETCH(bool, keepsRunning);

        // Seeds systemid, so the check below shows the login dialog is offered the id stored in
        // the ini file.
        IniFile(iniPath()).writeString("public", "systemid", "before");
        if (cancel)
            m_dialogs->logins << std::nullopt;
        else
            m_dialogs->logins << ScriptedDialogs::LoginAnswer{id, password};

        auto main = start();
        const MainState& s = main->state();
        QVERIFY(s.DbConnected);
        QCOMPARE(m_dialogs->offeredLoginId, QString("before"));
        QCOMPARE(s.LoginId, loginId);
        QCOMPARE(s.LoginPower, power);
        QCOMPARE(IniFile(iniPath()).readString("public", "systemid", ""), systemid);
        // Every way but a failed connection closes the splash and makes Tools/.
        QVERIFY(!Tstart::current());
        QVERIFY(QDir(m_app->appDir() + "Tools").exists());
        // What the task bar and the window manager show, whatever the login's outcome.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("누리문서열람시스템"));
        QCOMPARE(main->windowTitle(), QString("가온군 누리문서 열람 시스템"));

        main->show();
        // Messages queued by the login are shown at the first activation.
        main->FormActivate();
        main->FormActivate();   // a second activation shows nothing more
        QCOMPARE(m_dialogs->texts("message"), messages);
        // After a refusal or a cancel the window closes itself, so no instance is left.
        QCOMPARE(Tmain::instance() != nullptr, keepsRunning);
        if (keepsRunning)
            main->close();
    }

    void officerKeepsMemberCode()
    {
        m_dialogs->logins << ScriptedDialogs::LoginAnswer{"admin", "s3cret!"};
        auto main = start();
        QCOMPARE(main->state().LoginCode, m_app->officerCode());
        // Keeping the member code raises no error dialog.
        QCOMPARE(m_dialogs->texts("error"), QStringList());
    }

    void clearPasswordIsHashedAtFirstLogin()
    {
        m_dialogs->logins << ScriptedDialogs::LoginAnswer{"kim", "1111"};
        auto main = start();
        QCOMPARE(main->state().LoginId, QString("kim"));
        const QString stored = storedPassword("kim");
        QVERIFY(PasswordHash::isHash(stored));
        // The hash is written at the first successful login, and a near miss of the password does
        // not verify.
        QVERIFY(PasswordHash::verify(stored, "1111"));
        QVERIFY(!PasswordHash::verify(stored, "1112"));
    }

    void noConnectionEndsWithoutLogin()
    {
        IniFile ini(iniPath());
        // Makes the connection fail for either engine: SQLite gets a file path that cannot be
        // created, and a server engine gets port 1.
        if (m_app->db().config().engine == DbConfig::Engine::Sqlite)
            ini.writeString("database", "file", "/proc/no-such-dir/x.db");
        else
            ini.writeString("database", "port", "1");
        m_dialogs->logins << ScriptedDialogs::LoginAnswer{"admin", "s3cret!"};

        auto main = start();
        QVERIFY(!main->state().DbConnected);
        // Without a connection, no login dialog is shown.
        QVERIFY(m_dialogs->texts("login").isEmpty());
        QVERIFY(Tstart::current());                 // the splash stays until the program ends
        QVERIFY(Tstart::current()->isVisible());
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString("누리문서열람시스템"));
        QVERIFY(!QDir(m_app->appDir() + "Tools").exists());

        main->FormActivate();
        main->FormActivate();
        // Two activations show the message once.
        QCOMPARE(m_dialogs->texts("message"), QStringList{kNoConnection});
        QVERIFY(!Tmain::instance());
    }

    void activationClosesSharedQueries()
    {
        m_dialogs->logins << ScriptedDialogs::LoginAnswer{"admin", "s3cret!"};
        auto main = start();
        // Leaves results open on the module's shared TempQuery statement.
        for (const char* text : {"select xcode from c_member", "select xid from c_member"})
            QVERIFY(m_app->module().statement(text, "TempQuery").exec());
        QVERIFY(m_app->module().hasOpenResult());
        main->FormActivate();
        QVERIFY(!m_app->module().hasOpenResult());
        // Activation closes the open results but keeps the connection.
        QVERIFY(m_app->module().isConnected());
    }

    // A registration whose process died before its commit: its journal names one move that was
    // made. After the login its page is back in the scan folder and the status panel says so.
    void loginUndoesAnOperationADeadProcessLeft()
    {
        const QString source = m_app->appDir() + "scans/a.jpg";
        const QString target = m_app->appDir() + "archive/41001/0/2012030412050601.jpg";
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile page(target);
        QVERIFY(page.open(QIODevice::WriteOnly) && page.write("page") == 4);
        page.close();
        QDir().mkpath(m_app->appDir() + "journal");
        // Journal lines are tab-separated: a begin line names the operation, and each move line
        // gives source and target. Undoing a move brings the target back to the source.
        QFile journal(m_app->appDir() + "journal/elsewhere-4194304-1-0.journal");
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.write(QString("begin\t토지대장 등록\nmove\t%1\t%2\n").arg(source, target).toUtf8());
        journal.close();

        m_dialogs->logins << ScriptedDialogs::LoginAnswer{"admin", "s3cret!"};
        auto main = start();
        main->show();
        main->FormActivate();
        const auto* memo = main->findChild<QPlainTextEdit*>("todaymemo");
        QVERIFY2(memo->toPlainText().endsWith("\n중단된 작업 복구: 토지대장 등록 1건 되돌림"), qPrintable(memo->toPlainText()));
        QVERIFY(QFile::exists(source));
        QVERIFY(!QFile::exists(target));
        // The journal is removed once its operation has been undone.
        QVERIFY(!journal.exists());
        main->close();
    }

    void shutdownRemovesTemporaryFilesAndCloses()
    {
        m_dialogs->logins << ScriptedDialogs::LoginAnswer{"admin", "s3cret!"};
        auto main = start();
        // Every path the program deletes at exit is created first, so its removal can be checked.
        const QStringList temporary = temporaryFilesAtExit(main->state().AppDir);
        for (const QString& path : temporary) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A file not on that list must survive shutdown.
        const QString kept = m_app->appDir() + "Tools/other.bmp";
        QFile(kept).open(QIODevice::WriteOnly);

        main->show();
        // Shutdown removes the temporary files, closes the database connection and closes the
        // window.
        main->N25Click();
        for (const QString& path : temporary)
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        QVERIFY(QFile::exists(kept));
        QVERIFY(!m_app->module().isConnected());
        QVERIFY(!Tmain::instance());
    }

    void aboutBoxDisablesMainUntilClicked()
    {
        m_dialogs->logins << ScriptedDialogs::LoginAnswer{"admin", "s3cret!"};
        auto main = start();
        main->show();
        // Runs twice to show the about box can open again after a click closed it, and that it
        // disables the main window only while it is shown.
        for (int i = 0; i < 2; ++i) {
            main->about1Click();
            QVERIFY(!main->isEnabled());
            QVERIFY(Tstart::current());
            QTest::mouseClick(Tstart::current(), Qt::LeftButton);
            QVERIFY(main->isEnabled());
            QVERIFY(!Tstart::current());
        }
        main->close();
    }
};

NURI_DB_TEST_MAIN(TestStartup)
#include "tstdb_startup.moc"
