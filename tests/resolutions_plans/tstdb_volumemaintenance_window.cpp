/*
 * Drives the volume maintenance windows through the main window against a fresh database for each
 * test, seeded with one Idn volume (xcode 57, year 2005) whose three archived pages p1, p2 and p3
 * are white JPGs 20 wide and 11, 12 and 13 tall. Each test opens a window through the main
 * window's openChild, searches by year with suiButton18, then clicks buttons and checks three
 * things: the page rows read back through names(), the files under the archive and restore
 * folders, and the texts the scripted dialogs recorded. A question needs an answer queued in
 * dialogs()->answers before the click that asks it, and a file dialog needs a path queued in
 * pickedPaths. init builds the app and signs in, and cleanup destroys the main window before the
 * fixture.
 */
#include "platform/inifile.h"
#include "resolutions_plans/ui/input/idn_selectu.h"
#include "resolutions_plans/volumes.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerpage.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

// The repair tabs of 이동결의서 입력 및 수정, driven through the main window's dispatch.
class TestVolumeMaintenanceWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Main window returned by startAs; it owns the child windows that tests open through
    // openChild.
    std::unique_ptr<Tmain> m_main;
    // Archive root under the app folder; init registers it for both document kinds, and page rows
    // store paths relative to it.
    QString m_archive;
    QString m_restore;

    // Runs one statement through the module's ExeQuery so a test can seed rows without going
    // through the windows.
    void exec(const QString& sql)
    {
        DbQuery exeQuery(m_app->module(), "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }

    // Creates the parent folder, then writes a 20-wide white JPG. The height is what later tells
    // pictures apart in the viewer: p1 is 11 tall, the picked scan 30.
    QString image(const QString& path, int height)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        Scans::write(path, QSize(20, height), qRgb(255, 255, 255), "JPG");
        return path;
    }

    // Opens the window through the N42Click handler and searches year 2005, which finds only
    // seeded volume 57, so the search fills the work tabs from it.
    Tidn_select* openVolume()
    {
        auto* w = qobject_cast<Tidn_select*>(m_main->openChild("N42Click"));
        Q_ASSERT(w);
        showActive(w);
        w->part<QLineEdit>("f_sdate")->setText("2005");
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        return w;
    }

    void click(VolumeSelectForm* w, const char* name)
    {
        QTest::mouseClick(w->part<QPushButton>(name), Qt::LeftButton);
    }

    // Reads volume 57's pages as "fcode:stem", where the stem is the name up to its first dot:
    // "p1.jpg" gives "1:p1", and a drawn name keeps its "57_2_" prefix.
    QStringList names()
    {
        QStringList list;
        for (const VolumePage& p : Volumes::pagesOf(m_app->module(), VolumeKind::of(DocKind::Idn), 57))
            list << QString("%1:%2").arg(p.fcode).arg(p.name.section('.', 0, 0));
        return list;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_archive = m_app->appDir() + "archive/";
        m_restore = m_app->appDir() + "restore/";
        // Registers the archive and restore folders for both Idn and Hz, so files of either kind
        // resolve against the same roots.
        fileKinds(m_app->iniPath(), {DocKind::Idn, DocKind::Hz}, {m_archive, m_restore, {}});
        // Kinds 1 and 6 fill the s_xkind combo, which is how the insert test can pick "신청서".
        exec("insert into c_idnkind (xcode, xname) values (1, '신청서')");
        exec("insert into c_idnkind (xcode, xname) values (6, '결의서')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (57, '2005', 'A-1', '결의서', '')");
        // Pages 1 to 3 get heights 11 to 13; their paths use backslashes, the form the
        // registration code stores.
        for (int p = 1; p <= 3; ++p) {
            image(m_archive + QString("2005/57/p%1.jpg").arg(p), 10 + p);
            exec(QString("insert into c_idnfile (xcode, fcode, xkind, gkind, path, name) values (57, %1, 1, 0, "
                         "'2005\\57\\', 'p%1.jpg')")
                     .arg(p));
        }
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        // Reset in reverse order of creation: the window first, then the fixture that holds the
        // module.
        m_main.reset();
        m_app.reset();
    }

    void insertsRestoresAndCorrects()
    {
        Tidn_select* w = openVolume();
        QCOMPARE(w->part<QLineEdit>("s_sdate")->text(), QString("2005"));
        QCOMPARE(w->part<QLineEdit>("s_bname")->text(), QString("결의서"));
        QCOMPARE(w->workTabs()->tabText(0), QString("대장속성수정 및 서류추가"));
        QCOMPARE(w->workTabs()->tabText(1), QString("서류속성입력 및 수정"));
        QCOMPARE(w->workTabs()->tabText(2), QString("이미지 수정"));

        // Nothing chosen, then a file inserted before the selected page 2 with the kind 신청서.
        click(w, "suiButton12");
        m_app->dialogs()->pickedPaths << image(m_app->appDir() + "scans/new.jpg", 30);
        click(w, "suiButton13");
        QCOMPARE(w->part<QLineEdit>("imgname")->text(), QString("new.jpg"));
        // Row 1 is fcode 2, so the new file goes in as page 2 and the question names "2 번".
        w->pages()->selectRow(1);
        w->part<QComboBox>("s_xkind")->setCurrentText("신청서");
        m_app->dialogs()->answers << true;
        click(w, "suiButton12");
        // The old p2 and p3 shift to fcodes 3 and 4, and the inserted page takes a drawn name
        // starting "57_2_".
        QCOMPARE(names().size(), 4);
        QCOMPARE(names()[0], QString("1:p1"));
        QVERIFY(names()[1].startsWith("2:57_2_"));
        QCOMPARE(names()[2], QString("3:p2"));
        QVERIFY(w->part<QLineEdit>("imgname")->text().isEmpty());
        QCOMPARE(w->pages()->selectedRow(), 1);

        // Page 3 (p2) restored: the gap closes.
        w->pages()->selectRow(2);
        m_app->dialogs()->answers << true;
        click(w, "suiButton1");
        QVERIFY(QFile::exists(m_restore + "re_p2.jpg"));
        QCOMPARE(names().last(), QString("3:p3"));

        // The year corrected: the files move to 2006\57\.
        w->part<QLineEdit>("s_sdate")->setText("2006");
        m_app->dialogs()->answers << true;
        click(w, "suiButton14");
        QVERIFY(QFile::exists(m_archive + "2006/57/p1.jpg"));
        QVERIFY(!QFile::exists(m_archive + "2005/57/p1.jpg"));

        // The last message comes from the search that reruns with f_sdate still holding 2005.
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList({"추가할 서류를 선택하십시오!",
                              "서류가 추가되었습니다. 서류속성입력 및 수정을 선택하여 서류 정보를 입력하십시오.",
                              m_restore + " 으로 복구가 완료되었습니다.", "수정이 완료되었습니다.",
                              // the search runs again with the old year
                              "검색한 대장이 존재하지 않습니다."}));
        QCOMPARE(m_app->dialogs()->texts("question"),
                 QStringList({"선택한 서류를 2 번으로 추가하겠습니까?", "선택한 서류룰 복구하겠습니까?",
                              "선택한 한 권의 정보를 수정하겠습니까?"}));
        w->close();
    }

    // Finds the tab by its title and clicks the centre of its tab rectangle; the final check fails
    // if no tab has that title.
    void clickTab(VolumeSelectForm* w, const QString& title)
    {
        QTabBar* bar = w->workTabs()->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == title)
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QCOMPARE(w->workTabs()->tabText(w->workTabs()->currentIndex()), title);
    }

    // An empty array stands for a file that cannot be opened, so a missing file never matches the
    // stored bytes.
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // "저장" writes only the selected page's own picture, as rotated, over its file: a file
    // picked with "서류선택" and shown in the viewer never replaces the archived page.
    void savesOnlyThePagesOwnPicture()
    {
        Tidn_select* w = openVolume();
        // p1 is the page selected after the search, at row 0.
        const QString stored = m_archive + "2005/57/p1.jpg";
        const QByteArray before = bytesOf(stored);
        QCOMPARE(w->pages()->selectedRow(), 0);
        // Queued once: the save with the picked scan asks no question, so the answer is still
        // there for the second save.
        m_app->dialogs()->answers << true;   // for the one question that may come

        clickTab(w, "대장속성수정 및 서류추가");
        m_app->dialogs()->pickedPaths << image(m_app->appDir() + "scans/new.jpg", 30);
        click(w, "suiButton13");
        // The viewer now shows the picked 20×30 scan, not page p1.
        QCOMPARE(w->viewer()->page().size(), QSize(20, 30));
        clickTab(w, "이미지 수정");
        click(w, "suiButton16");   // 90도 회전
        click(w, "suiButton15");
        QCOMPARE(bytesOf(stored), before);
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList{"선택한 서류의 이미지가 아닙니다! 서류를 다시 선택하십시오."});
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList());

        // The page chosen again in the list: its own picture, turned, is saved over its file.
        clickRow(w->pages(), 0);
        QCOMPARE(w->viewer()->page().size(), QSize(20, 11));
        click(w, "suiButton16");
        click(w, "suiButton15");
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList{"선택한 서류의 이미지를 변환/저장하겠습니까?"});
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("변환/저장이 완료되었습니다."));
        // A 90-degree turn swaps 20×11 into 11×20. p2 keeps 20×12, and the picked scan is left in
        // place.
        QCOMPARE(QImage(stored).size(), QSize(11, 20));
        QCOMPARE(QImage(m_archive + "2005/57/p2.jpg").size(), QSize(20, 12));
        QVERIFY(QFile::exists(m_app->appDir() + "scans/new.jpg"));
        w->close();
    }

    // A corrected year takes the volume out of the search that found it: the search runs again
    // and finds nothing, and no row naming the old folder stays to be clicked.
    void yearCorrectionLeavesNoStaleRow()
    {
        Tidn_select* w = openVolume();
        clickTab(w, "대장속성수정 및 서류추가");
        QLineEdit* year = w->part<QLineEdit>("s_sdate");
        // Select all, then type, so the year is edited the way a user would edit it.
        year->setFocus();
        QTest::keyClick(year, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(year, "2006");
        QCOMPARE(year->text(), QString("2006"));
        m_app->dialogs()->answers << true;
        click(w, "suiButton14");
        QVERIFY(QFile::exists(m_archive + "2006/57/p2.jpg"));
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList({"수정이 완료되었습니다.", "검색한 대장이 존재하지 않습니다."}));
        // After the rerun search finds nothing, both grids are empty; the clicks below land on
        // blank grids and must raise no error dialog.
        QCOMPARE(w->volumes()->dataRowCount(), 0);
        QCOMPARE(w->pages()->dataRowCount(), 0);
        QTest::mouseClick(w->pages()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseClick(w->volumes()->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());

        // Searched by the new year, the volume opens with its pages where they now are.
        w->part<QLineEdit>("f_sdate")->setText("2006");
        click(w, "suiButton18");
        // Row 1 is p2; height 12 in the viewer proves it loads from the moved 2006 folder.
        clickRow(w->pages(), 1);
        QCOMPARE(w->viewer()->page().size(), QSize(20, 12));
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        w->close();
    }

    void planDistrictCorrectedThenVolumeRestored()
    {
        // Hz volume 8 for district 동부 in 2006, with two pages h1 and h2 of height 10.
        exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
             "values (8, '2006', '', '동부', 10.5, 1, 2, 3, 4, '')");
        for (int p = 1; p <= 2; ++p) {
            image(m_archive + QString("2006/동부/h%1.jpg").arg(p), 10);
            exec(QString("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) values "
                         "(8, %1, 0, 0, 0, 0, 0, '2006\\동부\\', 'h%1.jpg')")
                     .arg(p));
        }
        auto* w = qobject_cast<Thz_select*>(m_main->openChild("N33Click"));
        QVERIFY(w);
        showActive(w);
        w->part<QLineEdit>("f_sdate")->setText("2006");
        click(w, "suiButton18");
        // The Hz window has only two work tabs.
        QCOMPARE(w->workTabs()->count(), 2);
        QCOMPARE(w->part<QLineEdit>("s_zname")->text(), QString("동부"));
        QCOMPARE(w->part<QLineEdit>("s_jbct")->text(), QString("1"));

        // Blanks around the district name move nothing; the counts are written.
        w->part<QLineEdit>("s_zname")->setText(" 동부 ");
        w->part<QLineEdit>("s_oact")->setText("9");
        m_app->dialogs()->answers << true;
        click(w, "suiButton14");
        QVERIFY(QFile::exists(m_archive + "2006/동부/h1.jpg"));
        Volume v;
        QVERIFY(Volumes::volumeOf(m_app->module(), VolumeKind::of(DocKind::Hz), 8, v));
        QCOMPARE(v.oact, 9);

        m_app->dialogs()->answers << true;
        // suiButton26 restores the whole volume: both files go to the restore folder with "re_"
        // prefixes and the volume row is deleted.
        click(w, "suiButton26");
        QVERIFY(QFile::exists(m_restore + "re_h1.jpg"));
        QVERIFY(QFile::exists(m_restore + "re_h2.jpg"));
        QVERIFY(!Volumes::volumeOf(m_app->module(), VolumeKind::of(DocKind::Hz), 8, v));
        // The search runs again and finds nothing: the restored pages are no longer listed.
        QCOMPARE(w->pages()->dataRowCount(), 0);
        QCOMPARE(m_app->dialogs()->texts("question"),
                 QStringList({"선택한 한 권의 정보를 수정하겠습니까?", "선택한 환지계획서 한 권을 복구하겠습니까?"}));
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestVolumeMaintenanceWindow)
#include "tstdb_volumemaintenance_window.moc"
