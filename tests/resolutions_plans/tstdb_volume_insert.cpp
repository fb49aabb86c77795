/*
 * Drives the registration windows of both volume kinds as the main window opens them. A window
 * lists a scan folder, stages its images into a numbered grid, refuses incomplete volumes, and on
 * registration writes page rows and files the images under the archive. init writes the scans and
 * points both kinds at the archive and scans folders through fileKinds, then logs in and shows the
 * main window. Each test opens a window by its menu handler name.
 */
#include "shell/ui/sourcebrowser.h"
#include "platform/inifile.h"
#include "resolutions_plans/ui/registration/idn_insertu.h"
#include "shell/settings.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerassets.h"
#include "viewer/viewerpage.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

// Records what the viewer of a registration window shows from the moment the window is first
// shown, before its first paint, which the main window's dispatch does at once.
class FirstShownPictures : public QObject {
public:
    // Holds the file name and size of each page the viewer shows, in the order shown.
    QList<QPair<QString, QSize>> shown;

protected:
    // The connection is made only on a Show event of a VolumeInsertForm while nothing has been
    // recorded yet. Returning false lets every event go on to its target.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* w = qobject_cast<VolumeInsertForm*>(object);
        if (w && event->type() == QEvent::Show && shown.isEmpty()) {
            ViewerPage* page = &w->viewer()->page();
            connect(page, &ViewerPage::changed, this, [this, page] { shown << qMakePair(page->fileName(), page->size()); });
        }
        return false;
    }
};

class TestVolumeInsert : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // m_main is released before m_app in cleanup.
    std::unique_ptr<Tmain> m_main;
    QString m_scans;
    QString m_archive;

    void scan(const QString& name, const char* format = "JPG")
    {
        // Each scan is 40×30 with red 220, so a red value above 200 at a pixel tells that a scan,
        // not the empty view, is shown.
        Scans::write(m_scans + name, QSize(40, 30), qRgb(220, 220, 200), format);
    }

    VolumeInsertForm* open(const QString& handler)
    {
        // open() expects the handler to open a VolumeInsertForm and shows it as the active window.
        auto* w = qobject_cast<VolumeInsertForm*>(m_main->openChild(handler));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    void press(VolumeInsertForm* w, const QString& button)
    {
        QTest::mouseClick(w->part<QPushButton>(button), Qt::LeftButton);
    }

    // stage() selects the first entry of the folder list and presses suiButton3, the button that
    // stages the folder's images.
    void stage(VolumeInsertForm* w)
    {
        w->browser()->files()->setCurrentRow(0);
        press(w, "suiButton3");
    }

    QStringList gridRows(CodeGrid* g)
    {
        QStringList rows;
        // Joins the row number (column 0) and the file name (column 2).
        for (int r = 0; r < g->dataRowCount(); ++r)
            rows << g->cell(r, 0) + " " + g->cell(r, 2);
        return rows;
    }

    QStringList pageRows(const QString& table)
    {
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select xcode, fcode, xkind, path, name from " + table, " order by xcode, fcode"});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            // Each row reads "xcode fcode xkind path". When the archived file is not found at the
            // archive folder plus the path, with backslashes turned into slashes, a "missing name"
            // line follows.
            out << QString("%1 %2 %3 %4").arg(q.integer("xcode")).arg(q.integer("fcode")).arg(q.integer("xkind")).arg(
                       q.text("path"));
            if (!QFile::exists(m_archive + q.text("path").replace('\\', '/') + q.text("name")))
                out << "missing " + q.text("name");
        }
        return out;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_scans = m_app->appDir() + "scans/";
        m_archive = m_app->appDir() + "archive/";
        fileKinds(m_app->iniPath(), {DocKind::Idn, DocKind::Hz}, {m_archive, {}, m_scans});
        scan("a.jpg");
        scan("b.BMP", "BMP");
        scan("c.Jpg");
        scan("e.jpg");
        // d.png is written empty and is left out of the folder listing.
        QFile png(m_scans + "d.png");
        QVERIFY(png.open(QIODevice::WriteOnly));
        png.close();
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void stagesTheFolderOnce()
    {
        // The list shows a.jpg, b.BMP, c.Jpg and e.jpg, but staging takes only three of them,
        // numbered from 1.
        VolumeInsertForm* w = open("N40Click");
        QCOMPARE(w->windowTitle(), QString("이동결의서 등록 및 대기"));
        QListWidget* files = w->browser()->files();
        QStringList listed;
        for (int i = 0; i < files->count(); ++i)
            listed << files->item(i)->text();
        QCOMPARE(listed, QStringList({"a.jpg", "b.BMP", "c.Jpg", "e.jpg"}));

        stage(w);
        QCOMPARE(gridRows(w->staging()), QStringList({"1 a.jpg", "2 b.BMP", "3 e.jpg"}));
        // After staging, the stage button is disabled and the progress bar stands at 100.
        QVERIFY(!w->part<QPushButton>("suiButton3")->isEnabled());
        QCOMPARE(w->part<QProgressBar>("suiProgressBar1")->value(), 100);
        QVERIFY(qRed(w->viewer()->currentPage().pixel(0, 0)) > 200);   // the first staged page shows

        // Deleting row 1 (b.BMP) renumbers the rows that remain.
        w->staging()->selectRow(1);
        press(w, "suiButton2");
        QCOMPARE(gridRows(w->staging()), QStringList({"1 a.jpg", "2 e.jpg"}));

        w->browser()->files()->setCurrentRow(0);
        // Staging again while a stage is open is refused with a message and leaves the grid as it
        // was.
        w->StageFolderImages();
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"등록이 이미 준비중입니다! 신규로 시작하십시오."});
        QCOMPARE(gridRows(w->staging()), QStringList({"1 a.jpg", "2 e.jpg"}));

        // suiButton26 clears the staging grid once it is answered Yes, and enables the stage
        // button again.
        m_app->dialogs()->answers << true;
        press(w, "suiButton26");
        QVERIFY(!w->staging()->hasData());
        QVERIFY(w->part<QPushButton>("suiButton3")->isEnabled());
        w->close();
    }

    void refusesIncompleteVolumes()
    {
        VolumeInsertForm* w = open("N32Click");
        // The first press finds nothing staged. The second, after staging with a blank district,
        // is refused for the required fields, focus goes to f_sdate, and no question or page row
        // follows.
        press(w, "suiButton18");
        stage(w);
        w->part<QLineEdit>("f_sdate")->setText("2006");
        w->part<QLineEdit>("f_zname")->setText("   ");
        press(w, "suiButton18");
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList({"서류를 추가한 후 등록하십시오!", "필수 정보를 입력한 후 등록하십시오!"}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("f_sdate"));
        QVERIFY(m_app->dialogs()->texts("question").isEmpty());
        QCOMPARE(pageRows("c_hzfile"), QStringList());
        w->close();
    }

    void registersChangeResolutionVolume()
    {
        VolumeInsertForm* w = open("N40Click");
        stage(w);
        // Rows are clicked and moved with the keys so the viewer changes pages before registering.
        // The first press finds no queued answer, so it counts as No and writes nothing.
        clickRow(w->staging(), 1);
        clickRow(w->staging(), 2);
        QTest::keyClick(w->staging(), Qt::Key_Up);
        w->part<QLineEdit>("f_sdate")->setText("2006");
        w->part<QLineEdit>("f_bname")->setText(" 결의서 ");
        press(w, "suiButton18");   // No
        QCOMPARE(pageRows("c_idnfile"), QStringList());
        m_app->dialogs()->answers << true;
        press(w, "suiButton18");
        QCOMPARE(m_app->dialogs()->texts("question"),
                 QStringList(2, "추가된 한 권을 등록(대기)하겠습니까?"));
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"한권의 등록(대기)이 완료되었습니다.\n등록코드 : 1"});
        // Emptying the staging list opens none of the pages that have just been moved away.
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        // Three pages are written as volume 1 with kind 0 under "2006\1\", and each file is found
        // there.
        QCOMPARE(pageRows("c_idnfile"), QStringList({"1 1 0 2006\\1\\", "1 2 0 2006\\1\\", "1 3 0 2006\\1\\"}));
        QVERIFY(!w->staging()->hasData());
        // The pages moved away: the viewer shows the empty view, not a black sheet.
        QVERIFY(w->viewer()->isEmpty());
        QCOMPARE(QColor(w->viewer()->view()->render().pixel(5, 5)), ImageView::emptyViewColour());
        // Only c.Jpg is still listed, the book name keeps its blanks in the box, and the stage
        // button stays disabled.
        QCOMPARE(w->browser()->files()->count(), 1);   // c.Jpg stays behind
        QCOMPARE(w->part<QLineEdit>("f_bname")->text(), QString(" 결의서 "));
        QVERIFY(!w->part<QPushButton>("suiButton3")->isEnabled());
        w->close();
        IniFile ini(m_app->iniPath());
        // After registering, the open folder saved for Idn is the scans folder.
        QCOMPARE(QDir(Settings(ini).openDir(DocKind::Idn)), QDir(m_scans));
    }

    // The first paint shows "Lib\msg02.jpg": drawn by the program when the program folder had
    // none at the login, the office's own picture when it has one; then the viewer is emptied.
    void firstPaintShowsTheOpeningPicture_data()
    {
        // Each case names the window to open and whether the office's own picture replaces the
        // drawn one.
        QTest::addColumn<QString>("handler");
        QTest::addColumn<bool>("ownPicture");
        QTest::newRow("drawn, 이동결의서") << "N40Click" << false;
        QTest::newRow("the office's own, 환지계획서") << "N32Click" << true;
    }

    void firstPaintShowsTheOpeningPicture()
    {
        QFETCH(QString, handler);
        QFETCH(bool, ownPicture);
        // openingPicturePath is Lib/msg02.jpg in the program folder, and the file already exists
        // after login.
        const QString picture = m_app->appDir() + "Lib/msg02.jpg";
        QCOMPARE(ViewerAssets::openingPicturePath(m_app->appDir()), picture);
        QVERIFY(QFile::exists(picture));   // drawn at the login
        if (ownPicture)
            Scans::write(picture, QSize(8, 6), qRgb(0, 200, 0), "JPG");
        FirstShownPictures watch;
        // The filter is installed only while the window opens, so it records that window's first
        // pictures.
        qApp->installEventFilter(&watch);
        VolumeInsertForm* w = open(handler);
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.shown.value(0).first, picture);
        // The drawn picture is 560×160, while the office's own here is 8×6.
        QCOMPARE(watch.shown.value(0).second, ownPicture ? QSize(8, 6) : QSize(560, 160));
        QVERIFY(w->viewer()->isEmpty());   // emptied
        QCOMPARE(m_app->dialogs()->texts("error") + m_app->dialogs()->texts("message"), QStringList());
        w->close();
    }

    // The year box stands for four digit places: the places a clerk leaves untyped are blanks,
    // and blanks become "0" before the year is checked, in both registration windows.
    void yearBoxFillsUntypedPlacesWithZeros_data()
    {
        // The four-digit year check accepts 1900, 2006 and 2000 and refuses 9000.
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QStringList>("messages");
        const QStringList refused{"잘못된 연도 형식입니다! 확인하십시오."};
        for (const QString handler : {"N40Click", "N32Click"}) {
            const QByteArray window = handler == "N40Click" ? "이동결의서" : "환지계획서";
            QTest::newRow(window + ", 19") << handler << "19" << "1900" << QStringList();
            QTest::newRow(window + ", 2 blanks 6") << handler << "2  6" << "2006" << QStringList();
            QTest::newRow(window + ", 2") << handler << "2" << "2000" << QStringList();
            QTest::newRow(window + ", 9") << handler << "9" << "9000" << refused;
        }
    }
    void yearBoxFillsUntypedPlacesWithZeros()
    {
        QFETCH(QString, handler);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QStringList, messages);
        VolumeInsertForm* w = open(handler);
        auto* year = w->part<QLineEdit>("f_sdate");
        year->setFocus();
        // Ctrl+A and Delete empty the box before typing, and Tab leaves it, which fills in the
        // blanks and checks the year.
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(year, Qt::Key_Delete);
        QTest::keyClicks(year, typed);
        QTest::keyClick(year, Qt::Key_Tab);
        QCOMPARE(year->text(), kept);
        QCOMPARE(m_app->dialogs()->texts("message"), messages);
        // Focus stays in the year box only when the year is refused.
        QCOMPARE(QApplication::focusWidget() == year, !messages.isEmpty());
        w->close();
    }

    void registersReplottingPlanVolume()
    {
        VolumeInsertForm* w = open("N32Click");
        QCOMPARE(w->windowTitle(), QString("환지계획서 등록 및 대기"));
        w->browser()->files()->setCurrentRow(1);
        // Clicking row 1 loads b.BMP into the name box and the viewer.
        w->ShellListView1Click();
        QCOMPARE(w->part<QLineEdit>("imgname")->text(), QString("b.BMP"));
        QVERIFY(qRed(w->viewer()->currentPage().pixel(0, 0)) > 200);
        stage(w);
        QVERIFY(w->viewer()->isEmpty());   // replotting plans empty the viewer
        w->part<QLineEdit>("f_sdate")->setText("2006");
        // An end date of 0000-00-00 is stored as empty, the district is stored trimmed, and the
        // area and count are stored as numbers.
        w->part<QLineEdit>("f_edate")->setText("0000-00-00");
        w->part<QLineEdit>("f_zname")->setText(" 동부지구 ");
        w->part<QLineEdit>("f_xarea")->setText("12.5");
        w->part<QLineEdit>("f_jbct")->setText("4");
        m_app->dialogs()->answers << true;
        press(w, "suiButton18");
        // Replotting-plan pages are filed under the year and the trimmed district name.
        QCOMPARE(pageRows("c_hzfile"),
                 QStringList({"1 1 0 2006\\동부지구\\", "1 2 0 2006\\동부지구\\", "1 3 0 2006\\동부지구\\"}));
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select * from c_hzbook"});
        q.open();
        QCOMPARE(q.text("edate"), QString());
        QCOMPARE(q.text("zname"), QString("동부지구"));
        QCOMPARE(q.real("xarea"), 12.5);
        QCOMPARE(q.integer("jbct"), 4);
        w->close();
    }

    // A district name typed with a blank at its end, as a clerk may type it, files the volume in
    // the district's folder that a volume typed without it went to: no second folder whose name
    // ends in a blank, and the name stored as the folder has it.
    void districtTypedWithTrailingBlankKeepsOneFolder()
    {
        // f_sdate is never typed here, and the expected folder is named by the current year.
        const QString year = QDate::currentDate().toString("yyyy");
        // Each pass writes f.jpg again and registers one volume.
        for (const QString& typed : {QString("동부지구"), QString("동부지구 ")}) {
            scan("f.jpg");
            VolumeInsertForm* w = open("N32Click");
            stage(w);
            auto* zname = w->part<QLineEdit>("f_zname");
            QTest::mouseClick(zname, Qt::LeftButton);
            typeText(zname, typed);
            QCOMPARE(zname->text(), typed);
            m_app->dialogs()->answers << true;
            press(w, "suiButton18");
            QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
            w->close();
        }
        // Both volumes go to one folder named without the blank.
        QCOMPARE(QDir(m_archive + year).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"동부지구"});
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select distinct c_hzbook.zname, c_hzfile.path from c_hzbook, c_hzfile",
                  " where c_hzbook.xcode = c_hzfile.xcode"});
        q.open();
        QStringList stored;
        for (; !q.eof(); q.next())
            stored << "[" + q.text("zname") + "] " + q.text("path");
        // The district and its path are stored once, without the blank, and no archived file is
        // missing.
        QCOMPARE(stored, QStringList{"[동부지구] " + year + "\\동부지구\\"});
        QCOMPARE(pageRows("c_hzfile").filter("missing"), QStringList());
    }
};

NURI_DB_TEST_MAIN(TestVolumeInsert)
#include "tstdb_volume_insert.moc"
