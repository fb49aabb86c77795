// The document windows on a laptop's 1280x720 screen, used by hand: the magnifier's sliders are
// long enough to set a value by dragging, and the duplicate-lot list of the resolution windows
// opens inside the window, which stays on the screen.
#include "app/mainu.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "formdriving.h"
#include "offscreenscreens.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

namespace {

const QList<QSize>& laptop()
{
    static const QList<QSize> sizes = {QSize(1280, 720)};
    return sizes;
}

// Gives the widget's own rectangle in the coordinates of window, which must be one of its
// ancestors for mapTo to work. For example, a 100x20 slider whose top-left maps to 30,400 gives
// QRect(30,400,100,20). Callers test this against window->rect() or a viewport's rect.
QRect rectIn(const QWidget* w, const QWidget* window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Fills a style option from the slider's current state and asks the slider's own style for the
// handle's rectangle. This way the press lands on the handle however the style lays it out. The
// centre is in slider coordinates.
QPoint handleCentre(QSlider* slider)
{
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = slider->orientation();
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->sliderPosition();
    option.sliderValue = slider->value();
    return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
}

// Drags the slider's handle with the mouse to the point at the given share of its length.
void dragHandle(QSlider* slider, double share)
{
    const QPoint from = handleCentre(slider);
    // The target x counts from the slider's left edge, not the groove: share 0.75 on a 200 px
    // slider gives x = 150. Keeping the handle's y makes the drag horizontal.
    const QPoint to(int(slider->width() * share), from.y());
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    // Eight intermediate moves make the slider see a drag rather than a jump; the eighth step
    // lands exactly on to.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(slider, from + (to - from) * step / 8);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
}

// Collects the first cell of each data row; the test only counts them, so the size is the number
// of rows the search found.
QStringList column(CodeGrid* g)
{
    QStringList cells;
    for (int r = 0; r < g->dataRowCount(); ++r)
        cells << g->cell(r, 0);
    return cells;
}

} // namespace

class TestLaptopWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // The main window after login; cleanup destroys it before the fixture that started it.
    std::unique_ptr<Tmain> m_main;

    // Runs one statement through a DbQuery named ExeQuery on the fixture's module; nothing is read
    // back.
    void exec(const QString& sql)
    {
        DbQuery exeQuery(m_app->module(), "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }

    // Opens a child window by its handler name and requires it to be shown and active. A failure
    // stops the whole run with qFatal instead of failing one row.
    QWidget* open(const QString& handler)
    {
        QWidget* w = m_main->openChild(handler);
        if (!w || !showActive(w))
            qFatal("%s did not open", qPrintable(handler));
        return w;
    }

    // The available area of the main window's screen; the resolution window's frame, title bar
    // included, must lie inside it.
    QRect screenArea() const { return m_main->screen()->availableGeometry(); }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        const QString root = m_app->appDir();
        fileKinds(m_app->iniPath(), {DocKind::Idn, DocKind::Ck, DocKind::Mz, DocKind::Wd, DocKind::Pd},
                  {root + "archive/", root + "restore/", root + "scans/"});
        m_main = m_app->startAs("admin", "s3cret!");
        QVERIFY(showActive(m_main.get()));
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    // One row per window, tagged with the window's title and carrying the handler that opens it.
    void magnifierSlidersAreDraggedToAValue_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::newRow("측량결과도 등록") << "N12Click";
        QTest::newRow("측량결과도 수정") << "N15Click";
        QTest::newRow("면적측정부 등록") << "N55Click";
        QTest::newRow("면적측정부 수정") << "N58Click";
        QTest::newRow("세부측량원도 등록") << "N66Click";
        QTest::newRow("이동결의서 입력 및 수정") << "N42Click";
    }

    void magnifierSlidersAreDraggedToAValue()
    {
        QFETCH(QString, handler);
        QWidget* w = open(handler);
        for (const char* name : {"MagnMagnification", "MagnRotation", "MagnOpacity"}) {
            auto* slider = child<QSlider>(w, name);
            // Each slider must be at least 100 px long and lie whole in the window before it is
            // dragged.
            QVERIFY2(slider->width() >= 100, qPrintable(QString("%1 is %2 px long").arg(name).arg(slider->width())));
            QVERIFY(w->rect().contains(rectIn(slider, w)));
            // Three quarters along the groove is three quarters of the range, give or take a step.
            dragHandle(slider, 0.75);
            // With a range of 0..200, wanted is 150 and step is 10, so any value from 140 to 160
            // passes; the tolerance is a twentieth of the range.
            const double wanted = slider->minimum() + 0.75 * (slider->maximum() - slider->minimum());
            const double step = (slider->maximum() - slider->minimum()) / 20.0;
            QVERIFY2(qAbs(slider->value() - wanted) <= step,
                     qPrintable(QString("%1 dragged to %2, not near %3").arg(name).arg(slider->value()).arg(wanted)));
        }
        w->close();
    }

    // "신규" sends the focus to "도면선택" at the top of the lot entry; scrolled down to the lot
    // list, the entry scrolls back so that the clerk sees where the focus went.
    void focusedFieldOfAScrolledEntryComesIntoSight()
    {
        QWidget* w = open("N12Click");
        auto* pick = child<QPushButton>(w, "suiButton7");
        QScrollArea* entry = nullptr;
        // Walks up from the button to the nearest enclosing scroll area, which is taken as the lot
        // entry.
        for (QWidget* p = pick->parentWidget(); p && !entry; p = p->parentWidget())
            entry = qobject_cast<QScrollArea*>(p);
        QVERIFY(entry);
        QScrollBar* bar = entry->verticalScrollBar();
        // Precondition: the check means nothing unless the entry scrolls on this screen.
        QVERIFY2(bar->maximum() > 0, "the lot entry fits the screen unscrolled");
        // At most 20 page-downs, stopping once the bar reaches its bottom.
        for (int turn = 0; turn < 20 && bar->value() < bar->maximum(); ++turn)
            QTest::keyClick(bar, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->maximum());
        // At the bottom the button lies outside the viewport, so the later containment check
        // proves the entry scrolled back.
        QVERIFY(!entry->viewport()->rect().contains(rectIn(pick, entry->viewport())));

        QTest::mouseClick(child<QPushButton>(w, "suiButton2"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), pick);
        QVERIFY(entry->viewport()->rect().contains(rectIn(pick, entry->viewport())));
        w->close();
    }

    // The input window lists the pages that name the searched lot beside its tabs, the view
    // window beside its viewer.
    void duplicateLotPanelOpensInsideTheWindow_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<int>("lotTab");
        QTest::addColumn<QString>("afterSide");
        QTest::addColumn<QString>("lotNumber");   // the main number's box; the sub-number's ends in 4
        QTest::newRow("이동결의서 입력 및 수정") << "N42Click" << 2 << "sjusock1" << "sjuso3";
        QTest::newRow("이동결의서 조회") << "N44Click" << 1 << "jusock1" << "xjuso3";
    }

    void duplicateLotPanelOpensInsideTheWindow()
    {
        QFETCH(QString, handler);
        QFETCH(int, lotTab);
        QFETCH(QString, afterSide);
        QFETCH(QString, lotNumber);
        const QString archive = m_app->appDir() + "archive/";
        // Seeds one volume, book 4, with nine scanned pages under archive/2006/4. Pages 9 and 4
        // record the same after-lot: zipcode 41001, main number 5, sub-number 10.
        exec("insert into c_idnkind (xcode, xname) values (1, '신청서')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (4, '2007', 'B-1', '결의서', '')");
        QDir().mkpath(archive + "2006/4");
        for (int p = 1; p <= 9; ++p) {
            const QString name = QString("4_%1.jpg").arg(p);
            // Heights 11 to 19 make each page's image differ.
            Scans::write(archive + "2006/4/" + name, QSize(20, 10 + p), qRgb(255, 255, 255), "JPG");
            // The page's folder is stored with backslashes, as the table keeps it.
            exec(QString("insert into c_idnfile (xcode, fcode, xkind, gkind, path, name) values (4, %1, 1, 0, "
                         "'2006\\4\\', '%2')").arg(p).arg(name));
        }
        for (int p : {9, 4})
            exec(QString("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) "
                         "values (4, %1, '41001', 0, 5, 10)").arg(p));

        QWidget* w = open(handler);
        QTabBar* tabs = child<QTabWidget>(w, "f_sel")->tabBar();
        // Clicking the tab's centre switches pages the way a clerk does, not by setting the index.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(lotTab).center());
        QTest::mouseClick(child<QRadioButton>(w, afterSide), Qt::LeftButton, {}, QPoint(4, 4));
        // The sub-number box shares the main box's name with its last character replaced by 4,
        // e.g. sjuso3 gives sjuso4 and xjuso3 gives xjuso4.
        const QString subNumber = lotNumber.chopped(1) + "4";
        // Main number 5 and sub-number 10 match the two rows inserted into c_idnafter.
        for (const auto& [name, number] : {std::pair{lotNumber, "5"}, std::pair{subNumber, "10"}}) {
            auto* field = child<QLineEdit>(w, name);
            // Selecting first makes the typed digits replace any text already in the box.
            field->selectAll();
            QTest::keyClicks(field, number);
        }
        QTest::mouseClick(child<QPushButton>(w, "suiButton18"), Qt::LeftButton);

        // Exactly the two pages that name the lot, 9 and 4, must be listed.
        QCOMPARE(column(child<CodeGrid>(w, "ogrid")).size(), 2);
        auto* panel = child<QGroupBox>(w, "ownPanel");
        QVERIFY(panel->isVisible());
        // Once laid out, the list stands whole in the window, and the window on the screen.
        QTRY_VERIFY(panel->width() >= panel->minimumSizeHint().width());
        // frameGeometry includes the window frame, so the whole window, title bar too, must stay
        // on the screen.
        QVERIFY2(screenArea().contains(w->frameGeometry()),
                 qPrintable(QString("window %1x%2 at %3,%4").arg(w->width()).arg(w->height()).arg(w->x()).arg(w->y())));
        const QRect shown = rectIn(panel, w);
        QVERIFY2(w->rect().contains(shown), qPrintable(QString("panel at %1,%2 %3 wide in a window %4 wide")
                                                           .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(w->width())));
        w->close();
    }
};

// Runs the test class on offscreen screens of the sizes laptop() returns.
NURI_DB_TEST_MAIN_ON_SCREENS(TestLaptopWindows, laptop())
#include "tstdb_laptopwindows.moc"
