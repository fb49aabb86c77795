/*
 * Drives the card-registration window as admin: scans in a source folder are listed, described by
 * lot and classification, staged in a grid, then registered into the archive and the c_cardfile
 * table. init writes four files into the scans folder and sets the Card folders, so each test
 * starts with 1.jpg, 2.JPG and 10.jpg listed and notes.txt left out. The helpers open the window,
 * fill the description fields and read c_cardfile back as text, checking that each stored file
 * exists. The tests cover list order, refusals while staging, broken pictures, batches that stop
 * part-way and the function keys.
 */
#include "lots/ui/regionpicker.h"
#include "land_registers/ui/card_insertu.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerpage.h"
#include "shell/ui/sourcebrowser.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"
#include "app/mainu.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "badfiles.h"
#include "formdriving.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

class TestCardInsert : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    QString m_scans;
    QString m_archive;

    void scan(const QString& name)
    {
        // Every scan is the same plain 40×30 JPEG, so only its name decides where it sorts.
        Scans::write(m_scans + name, QSize(40, 30), qRgb(220, 220, 200), "JPG");
    }

    Tcard_insert* open()
    {
        auto* w = qobject_cast<Tcard_insert*>(m_main->openChild("N1Click"));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    // The default level3 and empty name suit an ordinary card; the refusal rows pass 집합건물 or a
    // name to reach the building checks.
    static void describe(Tcard_insert* w, const QString& main, const QString& sub, const QString& level3 = "토지카드",
                         const QString& name = QString())
    {
        pick(w->part<ListChooser>("juso4"), level3);
        w->part<QLineEdit>("juso5")->setText(main);
        w->part<QLineEdit>("juso6")->setText(sub);
        w->part<QLineEdit>("juso7")->setText(name);
    }

    QStringList rows()
    {
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select xcode, gubun, juso1, juso2, juso3, frck, path, name from c_cardfile", " order by xbun"});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            out << QString("%1 %2 %3-%4 [%5] %6 %7").arg(q.text("xcode")).arg(q.integer("gubun")).arg(q.text("juso1"),
                       q.text("juso2"), q.text("juso3")).arg(q.integer("frck")).arg(q.text("path"));
            // The stored path uses backslashes; they become slashes and are joined under m_archive
            // with the name, and a "missing" line after any absent file makes a comparison fail.
            const QString stored = m_archive + QString(q.text("path")).replace('\\', '/') + q.text("name");
            if (!QFile::exists(stored))
                out << "missing " + stored;
        }
        return out;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_scans = m_app->appDir() + "scans/";
        m_archive = m_app->appDir() + "archive/card/";
        // The archive and the scans as source; the middle entry stays empty.
        // closingRemembersTheSourceFolder expects the scans folder back.
        fileKinds(m_app->iniPath(), {DocKind::Card}, {m_archive, {}, m_scans});
        // notes.txt is written so the list is seen to leave it out: three files shown, not four.
        for (const char* n : {"10.jpg", "2.JPG", "1.jpg", "notes.txt"})
            scan(n);
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void showsTheScansInNaturalOrder()
    {
        Tcard_insert* w = open();
        QListWidget* files = w->browser()->files();
        // Natural order puts 1, 2, 10, not the text order 1, 10, 2, and the upper-case 2.JPG is
        // still listed.
        QCOMPARE(files->count(), 3);
        QCOMPARE(files->item(0)->text(), QString("1.jpg"));
        QCOMPARE(files->item(1)->text(), QString("2.JPG"));
        QCOMPARE(files->item(2)->text(), QString("10.jpg"));
        // The first file in the list is picked as the window opens.
        QCOMPARE(w->part<QLineEdit>("imgname")->text(), QString("1.jpg"));
        QCOMPARE(w->region()->townshipText(), QString("가온읍"));
        QCOMPARE(w->region()->villageText(), QString("중앙리"));
        w->close();
    }

    void stagingRefusals_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("level3");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no main number") << "" << "" << "토지카드" << "" << "등록할 주소를 입력하십시오!" << "xjuso1";
        QTest::newRow("name on a card") << "12" << "" << "토지카드" << "가동" << "집합건물 등록이 아닙니다! 확인하십시오."
                                        << "juso7";
        QTest::newRow("building without name") << "12" << "" << "집합건물" << ""
                                               << "집합건물 등록입니다! 건물명을 입력하십시오." << "juso7";
        QTest::newRow("main not a number") << "12a" << "" << "토지카드" << "" << "본번이 숫자가 아닙니다! 확인하십시오."
                                           << "juso5";
        QTest::newRow("sub not a number") << "12" << "-1" << "토지카드" << "" << "부번이 숫자가 아닙니다! 확인하십시오."
                                          << "juso6";
    }

    void stagingRefusals()
    {
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(QString, level3);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);

        // A collective-building classification beside the demo's cards.
        DbQuery exeQuery(m_app->module(), "ExeQuery");
        // Adds 집합건물 under code2 1 so the building rows can pick it from juso4.
        exeQuery.setSql({"insert into c_gubun3 (code2, name3)", " values (:aa, :bb)"});
        exeQuery.bind(":aa", 1);
        exeQuery.bind(":bb", "집합건물");
        exeQuery.execute();

        Tcard_insert* w = open();
        // FRck1 is the choice that makes a page the back in registersStagedPagesAndEmptiesTheGrid.
        w->part<QRadioButton>("FRck1")->click();
        describe(w, main, sub, level3, name);
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{message});
        // A null focus widget compares as an empty name instead of being dereferenced.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
        // A refusal stages nothing.
        QVERIFY(!w->staging()->hasData());
        w->close();
    }

    // A picture cut short, or holding fewer rows than its header claims, is refused when it is
    // staged, with the reason, and never reaches the grid. The check runs beside the window's
    // thread: a call queued before the click is served while the check is under way, before
    // its error box.
    void stagingRefusesABrokenPicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("JPEG cut short") << BadFiles::truncatedJpeg();
        QTest::newRow("TIFF cut short") << BadFiles::truncatedTiff();
        QTest::newRow("BMP cut short") << BadFiles::truncatedBmp();
        QTest::newRow("PNG claiming more rows") << BadFiles::lyingPng();
    }

    void stagingRefusesABrokenPicture()
    {
        QFETCH(QByteArray, bytes);
        // Overwrites 1.jpg, the file the window picks first, with the broken bytes.
        BadFiles::write(m_scans + "1.jpg", bytes);
        Tcard_insert* w = open();
        m_app->dialogs()->shown.clear();   // what the preview of the picked file said
        describe(w, "12", "0");
        // -1 means the queued call has not run; the zero-delay call is queued before the click and
        // can only run while events are processed during the check.
        int errorsWhenServed = -1;
        QTimer::singleShot(0, w, [&] { errorsWhenServed = int(m_app->dialogs()->texts("error").size()); });
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        // Exactly one error box, naming the file by its full path.
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList{"그림 파일이 손상되었습니다 (끝까지 읽을 수 없습니다): " + m_scans + "1.jpg"});
        // QTRY waits in case the queued call had not run by the time the click returned.
        QTRY_VERIFY(errorsWhenServed >= 0);
        // 0: the queued call ran before the error box was shown.
        QCOMPARE(errorsWhenServed, 0);
        QVERIFY(!w->staging()->hasData());
        w->close();
    }

    // An empty first file: its error box comes when the window opens, and the window stays ready:
    // the village chooser holds the villages of the first township, and the next file picked with
    // the mouse is staged under them.
    void unreadableFirstFileKeepsTheVillages()
    {
        BadFiles::write(m_scans + "1.jpg", QByteArray());
        Tcard_insert* w = open();
        // The error comes from opening alone, before any click.
        QCOMPARE(m_app->dialogs()->texts("error").size(), 1);
        QVERIFY2(m_app->dialogs()->texts("error").first().contains(m_scans + "1.jpg"),
                 qPrintable(m_app->dialogs()->texts("error").first()));
        QCOMPARE(w->region()->townshipText(), QString("가온읍"));
        QVERIFY(w->region()->village()->count() > 0);
        QCOMPARE(w->region()->villageText(), QString("중앙리"));

        QListWidget* files = w->browser()->files();
        QCOMPARE(files->item(1)->text(), QString("2.JPG"));
        // Clicking row 1 with the mouse picks 2.JPG through the list's own click handling, not a
        // direct call.
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(1)).center());
        QCOMPARE(w->part<QLineEdit>("imgname")->text(), QString("2.JPG"));
        w->part<QLineEdit>("juso5")->setFocus();
        QTest::keyClicks(w->part<QLineEdit>("juso5"), "12");
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        // No message, so the click staged rather than refused.
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList());
        QCOMPARE(w->staging()->dataRowCount(), 1);
        // Column 1 holds the village and column 9 the full source path.
        QCOMPARE(w->staging()->cell(0, 1), QString("중앙리"));
        QCOMPARE(w->staging()->cell(0, 9), m_scans + "2.JPG");
        w->close();
    }

    void registersStagedPagesAndEmptiesTheGrid()
    {
        Tcard_insert* w = open();
        // 0012 is kept as typed: the stored juso1 below is 0012, not 12.
        describe(w, "0012", "0");
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);   // 1.jpg, front
        QCOMPARE(w->part<QLineEdit>("imgname")->text(), QString("2.JPG"));        // the next file is up
        w->part<QRadioButton>("FRck1")->click();
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);   // 2.JPG, back
        QCOMPARE(w->staging()->dataRowCount(), 2);

        // The same file twice is refused; unstaged, it can be staged again.
        w->staging()->selectRow(1);
        w->browser()->files()->setCurrentRow(1);
        w->FileListBox1Click();
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"이미 추가된 파일 중복입니다! 확인하십시오."});

        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);   // No to the question
        // With no answer queued the question was declined and nothing was stored.
        QCOMPARE(rows(), QStringList());
        // One queued true answers the next question only.
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);

        QCOMPARE(m_app->dialogs()->texts("question"),
                 QStringList({"추가된 서류를 등록하겠습니까?", "추가된 서류를 등록하겠습니까?"}));
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("등록이 완료되었습니다."));
        QCOMPARE(rows(), QStringList({"41001 1 0012- [] 0 41001\\1\\", "41001 1 0012- [] 1 41001\\1\\"}));
        QVERIFY(!w->staging()->hasData());
        // Registered scans are moved out of the source folder, leaving only 10.jpg.
        QCOMPARE(w->browser()->files()->count(), 1);   // only 10.jpg is left to register
        QVERIFY(!QFile::exists(m_scans + "1.jpg"));
        QCOMPARE(w->part<QLineEdit>("juso5")->text(), QString("0012"));   // the description stays
        // The viewer goes on to the next file to register.
        QCOMPARE(w->part<QLineEdit>("imgname")->text(), QString("10.jpg"));
        QCOMPARE(QFileInfo(w->viewer()->page().fileName()), QFileInfo(m_scans + "10.jpg"));

        // The last file registered: the empty view, as in every window, not a black sheet.
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(w->browser()->files()->count(), 0);
        QVERIFY(w->viewer()->isEmpty());
        // Pixel (5,5) tells the empty view's own colour apart from a black sheet.
        QCOMPARE(QColor(w->viewer()->view()->render().pixel(5, 5)), ImageView::emptyViewColour());
        w->close();
    }

    void registerWithNothingStaged()
    {
        Tcard_insert* w = open();
        // With nothing staged the window refuses before asking any question.
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"서류를 추가한 후 등록하십시오!"});
        QVERIFY(m_app->dialogs()->texts("question").isEmpty());
        w->close();
    }

    // A page whose file vanished is reported; the pages before it stay stored and leave the grid,
    // the pages after it stay staged.
    void failedMoveStopsTheBatch()
    {
        Tcard_insert* w = open();
        // An empty sub number is accepted.
        describe(w, "5", "");
        // Each click stages the current file and moves on: 1.jpg, 2.JPG, then 10.jpg.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(w->staging()->dataRowCount(), 3);
        // Removing the second source makes its move fail in the middle of the batch.
        QFile::remove(m_scans + "2.JPG");
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);

        QCOMPARE(m_app->dialogs()->texts("error").size(), 1);
        // Only 1.jpg was stored; 2.JPG and 10.jpg stay staged, 2.JPG first.
        QCOMPARE(rows().size(), 1);
        QCOMPARE(w->staging()->dataRowCount(), 2);
        QVERIFY(w->staging()->cell(0, 9).endsWith("2.JPG"));
        w->close();
    }

    // A batch of more than one group whose second group fails: the first group's pages are stored
    // and leave the grid; the failed group's pages stay staged with their scans where they were,
    // ready for another "등록".
    void laterGroupFailingKeepsItsPagesStaged()
    {
        // 52 more scans, 55 with the three from init.
        for (int i = 1; i <= 52; ++i)
            scan(QString("p%1.jpg").arg(i, 2, 10, QChar('0')));
        QSqlQuery q(m_app->module().ParzDB());
        // A trigger refuses any insert once c_cardfile holds 50 rows, written for PostgreSQL and
        // for the other engine's trigger syntax; the 51st insert is the first to fail.
        if (TestDb::engine() == DbConfig::Engine::Postgresql) {
            QVERIFY(q.exec("create function full_card() returns trigger language plpgsql as $$ begin"
                           " if (select count(*) from c_cardfile) >= 50 then raise exception 'refused'; end if;"
                           " return new; end $$"));
            QVERIFY(q.exec("create trigger full_card_t before insert on c_cardfile for each row execute function full_card()"));
        } else {
            QVERIFY(q.exec("create trigger full_card_t before insert on c_cardfile"
                           " when (select count(*) from c_cardfile) >= 50 begin select raise(abort, 'refused'); end"));
        }
        Tcard_insert* w = open();
        describe(w, "7", "");
        for (int i = 0; i < 55; ++i)
            QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(w->staging()->dataRowCount(), 55);
        // Source paths are read before registering, since stored rows leave the grid.
        QStringList sources;
        for (int r = 0; r < 55; ++r)
            sources << w->staging()->cell(r, 9);
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);

        QCOMPARE(m_app->dialogs()->texts("error").size(), 1);
        QVERIFY(!m_app->dialogs()->texts("message").contains("등록이 완료되었습니다."));
        // 50 stored and 5 still staged show the failed group began with the 51st page and held all
        // five.
        QCOMPARE(rows().size(), 50);
        QCOMPARE(w->staging()->dataRowCount(), 5);
        for (int r = 0; r < 5; ++r) {
            // The five left are the last five sources, still on disk, while the first 50 were
            // moved away.
            QCOMPARE(w->staging()->cell(r, 9), sources[50 + r]);
            QVERIFY2(QFile::exists(sources[50 + r]), qPrintable(sources[50 + r]));
        }
        for (int r = 0; r < 50; ++r)
            QVERIFY(!QFile::exists(sources[r]));
        w->close();
    }

    void closingRemembersTheSourceFolder()
    {
        QPointer<Tcard_insert> w = open();
        w->close();
        IniFile ini(m_app->iniPath());
        // Closing writes the current source folder back as the Card open folder.
        QCOMPARE(Settings(ini).openDir(DocKind::Card), m_scans);
    }

    void functionKeysStepTheNumbers()
    {
        Tcard_insert* w = open();
        auto* main = w->part<QLineEdit>("juso5");
        auto* sub = w->part<QLineEdit>("juso6");
        main->setFocus();
        // F1 on an empty main number gives 1.
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(main->text(), QString("1"));
        // F1 again gives 2, and F2 starts the sub number at 1.
        QTest::keyClick(w, Qt::Key_F1);
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(main->text() + "-" + sub->text(), QString("2-1"));
        // F3 clears the sub number.
        QTest::keyClick(w, Qt::Key_F3);
        QCOMPARE(sub->text(), QString());
        // A main number that is not a number stays unchanged and is reported in one error box.
        main->setText("1a");
        QTest::keyClick(w, Qt::Key_F1);
        QCOMPARE(main->text(), QString("1a"));
        QCOMPARE(m_app->dialogs()->texts("error").size(), 1);
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestCardInsert)
#include "tstdb_card_insert.moc"
