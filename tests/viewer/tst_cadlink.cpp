/*
 * Tests the hand-over of a stored drawing to an external CAD program through CadLink. After a Yes,
 * CadLinkClick copies the drawing and a macro project into a private folder under XDG_RUNTIME_DIR,
 * writes a script and starts the program through an injectable starter. Every test gets a fresh
 * app folder, a fresh runtime folder, scripted dialogs and a starter that only records its calls,
 * so nothing is ever launched; m_starts sets what that starter reports. The checks cover the
 * question and message texts, which files exist with which bytes, and the starter's calls.
 */
#include "platform/inifile.h"
#include "shell/appdir.h"
#include "platform/dberror.h"
#include "shell/settings.h"
#include "viewer/cadlink.h"
#include "viewer/ui/cadlinkui.h"
#include "viewer/ui/imageviewerpane.h"

#include "scripteddialogs.h"
#include "windowviewer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A missing or unreadable file reads as empty, so a comparison against the expected bytes fails
// instead of aborting.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Missing parent folders are created first. The extra bits are added after the file is closed; for
// example, ExeOwner makes the fake program executable.
void writeBytes(const QString& path, const QByteArray& bytes, QFileDevice::Permissions extra = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    f.close();
    if (extra)
        f.setPermissions(f.permissions() | extra);
}

// Open to its owner only.
bool isPrivate(const QString& dir)
{
    const auto p = QFile::permissions(QDir::cleanPath(dir));
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // In Qt's permission flags, 0x0070 are the group bits and 0x0007 the others bits, so any one
    // of them set makes the folder count as not private.
    return (p & owner) == owner && (p.toInt() & 0x0077) == 0;
}

struct Started {
    QString program;
    QStringList arguments;
};

} // namespace

class TestCadLink : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Serves as XDG_RUNTIME_DIR, which is where cadLinkFolder() must lie.
    std::unique_ptr<QTemporaryDir> m_runtime;
    ScriptedDialogs* m_dialogs = nullptr;
    QList<Started> m_started;
    bool m_starts = true;
    QString m_program;

    QString appDir() const { return m_dir->path() + '/'; }

    // Only msurl is set. It names the program to start; "no" or an empty value counts as not set.
    Settings settingsWith(IniFile& ini, const QString& msurl)
    {
        Settings s(ini);
        s.setMsUrl(msurl);
        return s;
    }

    // A viewing window whose row and page are there, answering Yes.
    CadLink::Click click(const QString& source, bool attachment = false)
    {
        // Exactly one Yes is scripted, so a second question within the same call would get No.
        m_dialogs->answers = {true};
        return {true, false, source, attachment};
    }

    // The texts the window's row gives its viewer.
    static CadLink::Texts texts(const QString& window) { return CadLink::Texts::of(viewerOfWindow(window)); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_runtime = std::make_unique<QTemporaryDir>();
        // The runtime folder is made owner-only, as the XDG base directory rules require for
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", m_runtime->path().toLocal8Bit());
        // Proves that CadLink uses this test's runtime folder, so no test touches the real user's
        // one.
        QVERIFY(cadLinkFolder().startsWith(m_runtime->path()));
        m_dialogs = ScriptedDialogs::install();
        m_started.clear();
        m_starts = true;
        // The starter replaces process launching; cleanup() resets it so that nothing later calls
        // a lambda bound to a finished test.
        CadLink::setStarter([this](const QString& program, const QStringList& arguments) {
            m_started << Started{program, arguments};
            return m_starts;
        });
        // The CAD program, in a folder with a blank in its name.
        m_program = m_dir->filePath("Bentley MicroStation/ustation");
        writeBytes(m_program, "#!/bin/sh\n", QFile::ExeOwner);
        // The size 12 is given explicitly because the project contains a NUL byte, and the byte
        // check below proves it is copied as binary data.
        writeBytes(appDir() + "Lib/ParzLink01.mvba", QByteArray("mvba\0project", 12));
    }

    void cleanup()
    {
        CadLink::setStarter(nullptr);
    }

    // The four files under their fixed names in the private folder, the script to the byte and
    // the program started with one argument: "-s" and the script's path.
    void handOver()
    {
        const QString source = m_dir->filePath("archive/ck/2004/a b.jpg");
        writeBytes(source, "stored drawing bytes");
        const CadLink::Files f = CadLink::files();
        // A world file left over from an earlier hand-over, which the checks below expect to be
        // removed.
        writeBytes(f.worldFile, "old world file");
        IniFile ini(appDir() + "zovizez.ini");
        CadLink::CadLinkClick(texts("Tck_view"), click(source), settingsWith(ini, m_program), appDir());

        QCOMPARE(m_dialogs->texts("question"), QStringList{"선택한 측량결과도를 MicroStation으로 연결하겠습니까?"});
        QVERIFY(m_dialogs->texts("message").isEmpty());
        const QString folder = cadLinkFolder();
        QCOMPARE(f.image, folder + "ParzLink01.jpg");
        QCOMPARE(f.script, folder + "ParzLink01.txt");
        QCOMPARE(f.macroProject, folder + "ParzLink01.mvba");
        QCOMPARE(f.worldFile, folder + "ParzLink01.jgw");
        QVERIFY(isPrivate(folder));
        QCOMPARE(bytesOf(f.image), QByteArray("stored drawing bytes"));
        QCOMPARE(bytesOf(f.macroProject), QByteArray("mvba\0project", 12));
        QVERIFY(!QFile::exists(f.worldFile));
        // The script loads the copied project by its full local path and then runs Main, with the
        // two lines joined by CR LF and no line break at the end.
        const QByteArray script = "VBA LOAD " + (folder + "ParzLink01.mvba").toLocal8Bit()
                                  + "\r\nVBA RUN ParzLink01_Module.Main";
        QCOMPARE(bytesOf(f.script), script);

        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started[0].program, m_program);
        // The switch and the path form a single argument with no space between them.
        QCOMPARE(m_started[0].arguments, QStringList{"-s" + folder + "ParzLink01.txt"});

        // A second hand-over replaces the files.
        const QString other = m_dir->filePath("other.tif");
        writeBytes(other, "another drawing");
        // A different window and a .tif source still land in the same .jpg image name, and the
        // script's bytes stay the same.
        CadLink::CadLinkClick(texts("Twd_view"), click(other), settingsWith(ini, m_program), appDir());
        QCOMPARE(bytesOf(f.image), QByteArray("another drawing"));
        QCOMPARE(bytesOf(f.script), script);
        QCOMPARE(m_started.size(), 2);

        CadLink::DeleteCadLinkFiles();
        for (const QString& p : {f.image, f.worldFile, f.script, f.macroProject})
            QVERIFY(!QFile::exists(p));
        CadLink::DeleteCadLinkFiles();   // nothing there: nothing to do
    }

    // The program named by a bare name on the search path.
    void programOnPath()
    {
        QCOMPARE(CadLink::resolveProgram("sh"), QStandardPaths::findExecutable("sh"));
        QVERIFY(CadLink::resolveProgram("bin/sh").isEmpty());
        QCOMPARE(CadLink::resolveProgram(m_program), m_program);
        QVERIFY(CadLink::resolveProgram(appDir() + "Lib/ParzLink01.mvba").isEmpty());   // not executable
    }

    // msurl "no", empty or naming no program: the message, and no file is touched.
    void notSet_data()
    {
        QTest::addColumn<QString>("msurl");
        QTest::addColumn<QString>("message");
        const QString notSet = "MicroStation 실행파일이 설정되지 않았습니다! 환경설정을 확인하십시오.";
        const QString missing = "MicroStation 실행파일을 찾을 수 없습니다! 환경설정을 확인하십시오.";
        // Both "no" and empty count as not set; a path or bare name that does not resolve to an
        // executable gives the not-found message instead.
        QTest::newRow("no") << "no" << notSet;
        QTest::newRow("empty") << "" << notSet;
        QTest::newRow("missing program") << "/nowhere/ustation.exe" << missing;
        QTest::newRow("unknown name") << "no-such-cad-program-here" << missing;
    }
    void notSet()
    {
        QFETCH(QString, msurl);
        const QString source = m_dir->filePath("d.jpg");
        writeBytes(source, "drawing");
        const CadLink::Files f = CadLink::files();
        // An earlier script must survive untouched, which shows that the setting is checked before
        // any file is written.
        writeBytes(f.script, "earlier script");
        IniFile ini(appDir() + "zovizez.ini");
        CadLink::CadLinkClick(texts("Tpd_view"), click(source), settingsWith(ini, msurl), appDir());
        // value(0) gives an empty string when no message was shown, so the comparison fails
        // cleanly.
        QTEST(m_dialogs->texts("message").value(0), "message");
        QCOMPARE(bytesOf(f.script), QByteArray("earlier script"));
        QVERIFY(!QFile::exists(f.image));
        QVERIFY(!QFile::exists(f.macroProject));
        QVERIFY(m_started.isEmpty());
    }

    // A program that does not start is told, not passed over.
    void programDoesNotStart()
    {
        const QString source = m_dir->filePath("d.jpg");
        writeBytes(source, "drawing");
        // The starter is still called once but reports failure, and that leads to the same
        // not-found message as a missing program.
        m_starts = false;
        IniFile ini(appDir() + "zovizez.ini");
        CadLink::CadLinkClick(texts("Torgwd_view"), click(source), settingsWith(ini, m_program), appDir());
        QCOMPARE(m_dialogs->texts("message"),
                 QStringList{"MicroStation 실행파일을 찾을 수 없습니다! 환경설정을 확인하십시오."});
        QCOMPARE(m_started.size(), 1);
    }

    // The stored file is missing: the window's message; script and project stay, no image is
    // copied and nothing starts.
    void sourceMissing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("attachment");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        // Each window has its own question and not-found text; in Tck_view the attachment flag
        // changes only the message.
        QTest::newRow("Tck_view drawing") << "Tck_view" << false << "선택한 측량결과도를 MicroStation으로 연결하겠습니까?"
                                          << "측량결과도를 찾을 수 없습니다! 담당자에게 문의하십시오.";
        QTest::newRow("Tck_view attachment") << "Tck_view" << true
                                             << "선택한 측량결과도를 MicroStation으로 연결하겠습니까?"
                                             << "첨부서류를 찾을 수 없습니다! 담당자에게 문의하십시오.";
        QTest::newRow("Twd_view") << "Twd_view" << false << "선택한 세부측량원도를 MicroStation으로 연결하겠습니까?"
                                  << "세부측량원도를 찾을 수 없습니다! 담당자에게 문의하십시오.";
        QTest::newRow("Tpd_view") << "Tpd_view" << false << "선택한 지적/폐도를 MicroStation으로 연결하겠습니까?"
                                  << "지적/폐도를 찾을 수 없습니다! 담당자에게 문의하십시오.";
        QTest::newRow("Torgwd_view") << "Torgwd_view" << false
                                     << "선택한 최초지적원도를 MicroStation으로 연결하겠습니까?"
                                     << "최초지적원도를 찾을 수 없습니다! 담당자에게 문의하십시오.";
    }
    void sourceMissing()
    {
        QFETCH(QString, window);
        QFETCH(bool, attachment);
        const CadLink::Files f = CadLink::files();
        // The image from earlier has to stay as it was, while the script and project are expected
        // to have been written before the missing source is noticed.
        writeBytes(f.image, "earlier drawing");
        IniFile ini(appDir() + "zovizez.ini");
        CadLink::CadLinkClick(texts(window), click(m_dir->filePath("gone.jpg"), attachment), settingsWith(ini, m_program),
                              appDir());
        QTEST(m_dialogs->texts("question").value(0), "question");
        QTEST(m_dialogs->texts("message").value(0), "message");
        QVERIFY(QFile::exists(f.script));
        QVERIFY(QFile::exists(f.macroProject));
        QCOMPARE(bytesOf(f.image), QByteArray("earlier drawing"));
        QVERIFY(m_started.isEmpty());
    }

    // No selected row, an empty page or a No: nothing at all.
    void nothingHappens()
    {
        const QString source = m_dir->filePath("d.jpg");
        writeBytes(source, "drawing");
        IniFile ini(appDir() + "zovizez.ini");
        const Settings s = settingsWith(ini, m_program);
        // Neither call shows anything: the first has no selected row and the second an empty page.
        CadLink::CadLinkClick(texts("Tck_view"), {false, false, source, false}, s, appDir());
        CadLink::CadLinkClick(texts("Tck_view"), {true, true, source, false}, s, appDir());
        QVERIFY(m_dialogs->shown.isEmpty());
        // After a scripted No the question is the only record, and no file is written.
        m_dialogs->answers = {false};
        CadLink::CadLinkClick(texts("Tck_view"), {true, false, source, false}, s, appDir());
        QCOMPARE(m_dialogs->shown.size(), 1);

        // The pane-level CadLinkClick with a freshly built pane: because the pane shows no page,
        // nothing happens even though the click itself has a row, a page and a source.
        ViewerHostConfig config = viewerOfWindow("Twd_view");
        config.appDir = appDir();
        ImageViewerPane pane(config);
        CadLinkClick(&pane, {true, false, source, false});   // the pane shows no page
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(!QFile::exists(CadLink::files().script));
        QVERIFY(m_started.isEmpty());
        QVERIFY_THROWS_EXCEPTION(AppError, texts("Tmz_view"));
    }

    // The folder is private: a folder others may enter is closed, a link in its place refused.
    void privateFolder()
    {
        const QString dir = QDir::cleanPath(cadLinkFolder());
        QVERIFY(QDir().mkpath(dir));
        // Others get read and enter rights, so that preparedFolder has something to close again.
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                       | QFile::ExeOther);
        CadLink::preparedFolder();
        QVERIFY(isPrivate(dir));

        QVERIFY(QDir(dir).removeRecursively());
        // A symlink to another folder put where the link folder belongs must be refused with
        // AppError, not followed.
        QVERIFY(QFile::link(m_dir->path(), dir));
        QVERIFY_THROWS_EXCEPTION(AppError, CadLink::preparedFolder());
    }
};

QTEST_MAIN(TestCadLink)
#include "tst_cadlink.moc"
