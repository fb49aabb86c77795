/*
 * A Qt Test suite that drives the survey drawing lookup window through its controls, the way a
 * clerk uses it. Before each test function, init builds a fresh application fixture with demo
 * reference data and two users, and cleanup tears it all down afterwards. Inside a test, prepare
 * writes the archive settings and seeds drawings for one kind. Then open logs in and opens the
 * window through a main-window handler, and search, doubleClick and selectRow act on it.
 * Assertions read grid rows, viewer page sizes and pixels, the dialog texts the fixture recorded
 * and the captured print jobs.
 */
#include "drawings/ui/view/ck_viewu.h"
#include "lots/ui/regionpicker.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "appfixture.h"
#include "drawingfixture.h"
#include "formdriving.h"
#include "pdfprints.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

class TestCkView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // The main window of the last open call; each new open replaces it and so destroys the
    // previous one.
    std::unique_ptr<Tmain> m_main;
    // Created by prepare, so it is null in a test that never calls prepare.
    std::unique_ptr<DrawingFixture> m_data;

    // Call before open, because the settings written here must already be in the ini file when the
    // main window starts.
    void prepare(DrawingKind kind, bool marked = false)
    {
        const QString archive = m_app->appDir() + "archive/";
        {
            IniFile ini(m_app->iniPath());
            Settings s(ini);
            // A Ck drawing sets the Ck save directory; any other kind (the area books here) sets
            // the Mz one.
            s.setSaveDir(kind == DrawingKind::Ck ? DocKind::Ck : DocKind::Mz, archive);
            s.setCkMarked(marked);
        }
        // Seeds the drawings of this kind under archive/, with their source images under scans/.
        m_data = std::make_unique<DrawingFixture>(m_app->module(), kind, archive, m_app->appDir() + "scans/");
    }

    // The password "pw" matches the one given to both users in init. Q_ASSERT stops only in debug
    // builds, so in other builds a wrong handler shows up as a null window at the first use.
    Tck_view* open(const QString& handler, const QString& user = "clerk")
    {
        m_main = m_app->startAs(user, "pw");
        m_main->show();
        auto* w = qobject_cast<Tck_view*>(m_main->openChild(handler));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    void search(Tck_view* w, const QString& main, const QString& sub = QString())
    {
        // The sub-number is written even when empty, so a sub-number left by an earlier search
        // never carries over.
        w->part<QLineEdit>("xjuso3")->setText(main);
        w->part<QLineEdit>("xjuso4")->setText(sub);
        // suiButton18 is the search button these tests press.
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }

    static void doubleClick(CodeGrid* g, int row)
    {
        // The point is the centre of the row's first cell, in viewport coordinates.
        const QPoint at = g->visualRect(g->model()->index(row, 0)).center();
        // The press first makes the row current, as a real first click would, before the double
        // click at the same point.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }

    static QStringList rows(CodeGrid* g, int columns)
    {
        QStringList out;
        // Counts only data rows through dataRowCount, not the model's row count.
        for (int r = 0; r < g->dataRowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << g->cell(r, c);
            // Cells are joined by '|'. For example, the 1985 drawing's first five columns give
            // "1985|지적확정측량|1/1000|7|3".
            out << cells.join('|');
        }
        return out;
    }

    static int selected(CodeGrid* g) { return g->selectedRow(); }

    // The named field with the focus (the edit of an editable chooser counts as the chooser).
    static QString focusedField()
    {
        QWidget* f = QApplication::focusWidget();
        // Climbs to the nearest named ancestor, so the unnamed line edit inside an editable combo
        // box reports the combo's name. With no focus widget, it returns an empty string.
        while (f && f->objectName().isEmpty())
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }

private slots:
    // Runs before each test function. The clerk gets role 1 and the viewer gets role 2, which
    // outputsFollowTheRole relies on.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_app->addUser("clerk", "pw", 1);
        m_app->addUser("viewer", "pw", 2);
    }

    void cleanup()
    {
        // Resets in reverse order of creation, so the window goes before the fixtures it was built
        // on.
        m_main.reset();
        m_data.reset();
        m_app.reset();
    }

    // Found from the menu, a drawing opens with its lots, attachments, index sheets and remark,
    // the searched lot selected and marked.
    void drawingOpensWithItsLists()
    {
        prepare(DrawingKind::Ck, true);
        Tck_view* w = open("N14Click");
        QCOMPARE(w->windowTitle(), QString("측량결과도 조회"));
        // The start year defaults to the current year.
        QCOMPARE(w->part<QLineEdit>("fdate")->text(), QString::number(QDate::currentDate().year()));
        search(w, "10");
        // Main number 10 matches two drawings of the demo data; five columns are compared.
        QCOMPARE(rows(w->results(), 5),
                 (QStringList{"1985|지적확정측량|1/1000|7|3", "1990|분할측량|1/500|12|2"}));
        QCOMPARE(w->results()->parentWidget()->property("title").toString(), QString("검색된 측량결과도 (2건)"));
        // Nothing is shown until a result row is double-clicked.
        QVERIFY(w->viewer()->isEmpty());

        doubleClick(w->results(), 0);
        // 1200x900 is the seeded scan of the 1985 drawing.
        QCOMPARE(w->viewer()->page().size(), QSize(1200, 900));
        QCOMPARE(rows(w->lotGrid(), 6), (QStringList{"가온읍|중앙리|토지|10||대", "가온읍|중앙리|토지|10|10|대",
                                                     "가온읍|중앙리|토지|11||전"}));
        // The searched lot, 10 with no sub-number, is the first lot row.
        QCOMPARE(selected(w->lotGrid()), 0);
        QCOMPARE(rows(w->attachmentGrid(), 1), (QStringList{"뒷면", "첨부 서류"}));
        QCOMPARE(rows(w->indexGrid(), 1), QStringList{"색인표"});
        QCOMPARE(w->part<QPlainTextEdit>("remark")->toPlainText(), QString("권 번호 : 12\n\n비고"));
        QCOMPARE(w->lotGrid()->parentWidget()->property("title").toString(), QString("등록된 지번 (3건)"));
        // The marker is burned in at the searched lot (300, 200) of the light grey scan.
        const QImage page = w->viewer()->currentPage();
        QVERIFY(page.pixelColor(300, 200) != QColor(240, 240, 240));
        // A point away from the searched lot keeps the background colour, so the marker is drawn
        // only there.
        QCOMPARE(page.pixelColor(600, 400), QColor(240, 240, 240));
        // "오버랩" on the result list lays a drawing over the view and takes it away again.
        w->viewer()->overlayAction->trigger();
        QVERIFY(w->viewer()->overpan->isVisible());
        w->viewer()->overlayAction->trigger();
        QVERIFY(!w->viewer()->overpan->isVisible());
        // Neither a message box nor an error box appeared during the whole flow.
        QCOMPARE(m_app->dialogs()->texts("message") + m_app->dialogs()->texts("error"), QStringList());
        w->close();
        // The ini is read again after close, to check that the marked choice is still stored.
        IniFile ini(m_app->iniPath());
        QVERIFY(Settings(ini).ckMarked());
    }

    // "뒷면" keeps the zoom in use, an attached document opens at the default zoom; a result's
    // double click brings the drawing back.
    void attachmentsAndIndexSheets()
    {
        prepare(DrawingKind::Ck);
        Tck_view* w = open("N14Click");
        search(w, "11");
        QCOMPARE(w->results()->dataRowCount(), 1);
        doubleClick(w->results(), 0);
        QComboBox* zoom = w->viewer()->ScaleCombo;
        // Picks a zoom index that differs from the viewer's default, so keeping and resetting the
        // zoom can be told apart. For example, a default of 3 gives 4.
        const int other = w->viewer()->viewerScale() == 3 ? 4 : 3;
        w->viewer()->SelectZoomItem(other);

        // Page 1 of the tab widget holds the attachment grid.
        w->part<QTabWidget>("suiPageControl1")->setCurrentIndex(1);
        doubleClick(w->attachmentGrid(), 0);
        QCOMPARE(w->viewer()->page().size(), QSize(640, 480));
        QVERIFY(w->otherImageShown());
        // The back side kept the zoom chosen before.
        QCOMPARE(zoom->currentIndex(), other);
        doubleClick(w->attachmentGrid(), 1);
        QCOMPARE(w->viewer()->page().size(), QSize(320, 240));
        // The second attachment went back to the default zoom.
        QCOMPARE(zoom->currentIndex(), w->viewer()->viewerScale());
        // Page 3 holds the index sheet grid.
        w->part<QTabWidget>("suiPageControl1")->setCurrentIndex(3);
        doubleClick(w->indexGrid(), 0);
        QCOMPARE(w->viewer()->page().size(), QSize(500, 300));

        // Clicking a lot brings the drawing back first.
        w->lotGrid()->selectRow(1);
        QVERIFY(!w->otherImageShown());
        QCOMPARE(w->viewer()->page().size(), QSize(1200, 900));
        QCOMPARE(selected(w->lotGrid()), 1);

        w->part<QTabWidget>("suiPageControl1")->setCurrentIndex(1);
        doubleClick(w->attachmentGrid(), 0);
        QVERIFY(w->otherImageShown());
        // A result double click also returns to the lot tab (page 0) and reloads all three lots.
        doubleClick(w->results(), 0);
        QVERIFY(!w->otherImageShown());
        QCOMPARE(w->viewer()->page().size(), QSize(1200, 900));
        QCOMPARE(w->part<QTabWidget>("suiPageControl1")->currentIndex(), 0);
        QCOMPARE(w->lotGrid()->dataRowCount(), 3);
        QCOMPARE(m_app->dialogs()->texts("message") + m_app->dialogs()->texts("error"), QStringList());
    }

    // Another lot of the only drawing shown keeps it and selects the lot; a single answer that
    // is another drawing replaces the view.
    void searchingAgainKeepsTheSameDrawing()
    {
        prepare(DrawingKind::Ck, true);
        Tck_view* w = open("N14Click");
        search(w, "11");
        doubleClick(w->results(), 0);
        // Lot 11 is the third lot row of the 1985 drawing.
        QCOMPARE(selected(w->lotGrid()), 2);
        // 10-10 lies on the drawing already shown, so the page stays and only the selection moves
        // to row 1.
        search(w, "10", "10");
        QCOMPARE(w->results()->dataRowCount(), 1);
        QCOMPARE(w->viewer()->page().size(), QSize(1200, 900));
        QCOMPARE(selected(w->lotGrid()), 1);
        // The marker now sits at the lot 10-10 point, where the first search left background
        // colour.
        QVERIFY(w->viewer()->currentPage().pixelColor(600, 400) != QColor(240, 240, 240));
        // 10-9 belongs only to the 1980 drawing, so the viewer and the lot grid are emptied.
        search(w, "10", "9");
        QCOMPARE(rows(w->results(), 5), QStringList{"1980|지적확정측량|1/600|3|2"});
        QVERIFY(w->viewer()->isEmpty());
        QCOMPARE(w->lotGrid()->dataRowCount(), 0);
    }

    // F9 prints the drawing after the question, the back side after it too, an attached
    // document without it.
    void printTakesTheShownImage()
    {
        prepare(DrawingKind::Ck);
        // From here on, print jobs are caught as PDF files under prints/ and listed in jobs.
        PdfPrints* prints = PdfPrints::install(m_app->appDir() + "prints");
        Tck_view* w = open("N14Click");
        search(w, "11");
        doubleClick(w->results(), 0);
        // Two answers are queued for the two questions expected, one for the drawing and one for
        // the back side.
        m_app->dialogs()->answers = {true, true};
        QTest::keyClick(w, Qt::Key_F9);
        w->part<QTabWidget>("suiPageControl1")->setCurrentIndex(1);
        doubleClick(w->attachmentGrid(), 0);
        QTest::keyClick(w, Qt::Key_F9);
        doubleClick(w->attachmentGrid(), 1);
        QTest::keyClick(w, Qt::Key_F9);
        // Only two questions were asked, so the second attachment printed without one.
        QCOMPARE(m_app->dialogs()->texts("question"),
                 QStringList(2, "대용량 이미지 출력입니다. 출력하겠습니까?"));
        QList<QSize> printed;
        for (const PdfPrints::Job& j : prints->jobs)
            printed << j.layout.picture().size();
        // The jobs arrive in the order of the three F9 presses.
        QCOMPARE(printed, (QList<QSize>{QSize(1200, 900), QSize(640, 480), QSize(320, 240)}));
    }

    // Each row gives the main number typed, whether the year range is ticked, the one expected
    // message and the field that then holds the focus.
    void refusals_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<bool>("years");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no main number") << "" << false << "주소를 입력하십시오!" << "xjuso1";
        QTest::newRow("years reversed") << "10" << true << "시작 연도가 범위 연도보다 큽니다! 확인하십시오." << "fdate";
        QTest::newRow("main not digits") << "1a" << false << "본번이 숫자가 아닙니다! 확인하십시오." << "xjuso3";
    }

    void refusals()
    {
        QFETCH(QString, main);
        QFETCH(bool, years);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        prepare(DrawingKind::Ck);
        Tck_view* w = open("N14Click");
        // The start year 1990 is above the range year 1980, so the range is reversed whenever
        // extck is ticked.
        w->part<QCheckBox>("dhck")->setChecked(true);
        w->part<QCheckBox>("extck")->setChecked(years);
        w->part<QLineEdit>("fdate")->setText("1990");
        w->part<QLineEdit>("rdate")->setText("1980");
        search(w, main);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{message});
        QCOMPARE(focusedField(), focus);
        // A refused search leaves the result list empty.
        QCOMPARE(w->results()->dataRowCount(), 0);
    }

    // The arrows fill the fields with the next lot and search it; at the end nothing happens.
    void arrowsStepAndSearch()
    {
        prepare(DrawingKind::Ck);
        Tck_view* w = open("N14Click");
        search(w, "10", "9");
        // SuiArrowButton1 steps forward from 10-9 to 10-10 and searches it.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(w->part<QLineEdit>("xjuso3")->text() + '-' + w->part<QLineEdit>("xjuso4")->text(),
                 QString("10-10"));
        QCOMPARE(rows(w->results(), 1), QStringList{"1985"});
        // SuiArrowButton2 steps back to 10-9.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton2"), Qt::LeftButton);
        QCOMPARE(w->part<QLineEdit>("xjuso4")->text(), QString("9"));
        QCOMPARE(rows(w->results(), 1), QStringList{"1980"});

        w->part<QLineEdit>("xjuso3")->setText("11");
        w->part<QLineEdit>("xjuso4")->clear();
        // From 11 with an empty sub-number, the fields become 11-0, but the list still holds the
        // 1980 row of the previous search.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(w->part<QLineEdit>("xjuso3")->text() + '-' + w->part<QLineEdit>("xjuso4")->text(),
                 QString("11-0"));
        QCOMPARE(rows(w->results(), 1), QStringList{"1980"});
        QCOMPARE(m_app->dialogs()->texts("message") + m_app->dialogs()->texts("error"), QStringList());
    }

    // The area books: a single click opens, six lot columns, the default zoom.
    void areaBookOpensOnAClick()
    {
        prepare(DrawingKind::Mz);
        Tck_view* w = open("N53Click");
        QCOMPARE(w->windowTitle(), QString("면적측정부 조회"));
        // part returns null for a control the area book window does not have, so there is no
        // marked box and no attachment grid.
        QVERIFY(!w->part<QCheckBox>("marked"));
        QVERIFY(!w->attachmentGrid());
        search(w, "10");
        QCOMPARE(rows(w->results(), 5),
                 (QStringList{"1985|지적확정측량|1/1000|7|3", "1990|분할측량|1/500|12|2"}));
        QCOMPARE(w->results()->parentWidget()->property("title").toString(), QString("검색된 면적측정부 (2건)"));
        // A plain row selection loads the book; no double click is needed.
        w->results()->selectRow(1);
        QCOMPARE(w->viewer()->page().size(), QSize(1100, 800));
        QCOMPARE(w->lotGrid()->columnCount(), 6);
        QCOMPARE(rows(w->lotGrid(), 6), (QStringList{"가온읍|중앙리|토지|10||대", "가온읍|중앙리|토지|10|1|답"}));
        QCOMPARE(selected(w->lotGrid()), 0);
        // The book opens at the viewer's default zoom index.
        QCOMPARE(w->viewer()->ScaleCombo->currentIndex(), w->viewer()->viewerScale());
        // A single answer opens at once.
        search(w, "10", "9");
        // A search with a single match loads it without any click.
        QCOMPARE(w->viewer()->page().size(), QSize(1000, 700));
    }

    // Above role 1 the gated outputs are hidden; the drawing print and the CAD link stay.
    void outputsFollowTheRole()
    {
        prepare(DrawingKind::Ck);
        // The viewer user has role 2.
        Tck_view* w = open("N14Click", "viewer");
        for (const char* name : {"suiButton3", "suiButton10", "suiButton7", "suiButton1"})
            QVERIFY2(!w->part<QToolButton>(name)->isVisible(), name);
        QVERIFY(w->part<QToolButton>("suiButton15")->isVisible());
        QVERIFY(w->part<QPushButton>("suiButton13")->isVisible());
        QVERIFY(w->part<QPushButton>("suiButton2")->isVisible());
    }
};

NURI_DB_TEST_MAIN(TestCkView)
#include "tstdb_ck_view.moc"
