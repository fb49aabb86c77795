// The windows of the window table on a 1280x720 X screen with a real window manager (openbox)
// framing them, opened from the main window's menu as a clerk opens them: each frame lies inside
// the screen and every control, the first rows of the volume views' page lists included, can be
// seen whole.
#include "app/mainu.h"
#include "resolutions_plans/ui/view/idn_viewu.h"
#include "shell/dispatch.h"
#include "shell/setup.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "formdriving.h"
#include "screenfitchecks.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace ScreenChecks;

namespace {

const QSize kScreen(1280, 720);

// An X server of the screen's size with openbox managing it, started before the application
// connects to it; why it could not start otherwise.
class WindowManagedScreen {
public:
    WindowManagedScreen()
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            why = "no pipe for Xvfb's display number";
            return;
        }
        const std::string fd = std::to_string(pipeFds[1]);
        const std::string screen = std::to_string(kScreen.width()) + "x" + std::to_string(kScreen.height()) + "x24";
        m_xvfb = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"});
        close(pipeFds[1]);
        const QByteArray display = readLine(pipeFds[0]);
        close(pipeFds[0]);
        if (m_xvfb <= 0 || display.isEmpty()) {
            why = "Xvfb did not start (is the package xvfb installed?)";
            return;
        }
        qputenv("DISPLAY", ":" + display);
        m_openbox = spawn({"openbox", "--sm-disable"});
        if (m_openbox <= 0 || !windowManagerRuns()) {
            why = "openbox did not start under Xvfb (is the package openbox installed?)";
            return;
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    ~WindowManagedScreen()
    {
        for (pid_t pid : {m_openbox, m_xvfb})
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
    }

    QString why;

private:
    static pid_t spawn(const std::vector<std::string>& args)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&quiet);
        return failed ? 0 : pid;
    }

    // Xvfb writes its display number once it takes connections.
    static QByteArray readLine(int fd)
    {
        QByteArray line;
        pollfd p{fd, POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 20000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
            line += c;
        return line.trimmed();
    }

    // A window manager that runs names its check window on the root window.
    static bool windowManagerRuns()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            FILE* out = popen("xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null", "r");
            char buffer[256] = {};
            const bool named = out && fgets(buffer, sizeof buffer, out) && strstr(buffer, "window id");
            if (out)
                pclose(out);
            if (named)
                return true;
            usleep(20000);
        }
        return false;
    }

    pid_t m_xvfb = 0;
    pid_t m_openbox = 0;
};

WindowManagedScreen* managedScreen = nullptr;

} // namespace

class TestWmScreenFit : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    QRect m_area;

    // The window as the window manager has framed it; a window never framed ends the test.
    static bool framed(QWidget* window)
    {
        return window->windowHandle() && !window->windowHandle()->frameMargins().isNull();
    }

    // Opens the window from the menu, waits for its frame and for it to settle inside the screen,
    // and answers what a clerk could not use in it.
    QStringList openAndCheck(const QString& handler, QWidget** opened)
    {
        QWidget* window = openFromMenu(m_main.get(), handler);
        *opened = window;
        if (!window)
            return {"did not open from the menu"};
        if (!QTest::qWaitFor([window] { return framed(window) && window->isActiveWindow(); }))
            return {"never framed and active"};
        // The window manager places the frame and the program may mend its place once it knows the
        // frame: wait for either to end inside the screen, then look.
        (void)QTest::qWaitFor([&] { return m_area.contains(window->frameGeometry()); });
        return faultsOf(window, m_area);
    }

private slots:
    void initTestCase()
    {
        if (!managedScreen->why.isEmpty())
            QSKIP(qPrintable(managedScreen->why));
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        m_area = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(QGuiApplication::primaryScreen()->size(), kScreen);
    }

    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        fileEveryKind(*m_app);
        // The main window as the program shows it: maximised in the work area.
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->showMaximized();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        QVERIFY(QTest::qWaitFor([this] { return framed(m_main.get()); }));
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void everyWindowFitsTheFramedScreen_data()
    {
        QTest::addColumn<QString>("handler");
        for (const DispatchEntry& e : Dispatch::entries())
            if (e.handler != "about1Click")   // the about box has no frame to fit
                QTest::newRow(qPrintable(e.window)) << e.handler;
    }
    void everyWindowFitsTheFramedScreen()
    {
        QFETCH(QString, handler);
        QWidget* window = nullptr;
        const QStringList faults = openAndCheck(handler, &window);
        if (window)
            window->close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    // With a volume of seven pages open, the first five rows of "검색된 서류" and every control
    // of the volume views are in sight as the window stands, inside the frame on the screen.
    void volumeViewsShowTheirPagesFramed_data() { volumeViewRows(); }
    void volumeViewsShowTheirPagesFramed()
    {
        QFETCH(QString, handler);
        QFETCH(int, kind);
        addVolume(m_app->module(), DocKind(kind), m_app->appDir() + "archive/", 7);
        QWidget* opened = nullptr;
        QStringList faults = openAndCheck(handler, &opened);
        auto* window = qobject_cast<VolumeViewForm*>(opened);
        QVERIFY2(window, qPrintable(faults.join("; ")));
        faults += faultsWithVolumeOpen(window, m_area);
        window->close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }
};

int main(int argc, char* argv[])
{
    WindowManagedScreen screen;
    managedScreen = &screen;
    if (!screen.why.isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestDb::requireEngine();
    qInfo("engine: %s", qPrintable(TestDb::engineName()));
    TestWmScreenFit tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tstdb_wmscreenfit.moc"
