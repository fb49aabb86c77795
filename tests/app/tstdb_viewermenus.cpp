// The viewer's pop-up menu in every window that carries the viewer, used as staff use it: a right
// click on the shown page, as the platform delivers it, opens the window's menu at the pointer with
// the window's items, and an item clicked in the open menu does its work.
#include "app/mainu.h"
#include "land_registers/cardpages.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "formdriving.h"
#include "pdfprints.h"
#include "testrows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// A page whose corners differ, so that a turn shows.
QImage cornerPage(QSize size)
{
    QImage page(size, QImage::Format_RGB32);
    page.fill(qRgb(240, 240, 240));
    // Only two opposite corners are coloured, so after a 180-degree turn the pixel at (0,0) must
    // equal the one that was at (width-1, height-1), which is (299,199) on the 300x200 page.
    page.setPixel(0, 0, qRgb(255, 0, 0));
    page.setPixel(size.width() - 1, size.height() - 1, qRgb(0, 0, 255));
    return page;
}

// Keeps only visible, non-separator items in menu order, so comparing with a data row checks both
// which items show and the order they come in.
QStringList itemTexts(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    return out;
}

// Returns the first non-separator action with exactly this text, visible or not, or null when none
// matches; choose then fails with the item's text.
QAction* itemOf(const QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->text() == text)
            return a;
    return nullptr;
}

} // namespace

// Each test starts from a fresh fixture with reference data, a registered card page, two saved
// images and a print recorder; the tests open a host window, check its pop-up items and where the
// menu appears, then click items and check their effect on the pane or on the recorded print jobs.
class TestViewerMenus : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    // Set by PdfPrints::install at the end of init; its jobs list is what jobs() and
    // generalUserKeepsTheCaptureItem read.
    PdfPrints* m_prints = nullptr;
    QString m_archive;
    QString m_page;       // the page the viewers show
    QString m_opened;     // the file "파일열기" picks

    // Not square on purpose: a 90-degree turn changes 300x200 into 200x300, which is how turns are
    // detected.
    static const QSize pageSize() { return QSize(300, 200); }

    // The land-register view shows its page from a searched row, so that its print items and
    // "다시 열기" have a row to work on.
    void registerCardPage()
    {
        Tmodule& m = m_app->module();
        // A three-level code chain: each row takes its parent's key from the previous insertRow,
        // so level3 leads through card to land.
        const qint64 land = insertRow(m, "c_gubun1", {"name1"}, {"토지"}, "code1");
        const qint64 card = insertRow(m, "c_gubun2", {"code1", "name2"}, {land, "카드"}, "code2");
        const qint64 level3 = insertRow(m, "c_gubun3", {"code2", "name3"}, {card, "토지카드"}, "code3");
        const QString scan = m_app->appDir() + "scans/card.png";
        QVERIFY(cornerPage(pageSize()).save(scan));
        // The "12" in the fields is the same text showPage types into xjuso3, so the later search
        // finds this page.
        CardPages::registerPage(m, m_archive, CardPages::Fields{"41001", int(level3), "12", "", "", 0}, scan);
    }

    // Every host except Tcard_view gets the page file directly; Tcard_view loads it only through
    // its search grid, so its row-based items have a row to work on.
    void showPage(const QString& host, QWidget* window, ImageViewerPane* pane)
    {
        if (host != "Tcard_view") {
            pane->ShowFile(m_page);
            return;
        }
        // Types the registered number, clicks the search button to fill ygrid, then opens the
        // first cell of row 0.
        window->findChild<QLineEdit*>("xjuso3")->setText("12");
        QTest::mouseClick(window->findChild<QPushButton*>("suiButton18"), Qt::LeftButton);
        auto* grid = window->findChild<CodeGrid*>("ygrid");
        const QPoint at = grid->visualRect(grid->model()->index(0, 0)).center();
        // The view opens only an item it saw pressed first.
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    }

    // A right click on the page, sent to the window as the platform sends it, so that the
    // window turns it into the menu event itself.
    static QMenu* rightClick(ImageViewerPane* pane, QPoint at)
    {
        QWidget* viewport = pane->view()->viewport();
        QWidget* window = viewport->window();
        // The click goes to the top-level QWindow at the viewport point mapped into window
        // coordinates, so Qt's own event routing must turn it into the context menu.
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, viewport->mapTo(window, at));
        // Null when no popup opens or it is not a QMenu; the rows with empty item lists expect
        // exactly that.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    int jobs(const QString& kind) const
    {
        // Counts only jobs of this kind whose PDF exists with content; a missing file has size 0,
        // so it is not counted.
        int n = 0;
        for (const PdfPrints::Job& j : m_prints->jobs)
            if (j.kind == kind && QFileInfo(j.pdf).size() > 0)
                ++n;
        return n;
    }

    // Clicks the item in the open menu and checks what the user sees afterwards.
    void choose(ImageViewerPane* pane, const QString& text)
    {
        // Every item gets a freshly opened menu, at (30,30) in viewport coordinates.
        QMenu* menu = rightClick(pane, QPoint(30, 30));
        QVERIFY2(menu, qPrintable(text));
        QAction* item = itemOf(menu, text);
        QVERIFY2(item, qPrintable(text));
        // A copy: the page turns in place.
        const QImage before = pane->currentPage().copy();
        // Counts taken before the click let the checks below compare deltas, e.g. 양쪽분할출력 must add
        // exactly two print jobs and 바로인쇄 one.
        const int previews = jobs("preview");
        const int prints = jobs("print");
        if (text == "파일열기")
            m_app->dialogs()->pickedPaths << m_opened;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // A popup still up after the click fails here, tagged with the item's text.
        QVERIFY2(!QApplication::activePopupWidget(), qPrintable(text));

        const QImage after = pane->currentPage();
        // Both the ˚ and 도 spellings start with "90" or "180"; a 90 turn shows as the transposed
        // size, e.g. 300x200 becoming 200x300.
        if (text.startsWith("90")) {
            QCOMPARE(after.size(), before.size().transposed());
        } else if (text.startsWith("180")) {
            // After a 180 turn the blue bottom-right pixel must be at (0,0).
            QCOMPARE(after.pixel(0, 0), before.pixel(before.width() - 1, before.height() - 1));
        } else if (text == "돋보기 실행" || text == "돋보기") {
            QVERIFY(pane->SelectedLayer);
            QCOMPARE(pane->PanMode, 0);
        } else if (text == "돋보기 취소" || text == "기능 취소") {
            QVERIFY(!pane->SelectedLayer);
            QCOMPARE(pane->PanMode, 1);
        } else if (text == "기능 적용") {
            QCOMPARE(pane->layers().count(), 0);
            QVERIFY(pane->CheckBox1->isChecked());
        } else if (text == "마커 실행" || text == "인쇄 미리보기") {
            QCOMPARE(jobs("preview"), previews + 1);
        } else if (text == "화면 출력") {
            // A capture preview, or in the drawing registration the page printed as a drawing.
            QCOMPARE(jobs("preview") + jobs("print"), previews + prints + 1);
        } else if (text == "양쪽분할출력" || text == "우측분할출력" || text == "바로인쇄") {
            QCOMPARE(jobs("print"), prints + (text == "양쪽분할출력" ? 2 : 1));
        } else if (text == "다시 열기") {
            QCOMPARE(after.size(), pageSize());
            QCOMPARE(after, cornerPage(pageSize()).convertToFormat(after.format()));
        } else if (text == "전체화면") {
            // The scale combo must read view width over page width as a whole percent: a 600-pixel
            // view on a 300-pixel page gives "200%".
            QCOMPARE(pane->ScaleCombo->currentText(), QString("%1%").arg(pane->view()->width() * 100 / after.width()));
        } else if (text == "이미지 조정") {
            QVERIFY(pane->imgpan->isVisible());
        } else if (text == "마커") {
            QVERIFY(pane->markpan->isVisible());
        } else if (text == "출력") {
            QVERIFY(pane->prnpan->isVisible());
        } else if (text == "명도15 + 보정") {
            QCOMPARE(pane->bright->text(), QString("15"));
            QVERIFY(pane->ImageInterpolate->isChecked());
        } else if (text == "레이어 삭제") {
            QVERIFY(pane->isEmpty());
        } else if (text == "파일열기") {
            QCOMPARE(after.size(), QSize(120, 90));
        } else {
            // An item with no branch above fails the test, so each new menu item needs its own
            // check here.
            QFAIL(qPrintable("no check for " + text));
        }
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_archive = m_app->appDir() + "archive/";
        fileKinds(m_app->iniPath(),
                  {DocKind::Card, DocKind::Idn, DocKind::Hz, DocKind::Ck, DocKind::Mz, DocKind::Wd, DocKind::Pd,
                   DocKind::Orgwd},
                  {m_archive, m_app->appDir() + "restore/", m_app->appDir() + "scans/"});
        m_page = m_app->appDir() + "page.png";
        QVERIFY(cornerPage(pageSize()).save(m_page));
        m_opened = m_app->appDir() + "other.png";
        QVERIFY(cornerPage(QSize(120, 90)).save(m_opened));
        // Runs after m_archive is set, since the card page is registered into that folder.
        registerCardPage();
        // Installed last; jobs() and choose read m_prints, which is null until this line.
        m_prints = PdfPrints::install(m_app->appDir() + "prints");
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void menuOfEveryViewer_data()
    {
        // items is the whole menu, in order, after a right click; chosen is clicked in the listed
        // order, each click acting on the page the previous one left.
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("chosen");

        const QStringList viewing = {"90˚ 회전", "180˚ 회전", "돋보기 실행", "기능 적용", "기능 취소", "마커 실행"};
        const QStringList entry = {"돋보기 실행", "돋보기 취소", "90˚ 회전", "180˚ 회전"};
        const QStringList sheets = {"돋보기", "돋보기 취소", "다시 열기"};
        const QStringList printing = {"돋보기", "돋보기 취소", "화면 출력"};
        const QStringList drawings = {"전체화면", "90도 회전", "180도 회전", "이미지 조정", "명도15 + 보정", "돋보기",
                                      "기능 취소", "레이어 삭제", "파일열기"};
        const QStringList magnifier = {"돋보기", "돋보기 취소"};

        QTest::newRow("Tcard_view") << QStringList{"다시 열기"} + viewing +
                                           QStringList{"인쇄 미리보기", "양쪽분할출력", "우측분할출력", "바로인쇄"}
                                    << QStringList{"90˚ 회전", "다시 열기", "인쇄 미리보기", "양쪽분할출력",
                                                   "우측분할출력", "바로인쇄", "돋보기 실행", "기능 적용"};
        QTest::newRow("Tidn_view") << QStringList{"다시 열기"} + viewing
                                   << QStringList{"180˚ 회전", "돋보기 실행", "기능 취소", "마커 실행"};
        QTest::newRow("Thz_view") << QStringList{"다시 열기"} + viewing
                                  << QStringList{"90˚ 회전", "돋보기 실행", "기능 적용", "마커 실행"};
        for (const char* host : {"Tcard_insert", "Tidn_insert", "Thz_insert", "Tfconv"})
            QTest::newRow(host) << entry << entry;
        for (const char* host : {"Tmz_view", "Twd_view", "Tpd_view", "Torgwd_view", "Twd_select", "Tpd_select"})
            QTest::newRow(host) << sheets << magnifier;
        for (const char* host : {"Tmz_insert", "Tck_insert", "Twd_insert", "Tpd_insert"})
            QTest::newRow(host) << printing << printing;
        QTest::newRow("Ttotal_view") << QStringList{"전체화면", "90도 회전", "180도 회전", "이미지 조정", "마커", "출력",
                                                    "명도15 + 보정", "돋보기", "기능 취소", "레이어 삭제", "파일열기"}
                                     << QStringList{"마커", "출력", "이미지 조정", "레이어 삭제", "파일열기"};
        QTest::newRow("Tck_view") << drawings << drawings;
        // Their menus are not tied to the view: a right click opens nothing.
        for (const char* host : {"Tcard_select", "Tcard_sm", "Tidn_select", "Thz_select", "Tmz_select", "Tck_select"})
            QTest::newRow(host) << QStringList() << QStringList();
    }

    void menuOfEveryViewer()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, chosen);
        const QString host = QTest::currentDataTag();
        const DispatchEntry* entry = nullptr;
        // The row tag is the window class; its dispatch entry supplies the handler that opens it,
        // and if a class occurs twice the last entry is used.
        for (const DispatchEntry& e : Dispatch::entries())
            if (e.window == host)
                entry = &e;
        QVERIFY(entry);

        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
        QWidget* window = m_main->openChild(entry->handler);
        QVERIFY(window);
        QVERIFY(showActive(window));
        auto* pane = window->findChild<ImageViewerPane*>();
        QVERIFY(pane);
        showPage(host, window, pane);
        // The page must be shown at 300x200 before any menu is tried, so turns and zooms start
        // from a known size.
        QCOMPARE(pane->currentPage().size(), pageSize());

        const QPoint at(40, 50);
        QMenu* menu = rightClick(pane, at);
        if (items.isEmpty()) {
            QVERIFY(!menu);
        } else {
            QVERIFY(menu);
            QCOMPARE(itemTexts(menu), items);
            // The menu's top-left must sit exactly at the click point in global coordinates.
            QCOMPARE(menu->pos(), pane->view()->viewport()->mapToGlobal(at));
            // Escape must close the menu without acting before the items are chosen one by one.
            QTest::keyClick(menu, Qt::Key_Escape);
            QVERIFY(!QApplication::activePopupWidget());
        }
        for (const QString& text : chosen)
            choose(pane, text);
        // No step may have raised an error dialog.
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        window->close();
    }

    // A general user has no capture buttons, yet the view's "마커 실행" is there and prints the
    // captured view.
    void generalUserKeepsTheCaptureItem_data()
    {
        // Row tags are the window classes; the handlers are given directly here instead of being
        // looked up in the dispatch table.
        QTest::addColumn<QString>("handler");
        QTest::newRow("Tcard_view") << "N2Click";
        QTest::newRow("Tidn_view") << "N44Click";
        QTest::newRow("Thz_view") << "N35Click";
    }

    void generalUserKeepsTheCaptureItem()
    {
        QFETCH(QString, handler);
        const QString host = QTest::currentDataTag();
        // The new user is created at level 2; the test then expects the capture button suiButton7
        // to be hidden for them.
        m_app->addUser("clerk", "pw", 2);
        m_main = m_app->startAs("clerk", "pw");
        m_main->show();
        QWidget* window = m_main->openChild(handler);
        QVERIFY(window && showActive(window));
        auto* pane = window->findChild<ImageViewerPane*>();
        showPage(host, window, pane);
        QCOMPARE(pane->currentPage().size(), pageSize());
        auto* button = window->findChild<QToolButton*>("suiButton7");
        QVERIFY(button && button->isHidden());

        QMenu* menu = rightClick(pane, QPoint(40, 50));
        QVERIFY(menu);
        QVERIFY(itemTexts(menu).contains("마커 실행"));
        QTest::keyClick(menu, Qt::Key_Escape);
        choose(pane, "마커 실행");
        // The last recorded job must be a one-page PDF holding a single image, the captured view.
        QCOMPARE(PdfCheck::pageCount(m_prints->jobs.last().pdf), 1);
        QCOMPARE(PdfCheck::images(m_prints->jobs.last().pdf).size(), 1);
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        window->close();
    }

    // The keyboard opens the same menu while the view has the focus: the menu key, and
    // Shift+F10 where the desktop does not make a menu key of it; arrows and Enter choose.
    void keyboardOpensTheMenu()
    {
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
        QWidget* window = m_main->openChild("N49Click");   // 대기 파일명 변환
        QVERIFY(window && showActive(window));
        auto* pane = window->findChild<ImageViewerPane*>();
        pane->ShowFile(m_page);
        // The keyboard reaches the view by Tab as by a click.
        QCOMPARE(pane->view()->focusPolicy(), Qt::StrongFocus);
        // The menu key first, then Shift+F10; focus is set again each round because the previous
        // menu took it.
        for (const QKeyCombination key : {QKeyCombination(Qt::Key_Menu), Qt::ShiftModifier | Qt::Key_F10}) {
            pane->view()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QCOMPARE(itemTexts(menu), QStringList({"돋보기 실행", "돋보기 취소", "90˚ 회전", "180˚ 회전"}));
            // A menu opened from the keyboard has no pointer position, so the test asks only that
            // it appear somewhere inside the view.
            QVERIFY(pane->view()->rect().contains(pane->view()->mapFromGlobal(menu->pos())));
            const QSize before = pane->page().size();
            // On a freshly opened menu the first Down selects the first item, so three Downs reach
            // 90˚ 회전, the third; hence the transposed size checked below, and `before` is taken
            // anew each round.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
            QVERIFY(!QApplication::activePopupWidget());
            QCOMPARE(pane->page().size(), before.transposed());
        }
        window->close();
    }
};

NURI_DB_TEST_MAIN(TestViewerMenus)
#include "tstdb_viewermenus.moc"
