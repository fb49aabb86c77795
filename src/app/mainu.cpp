#include "app/mainu.h"

#include "platform/archivenotice.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "shell/appdir.h"
#include "shell/archiveoperation.h"
#include "shell/apptitle.h"
#include "shell/dbconfig.h"
#include "shell/dialogs.h"
#include "shell/ui/childwindow.h"
#include "shell/login.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"
#include "shell/ui/ownctrls.h"
#include "shell/ui/screenfit.h"
#include "shell/ui/startu.h"

#include "app/connectionpicture.h"
#include "app/toolpictures.h"
#include "app/windowtable.h"
#include "platform/sharemount.h"
#include "shell/dispatch.h"
#include "shell/help.h"
#include "shell/p8_lib.h"
#include "shell/startsettings.h"
#include "viewer/pageblock.h"
#include "viewer/ui/waitcursor.h"
#include "viewer/viewerassets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace {
Tmain* g_main = nullptr;

// ImageList3: the role pictures of the role button, one colour per role.
TImageList* rolePictures(QObject* owner)
{
    auto* list = new TImageList(QSize(23, 23), owner);
    for (const QColor& colour : {QColor(0xc0, 0x39, 0x2b), QColor(0x27, 0x60, 0xa8), QColor(0x4a, 0x4a, 0x4a)}) {
        QPixmap p(23, 23);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(7, 2, 9, 9));            // head
        painter.drawRoundedRect(QRectF(3, 12, 17, 10), 4, 4);   // shoulders
        list->add(p);
    }
    return list;
}

}

Tmain::Tmain(Tmodule& module, ShareMount* share, QWidget* parent)
    : QMainWindow(parent), m_module(module), m_share(share ? share : new SystemShareMount)
{
    g_main = this;
    m_session.state = &m_state;
    m_session.reloadSettings = [this] { LoadSettingsAndConnect(); };
    m_session.releaseShare = [this] { ::releaseShare(m_state, *m_share); };
    m_session.childClosed = [this] {
        setEnabled(true);
        activateWindow();
        guarded([this] { FormActivate(); });
    };
    if (Tstart* start = Tstart::current())
        connect(start, &Tstart::closed, this, [this] { setEnabled(true); });
    setObjectName("main");
    setWindowTitle(kMainCaption);
    buildWindow();
    guarded([this] { FormCreate(); });
    // An operation that found the archive not connected is what the panel and the picture show
    // from then on. Listened to after the start: the start's own recovery lines stay on the panel.
    connect(&ArchiveNotice::instance(), &ArchiveNotice::notConnected, this, [this](const QString& root) {
        guarded([this, root] {
            IniFile ini(m_state.IniFileName);
            archiveNotConnected(m_state, ini, root);
            FillStatusMemo();
        });
    }, Qt::QueuedConnection);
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

namespace {

struct MenuEntry {
    const char* name;      // object name; empty for a separator
    const char* caption;
    const char* handler;   // empty: no action
};
struct Menu {
    const char* name;
    const char* caption;
    QList<MenuEntry> entries;   // the main window's own, after the windows' entries
};

// The menu bar: each menu holds the entries the window table places in it, in the table's
// order, and then the main window's own.
const QList<Menu>& mainMenu()
{
    static const QList<Menu> menus = {
        {"N9", "통합검색", {}},
        {"N37", "토지대장", {}},
        {"N38", "이동결의서", {}},
        {"N31", "환지계획서", {}},
        {"N18", "면적측정부", {}},
        {"N11", "측량결과도", {}},
        {"N75", "최초지적원도", {}},
        {"N63", "세부측량원도", {}},
        {"N51", "지적/폐도", {}},
        {"N19", "분석/관리", {}},
        {"N5", "시스템", {{"N7", "도움말", "N7Click"}, {"about1", "about...", "about1Click"}, {"", "", ""},
                          {"N6", "기술 문의", "suiImageButton1Click"}}},
        {"N36", "종료", {{"N25", "프로그램 종료", "N25Click"}}},
    };
    return menus;
}

// The drop-down of "문서 등록": the windows whose rows give it a place, by that place. Every entry
// opens the same window as the main-menu entry of the same row, under the same guards and roles,
// so the two ways in never differ.
QList<const WindowRow*> registrationRows()
{
    QList<const WindowRow*> rows;
    for (const WindowRow& row : WindowTable::rows())
        if (row.registration.order > 0)
            rows.append(&row);
    std::sort(rows.begin(), rows.end(), [](const WindowRow* a, const WindowRow* b) {
        return a->registration.order < b->registration.order;
    });
    return rows;
}

} // namespace

void Tmain::buildWindow()
{
    // Its own size fits a laptop's 1280x720 screen with the desktop's panel and the frame, also
    // when the desktop does not maximise it or it is restored from maximised.
    resize(1038, 620);

    buildMenus();
    buildToolBar();
    buildCentre();

    // F12 wherever the focus is in the main window: the help file's start page.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(help, &QShortcut::activated, this, guard([this] { N7Click(); }));
}

// The menu bar: each menu's windows from the window table, then its own entries.
void Tmain::buildMenus()
{
    for (const Menu& m : mainMenu()) {
        QMenu* menu = menuBar()->addMenu(m.caption);
        menu->setObjectName(m.name);
        for (const WindowRow& row : WindowTable::rows()) {
            if (row.menu.menu != m.name)
                continue;
            if (row.menu.separatorBefore)
                menu->addSeparator();
            addEntry(menu, row.entry.entryName(), row.menu.caption, row.entry.handler);
        }
        for (const MenuEntry& e : m.entries)
            addEntry(menu, e.name, e.caption, e.handler);
    }
}

// The tool bar: the window table's buttons around the registration drop-down, then help, support, exit
// and the connection picture.
void Tmain::buildToolBar()
{
    QToolBar* bar = addToolBar("도구");
    bar->setObjectName("suiToolBar1");
    bar->setMovable(false);
    bar->setIconSize(QSize(35, 35));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto addTool = [this, bar](const QString& name, const QString& hint, const QString& handler, const QIcon& icon) {
        QAction* a = bar->addAction(icon, hint);
        a->setObjectName(name);
        a->setToolTip(hint);
        bindHandler(a, handler);
    };
    // The buttons the window table places, before or after the drop-down.
    auto addWindowTools = [&](bool afterRegistration) {
        for (const WindowRow& row : WindowTable::rows()) {
            if (row.tool.name.isEmpty() || row.tool.afterRegistration != afterRegistration)
                continue;
            if (row.tool.separatorBefore)
                bar->addSeparator();
            const QIcon icon = row.tool.picture.letter.isEmpty() ? style()->standardIcon(row.tool.icon)
                                                                 : ToolPictures::draw(row.tool.picture);
            addTool(row.tool.name, row.menu.caption, row.entry.handler, icon);
        }
    };
    addWindowTools(false);
    bar->addSeparator();   // ToolButton8
    auto* popup = new QMenu(this);
    popup->setObjectName("suiPopupMenu1");
    for (const WindowRow* row : registrationRows()) {
        const RegistrationPlace& place = row->registration;
        if (place.separatorBefore)
            popup->addSeparator();
        addEntry(popup, place.name, place.caption.isEmpty() ? row->menu.caption : place.caption, row->entry.handler);
    }
    auto* drop = new QToolButton(bar);
    drop->setObjectName("ToolButton9");
    drop->setToolTip("문서 등록");
    drop->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    drop->setMenu(popup);
    drop->setPopupMode(QToolButton::InstantPopup);
    m_registrationButton = bar->addWidget(drop);
    m_registrationButton->setObjectName("ToolButton9");
    m_registrationTrailer = bar->addSeparator();      // ToolButton10
    addWindowTools(true);
    bar->addSeparator();
    addTool("ToolButton13", "도움말", "N7Click", style()->standardIcon(QStyle::SP_DialogHelpButton));
    addTool("ToolButton16", "기술 문의", "suiImageButton1Click", style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    bar->addSeparator();
    addTool("ToolButton15", "종료", "N25Click", style()->standardIcon(QStyle::SP_DialogCloseButton));
    bar->addSeparator();
    m_ingicon = new QLabel(bar);
    m_ingicon->setObjectName("ingicon");
    m_ingicon->setFixedSize(ConnectionPicture::kSize, ConnectionPicture::kSize);
    m_ingicon->setToolTip("서버와 연결 상태");
    m_ingicon->setAccessibleName("서버와 연결 상태");
    bar->addWidget(m_ingicon);
}

// The day's status text over the strip with the role button and technical support.
void Tmain::buildCentre()
{
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    m_todaymemo = new QPlainTextEdit(centre);
    m_todaymemo->setObjectName("todaymemo");
    m_todaymemo->setReadOnly(true);
    m_todaymemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_todaymemo->setAccessibleName("현황");
    column->addWidget(m_todaymemo, 1);

    auto* strip = new QWidget(centre);
    strip->setObjectName("Panel1");
    auto* row = new QHBoxLayout(strip);
    m_userbtn = new TGradRoundBtn(strip);
    m_userbtn->setObjectName("userbtn");
    m_userbtn->setCaption("일반사용자");
    m_userbtn->setAccessibleName("사용자 권한");
    m_userbtn->setFixedSize(118, 30);
    m_userbtn->setTextOffSetX(8);
    QFont bold = m_userbtn->font();
    bold.setBold(true);
    m_userbtn->setFont(bold);
    m_userbtn->setEndColor(QColor(0xC5, 0xC5, 0xC5));
    m_userbtn->setMouseInEndColor(QColor(0x95, 0x95, 0x95));
    m_userbtn->setHighLightLineColor(Qt::black);
    m_userbtn->setShadowLineColor(Qt::black);
    m_userbtn->setImageList(rolePictures(this));
    m_userbtn->setImageIndex(0);
    connect(m_userbtn, &TGradRoundBtn::clicked, this, guard([this] { userbtnClick(); }));
    auto* support = new QPushButton("기술 문의", strip);
    support->setObjectName("suiImageButton1");
    connect(support, &QPushButton::clicked, this, guard([this] { suiImageButton1Click(); }));
    row->addWidget(m_userbtn);
    row->addStretch(1);
    row->addWidget(support);
    column->addWidget(strip);
    setCentralWidget(centre);
}

QAction* Tmain::addEntry(QMenu* menu, const QString& name, const QString& caption, const QString& handler)
{
    if (name.isEmpty())
        return menu->addSeparator();
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    bindHandler(a, handler);
    return a;
}

void Tmain::bindHandler(QAction* action, const QString& handler)
{
    if (handler.isEmpty())
        return;
    // An entry whose window is not part of the program yet stays disabled.
    if (const DispatchEntry* e = Dispatch::find(handler); e && !windowExists(e->window))
        action->setEnabled(false);
    connect(action, &QAction::triggered, this, guard([this, handler] { runHandler(handler); }));
}

void Tmain::runHandler(const QString& handler)
{
    if (handler == "N25Click")
        N25Click();
    else if (handler == "about1Click")
        about1Click();
    else if (handler == "N7Click")
        N7Click();
    else if (handler == "suiImageButton1Click")
        suiImageButton1Click();
    else
        openChild(handler);
}

QAction* Tmain::entry(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

QWidget* Tmain::openChild(const QString& handler)
{
    const DispatchEntry* e = Dispatch::find(handler);
    if (!e || !Dispatch::guardHolds(m_state, *e))
        return nullptr;
    // The role rule holds for every way into a window, not only for the visible entries.
    if (!RoleGating::mayRun(m_state.LoginPower, *e))
        return nullptr;
    QWidget* child = createWindow(e->window, m_module, m_session);
    if (!child)
        return nullptr;
    setEnabled(false);
    child->show();
    return child;
}

void Tmain::FormShow()
{
    const QStringList disabled = RoleGating::disabledEntries(m_state.LoginPower);
    for (const QString& name : disabled)
        if (QAction* a = entry(name))
            a->setEnabled(false);
    if (RoleGating::registrationDropDownHidden(m_state.LoginPower)) {
        m_registrationButton->setVisible(false);
        m_registrationTrailer->setVisible(false);
    }
    if (m_state.LoginPower >= 0 && m_state.LoginPower <= 2) {
        m_userbtn->setImageIndex(m_state.LoginPower);
        m_userbtn->setCaption(P8_Lib::RoleName(m_state.LoginPower));
    }
}

void Tmain::N7Click()
{
    Help::open(m_state.AppDir, QString());
}

void Tmain::suiImageButton1Click()
{
    Help::open(m_state.AppDir, "support");   // the support page is one of our own help pages
}

void Tmain::userbtnClick()
{
    FillStatusMemo();
}

void Tmain::FillStatusMemo()
{
    if (!m_state.DbConnected)
        return;
    IniFile ini(m_state.IniFileName);
    showStatusPanel(fillStatusMemo(m_state, ini, m_module));
}

void Tmain::FormCreate()
{
    m_state.NetDriveMapped = false;
    m_state.KindDirOk.fill(false);

    m_state.AppDir = resolveAppDir();
    m_state.IniFileName = m_state.AppDir + "zovizez.ini";
    IniFile ini(m_state.IniFileName);
    if (!ini.readProblem().isEmpty())
        Dialogs::current().message(ini.readProblem());
    JournalFile::setFolder(m_state.AppDir + "journal/");

    DbConfig config;
    try {
        config = DbConfig::fromIni(ini, m_state.AppDir);
    } catch (const AppError&) {
        // Its own box says what is wrong in the settings; the network is not to blame.
        m_configRefused = true;
        throw;
    }
    m_state.DbConnected = m_module.openDatabase(config);
    if (!m_state.DbConnected)
        return;   // the splash stays; the first activation ends the program

    QString id = ini.readString("public", "systemid", "User");
    QString password;
    if (!Dialogs::current().login(id, password)) {
        m_state.LoginId = kLoginCancelled;
    } else {
        // Remembered before the password is tested, so the next start offers the same id.
        if (ini.readProblem().isEmpty())
            ini.writeString("public", "systemid", id);
        const LoginOutcome login = checkLogin(m_module, id, password);
        if (!login.accepted) {
            m_state.LoginId = kLoginRefused;
        } else {
            m_state.LoginId = login.id;
            m_state.LoginPower = login.power;
            m_state.LoginCode = login.code;
            LoadSettingsAndConnect();
            RecoverInterruptedOperations();
        }
    }

    if (Tstart* start = Tstart::current())
        start->close();
    const QString tools = m_state.AppDir + "Tools";
    if (!QDir(tools).exists() && !QDir().mkdir(tools))
        throw AppError(QString("폴더를 만들 수 없습니다: %1").arg(tools));
    setWindowTitle(kMainCaption);
    // The marker stamp, the wait picture and the opening picture are drawn by the program, not shipped.
    ViewerAssets::installMissing(m_state.AppDir);
}

void Tmain::LoadSettingsAndConnect()
{
    IniFile ini(m_state.IniFileName);
    // The share is asked off this thread: the windows keep painting, clicks wait until it answers.
    std::optional<StatusPanel> panel;
    withWaitCursor([&] { panel = loadSettingsAndConnect(m_state, ini, *m_share, m_module); });
    if (panel)
        showStatusPanel(*panel);
}

// After the login and the archive share: an operation a crash cut short is finished or undone
// before anyone works on the archive again.
void Tmain::RecoverInterruptedOperations()
{
    QStringList lines;
    try {
        lines = ArchiveRecovery::run(m_module);
    } catch (const AppError& e) {
        lines << QString("중단된 작업 복구 실패: %1").arg(e.message());
    }
    for (const QString& line : lines)
        m_todaymemo->appendPlainText(line);
}

void Tmain::showStatusPanel(const StatusPanel& panel)
{
    m_todaymemo->setPlainText(panel.lines.join('\n'));
    QPixmap picture;
    if (!panel.icon.picture.isEmpty())
        picture.load(panel.icon.picture);
    if (!picture.isNull())
        picture = picture.scaled(ConnectionPicture::kSize, ConnectionPicture::kSize);
    else
        picture = panel.icon.connected ? ConnectionPicture::connected() : ConnectionPicture::error();
    m_ingicon->setPixmap(picture);
    if (!panel.icon.hint.isEmpty())
        m_ingicon->setToolTip(panel.icon.hint);
}

void Tmain::FormActivate()
{
    if (m_ending)
        return;
    if (!m_state.DbConnected) {
        m_ending = true;
        if (!m_configRefused)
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
    m_module.closeAllQueries();
    m_todaymemo->setFocus();
    // The window is up and someone works here: the page storage is written in the background
    // before the first page needs it (once a run).
    PageBlock::prepare(m_state.AppDir);
}

void Tmain::about1Click()
{
    setEnabled(false);
    auto* about = new Tstart;
    connect(about, &Tstart::closed, this, [this] { setEnabled(true); });
    about->show();
    // Takes the keys, so that Esc or Enter closes it as it closes any box.
    about->activateWindow();
    about->setFocus();
}

void Tmain::N25Click()
{
    close();
}

void Tmain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstShowDone)
        guarded([this] { FormActivate(); });
}

void Tmain::keyPressEvent(QKeyEvent* event)
{
    if (ChildWindow::pressFocusedButton(this, event))
        return;
    QMainWindow::keyPressEvent(event);
}

void Tmain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    ScreenFit::fitIntoScreen(this);
    guarded([this] { FormShow(); });
    // The first activation runs once the window is up, whether or not the window system
    // activates it (a desktop without a window manager does not).
    QTimer::singleShot(0, this, guard([this] { FormActivate(); }));
}

void Tmain::closeEvent(QCloseEvent* event)
{
    guarded([this] { FormCloseQuery(); });
    event->accept();
    FormClose();
}

void Tmain::FormCloseQuery()
{
    for (const QString& file : temporaryFilesAtExit(m_state.AppDir))
        QFile::remove(file);
    m_module.closeDatabase();
    // Only a share this run put there is released, and never by force.
    releaseShare(m_state, *m_share);
}

void Tmain::FormClose()
{
    if (g_main == this)
        g_main = nullptr;
    if (Tstart* start = Tstart::current())
        start->close();
    QCoreApplication::quit();
}
