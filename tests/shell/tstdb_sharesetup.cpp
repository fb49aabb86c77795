#include "platform/koreanqt.h"
#include "app/mainu.h"
#include "land_registers/cardpages.h"
#include "platform/archiveroot.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "platform/sharemount.h"
#include "shell/settings.h"
#include "shell/ui/configu.h"

#include "appfixture.h"
#include "formdriving.h"
#include "sambashare.h"
#include "filedialogdriving.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The archive share against a real Samba server on the loopback address, mounted through the
// desktop's gvfs on a session bus of the test's own, set up and used through the windows.
class TestShareSetup : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopSession> m_desktop;
    std::unique_ptr<SambaServer> m_samba;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;

    static inline const QString kShareOk = " 지적문서전산파일 서버 연결 : 정상";
    static inline const QString kShareFailed =
        " 지적문서전산파일 서버 연결 : 실패 - 환경설정 및 네트워크 연결 상태를 확인하십시오.";

    QString mountPoint() const { return m_work->filePath("지적 문서"); }

    std::unique_ptr<Tmain> start(int timeLimitMs = SystemShareMount::kDefaultTimeLimitMs)
    {
        return m_app->startAs("admin", "s3cret!", new SystemShareMount("/proc/self/mountinfo", "gio", timeLimitMs));
    }

    Tconfig* openSettings()
    {
        auto* config = qobject_cast<Tconfig*>(m_main->openChild("N10Click"));
        Q_ASSERT(config);
        return config;
    }

    void writeSettings(const QString& serverDir, const QString& password)
    {
        IniFile ini(m_app->iniPath());
        Settings s(ini);
        s.setNetDrive(mountPoint());
        s.setServerDir(serverDir);
        s.setShareLoginId(m_samba->user());
        s.setSharePassword(password);
    }

    // Types into an edit as the clerk does, replacing what it held.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    static void click(Tconfig* w, const QString& button)
    {
        QTest::mouseClick(w->part<QPushButton>(button), Qt::LeftButton);
    }

    QStringList panel() const { return m_main->todaymemo()->toPlainText().split('\n'); }

private slots:
    void initTestCase()
    {
        const QString why = shareTestsMissing();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_desktop = std::make_unique<DesktopSession>();
        m_samba = std::make_unique<SambaServer>();
        const QString failed = startShareServices(*m_desktop, *m_samba);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }

    void cleanupTestCase()
    {
        m_samba.reset();
        m_desktop.reset();
    }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toUtf8());   // the share password lands here
        m_work = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkdir(mountPoint()));   // the clerk's empty folder for the share
        m_app = std::make_unique<AppFixture>();
    }

    void cleanup()
    {
        if (m_main)
            m_main->close();   // lets go of the share as the program does at exit
        m_main.reset();
        m_app.reset();
        m_work.reset();
        m_home.reset();
    }

    // The clerk sets up a share the desktop does not have yet, on an empty folder picked with
    // the folder button, and closes the settings window: the archive on the share is there.
    void settingsWindowPutsTheShareOnAnEmptyFolder()
    {
        QVERIFY(QDir(m_samba->folder()).mkpath("토지대장"));
        QFile probe(m_samba->folder() + "/토지대장/probe.txt");
        QVERIFY(probe.open(QIODevice::WriteOnly));
        probe.write("on the share");
        probe.close();

        m_main = start();
        m_main->show();
        QVERIFY(!m_main->state().NetDriveMapped);
        Tconfig* w = openSettings();
        m_app->dialogs()->pickedPaths << mountPoint();
        click(w, "filedriveBrowse");
        QCOMPARE(w->part<QLineEdit>("filedrive")->text(), mountPoint());
        type(w->part<QLineEdit>("filefolder"), m_samba->serverDir());
        click(w, "suiButton41");
        type(w->part<QLineEdit>("id"), m_samba->user());
        click(w, "suiButton19");
        type(w->part<QLineEdit>("pass"), m_samba->password());
        click(w, "suiButton20");
        type(w->part<QLineEdit>("cardsave"), mountPoint() + "/토지대장/");
        click(w, "suiButton6");
        click(w, "suiButton7");

        QVERIFY(m_main->state().NetDriveMapped);
        QVERIFY2(panel().contains(kShareOk), qPrintable(panel().join('\n')));
        // Through the desktop's gvfs a sync ends at this machine: the panel says copies are read back.
        QCOMPARE(panel().value(panel().indexOf(kShareOk) + 1),
                 " 지적문서전산파일 서버 연결 방식 : 프로그램 연결 (gvfs, 사본을 다시 읽어 확인)");
        QVERIFY(panel().contains(" 토지대장 파일 폴더 연결 : 정상"));
        QFile seen(mountPoint() + "/토지대장/probe.txt");
        QVERIFY(seen.open(QIODevice::ReadOnly));
        QCOMPARE(seen.readAll(), QByteArray("on the share"));
    }

    // A program started again and again in the same desktop session finds the share each time,
    // and what it says is there can be written to at once, also when something (a file manager)
    // looked into the desktop's folder of shares in between.
    void restartsInOneSessionFindTheShare()
    {
        writeSettings(m_samba->serverDir(), m_samba->password());
        for (int run = 0; run < 4; ++run) {
            m_main = start();
            QVERIFY2(m_main->state().NetDriveMapped, qPrintable(QString("run %1").arg(run)));
            QVERIFY(QFileInfo(mountPoint()).isDir());
            QVERIFY2(QDir(mountPoint()).mkpath(QString("run %1").arg(run)), qPrintable(QString("run %1").arg(run)));
            const QString desktopShares = QFileInfo(QFileInfo(mountPoint()).symLinkTarget()).absolutePath();
            m_main->close();
            m_main.reset();
            QDir(desktopShares).entryList();
        }
    }

    // The panel says why the share is not there, and a server that never answers neither
    // freezes the windows nor keeps the clerk waiting past the time limit.
    void shareFaultsAreSaid_data()
    {
        QTest::addColumn<QString>("server");    // "samba" or "silent"
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("atLogin");      // else at the settings window's 닫기
        QTest::addColumn<QString>("why");
        const QString refused =
            " 지적문서전산파일 서버가 계정을 거부했습니다 - 환경설정의 사용자 아이디와 패스워드를 확인하십시오.";
        const QString silent =
            " 지적문서전산파일 서버가 제한 시간 안에 응답하지 않았습니다 - 서버와 네트워크 연결 상태를 확인하십시오.";
        QTest::newRow("wrong password, 닫기") << "samba" << "wrong" << false << refused;
        QTest::newRow("silent server, 닫기") << "silent" << "" << false << silent;
        QTest::newRow("silent server, login") << "silent" << "" << true << silent;
    }

    void shareFaultsAreSaid()
    {
        QFETCH(QString, server);
        QFETCH(QString, password);
        QFETCH(bool, atLogin);
        QFETCH(QString, why);

        const SilentServer silentServer;
        const QString serverDir = server == "silent" ? silentServer.serverDir() : m_samba->serverDir();
        // A short limit for the silent server; the real one must have time to refuse even on a
        // loaded machine, or its answer would come after the limit and read as silence.
        const int limitMs = server == "silent" ? 1500 : 15000;
        int ticks = 0;
        QTimer paint;
        connect(&paint, &QTimer::timeout, [&ticks] { ++ticks; });
        paint.start(100);
        QElapsedTimer clock;

        if (atLogin) {
            writeSettings(serverDir, password.isEmpty() ? m_samba->password() : password);
            clock.start();
            m_main = start(limitMs);
        } else {
            writeSettings("0.0.0.0", password.isEmpty() ? m_samba->password() : password);
            m_main = start(limitMs);
            m_main->show();
            Tconfig* w = openSettings();
            type(w->part<QLineEdit>("filefolder"), serverDir);
            click(w, "suiButton42");
            ticks = 0;
            clock.start();
            click(w, "suiButton7");
        }
        const qint64 took = clock.elapsed();

        QVERIFY(!m_main->state().NetDriveMapped);
        const QStringList lines = panel();
        const int at = lines.indexOf(kShareFailed);
        QVERIFY2(at > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.value(at + 1), why);
        if (server == "silent") {
            QVERIFY2(took < limitMs + 2500, qPrintable(QString::number(took)));
            QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));   // the windows kept painting
        }
    }

    // The desktop lets go of the share while the program runs: 등록 refuses, naming the server, and
    // from then on the panel and the connection picture say what it found.
    void panelFollowsAShareTheDesktopLost()
    {
        QVERIFY(QDir(m_samba->folder()).mkpath("토지대장"));
        writeSettings(m_samba->serverDir(), m_samba->password());
        const QString root = mountPoint() + "/토지대장/";
        {
            IniFile ini(m_app->iniPath());
            Settings(ini).setSaveDir(DocKind::Card, root);
        }
        m_main = start();
        m_main->show();
        QVERIFY(ArchiveRoot::adopt(root));
        QVERIFY2(panel().contains(kShareOk) && panel().contains(" 토지대장 파일 폴더 연결 : 정상"),
                 qPrintable(panel().join('\n')));
        const QString scan = m_work->filePath("scan.jpg");
        QImage page(64, 64, QImage::Format_RGB32);
        page.fill(Qt::white);
        QVERIFY(page.save(scan));

        QProcess gio;
        gio.start("gio", {"mount", "-u", "smb://" + ShareMount::shareOf(m_samba->serverDir()).mid(2)});
        QVERIFY(gio.waitForFinished(30000) && gio.exitCode() == 0);
        QTRY_VERIFY(!QFileInfo(root).isDir());

        QString refusal;
        try {
            CardPages::registerPage(m_app->module(), root, CardPages::Fields{"41001", 1, "12", "", "", 0}, scan);
        } catch (const AppError& e) {
            refusal = e.message();
        }
        QVERIFY2(refusal.contains("파일 서버(127.0.0.1"), qPrintable(refusal));
        QTRY_VERIFY2(panel().contains(kShareFailed), qPrintable(panel().join('\n')));
        QVERIFY(panel().contains(" 토지대장 폴더 연결 : 실패 - 환경설정 및 네트워크 연결 상태를 확인하십시오."));
        QVERIFY(!m_main->state().NetDriveMapped);
        QCOMPARE(m_main->findChild<QLabel*>("ingicon")->toolTip(), QString("서버와 연결 오류 발생"));
    }

    // On the share, the clerk makes the kind's folder with the folder dialog's "새 폴더" and
    // chooses it, naming it or keeping the name offered (and then opening it with Enter): the
    // field holds the new folder under the mount point, and the server has it. The dialog is the
    // program's own on every desktop, the one tested here.
    void folderMadeOnTheShareInTheFolderDialog_data()
    {
        QTest::addColumn<QString>("name");   // empty: the name offered, then Enter once more
        QTest::newRow("named-card") << "card";
        QTest::newRow("offered-name") << QString();
    }

    void folderMadeOnTheShareInTheFolderDialog()
    {
        QFETCH(QString, name);
        speakKorean();
        writeSettings(m_samba->serverDir(), m_samba->password());
        m_main = start();
        m_main->show();
        QVERIFY(m_main->state().NetDriveMapped);
        Tconfig* w = openSettings();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // A folder of the row's own on the share, so the dialog lists only what the row makes.
        const QString in = mountPoint() + "/" + QTest::currentDataTag();
        QVERIFY(QDir().mkpath(in));
        w->part<QLineEdit>("cardsave")->setText(in + "/");
        m_app->dialogs()->realPickers = true;
        QString offered;
        const bool shown = whileFileDialogShows([&] { click(w, "suiButton5"); }, [&](QFileDialog* d) {
            QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
            listedNames(d);
            QTest::mouseClick(d->findChild<QToolButton*>("newFolderButton"), Qt::LeftButton);
            QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            offered = editor->text();
            if (!name.isEmpty()) {
                editor->selectAll();
                QTest::keyClicks(editor, name);
            }
            QTest::keyClick(editor, Qt::Key_Return);
            const QString made = name.isEmpty() ? offered : name;
            QCOMPARE(listedNames(d), QStringList{made});
            if (name.isEmpty()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTRY_COMPARE(d->directory().absolutePath(), in + "/" + made);
            }
            clickAccept(d);
        });
        QVERIFY(shown);
        QCOMPARE(offered, QString("새 폴더"));
        const QString made = name.isEmpty() ? offered : name;
        QCOMPARE(w->part<QLineEdit>("cardsave")->text(), in + "/" + made + "/");
        QVERIFY(QFileInfo(m_samba->folder() + "/" + QTest::currentDataTag() + "/" + made).isDir());
        QVERIFY(m_app->dialogs()->texts("message").isEmpty());
    }
};

NURI_DB_TEST_MAIN(TestShareSetup)
#include "tstdb_sharesetup.moc"
