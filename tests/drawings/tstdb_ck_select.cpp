/*
 * Drives the correction window Tck_select end to end against a real archive. For each test, init
 * builds an application fixture with demo reference data and two users. The test then registers
 * the DrawingFixture drawings or books, logs in through the main window and opens the window by
 * its menu handler. It types into named parts, clicks buttons and grid rows, and answers dialogs
 * by queuing answers and picked paths on the fixture's dialog stub. It then checks message texts,
 * grid rows and titles, files moved between the archive and restore folders, the viewer's page and
 * zoom, the loading bar and print jobs. Every test calls prepare before open.
 */
#include "drawings/ui/correction/ck_selectu.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "drawingfixture.h"
#include "formdriving.h"
#include "loadingbar.h"
#include "pdfprints.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QtTest>

class TestCkSelect : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    std::unique_ptr<DrawingFixture> m_data;

    // Registered scans live under the archive, sorted into year folders; restored copies go to the
    // restore folder under "re_" names.
    QString archive() const { return m_app->appDir() + "archive/"; }
    QString restore() const { return m_app->appDir() + "restore/"; }

    void prepare(DrawingKind kind)
    {
        // Writes one document kind with the archive and restore folders to the ini file, then
        // registers the four fixture records into the archive.
        fileKinds(m_app->iniPath(), {kind == DrawingKind::Ck ? DocKind::Ck : DocKind::Mz}, {archive(), restore(), {}});
        m_data = std::make_unique<DrawingFixture>(m_app->module(), kind, archive(), m_app->appDir() + "scans/");
    }

    Tck_select* open(const QString& handler, const QString& user = "clerk")
    {
        // Replaces any main window held earlier, logging in with the given user's password.
        m_main = m_app->startAs(user, "pw");
        m_main->show();
        auto* w = qobject_cast<Tck_select*>(m_main->openChild(handler));
        // qobject_cast gives null when the handler opens some other window, and the assert stops
        // there.
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    static void click(Tck_select* w, const QString& button)
    {
        QTest::mouseClick(w->part<QPushButton>(button), Qt::LeftButton);
    }

    void search(Tck_select* w, const QString& main, const QString& sub = QString())
    {
        // Both numbers are set on each call, so leaving sub out clears it before suiButton18 runs
        // the search.
        w->part<QLineEdit>("xjuso3")->setText(main);
        w->part<QLineEdit>("xjuso4")->setText(sub);
        click(w, "suiButton18");
    }

    static QStringList rows(CodeGrid* g, int columns)
    {
        // Joins the first columns of each data row with '|' so that a whole row compares as one
        // string.
        QStringList out;
        for (int r = 0; r < g->dataRowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << g->cell(r, c);
            out << cells.join('|');
        }
        return out;
    }

    // The row count is read from the title property of the grid's parent, for example "(2건)".
    static QString title(QWidget* grid) { return grid->parentWidget()->property("title").toString(); }

    // Message texts come first and error texts after them, so the list is grouped by dialog kind
    // and is not in the order the dialogs appeared.
    QStringList messages() const { return m_app->dialogs()->texts("message") + m_app->dialogs()->texts("error"); }

    static QStringList filesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // Nothing of a page is left: no page, or a page all black.
    static bool showsNothing(const QImage& page)
    {
        // Converted so every pixel compares as RGB32; a null page has no pixels and so counts as
        // showing nothing.
        const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                if (rgb.pixel(x, y) != qRgb(0, 0, 0))
                    return false;
        return true;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        // clerk gets power 1 and chief power 0, which decides whether the batch tab shows.
        m_app->addUser("clerk", "pw", 1);
        m_app->addUser("chief", "pw", 0);
    }

    void cleanup()
    {
        // Released in reverse order: the window, then the registered data, then the application
        // fixture.
        m_main.reset();
        m_data.reset();
        m_app.reset();
    }

    // The lot search lists each drawing once; one result opens at once; a changed year moves the
    // drawing and its attachments into the new year's folder, and the search finds it there.
    void searchAndYearCorrection()
    {
        prepare(DrawingKind::Ck);
        {
            // The scope closes the IniFile before the window opens.
            IniFile ini(m_app->iniPath());
            Settings(ini).setCkMarked(true);
        }
        Tck_select* w = open("N15Click");
        QCOMPARE(w->windowTitle(), QString("측량결과도 수정"));
        QVERIFY(!w->part<QTabWidget>("xsel")->isTabVisible(3));   // 일괄: not for power 1
        // An empty main number is refused before any search runs.
        w->part<QLineEdit>("xjuso3")->clear();
        click(w, "suiButton18");
        QCOMPARE(messages(), QStringList{"주소를 입력하십시오!"});

        search(w, "10");
        // Only A and B hold the plain, non-forest lot 10 in region 41001. A lists once although it
        // also has 10-10, C's 10-9 and forest 10 do not match, and the fifth column equals each
        // drawing's lot count, 3 and 2.
        QCOMPARE(rows(w->results(), 5),
                 (QStringList{"1985|지적확정측량|1/1000|7|3", "1990|분할측량|1/500|12|2"}));
        QCOMPARE(title(w->results()), QString("검색된 측량결과도 (2건)"));
        QVERIFY(!w->documentOpen());

        // Lot 11 is only on A, so the single result opens at once.
        search(w, "11");
        QVERIFY(w->documentOpen());
        QCOMPARE(w->viewer()->page().size(), QSize(1200, 900));
        QCOMPARE(w->part<QLineEdit>("mdate")->text(), QString("1985"));
        QCOMPARE(w->part<QLineEdit>("mdoho")->text(), QString("7"));
        QCOMPARE(w->part<QLineEdit>("mxno")->text(), QString("12"));
        QCOMPARE(title(w->lotGrid()), QString("등록된 지번 (3건)"));
        QCOMPARE(title(w->attachmentGrid()), QString("등록된 뒷면, 첨부서류 (2건)"));
        QCOMPARE(w->lotGrid()->selectedRow(), 2);   // the searched lot, marked at (900, 600)
        // The marker changes the scan's grey at the searched lot's point, while the first lot's
        // point at (300,200) stays grey.
        QVERIFY(w->viewer()->currentPage().pixelColor(900, 600) != QColor(240, 240, 240));
        QCOMPARE(w->viewer()->currentPage().pixelColor(300, 200), QColor(240, 240, 240));

        // A three-digit year is refused before any question is asked.
        w->part<QLineEdit>("mdate")->setText("199");
        click(w, "suiButton15");
        QCOMPARE(messages().last(), QString("수정할 연도의 형식이 잘못 입력되었습니다! 확인하십시오."));

        // Queues a yes for the confirmation question that the correction asks.
        m_app->dialogs()->answers = {true};
        w->part<QLineEdit>("mdate")->setText("1999");
        w->part<QLineEdit>("mdoho")->setText("8");
        click(w, "suiButton15");
        QCOMPARE(messages().last(), QString("수정이 완료되었습니다."));
        // The drawing and both attachments move into the 1999 folder under their old names.
        QCOMPARE(filesIn(archive() + "1999"), (QStringList{"a.bmp", "a_back.bmp", "a_doc.bmp"}));
        QVERIFY(!QFile::exists(archive() + "1985/a.bmp"));
        // The results show the new year and doho 8.
        QCOMPARE(rows(w->results(), 4), QStringList{"1999|지적확정측량|1/1000|8"});
        QCOMPARE(w->viewer()->page().size(), QSize(1200, 900));   // reopened from its new place
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList{"측량결과도 정보를 수정합니다. 수정하겠습니까?"});
    }

    // A lot is changed, refused when it would repeat a stored lot, deleted, and the last one stays.
    // The arrows of the lot search: down does nothing from an empty main number, up starts from
    // "0"; a found lot runs the search; reversed years are refused before any step.
    void arrowsStepTheLotSearch()
    {
        prepare(DrawingKind::Ck);
        Tck_select* w = open("N15Click");
        auto* main = w->part<QLineEdit>("xjuso3");
        auto* sub = w->part<QLineEdit>("xjuso4");
        main->clear();
        sub->clear();
        // SuiArrowButton2 with an empty main number changes nothing and shows no message.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton2"), Qt::LeftButton);
        QCOMPARE(main->text() + '-' + sub->text(), QString("-"));
        QVERIFY(messages().isEmpty());

        // From empty, SuiArrowButton1 steps to the first stored lot, 10 with no sub, and runs the
        // search; the next press gives B's 10-1.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(main->text() + '-' + sub->text(), QString("10-"));
        QCOMPARE(title(w->results()), QString("검색된 측량결과도 (2건)"));
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(main->text() + '-' + sub->text(), QString("10-1"));

        // A start of 1990 after an end of 1980 is refused before any step, so the fields stay at
        // 10-1.
        w->part<QCheckBox>("extck")->setChecked(true);
        w->part<QLineEdit>("fdate")->setText("1990");
        w->part<QLineEdit>("rdate")->setText("1980");
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(messages(), QStringList{"시작 연도가 범위 연도보다 큽니다! 확인하십시오."});
        QCOMPARE(main->text() + '-' + sub->text(), QString("10-1"));
    }

    void lotCorrection()
    {
        prepare(DrawingKind::Ck);
        Tck_select* w = open("N15Click");
        search(w, "11");
        // Tab 1 holds the lot entry fields, filled from the selected lot.
        w->part<QTabWidget>("xsel")->setCurrentIndex(1);
        QCOMPARE(w->part<QLineEdit>("rexjuso3")->text(), QString("11"));

        m_app->dialogs()->answers = {true};
        // Changing 11 to 12 updates A's third lot in place.
        w->part<QLineEdit>("rexjuso3")->setText("12");
        click(w, "suiButton5");
        QCOMPARE(messages(), QStringList{"수정되었습니다."});
        QCOMPARE(rows(w->lotGrid(), 5), (QStringList{"가온읍|중앙리|토지|10|", "가온읍|중앙리|토지|10|10",
                                                     "가온읍|중앙리|토지|12|"}));

        w->lotGrid()->selectRow(0);   // 10, category 대
        // Giving lot 10 the sub 10 would repeat A's stored 10-10, so it is refused.
        w->part<QLineEdit>("rexjuso4")->setText("10");
        click(w, "suiButton5");
        QCOMPARE(messages().last(), QString("이미 추가된 지번입니다! 확인하십시오."));

        // Two yes answers for two deletions. mid(2) skips the earlier update message and the
        // refusal.
        m_app->dialogs()->answers = {true, true};
        w->lotGrid()->selectRow(0);
        click(w, "suiButton10");
        w->lotGrid()->selectRow(0);
        click(w, "suiButton10");
        QCOMPARE(messages().mid(2), (QStringList{"삭제 되었습니다.", "삭제 되었습니다."}));
        QCOMPARE(title(w->lotGrid()), QString("등록된 지번 (1건)"));
        // The last lot's delete is refused and its row stays.
        w->lotGrid()->selectRow(0);
        click(w, "suiButton10");
        QCOMPARE(messages().last(), QString("한개 이상의 지번은 존재해야 합니다! 복구를 선택하여 다시 입력하십시오."));
        QCOMPARE(w->lotGrid()->dataRowCount(), 1);
    }

    // "마커" places a marker for a new lot, "적용" stores it at the marker's centre; a stored lot
    // is refused before any marker is made.
    void markerAddsLot()
    {
        prepare(DrawingKind::Ck);
        Tck_select* w = open("N15Click");
        search(w, "11");
        w->part<QTabWidget>("xsel")->setCurrentIndex(1);
        // suiButton7 with the prefilled 11 is refused at once, because 11 is already stored.
        click(w, "suiButton7");
        QCOMPARE(messages(), QStringList{"이미 추가된 지번입니다! 확인하십시오."});
        // suiButton4 with no marker pending adds no message.
        click(w, "suiButton4");   // nothing pending: nothing happens
        QCOMPARE(messages().size(), 1);

        w->part<QLineEdit>("rexjuso3")->setText("30");
        click(w, "suiButton7");
        // QTRY_VERIFY polls because vx fills some time after the click.
        QTRY_VERIFY(!w->part<QLineEdit>("vx")->text().isEmpty());
        click(w, "suiButton4");
        QCOMPARE(messages().last(), QString("지번이 추가되었습니다."));
        QCOMPARE(title(w->lotGrid()), QString("등록된 지번 (4건)"));
        QCOMPARE(w->lotGrid()->cell(3, 3), QString("30"));
        // Columns 6 and 7 hold the new lot's positive coordinates, and vx is emptied once the lot
        // is applied.
        QVERIFY(w->lotGrid()->cell(3, 6).toInt() > 0 && w->lotGrid()->cell(3, 7).toInt() > 0);
        QVERIFY(w->part<QLineEdit>("vx")->text().isEmpty());
    }

    // The drawing, its back side and document go to the restore folder under "re_" names; a
    // name already there is never overwritten. Index sheets are listed and restored by volume.
    void restoreNeverOverwrites()
    {
        prepare(DrawingKind::Ck);
        {
            // A file already named re_a.bmp sits in the restore folder, so the test can see that
            // it is kept.
            QFile old(restore() + "re_a.bmp");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        Tck_select* w = open("N15Click");
        search(w, "11");
        // The first question is answered no, so the drawing stays open; the second press is
        // answered yes.
        m_app->dialogs()->answers = {false, true};
        click(w, "suiButton26");
        QVERIFY(w->documentOpen());
        click(w, "suiButton26");
        QCOMPARE(messages(), QStringList{"한 묶음의 복구가 완료되었습니다."});
        QCOMPARE(m_app->dialogs()->texts("question").last(), QString("선택한 측량결과도 한 묶음을 복구하겠습니까?"));
        const QStringList restored = filesIn(restore());
        // Four files in all: the old re_a.bmp, both attachments and the restored drawing, which
        // cannot take the occupied name.
        QCOMPARE(restored.size(), 4);
        QVERIFY(restored.contains("re_a_back.bmp") && restored.contains("re_a_doc.bmp"));
        QFile old(restore() + "re_a.bmp");
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("older"));
        // The restored drawing leaves the archive, so no results remain and the 1985 folder is
        // empty.
        QCOMPARE(w->results()->dataRowCount(), 0);
        QVERIFY(filesIn(archive() + "1985").isEmpty());

        w->part<QTabWidget>("xsel")->setCurrentIndex(4);
        // Tab 4 is the index sheet tab; with no volume entered the search is refused.
        click(w, "suiButton17");
        QCOMPARE(messages().last(), QString("권 번호가 입력되지 않았습니다.! 확인하십시오."));
        w->part<QLineEdit>("idxno")->setText("12");
        click(w, "suiButton17");
        QCOMPARE(rows(w->indexGrid(), 1), QStringList{"색인표"});
        w->indexGrid()->selectRow(0);
        QCOMPARE(w->viewer()->page().size(), QSize(500, 300));
        m_app->dialogs()->answers = {true};
        click(w, "suiButton19");
        // The index sheet is restored as re_<volume>_index.bmp and its row disappears.
        QCOMPARE(messages().last(), restore() + "re_12_index.bmp 로 복구가 완료되었습니다.");
        QCOMPARE(w->indexGrid()->dataRowCount(), 0);
    }

    // Where the window empties the view, nothing of the page shown before stays in it: a search
    // that opens nothing, the restore of an attachment, the restore of an index sheet.
    void emptiedViewShowsNothingOfThePage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("search") << "search";
        QTest::newRow("attachment restore") << "attachment";
        QTest::newRow("index sheet restore") << "index";
    }

    void emptiedViewShowsNothingOfThePage()
    {
        QFETCH(QString, action);
        prepare(DrawingKind::Ck);
        Tck_select* w = open("N15Click");
        search(w, "11");
        QVERIFY(w->documentOpen());
        m_app->dialogs()->answers = {true};
        if (action == "search") {
            // The page must show something first, so the last check proves the view was emptied.
            QVERIFY(!showsNothing(w->viewer()->currentPage()));
            // Lot 10 finds two drawings, so nothing opens.
            search(w, "10");
            QCOMPARE(w->results()->dataRowCount(), 2);
        } else if (action == "attachment") {
            w->part<QTabWidget>("xsel")->setCurrentIndex(2);
            clickRow(w->attachmentGrid(), 0);
            // The back side scan is green, which confirms it was on view before the restore.
            QCOMPARE(w->viewer()->currentPage().pixelColor(10, 10), QColor(10, 200, 10));
            click(w, "suiButton2");
            QCOMPARE(messages(), QStringList{restore() + "re_a_back.bmp 로 복구가 완료되었습니다."});
        } else {
            w->part<QTabWidget>("xsel")->setCurrentIndex(4);
            w->part<QLineEdit>("idxno")->setText("12");
            click(w, "suiButton17");
            clickRow(w->indexGrid(), 0);
            QCOMPARE(w->viewer()->currentPage().pixelColor(10, 10), QColor(200, 200, 10));
            click(w, "suiButton19");
            QCOMPARE(messages(), QStringList{restore() + "re_12_index.bmp 로 복구가 완료되었습니다."});
        }
        QVERIFY(showsNothing(w->viewer()->currentPage()));
    }

    // While a page loads the bar under the view runs and is hidden afterwards, once for one click.
    // The drawing, its back side and an index sheet show at the zoom the clerk chose, the other
    // attachments at the default zoom, a file picked to attach at 60%; a lot row brings the
    // drawing back at the zoom shown.
    void pagesLoadUnderTheBarAtTheirZoom()
    {
        prepare(DrawingKind::Ck);
        {
            IniFile ini(m_app->iniPath());
            Settings(ini).setViewerScale(10);   // "200%"
        }
        // A small dark picture is written here to be attached later.
        const QString picked = Scans::write(m_app->appDir() + "scans/new.bmp", QSize(300, 200), qRgb(9, 9, 9), "BMP");
        Tck_select* w = open("N15Click");
        ImageViewerPane* viewer = w->viewer();
        auto* bar = w->part<QProgressBar>("ImgBar");
        // The bar starts hidden, and LoadingBar records its values from here on.
        QVERIFY(bar && bar->isHidden());
        LoadingBar loading(bar);
        auto* tabs = w->part<QTabWidget>("xsel");
        // Checks the page size, the zoom combo text and the same number as a percent ("50%"
        // chopped to 50), and that the bar stepped through the given values and is hidden again.
        const auto shows = [&](QSize page, const QString& zoom, const QList<int>& progress) {
            QCOMPARE(viewer->page().size(), page);
            QCOMPARE(viewer->ScaleCombo->currentText(), zoom);
            QCOMPARE(viewer->zoomPercent(), zoom.chopped(1).toInt());
            QVERIFY(loading.ran(progress));
        };
        const QList<int> drawing{30, 50, 70, 90, 100};   // three lots read after the picture

        search(w, "10");
        // Choosing 50% before the click makes it the clerk's zoom for the drawing, in place of the
        // 200% from the settings.
        clickListItem(viewer->ScaleCombo, "50%");
        clickRow(w->results(), 0);
        shows(QSize(1200, 900), "50%", drawing);

        tabs->setCurrentIndex(2);
        clickRow(w->attachmentGrid(), 0);   // 뒷면
        shows(QSize(640, 480), "50%", {60, 100});
        clickRow(w->attachmentGrid(), 1);   // 첨부 서류
        // The document attachment falls back to 200% from the settings, while the back side keeps
        // 50%.
        shows(QSize(320, 240), "200%", {60, 100});

        tabs->setCurrentIndex(1);
        clickListItem(viewer->ScaleCombo, "25%");
        // Row 1 is lot 10-10; it reopens the drawing at 25% and fills rexjuso4 with 10.
        clickRow(w->lotGrid(), 1);
        shows(QSize(1200, 900), "25%", drawing);
        QCOMPARE(w->lotGrid()->selectedRow(), 1);
        QCOMPARE(w->part<QLineEdit>("rexjuso4")->text(), QString("10"));

        tabs->setCurrentIndex(4);
        w->part<QLineEdit>("idxno")->setText("12");
        click(w, "suiButton17");
        clickListItem(viewer->ScaleCombo, "75%");
        clickRow(w->indexGrid(), 0);
        shows(QSize(500, 300), "75%", {60, 100});

        tabs->setCurrentIndex(2);
        // The picked path is handed out by the dialog stub when suiButton11 asks for a file.
        m_app->dialogs()->pickedPaths << picked;
        click(w, "suiButton11");
        // A picked file shows at 60% with the steps 50 and 100, and it enables suiButton12.
        shows(QSize(300, 200), "60%", {50, 100});
        QVERIFY(w->part<QPushButton>("suiButton12")->isEnabled());
        QCOMPARE(messages(), QStringList());

        // A file that is no picture is not taken.
        QFile bad(m_app->appDir() + "scans/bad.jpg");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("no picture");
        bad.close();
        // bad.jpg holds plain text, so loading fails: a message appears, the name field stays
        // empty, suiButton12 is disabled and the bar is hidden.
        m_app->dialogs()->pickedPaths << bad.fileName();
        click(w, "suiButton11");
        QCOMPARE(messages(), QStringList{"올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!"});
        QVERIFY(w->part<QLineEdit>("imgname2")->text().isEmpty());
        QVERIFY(!w->part<QPushButton>("suiButton12")->isEnabled());
        QVERIFY(bar->isHidden());
    }

    // "출력" prints the captured view: a preview of the capture on the landscape sheet, in the
    // colour the settings ask for, which reaches the printer as a page holding the picture.
    void printButtonPrintsTheCapture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("handler");
        QTest::newRow("측량결과도") << int(DrawingKind::Ck) << "N15Click";
        QTest::newRow("면적측정부") << int(DrawingKind::Mz) << "N58Click";
    }

    void printButtonPrintsTheCapture()
    {
        QFETCH(int, kind);
        QFETCH(QString, handler);
        prepare(DrawingKind(kind));
        {
            IniFile ini(m_app->iniPath());
            // Colour printing is switched on, so the layout must carry the colour option.
            Settings(ini).setColor(true);
        }
        // PdfPrints is installed before the window opens, and jobs collects every print as a PDF
        // under prints.
        PdfPrints* prints = PdfPrints::install(m_app->appDir() + "prints");
        Tck_select* w = open(handler);
        search(w, "11");
        QVERIFY(w->documentOpen());
        auto* print = w->part<QPushButton>("suiButton1");
        QCOMPARE(print->text(), QString("출력"));
        QTest::mouseClick(print, Qt::LeftButton);
        QCOMPARE(prints->jobs.size(), 1);
        const PdfPrints::Job& job = prints->jobs[0];
        QCOMPARE(job.kind, QString("preview"));
        QCOMPARE(job.layout.name(), QString("Tprint_w"));
        QCOMPARE(job.layout.colorOption, PrintLayout::kColour);
        // The captured picture is the view's size less 17 pixels in each direction.
        QCOMPARE(job.layout.picture().size(), w->viewer()->view()->size() - QSize(17, 17));
        QCOMPARE(PdfCheck::pageCount(job.pdf), 1);
        QCOMPARE(PdfCheck::images(job.pdf).size(), 1);
        QCOMPARE(messages(), QStringList());
    }

    // The volume restore is for power 0 only and takes every drawing of the volume.
    void volumeRestore()
    {
        prepare(DrawingKind::Ck);
        Tck_select* w = open("N15Click", "chief");
        // chief, with power 0, sees the batch tab 3.
        QVERIFY(w->part<QTabWidget>("xsel")->isTabVisible(3));
        w->part<QLineEdit>("batxno")->setText("12");
        m_app->dialogs()->answers = {true};
        click(w, "suiButton16");
        // Exactly one message must appear, and the failure text lists all of them otherwise.
        QVERIFY2(messages().size() == 1, qPrintable(messages().join('\n')));
        QCOMPARE(messages(), QStringList{"한 권의 일괄복구가 완료되었습니다."});
        QCOMPARE(filesIn(restore()).size(), 6);   // four drawings, a back side, a document
        search(w, "10");
        // Volume 12 held all four drawings, so searching lot 10 now finds nothing.
        QCOMPARE(w->results()->dataRowCount(), 0);
    }

    // The area book window: its own caption and question, a lot added, the book restored.
    void areaBook()
    {
        prepare(DrawingKind::Mz);
        Tck_select* w = open("N58Click");
        QCOMPARE(w->windowTitle(), QString("면적측정부 수정"));
        search(w, "11");
        QVERIFY(w->documentOpen());
        // Only one book holds lot 11 in this data, so the book opens at once.
        QCOMPARE(title(w->results()), QString("검색된 면적측정부 (1건)"));
        w->part<QTabWidget>("xsel")->setCurrentIndex(1);
        m_app->dialogs()->answers = {true};
        w->part<QLineEdit>("rexjuso3")->setText("20");
        // For books suiButton4 adds the lot directly after a yes, with no marker step.
        click(w, "suiButton4");
        QCOMPARE(messages(), QStringList{"추가되었습니다."});
        QCOMPARE(title(w->lotGrid()), QString("등록된 지번 (4건)"));
        click(w, "suiButton4");
        // Adding 20 a second time is refused as already stored.
        QCOMPARE(messages().last(), QString("이미 추가된 지번입니다! 확인하십시오."));

        m_app->dialogs()->answers = {true};
        click(w, "suiButton26");
        QCOMPARE(m_app->dialogs()->texts("question").last(), QString("선택한 면적측정부 한 묶음을 복구하겠습니까?"));
        QCOMPARE(messages().last(), QString("한 묶음의 복구가 완료되었습니다."));
        // Books are registered without attachments or index sheets, so only the book itself is
        // restored.
        QCOMPARE(filesIn(restore()).size(), 1);
        QVERIFY(filesIn(restore()).first().startsWith("re_"));
    }
};

NURI_DB_TEST_MAIN(TestCkSelect)
#include "tstdb_ck_select.moc"
