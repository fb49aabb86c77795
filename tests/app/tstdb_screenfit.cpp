// Every window of the window table, opened through the main window on a laptop's screen, lies
// inside the screen's available area, and every control in it can be seen whole (inside a
// scrolled panel: once scrolled to), on every page of its tabs and with the viewer's hidden
// panels open, so that a clerk can reach the buttons that finish the work.
#include "app/mainu.h"
#include "app/windowtable.h"
#include "resolutions_plans/ui/view/idn_viewu.h"
#include "shell/dispatch.h"
#include "shell/setup.h"
#include "shell/ui/ownctrls.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/imageview.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "formdriving.h"
#include "offscreenscreens.h"
#include "screenfitchecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace ScreenChecks;

namespace {

const QList<QSize>& screenSizes()
{
    static const QList<QSize> sizes = {QSize(1280, 720), QSize(1366, 768)};
    return sizes;
}

QString sizeName(QSize size)
{
    return QString("%1x%2").arg(size.width()).arg(size.height());
}

// Rows of windows that still overflow; each one taken off as its window is mended.
const QStringList& stillOverflowing()
{
    static const QStringList rows = {};
    return rows;
}

// Every page of the window's tab widgets, each clicked as staff click it, checked in turn.
QStringList faultsOfEveryPage(QWidget* window, QRect area)
{
    QStringList faults = faultsOf(window, area);
    for (QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 1; i < bar->count(); ++i) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            for (const QString& fault : faultsOf(window, area))
                faults << QString("page \"%1\": %2").arg(bar->tabText(i), fault);
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    }
    return faults;
}

// Opens the viewer's panels the window hides at first: the magnifier's settings by their button
// or box, the tool panels by the page's pop-up menu.
void openViewerPanels(QWidget* window)
{
    auto* pane = window->findChild<ImageViewerPane*>();
    if (!pane)
        return;
    if (pane->suiButton3 && pane->suiButton3->isVisible() && pane->PnlMagn && pane->PnlMagn->isHidden())
        QTest::mouseClick(pane->suiButton3, Qt::LeftButton);
    if (pane->suiCheckBox1 && pane->suiCheckBox1->isVisible() && !pane->suiCheckBox1->isChecked())
        QTest::mouseClick(pane->suiCheckBox1, Qt::LeftButton);
    if (!pane->PopupMenu)
        return;
    for (const char* panel : {"이미지 조정", "마커", "출력"}) {
        for (QAction* item : pane->PopupMenu->actions()) {
            if (item->text() != QString(panel) || !item->isCheckable() || item->isChecked())
                continue;
            QWidget* viewport = pane->view()->viewport();
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, {},
                              viewport->mapTo(window, viewport->rect().center()));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        }
    }
}

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;

    static QScreen* screenOf(QSize size)
    {
        for (QScreen* s : QGuiApplication::screens())
            if (s->size() == size)
                return s;
        qFatal("no screen of %s", qPrintable(sizeName(size)));
    }

    // The main window on the screen of that size, shown and active, so that windows open there.
    QRect startOn(QSize size)
    {
        QScreen* screen = screenOf(size);
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->setScreen(screen);
        m_main->move(screen->geometry().topLeft());
        if (!showActive(m_main.get()))
            qFatal("main window not active");
        return screen->availableGeometry();
    }

    static void expectFitting(const QString& window, const QStringList& faults)
    {
        const QString row = QTest::currentDataTag();
        if (stillOverflowing().contains(row))
            QEXPECT_FAIL("", "still overflowing a 1280x720 screen", Continue);
        QVERIFY2(faults.isEmpty(), qPrintable(window + ": " + faults.join("; ")));
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        fileEveryKind(*m_app);
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void everyWindowFitsTheScreen_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QSize>("screen");
        for (const QSize& size : screenSizes()) {
            QTest::addRow("Tmain@%s", qPrintable(sizeName(size))) << QString() << size;
            for (const DispatchEntry& e : Dispatch::entries())
                QTest::addRow("%s@%s", qPrintable(e.window), qPrintable(sizeName(size))) << e.handler << size;
        }
    }

    void everyWindowFitsTheScreen()
    {
        QFETCH(QString, handler);
        QFETCH(QSize, screen);
        const QRect area = startOn(screen);
        if (handler.isEmpty()) {
            expectFitting("Tmain", faultsOf(m_main.get(), area));
            return;
        }
        QWidget* window = m_main->openChild(handler);
        QVERIFY(window);
        QVERIFY(showActive(window));
        QStringList faults = faultsOfEveryPage(window, area);
        openViewerPanels(window);
        for (const QString& fault : faultsOf(window, area))
            faults << "with its panels open: " + fault;
        expectFitting(window->objectName(), faults);
        window->close();
    }

    // The main window's own size fits a laptop's screen with room for the desktop's panel and
    // the frame, not only once the desktop maximises it; shown at that size, nothing is cut off.
    void mainWindowOwnSizeFitsALaptop()
    {
        QScreen* laptop = screenOf(QSize(1280, 720));
        m_main = m_app->startAs("admin", "s3cret!");
        const QSize own = m_main->size();
        QVERIFY2(own.width() <= 1280 - 16 && own.height() <= 720 - 32 - 40,
                 qPrintable(QString("%1x%2").arg(own.width()).arg(own.height())));
        m_main->setScreen(laptop);
        m_main->move(laptop->geometry().topLeft());
        QVERIFY(showActive(m_main.get()));
        QCOMPARE(m_main->size(), own);
        QVERIFY(faultsOf(m_main.get(), laptop->availableGeometry()).isEmpty());
    }

    // A window placed partly outside the screen before it is shown is brought inside it: the
    // main window and a window it opens.
    void windowPlacedPartlyOutsideIsBroughtIn()
    {
        QScreen* laptop = screenOf(QSize(1280, 720));
        const QRect area = laptop->availableGeometry();
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->setScreen(laptop);
        m_main->move(area.left() + 50, area.bottom() - 200);   // below the screen's edge
        QVERIFY(showActive(m_main.get()));
        QVERIFY2(area.contains(m_main->frameGeometry()), qPrintable(describe(m_main->frameGeometry())));

        QWidget* window = createWindow("Tzimok", m_main->module(), m_main->session());
        QVERIFY(window);
        window->move(area.left() - 200, area.top() - 100);
        QVERIFY(showActive(window));
        const QRect frame = window->frameGeometry();
        window->close();
        QVERIFY2(area.contains(frame), qPrintable(describe(frame)));
    }

    // In the volume views on a laptop's screen, every push and tool button of the window, the
    // "화면" outputs included, is in sight as the window opens: none waits below a scrolled panel.
    void volumeViewButtonsInSightWithoutScrolling_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("이동결의서 조회") << "N44Click";
        QTest::newRow("환지계획서 조회") << "N35Click";
    }
    void volumeViewButtonsInSightWithoutScrolling()
    {
        QFETCH(QString, handler);
        const QRect area = startOn(QSize(1280, 720));
        QWidget* window = m_main->openChild(handler);
        QVERIFY(window && showActive(window));
        const bool inside = area.contains(window->frameGeometry());
        QStringList hidden;
        int seen = 0;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !(qobject_cast<QPushButton*>(b) || qobject_cast<QToolButton*>(b)))
                continue;
            if (qobject_cast<QTabBar*>(b->parentWidget()))
                continue;   // a tab bar's own scroll arrows
            ++seen;
            QRect shown = rectIn(b, window);
            for (const QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
                shown &= rectIn(p, window);
            if (shown != rectIn(b, window))
                hidden << nameOf(b) + " at " + describe(rectIn(b, window)) + " shows " + describe(shown);
        }
        window->close();
        QVERIFY(inside);
        QVERIFY(seen >= 8);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join("; ")));
    }

    // In the volume views on a laptop's screen, with a volume of seven pages open, every control
    // and the first five rows of "검색된 서류" are in sight as the window stands, and a click
    // where the clerk sees page 3 opens page 3.
    void volumeViewPageListInSight_data() { volumeViewRows(); }
    void volumeViewPageListInSight()
    {
        QFETCH(QString, handler);
        QFETCH(int, kind);
        const QRect area = startOn(QSize(1280, 720));
        addVolume(m_app->module(), DocKind(kind), m_app->appDir() + "archive/", 7);
        auto* window = qobject_cast<VolumeViewForm*>(openFromMenu(m_main.get(), handler));
        QVERIFY(window && showActive(window));
        const QStringList faults = faultsWithVolumeOpen(window, area);
        CodeGrid* pages = window->pages();
        const QPoint third = pages->viewport()->mapTo(window, pages->visualRect(pages->model()->index(2, 0)).center());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, third);
        const int shownWidth = window->viewer()->page().size().width();
        window->close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        QCOMPARE(shownWidth, 703);
    }

    // A window keeps the size it was made for where the screen has room for it, is shrunk to
    // the screen's area where not, and opens centred on its opener's screen.
    void windowsOpenCentredAtTheirSizeWhereItFits_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("madeFor");
        QTest::newRow("지목 리스트 관리, room to spare") << "N29Click" << QSize(1366, 768) << QSize(640, 460);
        QTest::newRow("작업자 등록 현황, room to spare") << "N74Click" << QSize(1280, 720) << QSize(860, 640);
        QTest::newRow("토지대장 등록, too high") << "N1Click" << QSize(1366, 768) << QSize(1280, 900);
        QTest::newRow("대기 파일명 변환, too wide and too high") << "N49Click" << QSize(1280, 720) << QSize(1280, 860);
    }

    void windowsOpenCentredAtTheirSizeWhereItFits()
    {
        QFETCH(QString, handler);
        QFETCH(QSize, screen);
        QFETCH(QSize, madeFor);
        const QRect area = startOn(screen);
        QWidget* window = m_main->openChild(handler);
        QVERIFY(window && showActive(window));
        const QRect frame = window->frameGeometry();
        const QSize frameWidths = frame.size() - window->size();
        QCOMPARE(window->size(), madeFor.boundedTo(area.size() - frameWidths));
        QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1 && qAbs(frame.center().y() - area.center().y()) <= 1,
                 qPrintable(describe(frame) + " off the centre of " + describe(area)));
        window->close();
    }
};

NURI_DB_TEST_MAIN_ON_SCREENS(TestScreenFit, screenSizes())
#include "tstdb_screenfit.moc"
