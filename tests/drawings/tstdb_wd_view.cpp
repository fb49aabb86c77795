/*
 * Checks the viewing windows for Wd, Pd and original sheets, opened through the main window's menu
 * handlers. Before logging in as admin, init registers three Wd sheets (9, 10, 100) and one Pd
 * sheet (3) in region 41001 with scale 2, each kind under its own archive folder. Tests add
 * original sheets themselves by copying a scan into place and inserting the c_orgwd row directly.
 * The search helper fills the sheet range and presses the search button; results are read from the
 * grid, the group box title and the viewer.
 */
#include "drawings/mapsheets.h"
#include "drawings/ui/sheet_view/orgwd_viewu.h"
#include "lots/ui/regionpicker.h"
#include "drawings/ui/sheetfields.h"
#include "drawings/ui/sheet_view/wd_viewu.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestSheetViews : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    QString m_root;
    int m_scanNo = 0;

    QString scan()
    {
        const QRgb colour = qRgb(10 * m_scanNo, 100, 100);
        // scan() writes into the scans folder that init creates.
        const QString file = m_app->appDir() + QString("scans/s%1.jpg").arg(m_scanNo++);
        Scans::write(file, QSize(30, 20), colour, "JPG");
        return file;
    }

    void sheet(MapSheets::Kind kind, const QString& doho, const QString& remark)
    {
        // Scale 2 is the value the grid shows as 1/600.
        MapSheets::registerSheet(m_app->module(), kind, m_root + (kind == MapSheets::Kind::Wd ? "wd/" : "pd/"),
                                 {"41001", doho, 2, remark}, scan(), 1);
    }

    void orgSheet(const QString& doho, const QString& sdate, const QString& edate)
    {
        // Original sheets live under orgwd/<region>, and their rows are written by hand with dates
        // as yyyymmdd text.
        QDir().mkpath(m_root + "orgwd/41001");
        const QString name = "o" + doho + ".jpg";
        QFile::copy(scan(), m_root + "orgwd/41001/" + name);
        DbQuery q(m_app->module(), "ExeQuery");
        q.setSql({"insert into c_orgwd (xcode, doho, sdate, edate, xscale, path, name)",
                  " values (:aa, :bb, :cc, :dd, :ee, :ff, :gg)"});
        q.bind(":aa", QString("41001"));
        q.bind(":bb", doho);
        q.bind(":cc", sdate);
        q.bind(":dd", edate);
        q.bind(":ee", 5);
        q.bind(":ff", QString("41001\\"));
        q.bind(":gg", name);
        q.execute();
    }

    Twd_view* open(const QString& handler)
    {
        auto* w = qobject_cast<Twd_view*>(m_main->openChild(handler));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    void search(Twd_view* w, bool ranged, const QString& from, const QString& to)
    {
        w->part<QCheckBox>("dohock")->setChecked(ranged);
        w->part<QLineEdit>("f_doho1")->setText(from);
        w->part<QLineEdit>("f_doho2")->setText(to);
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }

    QString title(QWidget* w, const QString& start)
    {
        // Returns the first group box title that starts with start, or an empty string when none
        // does.
        for (const QGroupBox* box : w->findChildren<QGroupBox*>())
            if (box->title().startsWith(start))
                return box->title();
        return QString();
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_root = m_app->appDir() + "archive/";
        // Each kind gets only an archive root; its restore and scan roots stay empty.
        fileKinds(m_app->iniPath(), {DocKind::Wd}, {m_root + "wd/", {}, {}});
        fileKinds(m_app->iniPath(), {DocKind::Pd}, {m_root + "pd/", {}, {}});
        fileKinds(m_app->iniPath(), {DocKind::Orgwd}, {m_root + "orgwd/", {}, {}});
        QDir().mkpath(m_app->appDir() + "scans");
        m_scanNo = 0;
        sheet(MapSheets::Kind::Wd, "9", "아홉");
        sheet(MapSheets::Kind::Wd, "10", "열");
        sheet(MapSheets::Kind::Wd, "100", "백");
        sheet(MapSheets::Kind::Pd, "3", "삼");
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void wdViewListsAndOpensOneSheetAtOnce()
    {
        Twd_view* w = open("N64Click");
        QCOMPARE(w->windowTitle(), QString("세부측량원도 조회"));
        // The range is off, so the "0" bounds are ignored and all three Wd sheets are listed. With
        // several results the viewer stays empty.
        search(w, false, "0", "0");
        QCOMPARE(w->results()->dataRowCount(), 3);
        QCOMPARE(title(w, "검색된"), QString("검색된 세부측량원도 (3건)"));
        QVERIFY(w->viewer()->isEmpty());

        // A reversed range is refused with a message, and the earlier results stay in the grid.
        search(w, true, "10", "9");
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"시작 도호가 범위 도호보다 큽니다! 확인하십시오."});
        QCOMPARE(w->results()->dataRowCount(), 3);

        search(w, true, "9", "10");
        QCOMPARE(w->results()->dataRowCount(), 2);
        // 10 to 99 leaves only sheet 10, because 100 lies above the range. A single result opens
        // in the viewer and fills the remark.
        search(w, true, "10", "99");
        QCOMPARE(w->results()->dataRowCount(), 1);
        QCOMPARE(w->results()->cell(0, 1), QString("1/600"));
        QVERIFY(!w->viewer()->isEmpty());
        QCOMPARE(w->part<QPlainTextEdit>("remark")->toPlainText(), QString("열"));
        w->close();
    }

    void generalUserKeepsOnlyTheDrawingPrint()
    {
        // The admin's main window closes before a level 2 user logs in.
        m_main.reset();
        m_app->addUser("viewer", "pw1234", 2);
        m_main = m_app->startAs("viewer", "pw1234");
        m_main->show();
        Twd_view* w = open("N64Click");
        // This user keeps suiButton13, while the four buttons below are hidden.
        QVERIFY(w->part<QPushButton>("suiButton13")->isVisible());
        for (const char* hidden : {"suiButton2", "suiButton3", "suiButton10", "suiButton7"})
            QVERIFY2(!w->findChild<QWidget*>(hidden)->isVisible(), hidden);
        w->close();
    }

    void pdViewSearchesItsOwnTable()
    {
        Twd_view* w = open("N69Click");
        QVERIFY(qobject_cast<Tpd_view*>(w));
        search(w, false, "0", "0");
        QCOMPARE(w->results()->dataRowCount(), 1);
        QCOMPARE(title(w, "검색된"), QString("검색된 지적/폐도 (1건)"));
        // The third column shows the remark of sheet 3.
        QCOMPARE(w->results()->cell(0, 2), QString("삼"));
        // The Pd view has no scprnck checkbox.
        QVERIFY(!w->part<QCheckBox>("scprnck"));
        w->close();
    }

    void orgwdViewFiltersDatesAndOpensOnDoubleClick()
    {
        orgSheet("9", "19150301", "19301231");
        orgSheet("10", "19201231", "19410101");
        orgSheet("11", "19210101", "19350615");
        Twd_view* w = open("N76Click");
        QVERIFY(qobject_cast<Torgwd_view*>(w));
        // stck switches on the start-date filter. Its range takes sheets 9 and 10, with 10 on the
        // upper bound.
        w->part<QCheckBox>("stck")->setChecked(true);
        w->part<QLineEdit>("sdate1")->setText("1915-01-01");
        w->part<QLineEdit>("sdate2")->setText("1920-12-31");
        search(w, false, "0", "0");
        QCOMPARE(w->results()->dataRowCount(), 2);
        // Dates are shown in the dashed form.
        QCOMPARE(w->results()->cell(0, 0) + " " + w->results()->cell(0, 1), QString("1915-03-01 1930-12-31"));
        QCOMPARE(title(w, "검색된"), QString("검색된 최초지적원도 (2건)"));
        QVERIFY(w->viewer()->isEmpty());
        w->results()->setCurrentCell(1, 0);
        // Selecting a row does not open it; only a double click loads it into the viewer.
        QVERIFY(w->viewer()->isEmpty());
        emit w->results()->cellDoubleClicked(1, 0);
        QVERIFY(!w->viewer()->isEmpty());
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestSheetViews)
#include "tstdb_wd_view.moc"
