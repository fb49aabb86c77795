/*
 * Qt Test cases that drive the main window through an AppFixture, logging in with a given power
 * and checking what the clerk can reach. Before each test function and data row, init builds a
 * fresh fixture and replaces the factory of every dispatch-table window with a plain ChildWindow.
 * After each one, cleanup removes those replacements and then drops the fixture. Tests that need
 * the program's real windows clear the replacements themselves right after init. Most tests follow
 * the same pattern: open child windows through openChild or a menu entry, then check whether the
 * main window is enabled, which dialogs the fixture recorded, or how menus and tool bar buttons
 * are laid out.
 */
#include "shell/dispatch.h"
#include "shell/help.h"
#include "shell/ui/childwindow.h"
#include "app/mainu.h"
#include "shell/ui/ownctrls.h"
#include "shell/ui/qtdialogs.h"
#include "shell/ui/startu.h"
#include "app/windowtable.h"

#include "appfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// Each private slot below is run by QtTest as a test function, with init before it and cleanup
// after it; a slot ending in _data supplies the rows of the test of the same name.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

    // Every window of the dispatch table exists, as a plain child window.
    static void standInWindows()
    {
        // The entry's caption and window are copied into QStrings and captured by value, so the
        // factory still works after this loop and its entry reference are gone.
        for (const DispatchEntry& e : Dispatch::entries()) {
            const QString caption = e.caption;
            const QString window = e.window;
            overrideWindowFactory(e.window, [window, caption](const WindowContext& context) {
                return new ChildWindow(context, window, caption);
            });
        }
    }

    // Walks each top-level action of the menu bar into its submenu and keeps the object names of
    // the non-separator entries; each menu-bar action must carry a menu, since menu() is
    // dereferenced unchecked.
    static QStringList menuEntryNames(Tmain& main)
    {
        QStringList names;
        for (QAction* menu : main.menuBar()->actions())
            for (QAction* a : menu->menu()->actions())
                if (!a->isSeparator())
                    names << a->objectName();
        return names;
    }

private slots:
    // A new fixture for every function and row keeps users, folder flags and recorded dialogs from
    // carrying over between cases.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        standInWindows();
    }

    void cleanup()
    {
        // The overrides are installed through free functions rather than on the fixture, so they
        // are cleared here before the fixture goes.
        clearWindowFactoryOverrides();
        m_app.reset();
    }

    // Each row gives a login power, the entry names expected disabled for it, whether the
    // registration drop-down shows, and the caption of the user button.
    void roleGating_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<QString>("roleCaption");

        const QStringList administrator = {"N13", "N24", "N29", "N39", "N45", "N50", "N57"};
        const QStringList user = {"N1",  "N3",  "N12", "N13", "N15", "N24", "N29", "N32", "N33", "N39", "N40", "N42",
                                  "N45", "N49", "N50", "N52", "N55", "N57", "N58", "N66", "N67", "N71", "N72", "N74"};
        QTest::newRow("officer") << 0 << QStringList() << true << "담당관리자";
        QTest::newRow("administrator") << 1 << administrator << false << "일반관리자";
        QTest::newRow("general user") << 2 << user << false << "일반사용자";
        // Power 7 matches none of the other rows, and it is expected to get exactly the general
        // user's restrictions.
        QTest::newRow("unknown role: most restricted") << 7 << user << false << "일반사용자";
    }

    void roleGating()
    {
        QFETCH(int, power);
        QFETCH(QStringList, disabled);
        QFETCH(bool, dropDown);
        QFETCH(QString, roleCaption);

        m_app->addUser("user", "pw", power);
        auto main = m_app->startAs("user", "pw");
        // The stored power is read back unchanged, including 7, so the restriction for an unknown
        // power comes from how the power is read, not from how it is stored.
        QCOMPARE(main->state().LoginPower, power);
        main->show();

        QStringList actuallyDisabled;
        for (const QString& name : menuEntryNames(*main))
            if (!main->entry(name)->isEnabled())
                actuallyDisabled << name;
        // Both lists are sorted because the menu walk follows menu order while the data rows do
        // not; after sorting they are compared as ordered lists, so a duplicate would still count.
        std::sort(disabled.begin(), disabled.end());
        std::sort(actuallyDisabled.begin(), actuallyDisabled.end());
        QCOMPARE(actuallyDisabled, disabled);
        QCOMPARE(main->registrationDropDownVisible(), dropDown);
        QCOMPARE(main->findChild<TGradRoundBtn*>("userbtn")->caption(), roleCaption);
        main->close();
    }

    // A gated window stays closed on every way in, not only on the visible menu entry.
    void gatedHandlerChecksTheRoleItself()
    {
        m_app->addUser("viewer", "pw", 2);
        auto main = m_app->startAs("viewer", "pw");
        // With every folder flag set, no folder guard can refuse, so a refusal below can only come
        // from the role.
        main->state().KindDirOk.fill(true);
        main->show();
        QVERIFY(!main->openChild("N1Click"));   // 토지대장 등록, also reachable from the drop-down N20
        // The main window stays enabled because no child took it over after the refusal.
        QVERIFY(main->isEnabled());
        QWidget* view = main->openChild("N2Click");
        QVERIFY(view);
        view->close();
        main->close();
    }

    void guardsReadTheFolderFlags_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QList<int>>("kindsPresent");
        QTest::addColumn<bool>("opens");
        // DocKind values are used as indexes into KindDirOk.
        const int card = int(DocKind::Card), ck = int(DocKind::Ck), idn = int(DocKind::Idn);
        // N17Click needs both card and ck, so card alone keeps it closed while the next row opens
        // it; N44Click needs idn and ignores card and ck.
        QTest::newRow("lot search needs card and ck") << "N17Click" << QList<int>{card} << false;
        QTest::newRow("lot search with both") << "N17Click" << QList<int>{card, ck} << true;
        QTest::newRow("land register view") << "N2Click" << QList<int>{card} << true;
        QTest::newRow("change resolutions without folder") << "N44Click" << QList<int>{card, ck} << false;
        QTest::newRow("change resolutions") << "N44Click" << QList<int>{idn} << true;
        QTest::newRow("code table needs no folder") << "N13Click" << QList<int>{} << true;
        QTest::newRow("settings need nothing") << "N10Click" << QList<int>{} << true;
    }

    void guardsReadTheFolderFlags()
    {
        QFETCH(QString, handler);
        QFETCH(QList<int>, kindsPresent);
        QFETCH(bool, opens);

        // The admin account is not added here, so it must come from the fixture; any other
        // credentials would fail at login.
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        // Only the listed kinds are switched on, and every other flag keeps the fixture's value.
        for (int k : kindsPresent)
            main->state().KindDirOk[k] = true;
        QPointer<QWidget> child = main->openChild(handler);
        QCOMPARE(bool(child), opens);
        // The main window is disabled exactly while a child is open, so this equals the negation
        // of opens.
        QCOMPARE(main->isEnabled(), !opens);
        QVERIFY(m_app->dialogs()->shown.size() == 1);   // the login only: a failed guard is silent
        if (child) {
            QCOMPARE(child->windowTitle(), Dispatch::find(handler)->caption);
            child->close();
            // Closing may delete the child, leaving the QPointer null, or only hide it; either
            // outcome passes.
            QVERIFY(child.isNull() || !child->isVisible());
        }
        main->close();
    }

    void oneChildAtATimeAndQueriesClosedOnReturn()
    {
        auto main = m_app->startAs("admin", "s3cret!");
        main->state().KindDirOk.fill(true);
        main->show();
        QPointer<QWidget> child = main->openChild("N2Click");
        QVERIFY(child);
        QVERIFY(!main->isEnabled());   // its menus and tool bar cannot be reached

        // A statement is run on the module's TempQuery and its result is left open, so the return
        // from the child must be what releases it.
        QVERIFY(m_app->module().statement("select xcode from c_member", "TempQuery").exec());
        child->close();
        // Deferred deletions are flushed here so the closed child is really destroyed before the
        // QPointer and the module are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(child.isNull());
        QVERIFY(main->isEnabled());
        QVERIFY(!m_app->module().hasOpenResult());
        main->close();
    }

    // F12 opens the window's topic, in the main window and in a child window alike. A desktop
    // with nothing to open a page with (no browser, no xdg-open) says so in a box that names the
    // page, which is there to be opened by hand.
    void f12OpensTheWindowsHelpTopic_data()
    {
        QTest::addColumn<bool>("browser");
        QTest::newRow("with a browser") << true;
        QTest::newRow("without a browser") << false;
    }

    void f12OpensTheWindowsHelpTopic()
    {
        QFETCH(bool, browser);
        QStringList opened;
        // The opener records each requested page, and its return value plays the part of whether a
        // browser could open it.
        Help::setOpener([&](const QString& page) {
            opened << page;
            return browser;
        });
        clearWindowFactoryOverrides();
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        // Each window is made active before F12 is pressed on it, so the key is handled as it
        // would be for the window the clerk is using.
        QApplication::setActiveWindow(main.get());
        QTest::keyClick(main.get(), Qt::Key_F12);
        QWidget* config = main->openChild("N10Click");
        QVERIFY(config);
        QApplication::setActiveWindow(config);
        QTest::keyClick(config, Qt::Key_F12);
        // The opener is reset before any comparison, because a failing QCOMPARE returns early and
        // would otherwise leave a lambda holding references to dead locals.
        Help::setOpener(nullptr);

        // The expected pages are listed in press order: the main window's index first, then the
        // configuration window's topic.
        const QStringList pages{m_app->appDir() + "Help/index.htm", m_app->appDir() + "Help/2_3_h.htm"};
        QCOMPARE(opened, pages);
        for (const QString& page : opened)
            QVERIFY(QFile::exists(page));
        QStringList boxes;
        for (const QString& page : pages)
            boxes << "도움말을 열 웹 브라우저가 없습니다! 웹 브라우저와 xdg-utils의 설치를 확인하십시오.\n" + page;
        // Message boxes are expected only when the opener reports failure, one per page with the
        // page path on its last line.
        QCOMPARE(m_app->dialogs()->texts("message"), browser ? QStringList() : boxes);
        config->close();
        main->close();
    }

    // Each button of the tool bar shows a picture of its own, as the bar shows it: a clerk tells
    // the document kinds and the drawing kinds apart by their pictures alone.
    void toolPicturesDiffer()
    {
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        // The window has to be exposed so that grab() renders the buttons as they are painted.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        auto* bar = main->findChild<QToolBar*>("suiToolBar1");
        QList<QPair<QString, QImage>> shown;
        for (QAction* a : bar->actions()) {
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            // Widgets that are not tool buttons, and hidden buttons, are left out, so role-hidden
            // entries do not count.
            if (!button || !button->isVisible())
                continue;
            shown.append({button->toolTip(), button->grab().toImage()});
        }
        QCOMPARE(shown.size(), 13);
        // Every pair is compared once; for 13 buttons that is 13×12/2 = 78 comparisons, and a
        // failure names the two tooltips.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(shown[i].second != shown[j].second,
                         qPrintable(shown[i].first + " = " + shown[j].first));
        main->close();
    }

    // The menu bar as the clerk reads it: each menu's entries, their texts and separators, in order.
    void menuBarLayout()
    {
        auto main = m_app->startAs("admin", "s3cret!");
        QStringList shown;
        // Each menu becomes one line of the form "objectName text: entries", with separators
        // written as "-" and entries joined by " | ".
        for (QAction* m : main->menuBar()->actions()) {
            QStringList items;
            for (QAction* a : m->menu()->actions())
                items << (a->isSeparator() ? QString("-") : a->objectName() + ' ' + a->text());
            shown << m->menu()->objectName() + ' ' + m->text() + ": " + items.join(" | ");
        }
        const QStringList expected = QStringList()
        << "N9 통합검색: N17 지번 통합 검색"
        << "N37 토지대장: N2 토지대장 조회 | - | N1 토지대장 등록 | N3 토지대장 수정"
        << "N38 이동결의서: N44 이동결의서 조회 | - | N40 이동결의서 등록 | N42 이동결의서 수정"
        << "N31 환지계획서: N35 환지계획서 조회 | - | N32 환지계획서 등록 | N33 환지계획서 수정"
        << "N18 면적측정부: N53 면적측정부 조회 | - | N55 면적측정부 등록 | N58 면적측정부 수정"
        << "N11 측량결과도: N14 측량결과도 조회 | - | N12 측량결과도 등록 | N15 측량결과도 수정"
        << "N75 최초지적원도: N76 최초지적원도 조회"
        << "N63 세부측량원도: N64 세부측량원도 조회 | - | N66 세부측량원도 등록 | N67 세부측량원도 수정"
        << "N51 지적/폐도: N69 지적/폐도 조회 | - | N71 지적/폐도 등록 | N72 지적/폐도 수정"
        << "N19 분석/관리: N24 파일 분석 관리 | N74 작업자 등록 현황 조회 | - | N39 토지대장 구분 관리 | "
           "N50 이동결의서 구분 관리 | N45 환지계획서 구분 관리 | N57 측량결과도 종목 관리 | N29 지목 리스트 관리 | - | "
           "N52 토지대장 지역 일괄 수정 | - | N13 소관청 코드 관리 | - | N26 사용자 관리"
        << "N5 시스템: N10 환경 설정 | - | N49 파일명 변환 | N7 도움말 | about1 about... | - | N6 기술 문의"
        << "N36 종료: N25 프로그램 종료";
        QCOMPARE(shown, expected);
        main->close();
    }

    // The tool bar as the clerk reads it: its buttons with their hints, and its separators.
    void toolBarLayout()
    {
        auto main = m_app->startAs("admin", "s3cret!");
        QStringList shown;
        for (QAction* a : main->findChild<QToolBar*>("suiToolBar1")->actions())
            shown << (a->isSeparator() ? QString("-") : a->objectName() + ' ' + a->toolTip());
        const QStringList expected = {"-", "ToolButton21 지번 통합 검색", "-", "ToolButton1 토지대장 조회",
                                      "ToolButton6 이동결의서 조회", "ToolButton11 환지계획서 조회",
                                      "ToolButton12 면적측정부 조회", "-", "ToolButton7 측량결과도 조회",
                                      "ToolButton18 최초지적원도 조회", "ToolButton14 세부측량원도 조회", "-",
                                      "ToolButton9 ", "-", "ToolButton2 환경 설정", "-", "ToolButton13 도움말",
                                      "ToolButton16 기술 문의", "-", "ToolButton15 종료", "-", " "};
        QCOMPARE(shown, expected);
        main->close();
    }

    // The "문서 등록" drop-down as the clerk reads it: its own order and texts, not the menus'.
    void registrationDropDownLayout()
    {
        auto main = m_app->startAs("admin", "s3cret!");
        auto* popup = main->findChild<QMenu*>("suiPopupMenu1");
        QVERIFY(popup);
        QStringList shown;
        for (QAction* a : popup->actions())
            shown << (a->isSeparator() ? QString("-") : a->objectName() + ' ' + a->text());
        const QStringList expected = {"N20 토지대장 등록", "N59 이동결의서 등록", "N60 환지계획서 등록",
                                      "N61 면적측정부 등록", "N21 측량결과도 등록", "N62 세부측량원도 등록",
                                      "N73 지적/폐도 등록", "-", "N23 소관청 코드 등록", "N30 지목 코드 등록",
                                      "N48 토지대장 구분 코드 등록", "-", "N28 사용자 등록"};
        QCOMPARE(shown, expected);
        // Each entry, clicked in the drop-down as the clerk clicks it, opens the window its menu
        // entry opens. The button's press runs the menu's own loop; the item is clicked in it.
        main->state().KindDirOk.fill(true);
        main->show();
        auto* drop = main->findChild<QToolButton*>("ToolButton9");
        QVERIFY(drop);
        // Each pair maps a drop-down entry name to the object name of the top-level window it
        // should open.
        for (const auto& [dropDown, window] : {std::pair{"N20", "Tcard_insert"}, {"N61", "Tmz_insert"},
                                               {"N48", "Tgubun"}, {"N28", "Tmember"}}) {
            // The press returns only once the menu has closed, so the click in it is queued first.
            bool clicked = false;
            // The click is queued with a zero timer before the press, because it can only run
            // inside the popup's own event loop while mouseClick on the button is still blocked.
            QTimer::singleShot(0, this, [&, name = QString(dropDown)] {
                auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QAction* item = open ? open->findChild<QAction*>(name) : nullptr;
                // The item is clicked only if it belongs to the open popup; otherwise the popup is
                // closed so the press returns and the test fails on clicked rather than hanging.
                if (item && open->actions().contains(item)) {
                    QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(item).center());
                    clicked = true;
                } else if (open) {
                    open->close();
                }
            });
            QTest::mouseClick(drop, Qt::LeftButton);
            QVERIFY2(clicked, dropDown);
            QWidget* child = nullptr;
            // The opened window is found among the visible top-level widgets by its object name,
            // since the drop-down hands back no pointer.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == window && w->isVisible())
                    child = w;
            QVERIFY2(child, dropDown);
            child->close();
            // Pending deletions are flushed so the closed child is gone before the main window is
            // expected to be enabled again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(main->isEnabled());
        }
        main->close();
    }

    // For the officer, an entry is enabled exactly when its window is part of the program.
    void entriesOfMissingWindowsStayDisabled()
    {
        clearWindowFactoryOverrides();
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        for (const DispatchEntry& e : Dispatch::entries()) {
            // The entry name is the handler name with "Click" removed, so "N17Click" becomes
            // "N17".
            const QString name = QString(e.handler).remove("Click");
            QVERIFY2(main->entry(name), qPrintable(name));
            QCOMPARE(main->entry(name)->isEnabled(), windowExists(e.window));
        }
        // The exit and about entries are expected to be enabled regardless of the loop above.
        QVERIFY(main->entry("N25")->isEnabled());
        QVERIFY(main->entry("about1")->isEnabled());
        main->close();
    }

    // The about box closes with Esc or Enter as with a click, and the main window takes input again.
    void aboutBoxClosesWithEscOrEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void aboutBoxClosesWithEscOrEnter()
    {
        QFETCH(int, key);
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        // The window has to be active for the about box to open over it and for the key to reach
        // the box.
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        main->entry("about1")->trigger();
        QPointer<Tstart> about = Tstart::current();
        QVERIFY(about);
        QVERIFY(!main->isEnabled());
        // Focus reaches the about box asynchronously, so QTRY_VERIFY polls until it arrives.
        QTRY_VERIFY(QApplication::focusWidget() == about.data());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A null pointer after the flush shows that the about box was deleted, not just hidden.
        QVERIFY(about.isNull());
        QVERIFY(main->isEnabled());
        main->close();
    }

    // The program's own message boxes answer the keys of every desktop box: Enter takes the
    // default (OK, or Yes for a question), Esc closes (a question as No).
    void messageBoxesCloseWithEscOrEnter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        // Four box kinds times two keys give eight rows, and the answer is true only for a
        // question closed with Enter.
        for (const char* box : {"message", "information", "error", "question"}) {
            QTest::addRow("%s, Esc", box) << box << int(Qt::Key_Escape) << false;
            QTest::addRow("%s, Enter", box) << box << int(Qt::Key_Return) << (QString(box) == "question");
        }
    }
    void messageBoxesCloseWithEscOrEnter()
    {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(bool, answer);
        // An active top-level owner gives the modal box a window to open over.
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        bool pressed = false;
        // Each dialog call blocks in its own loop, so a 20 ms timer looks for the modal box and
        // presses the key once; the pressed flag stops any second press.
        QTimer keys;
        connect(&keys, &QTimer::timeout, this, [&] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || pressed || !shown->isVisible())
                return;
            pressed = true;
            QTest::keyClick(shown->focusWidget() ? shown->focusWidget() : shown, Qt::Key(key));
        });
        keys.start(20);
        QtDialogs dialogs;
        bool answered = false;
        if (box == "message")
            dialogs.message("저장되었습니다.");
        else if (box == "information")
            dialogs.information("저장되었습니다.", "확인");
        else if (box == "error")
            dialogs.error("파일을 열 수 없습니다.");
        else
            answered = dialogs.question("삭제하겠습니까?", "확인");
        // Pressed is set only when a visible modal widget was found, so this also proves the box
        // appeared.
        QVERIFY(pressed);
        // Only the question returns an answer, so for the other three boxes the initial false is
        // what is compared.
        QCOMPARE(answered, answer);
    }
};

NURI_DB_TEST_MAIN(TestMainWindow)
#include "tstdb_mainwindow.moc"
