/*
 * Drives the combined lot-search window the way a user would, through the main window started on a
 * fresh application fixture. init stores demo reference data, the search fixture's rows, two users
 * ("clerk" with role 1 and "viewer" with role 2), one archive folder per document kind registered
 * as that kind's save folder, and a few JPEG pages of distinct sizes. Because the sizes differ,
 * comparing the viewer's page size tells which hit was shown. Each test logs in through open(),
 * types a lot with search() and opens hits with doubleClick(). It then checks the result grid, the
 * viewer, the dialogs recorded by the fixture and the print jobs captured by PdfPrints.
 */
#include "land_registers/totalsearch.h"
#include "land_registers/ui/total_viewu.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"
#include "pdfprints.h"
#include "totalfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

class TestTotalView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Kept so the main window outlives open(); each open() or openedOnlyWithBothFolders replaces
    // it, and cleanup releases it.
    std::unique_ptr<Tmain> m_main;
    // Captures each print as a job holding its layout and PDF, so tests inspect jobs instead of a
    // printer; set afresh by init.
    PdfPrints* m_prints = nullptr;

    // Ends in a slash so callers append a folder or file directly, e.g. root("ck") gives appDir +
    // "archive/ck/".
    QString root(const QString& kind) const { return m_app->appDir() + "archive/" + kind + "/"; }

    // A stored page: a picture of the given size at root + folder + name.
    void scan(const QString& kind, const QString& folder, const QString& name, QSize size)
    {
        // Stored folders use backslashes as the search rows do ("2011\\0001\\"); turning them into
        // '/' makes mkpath and the write create real nested folders such as 2011/0001/.
        QString stored = folder;
        stored.replace('\\', '/');
        QDir().mkpath(root(kind) + stored);
        Scans::write(root(kind) + stored + name, size, qRgb(40, 120, 200), "JPG");
    }

    // Opens the fixture's ini file on each call and lets the callback change it through Settings;
    // plainPrints calls it before open(), so the session it starts has the option set.
    void settings(const std::function<void(Settings&)>& change)
    {
        IniFile ini(m_app->iniPath());
        Settings s(ini);
        change(s);
    }

    // Logs in with password "pw" and opens the window through the main window's "N17Click"
    // handler. Q_ASSERT catches a null or foreign child, which openChild gives when a required
    // folder is missing.
    Ttotal_view* open(const QString& id = "clerk")
    {
        m_main = m_app->startAs(id, "pw");
        m_main->show();
        auto* w = qobject_cast<Ttotal_view*>(m_main->openChild("N17Click"));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    // Sets every input on each call, so a previous search's forest box or sub-number never carries
    // over; an empty sub means no sub-number.
    void search(Ttotal_view* w, const QString& main, const QString& sub, bool forest = false)
    {
        w->part<QCheckBox>("san")->setChecked(forest);
        w->part<QLineEdit>("xjuso3")->setText(main);
        w->part<QLineEdit>("xjuso4")->setText(sub);
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }

    // Column 4 holds the hidden file name (row 0 holds "g1.jpg"). The first matching row is
    // returned, or -1 when no hit has that name.
    int rowOf(Ttotal_view* w, const QString& name)
    {
        for (int r = 0; r < w->results()->dataRowCount(); ++r)
            if (w->results()->cell(r, 4) == name)
                return r;
        return -1;
    }

    // The row is scrolled into view first because visualRect of an off-screen row lies outside the
    // viewport. A press precedes the double click, as with a real mouse, so the row under the
    // point is current when the double click arrives.
    void doubleClick(Ttotal_view* w, int row)
    {
        CodeGrid* g = w->results();
        g->scrollToItem(g->item(row, 0));
        const QPoint at = g->visualRect(g->model()->index(row, 0)).center();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }

private slots:
    // Each test gets its own fixture and therefore its own database, folders and settings; cleanup
    // discards them all.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        TotalFixture::fill(m_app->module(), true);
        // Role numbers matter to keysArrowsAndRoles: "viewer" (2) has some outputs hidden, while
        // "clerk" (1) is used everywhere else.
        m_app->addUser("clerk", "pw", 1);
        m_app->addUser("viewer", "pw", 2);
        // Every kind gets a folder under archive/ named after it; the footer text set here is the
        // issuer that landRegisterCertifiedCopy finds in the PDF.
        settings([this](Settings& s) {
            for (const auto& [kind, folder] : QList<QPair<DocKind, QString>>{
                     {DocKind::Card, "card"}, {DocKind::Idn, "idn"}, {DocKind::Hz, "hz"},
                     {DocKind::Mz, "mz"}, {DocKind::Ck, "ck"}}) {
                QDir().mkpath(root(folder));
                s.setSaveDir(kind, root(folder));
            }
            s.setFooter("한울도 나래군수", true, false);
        });
        // Sizes identify pages later: g1 is landscape 2400x1600 and g6 portrait 1000x1600. No
        // area-book page is stored, so the mz1.jpg hit has no file.
        scan("card", "41001\\", "g1.jpg", QSize(2400, 1600));
        scan("card", "41001\\", "g6.jpg", QSize(1000, 1600));
        scan("idn", "2011\\0001\\", "idn1.jpg", QSize(1000, 1600));
        scan("hz", "2010\\0001\\", "hz2.jpg", QSize(1600, 1000));
        scan("ck", "2008\\", "ck1.jpg", QSize(1600, 1200));
        scan("ck", "2007\\", "ck2-doc.jpg", QSize(1200, 1600));
        // Prints are written under appDir + "prints" and collected in m_prints->jobs.
        m_prints = PdfPrints::install(m_app->appDir() + "prints");
    }

    void cleanup()
    {
        // Releases the main window before the fixture that started it.
        m_main.reset();
        m_app.reset();
    }

    // The main window opens the search only when the land-register and survey-drawing folders
    // exist; the window has no help topic.
    void openedOnlyWithBothFolders_data()
    {
        // Each row names one archive folder to delete before logging in; an empty string deletes
        // none and expects the window.
        QTest::addColumn<QString>("missing");
        QTest::newRow("both") << QString();
        QTest::newRow("no card folder") << "card";
        QTest::newRow("no ck folder") << "ck";
    }

    void openedOnlyWithBothFolders()
    {
        QFETCH(QString, missing);
        if (!missing.isEmpty())
            QVERIFY(QDir(root(missing)).removeRecursively());
        m_main = m_app->startAs("clerk", "pw");
        m_main->show();
        QWidget* w = m_main->openChild("N17Click");
        // openChild gives null when the window is refused, so a window is expected exactly when
        // nothing was removed.
        QCOMPARE(w != nullptr, missing.isEmpty());
        if (!w)
            return;
        auto* total = qobject_cast<Ttotal_view*>(w);
        QVERIFY(total);
        QCOMPARE(total->windowTitle(), QString("지번 통합 검색"));
        QCOMPARE(total->helpTopic(), QString("3_12"));
        total->close();
    }

    // One search lists every kind in block order, the last hit current; a double click shows a
    // hit at the zoom last chosen; a hit whose file is missing says so and the list stays.
    void searchAndOpen()
    {
        Ttotal_view* w = open();
        search(w, "12", "3");
        CodeGrid* g = w->results();
        const QList<TotalSearch::Hit> others = TotalFixture::otherHitsOf12_3();
        // Thirteen land-register pages exist for land lot 12-3 (g1 to g20 as listed in the search
        // tests), followed by every other hit the fixture expects.
        QCOMPARE(g->dataRowCount(), 13 + int(others.size()));
        // Columns 0 to 2 show kind, description and side; column 3 holds the stored path and
        // column 4 the file name, both hidden.
        QCOMPARE((QStringList{g->cell(0, 0), g->cell(0, 1), g->cell(0, 2), g->cell(0, 4)}),
                 (QStringList{"토지대장", "토지-카드-토지카드", "앞면", "g1.jpg"}));
        const TotalSearch::Hit& last = others.last();
        const int lastRow = g->dataRowCount() - 1;
        QCOMPARE((QStringList{g->cell(lastRow, 0), g->cell(lastRow, 1), g->cell(lastRow, 2), g->cell(lastRow, 3),
                              g->cell(lastRow, 4)}),
                 (QStringList{last.kind, last.description, last.side, last.path, last.name}));
        QCOMPARE(g->selectedRow(), lastRow);
        QCOMPARE(g->item(0, 0)->background().color(), CodeGrid::lighterRow());
        QVERIFY(g->isColumnHidden(3) && g->isColumnHidden(4));

        // The 1000x1600 page proves idn1.jpg was opened. The combo then stands at the viewer's
        // stored scale index.
        doubleClick(w, rowOf(w, "idn1.jpg"));
        QCOMPARE(w->viewer()->page().size(), QSize(1000, 1600));
        QCOMPARE(w->viewer()->ScaleCombo->currentIndex(), w->viewer()->viewerScale());
        // Zoom item 5 shows as "50%"; opening another hit keeps that zoom rather than resetting
        // it.
        w->viewer()->SelectZoomItem(5);
        doubleClick(w, rowOf(w, "ck2-doc.jpg"));
        QCOMPARE(w->viewer()->page().size(), QSize(1200, 1600));
        QCOMPARE(w->viewer()->ScaleCombo->currentText(), QString("50%"));
        QVERIFY(m_app->dialogs()->texts("error").isEmpty());

        // No area-book file was stored, so exactly one error is shown and the grid still holds
        // every row.
        doubleClick(w, rowOf(w, "mz1.jpg"));
        QCOMPARE(m_app->dialogs()->texts("error").size(), 1);
        QCOMPARE(g->dataRowCount(), 13 + int(others.size()));
        w->close();
    }

    // After a search the hits take the focus; Enter on a hit opens it as a double click does.
    void foundHitOpensWithEnter()
    {
        Ttotal_view* w = open();
        search(w, "12", "3");
        CodeGrid* g = w->results();
        QCOMPARE(QApplication::focusWidget(), g);
        QVERIFY(w->viewer()->isEmpty());
        const int idn = rowOf(w, "idn1.jpg");
        // The search leaves the last hit selected, so Up is pressed until the idn1.jpg row is
        // current; this relies on that row lying above the last one.
        while (g->selectedRow() > idn)
            QTest::keyClick(g, Qt::Key_Up);
        QCOMPARE(g->selectedRow(), idn);
        QTest::keyClick(g, Qt::Key_Enter);
        QCOMPARE(w->viewer()->page().size(), QSize(1000, 1600));
        QVERIFY(m_app->dialogs()->texts("error").isEmpty());
        w->close();
    }

    // Refused entries say why and leave the list; a sub-number "0" is none.
    void refusedEntries_data()
    {
        // Rows give main and sub numbers and the one message expected; an empty message means no
        // dialog and a search that runs.
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("message");
        QTest::newRow("no main") << "" << "3" << "주소를 선택하십시오!";
        QTest::newRow("main") << "1a" << "" << "본번이 숫자가 아닙니다! 확인하십시오.";
        QTest::newRow("sub") << "12" << "3-" << "부번이 숫자가 아닙니다! 확인하십시오.";
        QTest::newRow("sub 0") << "12" << "0" << "";
    }

    void refusedEntries()
    {
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(QString, message);
        Ttotal_view* w = open();
        // A first, valid search fills the grid, so a refused one can be seen leaving the row count
        // as it was.
        search(w, "12", "3");
        const int before = w->results()->dataRowCount();
        search(w, main, sub);
        QCOMPARE(m_app->dialogs()->texts("message"), message.isEmpty() ? QStringList() : QStringList{message});
        // With sub "0" the field is emptied and the search runs for lot 12 with no sub-number,
        // whose first land-register page is lot12.jpg.
        if (message.isEmpty()) {
            QCOMPARE(w->part<QLineEdit>("xjuso4")->text(), QString());
            QCOMPARE(w->results()->cell(0, 4), QString("lot12.jpg"));
        } else {
            QCOMPARE(w->results()->dataRowCount(), before);
        }
        w->close();
    }

    // A land-register hit prints as a certified copy naming the land or forest register of the
    // search that found it, whatever the "산" box says by the time it is printed.
    void landRegisterCertifiedCopy_data()
    {
        // forest is the box state at search time; toggledBeforePrint flips it after the hit is
        // shown; page, layout and sentence are what the print must use.
        QTest::addColumn<bool>("forest");
        QTest::addColumn<bool>("toggledBeforePrint");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("land") << false << false << "g1.jpg" << "Tprint_lw" << "토지대장에 의하여 작성한 등본입니다.";
        QTest::newRow("forest") << true << false << "g6.jpg" << "Tprint_lh" << "임야대장에 의하여 작성한 등본입니다.";
        QTest::newRow("forest, 산 unticked") << true << true << "g6.jpg" << "Tprint_lh"
                                           << "임야대장에 의하여 작성한 등본입니다.";
        QTest::newRow("land, 산 ticked") << false << true << "g1.jpg" << "Tprint_lw"
                                       << "토지대장에 의하여 작성한 등본입니다.";
    }

    void landRegisterCertifiedCopy()
    {
        QFETCH(bool, forest);
        QFETCH(bool, toggledBeforePrint);
        QFETCH(QString, page);
        QFETCH(QString, layout);
        QFETCH(QString, sentence);
        Ttotal_view* w = open();
        search(w, "12", "3", forest);
        doubleClick(w, rowOf(w, page));
        // The box is flipped by a click after the page is shown, so the print must still follow
        // the search that was run.
        if (toggledBeforePrint)
            clickCheckBox(w->part<QCheckBox>("san"));
        QCOMPARE(w->part<QCheckBox>("san")->isChecked(), forest != toggledBeforePrint);
        // F9 prints the shown land-register page as a certified copy.
        QTest::keyClick(w, Qt::Key_F9);
        QCOMPARE(m_prints->jobs.size(), 1);
        const PdfPrints::Job& job = m_prints->jobs[0];
        // The landscape g1 (2400x1600) takes Tprint_lw and the portrait g6 takes Tprint_lh, just
        // as plainPrints' landscape pages take Tprint_w and portrait ones Tprint_h.
        QCOMPARE(job.layout.name(), layout);
        QCOMPARE(job.layout.picture().size(), w->viewer()->page().size());
        // Named in the printer's queue by the kind and the lot searched, whatever the box says now.
        const QString title = job.layout.jobTitle;
        QVERIFY2(title.startsWith("토지대장 등본 ") && title.endsWith(forest ? " 산 12-3" : " 12-3")
                     && title.contains(" 산 ") == forest,
                 qPrintable(title));
        const QString text = PdfCheck::text(job.pdf);
        // Matching any register name before the sentence, not the expected one, makes a wrong
        // register show up as a mismatch instead of as a missing sentence.
        const QRegularExpression certificationText("\\S+대장에 의하여 작성한 등본입니다\\.");
        const QRegularExpressionMatch certification = certificationText.match(text);
        QVERIFY2(certification.hasMatch(), qPrintable("no certification in: " + text));
        QCOMPARE(certification.captured(), sentence);
        QVERIFY2(text.contains("한울도 나래군수"), qPrintable("issuer missing in: " + text));
        w->close();
    }

    // Other hits print plain: the layout by orientation, a drawing unstretched unless the paper
    // size option is on, an attachment stretched, scaled by the zoom with "□출력".
    void plainPrints_data()
    {
        // Columns: the page to open, the paper-size option, whether "□출력" is ticked, and the
        // expected layout, stretch and scale percent.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("pSize");
        QTest::addColumn<bool>("byZoom");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<int>("scale");
        QTest::newRow("change resolution, portrait") << "idn1.jpg" << false << false << "Tprint_h" << true << 100;
        QTest::newRow("replotting plan, landscape") << "hz2.jpg" << false << false << "Tprint_w" << true << 100;
        QTest::newRow("drawing") << "ck1.jpg" << false << false << "Tprint_w" << false << 100;
        QTest::newRow("drawing, psize") << "ck1.jpg" << true << false << "Tprint_w" << true << 100;
        QTest::newRow("attachment") << "ck2-doc.jpg" << false << false << "Tprint_h" << true << 100;
        QTest::newRow("by zoom 50%") << "idn1.jpg" << false << true << "Tprint_h" << true << 50;
    }

    void plainPrints()
    {
        QFETCH(QString, page);
        QFETCH(bool, pSize);
        QFETCH(bool, byZoom);
        QFETCH(QString, layout);
        QFETCH(bool, stretch);
        QFETCH(int, scale);
        // The option goes into the ini before open(), so the session reads it at start.
        settings([pSize](Settings& s) { s.setPSize(pSize); });
        Ttotal_view* w = open();
        search(w, "12", "3");
        doubleClick(w, rowOf(w, page));
        // Zoom 50% is chosen in every row, yet the scale is 100 unless the by-zoom box is ticked,
        // as the "by zoom 50%" row shows.
        w->viewer()->SelectZoomItem(5);
        w->part<QCheckBox>("scprnck")->setChecked(byZoom);
        QTest::mouseClick(w->part<QToolButton>("suiButton13"), Qt::LeftButton);
        QCOMPARE(m_prints->jobs.size(), 1);
        const PdfPrints::Job& job = m_prints->jobs[0];
        QCOMPARE(job.layout.name(), layout);
        QCOMPARE(job.layout.stretch, stretch);
        QCOMPARE(job.layout.scalePercent, scale);
        QVERIFY(!job.layout.certified());
        // A plain print is one page, with no certification.
        QCOMPARE(PdfCheck::pageCount(job.pdf), 1);
        w->close();
    }

    // "□출력" with no zoom in the box prints nothing; "수정 출력" prints the page as edited.
    void zoomlessAndEditedPrints()
    {
        Ttotal_view* w = open();
        search(w, "12", "3");
        doubleClick(w, rowOf(w, "idn1.jpg"));
        w->part<QCheckBox>("scprnck")->setChecked(true);
        // " % " holds no number, so no scale can be read (as with "%" in the printScale tests) and
        // no job is made.
        w->viewer()->ScaleCombo->setEditText(" % ");
        w->PrintSearchHit();
        QVERIFY(m_prints->jobs.isEmpty());

        w->viewer()->SelectZoomItem(9);
        // Zoom item 9 is chosen first, then the 1000x1600 page is turned to 1600x1000; with
        // CheckBox1 ticked the edited, now landscape, page prints with Tprint_w.
        w->viewer()->Rotate90();
        w->viewer()->CheckBox1->setChecked(true);
        w->PrintSearchHit();
        QCOMPARE(m_prints->jobs.size(), 1);
        QCOMPARE(m_prints->jobs[0].layout.picture().size(), QSize(1600, 1000));
        QCOMPARE(m_prints->jobs[0].layout.name(), QString("Tprint_w"));
        // A new search unticks it.
        search(w, "12", "3");
        QVERIFY(!w->viewer()->CheckBox1->isChecked());
        QVERIFY(w->viewer()->isEmpty());
        w->close();
    }

    // No lot stepping; the number keys; the outputs a role above 1 may not use are hidden.
    void keysArrowsAndRoles()
    {
        // Role 2 is used so that the hidden outputs below can be checked; the lot arrow button is
        // hidden too.
        Ttotal_view* w = open("viewer");
        QVERIFY(w->part<QToolButton>("SuiArrowButton1")->isHidden());
        // Each step call shows the same refusal, so two identical messages are expected.
        w->StepToHigherLot();
        w->StepToLowerLot();
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList(2, "지번 통합 검색에서는 사용할 수 없습니다."));
        // From empty fields, two F1 presses and one F2 leave main "2" and sub "1"; F3 then empties
        // the sub-number.
        QTest::keyClick(w, Qt::Key_F1);
        QTest::keyClick(w, Qt::Key_F1);
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(w->part<QLineEdit>("xjuso3")->text(), QString("2"));
        QCOMPARE(w->part<QLineEdit>("xjuso4")->text(), QString("1"));
        QTest::keyClick(w, Qt::Key_F3);
        QCOMPARE(w->part<QLineEdit>("xjuso4")->text(), QString());
        // These four outputs are hidden for role 2, while suiButton15 stays visible.
        for (const char* hidden : {"suiButton11", "suiButton10", "suiButton7", "suiButton6"})
            QVERIFY2(!w->part<QToolButton>(hidden)->isVisible(), qPrintable(hidden));
        QVERIFY(w->part<QToolButton>("suiButton15")->isVisible());
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestTotalView)
#include "tstdb_total_view.moc"
