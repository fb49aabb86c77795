/*
 * Main window: while it is built it opens the database and logs in, and on its first activation it
 * decides whether the program may run. FormCreate records the outcome in m_state, FormActivate
 * acts on it, and m_ending keeps those actions from repeating. Closing always goes ahead:
 * temporary files are removed, the database and the splash close, and the application quits.
 * g_main points at the window while it lives.
 */
#include "shell/ui/mainu.h"

#include "platform/inifile.h"
#include "shell/appdir.h"
#include "shell/apptitle.h"
#include "shell/dbconfig.h"
#include "shell/dialogs.h"
#include "shell/login.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"
#include "shell/ui/startu.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

namespace {
Tmain* g_main = nullptr;
}

Tmain::Tmain(QWidget* parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName("main");
    setWindowTitle(kMainCaption);
    buildWindow();
    // FormCreate runs guarded, so an error during start is shown in the error box instead of
    // escaping the constructor.
    guarded([this] { FormCreate(); });
}

Tmain::~Tmain()
{
    if (g_main == this)
        g_main = nullptr;
}

Tmain* Tmain::instance()
{
    return g_main;
}

void Tmain::buildWindow()
{
    m_todaymemo = new QPlainTextEdit(this);
    m_todaymemo->setObjectName("todaymemo");
    m_todaymemo->setReadOnly(true);
    m_todaymemo->setAccessibleName("현황");
    setCentralWidget(m_todaymemo);

    QMenu* system = menuBar()->addMenu("시스템");
    QAction* about = system->addAction("about...");
    about->setObjectName("about1");
    connect(about, &QAction::triggered, this, guard([this] { about1Click(); }));
    QAction* quit = system->addAction("프로그램 종료");
    quit->setObjectName("N25");
    connect(quit, &QAction::triggered, this, guard([this] { N25Click(); }));
    resize(1024, 700);
}

void Tmain::FormCreate()
{
    m_state.NetDriveMapped = false;
    m_state.KindDirOk.fill(false);

    m_state.AppDir = resolveAppDir();
    m_state.IniFileName = m_state.AppDir + "zovizez.ini";
    IniFile ini(m_state.IniFileName);

    Tmodule* module = Tmodule::instance();
    m_state.DbConnected = module && module->openDatabase(DbConfig::fromIni(ini, m_state.AppDir));
    if (!m_state.DbConnected)
        return;   // the splash stays; the first activation ends the program

    QString id = ini.readString("public", "systemid", "User");
    QString password;
    // A cancelled dialog and a refused password are only recorded here; FormActivate turns either
    // into a close.
    if (!Dialogs::current().login(id, password)) {
        m_state.LoginId = kLoginCancelled;
    } else {
        // Remembered before the password is tested, so the next start offers the same id.
        ini.writeString("public", "systemid", id);
        const LoginOutcome login = checkLogin(*module, id, password);
        if (!login.accepted) {
            m_state.LoginId = kLoginRefused;
        } else {
            m_state.LoginId = login.id;
            m_state.LoginPower = login.power;
            m_state.LoginCode = login.code;
            LoadSettingsAndConnect();
        }
    }

    if (Tstart* start = Tstart::current())
        start->close();
    const QString tools = m_state.AppDir + "Tools";
    // If Tools is missing and cannot be made, the error ends FormCreate and its guard shows it.
    if (!QDir(tools).exists() && !QDir().mkdir(tools))
        throw AppError(QString("폴더를 만들 수 없습니다: %1").arg(tools));
    setWindowTitle(kMainCaption);
}

void Tmain::LoadSettingsAndConnect()
{
    // Settings, the archive share and the folder flags are read by the settings layer.
}

void Tmain::FormActivate()
{
    // Set before each box and close below, so the activation changes they cause do not run these
    // checks again.
    if (m_ending)
        return;
    if (!m_state.DbConnected) {
        m_ending = true;
        Dialogs::current().message("데이터 베이스와 연결되지 않았습니다. 네트워크 연결 상태를 확인하십시오!");
        close();
        return;
    }
    if (m_state.LoginId == kLoginRefused) {
        m_ending = true;
        Dialogs::current().message("올바른 사용자가 아닙니다. 프로그램을 사용 할 수 없습니다.!");
        N25Click();
        return;
    }
    if (m_state.LoginId == kLoginCancelled) {
        m_ending = true;
        N25Click();
        return;
    }
    if (Tmodule* module = Tmodule::instance())
        module->closeAllQueries();
    m_todaymemo->setFocus();
}

void Tmain::about1Click()
{
    setEnabled(false);
    auto* about = new Tstart;
    about->show();
}

void Tmain::N25Click()
{
    close();
}

void Tmain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Activations before the first show are ignored; the first run comes from showEvent's timer.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstShowDone)
        guarded([this] { FormActivate(); });
}

void Tmain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    // The first activation runs once the window is up, whether or not the window system
    // activates it (a desktop without a window manager does not).
    QTimer::singleShot(0, this, guard([this] { FormActivate(); }));
}

void Tmain::closeEvent(QCloseEvent* event)
{
    // guarded catches the query's errors, so the close still goes ahead.
    guarded([this] { FormCloseQuery(); });
    event->accept();
    // FormClose runs outside the guard and quits the application, so closing this window ends the
    // program.
    FormClose();
}

void Tmain::FormCloseQuery()
{
    for (const QString& file : temporaryFilesAtExit(m_state.AppDir))
        QFile::remove(file);
    if (Tmodule* module = Tmodule::instance())
        module->closeDatabase();
}

void Tmain::FormClose()
{
    // Cleared here as well as in the destructor, so instance() returns null once closing has
    // begun.
    if (g_main == this)
        g_main = nullptr;
    if (Tstart* start = Tstart::current())
        start->close();
    QCoreApplication::quit();
}
