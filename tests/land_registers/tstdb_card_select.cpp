#include "lots/ui/regionpicker.h"
#include "land_registers/cardpages.h"
#include "land_registers/ui/card_selectu.h"
#include "land_registers/ui/classificationcascade.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"
#include "testrows.h"

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

class TestCardSelect : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    QString m_archive, m_restore, m_scans;
    // Scan n is s<n>.jpg with red 10×n, so no two pages share a picture.
    int m_scanNo = 0;
    QList<CardPages::Row> m_pages;   // as stored in init

    CardPages::Row page(const QString& main, const QString& sub, int gubun, int side, const QString& name = QString(),
                        const QString& region = "41001")
    {
        const QRgb colour = qRgb(10 * m_scanNo, 100, 100);
        const QString file = m_scans + QString("s%1.jpg").arg(m_scanNo++);
        Scans::write(file, QSize(30, 20), colour, "JPG");
        return CardPages::registerPage(m_app->module(), m_archive,
                                       CardPages::Fields{region, gubun, main, sub, name, side}, file).value;
    }

    Tcard_select* open(const QString& handler = "N3Click")
    {
        auto* w = qobject_cast<Tcard_select*>(m_main->openChild(handler));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    // An empty name searches without one.
    void search(Tcard_select* w, const QString& main, const QString& sub, const QString& name = QString())
    {
        w->part<QLineEdit>("xjuso3")->setText(main);
        w->part<QLineEdit>("xjuso4")->setText(sub);
        w->part<QLineEdit>("xjuso5")->setText(name);
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }

    // Picks a new folder as the copy target with "폴더변경" and runs "일괄 복사"; returns the folder.
    QString copyEveryPage(Tcard_select* w)
    {
        // The folder is queued as the picked path before redvBrowse, and a yes is queued before
        // suiButton3 asks its question.
        const QString target = m_app->appDir() + "usb";
        QDir().mkpath(target);
        m_app->dialogs()->pickedPaths << target;
        QTest::mouseClick(w->part<QPushButton>("redvBrowse"), Qt::LeftButton);
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton3"), Qt::LeftButton);
        return target;
    }

    QStringList lots()
    {
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select juso1, juso2, gubun, frck, path from c_cardfile", " order by xbun"});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << QString("%1-%2 %3/%4 %5").arg(q.text("juso1"), q.text("juso2")).arg(q.integer("gubun"))
                       .arg(q.integer("frck")).arg(q.text("path"));
        return out;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_archive = m_app->appDir() + "archive/";
        m_restore = m_app->appDir() + "restore/";
        m_scans = m_app->appDir() + "scans/";
        // Archive and restore folders, with no source folder for this window.
        fileKinds(m_app->iniPath(), {DocKind::Card}, {m_archive, m_restore, {}});
        QDir().mkpath(m_scans);
        m_scanNo = 0;
        m_pages = {page("12", "", 2, 1), page("12", "", 1, 0), page("12", "3", 1, 0), page("13", "", 1, 0)};
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void searchListsTheLotAndLoadsRowOne()
    {
        Tcard_select* w = open();
        // Sub 0 finds lot 12 without a sub number, so 12-3 is not among the two rows.
        search(w, "12", "0");
        QCOMPARE(w->results()->dataRowCount(), 2);
        // The gubun 1 front comes first and the gubun 2 back, 임야카드, second.
        QCOMPARE(w->results()->cell(0, 2) + "/" + w->results()->cell(0, 3), QString("토지카드/앞면"));
        QCOMPARE(w->results()->cell(1, 2) + "/" + w->results()->cell(1, 3), QString("임야카드/뒷면"));
        QStringList titles;
        for (const QGroupBox* box : w->findChildren<QGroupBox*>())
            titles << box->title();
        QVERIFY(titles.contains("검색된 토지대장 (2건)"));
        // The edit part holds the shown row's lot: 12 with an empty sub number.
        QCOMPARE(w->part<QLineEdit>("rejuso6")->text(), QString("12"));
        QCOMPARE(w->part<QLineEdit>("rejuso7")->text(), QString());
        QCOMPARE(w->editRegion()->villageText(), QString("중앙리"));
        QVERIFY(!w->viewer()->isEmpty());
        QCOMPARE(w->cascade()->text(3), QString("토지카드"));
        QVERIFY(m_app->dialogs()->texts("message").isEmpty());
        w->close();
    }

    void searchRefusals_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("message");
        QTest::newRow("no main") << "" << "" << "주소를 선택하십시오!";
        QTest::newRow("main") << "1a" << "" << "본번이 숫자가 아닙니다! 확인하십시오.";
        QTest::newRow("sub") << "1" << "x" << "부번이 숫자가 아닙니다! 확인하십시오.";
    }

    void searchRefusals()
    {
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(QString, message);
        Tcard_select* w = open();
        search(w, main, sub);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{message});
        w->close();
    }

    // "수정" right after a search applies the edit part to the first result row, the one shown.
    void modifyMovesThePageToItsNewLot()
    {
        Tcard_select* w = open();
        search(w, "12", "");
        // Only the main number changes, 12 to 14.
        w->part<QLineEdit>("rejuso6")->setText("14");
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton2"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList{"선택한 서류를 수정하겠습니까?"});
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"수정이 완료되었습니다."});
        QCOMPARE(lots(), QStringList({"12- 2/1 41001\\2\\", "14- 1/0 41001\\1\\", "12-3 1/0 41001\\1\\",
                                      "13- 1/0 41001\\1\\"}));
        QCOMPARE(w->results()->dataRowCount(), 1);   // the search ran again; the moved page left it
        w->close();
    }

    void regionalModifyFilesUnderThePrefix()
    {
        Tcard_select* w = open("N52Click");
        QCOMPARE(w->windowTitle(), QString("토지대장 지역 일괄 수정"));
        search(w, "13", "");
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton2"), Qt::LeftButton);
        // The regional form files the page under 410\1\, the first three digits of 41001, rather
        // than 41001\1\.
        QVERIFY(lots().contains("13- 1/0 410\\1\\"));
        w->close();
    }

    void restoreMovesOutAndDeletesTheRow()
    {
        Tcard_select* w = open();
        search(w, "12", "3");
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton26"), Qt::LeftButton);
        const QStringList files = QDir(m_restore).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        // The restored file is named with the re_ prefix, and the message gives its native path.
        QVERIFY(files[0].startsWith("re_"));
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList{QDir::toNativeSeparators(m_restore + files[0]) + " 로 복구가 완료되었습니다."});
        QVERIFY(!lots().join(',').contains("12-3"));
        QCOMPARE(w->results()->dataRowCount(), 0);
        w->close();
    }

    void restoreNeedsItsFolder()
    {
        // Without restore/ the window warns once on opening and again on the restore click, and
        // never asks.
        QDir(m_restore).removeRecursively();
        Tcard_select* w = open();
        const QString missing = "복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.";
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{missing});
        search(w, "13", "");
        QTest::mouseClick(w->part<QPushButton>("suiButton26"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList({missing, missing}));
        QVERIFY(m_app->dialogs()->texts("question").isEmpty());
        // All four rows remain.
        QCOMPARE(lots().size(), 4);
        w->close();
    }

    void arrowsStepThroughTheLots()
    {
        Tcard_select* w = open();
        auto* main = w->part<QLineEdit>("xjuso3");
        auto* sub = w->part<QLineEdit>("xjuso4");
        // SuiArrowButton1 steps up through the stored lots 12, 12-3, 13 and searches each one.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(main->text() + "-" + sub->text(), QString("12-"));
        QCOMPARE(w->results()->dataRowCount(), 2);
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(main->text() + "-" + sub->text(), QString("12-3"));
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);   // past the top: nothing
        QCOMPARE(main->text() + "-" + sub->text(), QString("13-0"));
        // SuiArrowButton2 steps back one lot.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton2"), Qt::LeftButton);
        QCOMPARE(main->text() + "-" + sub->text(), QString("12-3"));
        QVERIFY(m_app->dialogs()->texts("message").isEmpty());
        w->close();
    }

    void batchCopyNeedsATargetAndCopiesEveryPage()
    {
        Tcard_select* w = open("N52Click");
        // Without a chosen target the copy is refused.
        QTest::mouseClick(w->part<QPushButton>("suiButton3"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"복사할 드라이브가 존재하지 않습니다! 확인하십시오."});
        const QString target = copyEveryPage(w);
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("완료되었습니다."));
        // Copies go under 복사데이터/410/<gubun>: three gubun 1 pages and one gubun 2 page.
        QCOMPARE(QDir(target + "/복사데이터/410/1").entryList(QDir::Files).size(), 3);
        QCOMPARE(QDir(target + "/복사데이터/410/2").entryList(QDir::Files).size(), 1);
        w->close();
    }

    // The report of a batch copy names each page passed over by its region, lot and side, with
    // the archive file that could not be copied or the copy another page of the run already made.
    void batchCopyReportNamesEachPage()
    {
        // Lot 7 of 동문리 shares the copy folder 410/1/ with lot 13 of 중앙리, and its file name.
        const QList<CardPages::Row>& rows = m_pages;
        // A fifth page in region 41002, whose three-digit prefix is also 410.
        const CardPages::Row twin = page("7", "", 1, 0, "", "41002");
        // The file and the row are renamed to lot 13's name, so both pages copy to 410/1/ under
        // one name.
        const QString twinName = rows[3].name;
        QVERIFY(QFile::rename(m_archive + "41002/1/" + twin.name, m_archive + "41002/1/" + twinName));
        runSql(m_app->module(), "update c_cardfile set name = :aa where xbun = :bb", {twinName, twin.xbun});
        // The lot 12 back and the 12-3 front lose their archive files, so the copy cannot read
        // them.
        for (int gone : {0, 2})
            QVERIFY(QFile::remove(m_archive + "41001/" + QString::number(rows[gone].gubun) + "/" + rows[gone].name));

        Tcard_select* w = open("N52Click");
        const QString target = copyEveryPage(w);
        const QStringList messages = m_app->dialogs()->texts("message");
        // Two boxes: completion first, then the report.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0], QString("완료되었습니다."));
        // Failures come first in page order with their archive paths, then the name clash with the
        // copy lot 13 already made at the target.
        QCOMPARE(messages[1].split('\n'),
                 (QStringList{"복사하지 못한 파일 2건:",
                              "가온읍 중앙리 12 뒷면 : " + m_archive + "41001/2/" + rows[0].name,
                              "가온읍 중앙리 12-3 앞면 : " + m_archive + "41001/1/" + rows[2].name,
                              "같은 이름이 있어 복사하지 않은 파일 1건:",
                              "가온읍 동문리 7 앞면 : " + target + "/복사데이터/410/1/" + twinName}));
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestCardSelect)
#include "tstdb_card_select.moc"
