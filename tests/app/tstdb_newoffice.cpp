#include "app/mainu.h"
#include "land_registers/cardpages.h"
#include "land_registers/ui/card_viewu.h"
#include "platform/inifile.h"
#include "shell/dbconfig.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/startu.h"
#include "viewer/ui/imageviewerpane.h"

#include "formdriving.h"
#include "offscreenscreens.h"
#include "pdfprints.h"
#include "scripteddialogs.h"
#include "scriptedsharemount.h"
#include "testdb.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// A new office runs the setup tool on an empty program folder, starts the program and prints
// its first certified copy: the footer names the issuer, the officer and the telephone.
class TestNewOffice : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestDb> m_db;

    QString appDir() const { return m_dir->path() + '/'; }
    QString iniPath() const { return appDir() + "zovizez.ini"; }

    // The real tool, as an office runs it from a script; returns its exit code and what it said.
    int setup(const QStringList& options, QString* said = nullptr)
    {
        QProcess p;
        p.start(SETUP_TOOL, QStringList{"--appdir", m_dir->path(), "--password-stdin"} + options);
        p.write("s3cret!\n");
        p.closeWriteChannel();
        if (!p.waitForFinished(120000))
            return -1;
        if (said)
            *said = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }

    QString value(const QString& section, const QString& key) const
    {
        return IniFile(iniPath()).readString(section, key, "(없음)");
    }

    // Name and telephone of the officer, as the certified copies look them up.
    QStringList officer()
    {
        Tmodule module;
        if (!module.openDatabase(DbConfig::fromIni(IniFile(iniPath()), appDir())))
            return {module.lastError()};
        const QStringList out = {P8_Lib::MemberNameOfId(module, "admin"), P8_Lib::MemberTelOfId(module, "admin")};
        module.closeDatabase();
        return out;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("NURIDOC_APPDIR", m_dir->path().toUtf8());
        // SQLite needs nothing beforehand: the tool makes the database file in the folder.
        if (TestDb::engine() == DbConfig::Engine::Postgresql) {
            m_db = std::make_unique<TestDb>();
            m_db->writeIni(iniPath());
        }
    }

    void cleanup()
    {
        delete Tstart::current();
        m_db.reset();
        m_dir.reset();
    }

    void firstCertifiedCopyCarriesTheFooter()
    {
        QString said;
        QCOMPARE(setup({"--demo", "--officer-name", "김민지", "--officer-tel", "031-940-4321", "--issuer",
                        "한울도 나래군수"},
                       &said),
                 0);

        // Every key the settings window shows is in the file, with the window's values; the
        // share password is kept out of it, in the private credentials file.
        const QStringList kinds = {"card", "idn", "hz", "mz", "ck", "orgwd", "wd", "pd"};
        QStringList missing;
        QStringList keys = {"public/fcopyck", "public/memock", "public/msurl", "public/net_drive",
                            "public/server_dir", "public/loginid", "viewer/scale", "viewer/marker", "ck/view",
                            "print/prtlabel", "print/labelck", "print/frame", "print/color", "print/psize",
                            "print/prnqrt", "print/prnlog"};
        for (const QString& k : kinds)
            keys << k + "/savedir" << (k == "orgwd" ? QString() : k + "/redir");
        IniFile ini(iniPath());
        for (const QString& k : keys)
            if (!k.isEmpty() && !ini.hasKey(k.section('/', 0, 0), k.section('/', 1)))
                missing << k;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        QVERIFY(!ini.hasKey("public", "loginpass"));
        QCOMPARE(value("viewer", "scale"), QString("2"));
        QCOMPARE(value("print", "prnqrt"), QString("600"));
        QCOMPARE(value("viewer", "marker"), appDir() + "Tools/NameMarker01.bmp");
        QCOMPARE(value("public", "systemid"), QString("admin"));

        // A page of the demo scans registered on the demo's archive folder.
        Tmodule module;
        QVERIFY(module.openDatabase(DbConfig::fromIni(ini, appDir())));
        DbQuery level3(module, "TempQuery");
        level3.setSql({"select code3 from c_gubun3", " where name3 = :aa"});
        level3.bind(":aa", "토지카드");
        level3.open();
        CardPages::registerPage(module, value("card", "savedir"),
                                CardPages::Fields{"41001", int(level3.integer("code3")), "12", "", "", 0},
                                appDir() + "scans/card/scan1.jpg");
        module.closeAllQueries();

        // The officer logs in and prints the page from 토지대장 조회.
        ScriptedDialogs* dialogs = ScriptedDialogs::install();
        PdfPrints* prints = PdfPrints::install(appDir() + "prints");
        dialogs->logins << ScriptedDialogs::LoginAnswer{"admin", "s3cret!"};
        new Tstart;
        Tmain main(module, new ScriptedShareMount);
        main.show();
        QCOMPARE(dialogs->offeredLoginId, QString("admin"));
        auto* w = qobject_cast<Tcard_view*>(main.openChild("N2Click"));
        QVERIFY(w && showActive(w));
        w->part<QLineEdit>("xjuso3")->setText("12");
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(w->results()->dataRowCount(), 1);
        CodeGrid* g = w->results();
        const QPoint at = g->visualRect(g->model()->index(0, 0)).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w->viewer()->zoomPercent(), 15);
        w->part<QCheckBox>("oneck")->setChecked(true);
        QTest::keyClick(w, Qt::Key_F9);

        QCOMPARE(prints->jobs.size(), 1);
        const QString text = PdfCheck::text(prints->jobs[0].pdf);
        const QString today = P8_Lib::DateToKoreanText(QDate::currentDate().toString("yyyyMMdd"));
        for (const QString& s : {QString("토지대장에 의하여 작성한 등본입니다."), today, QString("한울도 나래군수"),
                                 QString("김민지"), QString("031-940-4321")})
            QVERIFY2(text.contains(s), qPrintable(s + " missing in: " + text));
        QVERIFY(dialogs->texts("error").isEmpty());
        w->close();
    }

    // A second run keeps what the office set and fills only what is missing; options given
    // then change the officer's telephone and the issuer, which switches the footer on.
    void laterRunKeepsTheOfficesValues()
    {
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::Append));
        f.write("[viewer]\nscale=9\n[print]\nprtlabel=한울도 가온군수\nlabelck=0\n[card]\nsavedir=/srv/card/\n");
        f.close();
        QString said;
        QCOMPARE(setup({}, &said), 0);
        QVERIFY2(said.contains("등본 하단 표시가 꺼져 있습니다 (환경설정 > 출력 설정)."), qPrintable(said));
        QCOMPARE(value("viewer", "scale"), QString("9"));
        QCOMPARE(value("print", "labelck"), QString("0"));
        QCOMPARE(value("card", "savedir"), QString("/srv/card/"));
        QCOMPARE(value("print", "frame"), QString("1"));
        QCOMPARE(value("ck", "marked"), QString("1"));

        QCOMPARE(setup({"--officer-tel", "031-940-1000", "--issuer", "한울도 나래군수"}), 0);
        QCOMPARE(value("print", "prtlabel"), QString("한울도 나래군수"));
        QCOMPARE(value("print", "labelck"), QString("1"));
        QCOMPARE(value("viewer", "scale"), QString("9"));
        QCOMPARE(officer(), (QStringList{"담당자", "031-940-1000"}));

        // The demo's folders go where the file has none yet, even though every key is there.
        QCOMPARE(setup({"--demo"}), 0);
        QCOMPARE(value("card", "savedir"), QString("/srv/card/"));
        QCOMPARE(value("hz", "savedir"), appDir() + "archive/hz/");
    }

    // The administrator writes the database section by hand with an editor (0644 under the usual
    // umask): the setup closes the file to the other accounts and says so.
    void passwordInTheSettingsIsClosedToOthers()
    {
        IniFile(iniPath()).writeString("database", "password", "by-hand");   // trust on the test server
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                     | QFile::ReadOther));
        QString said;
        QCOMPARE(setup({}, &said), 0);
        QVERIFY2(said.contains(QString("설정 파일 %1 에는 비밀번호가 있어 다른 사용자가 읽을 수 없게 했습니다 (권한 0600).")
                                   .arg(iniPath())),
                 qPrintable(said));
        QCOMPARE(QFile::permissions(iniPath()) & QFileDevice::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    // The demo's program folder is one user's: root running it is not warned that only root can
    // write there, as an office's shared folder is.
    void demoAsRootIsNotWarnedAboutItsFolder()
    {
        if (geteuid() != 0)
            QSKIP("only root is warned");
        const QString warning = QString("프로그램 폴더 %1 은(는) 관리자(root)만 쓸 수 있습니다").arg(appDir());
        QString said;
        QCOMPARE(setup({"--demo"}, &said), 0);
        QVERIFY2(!said.contains(warning), qPrintable(said));
        QCOMPARE(setup({}, &said), 0);
        QVERIFY2(said.contains(warning), qPrintable(said));
    }

    // On a terminal, what the options do not give is asked; the issuer only on the first run.
    void asksOnATerminal()
    {
        const auto onTerminal = [this](const QString& answers) {
            QProcess p;
            p.start("script", {"-qec", QString("'%1' --appdir '%2'").arg(SETUP_TOOL, m_dir->path()), "/dev/null"});
            p.write(answers.toUtf8());
            p.closeWriteChannel();
            p.waitForFinished(120000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        QString said = onTerminal("pw-1\npw-1\n박서준\n031-940-7777\n한울도 나래군수\n");
        const QStringList questions = {"담당자 이름: ", "담당자 전화번호: ", "등본 발급기관 (예: 한울도 나래군수): "};
        for (const QString& s : questions)
            QVERIFY2(said.contains(s), qPrintable(said));
        QCOMPARE(value("print", "prtlabel"), QString("한울도 나래군수"));
        QCOMPARE(value("print", "labelck"), QString("1"));
        QCOMPARE(officer(), (QStringList{"박서준", "031-940-7777"}));
        said = onTerminal("");
        QVERIFY2(said.contains("담당관리자 계정이 이미 있습니다.") && !said.contains("발급기관"), qPrintable(said));
    }
};

// Windows are tried on an office laptop's screen.
NURI_DB_TEST_MAIN_ON_SCREENS(TestNewOffice, QList<QSize>{QSize(1280, 720)})
#include "tstdb_newoffice.moc"
