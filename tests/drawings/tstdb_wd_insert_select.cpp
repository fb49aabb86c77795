/*
 * Drives the registration and correction windows through the main window's menu handlers, logged
 * in as admin against a fresh application folder. Dialogs are answered from queues the test fills
 * beforehand: picked paths for the file chooser and true for each confirmation. The texts the
 * dialogs showed are read back afterwards. The checks compare the stored c_pdfile rows, the files
 * under the archive and restore roots, and the windows' fields. Tpd_insert is reached through a
 * Twd_insert pointer, so the same helpers drive both kinds.
 */
#include "drawings/mapsheets.h"
#include "lots/ui/regionpicker.h"
#include "drawings/ui/sheet_registration/wd_insertu.h"
#include "drawings/ui/sheet_correction/wd_selectu.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"
#include "pdfprints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

class TestSheetEditing : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Declared after m_app but reset first in cleanup, so the main window closes while the
    // application fixture still exists.
    std::unique_ptr<Tmain> m_main;
    QString m_archive, m_restore, m_scans;
    int m_scanNo = 0;

    QString scan()
    {
        const QRgb colour = qRgb(10 * m_scanNo, 100, 100);
        // Each scan gets a new name s0.jpg, s1.jpg, ... under the scans root, and a colour whose
        // red part grows by 10 with each scan.
        const QString file = m_scans + QString("s%1.jpg").arg(m_scanNo++);
        Scans::write(file, QSize(30, 20), colour, "JPG");
        return file;
    }

    QStringList files(const QString& root)
    {
        return Scans::filesUnder(root);
    }

    QStringList rows()
    {
        DbQuery q(m_app->module(), "TempQuery");
        // Returns one line per row in key order, formatted "xcode doho xscale remark pathname",
        // with path and name joined without a space.
        q.setSql({"select xcode, doho, xscale, remark, path, name from c_pdfile", " order by xbun"});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << QString("%1 %2 %3 %4 %5%6").arg(q.text("xcode"), q.text("doho")).arg(q.integer("xscale"))
                       .arg(q.text("remark"), q.text("path"), q.text("name"));
        return out;
    }

    template <class W>
    W* open(const QString& handler)
    {
        // openChild runs the menu handler by its name and returns the window it opened.
        auto* w = qobject_cast<W*>(m_main->openChild(handler));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        // The demo reference data supplies the region names the windows show, such as the village
        // of 41001.
        Setup::addDemoReferenceData(m_app->module());
        m_archive = m_app->appDir() + "archive/";
        m_restore = m_app->appDir() + "restore/";
        m_scans = m_app->appDir() + "scans/";
        // The Wd and Pd kinds share the archive, restore and scan roots, so one folder holds the
        // files of both kinds.
        fileKinds(m_app->iniPath(), {DocKind::Wd, DocKind::Pd}, {m_archive, m_restore, m_scans});
        m_scanNo = 0;
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void eachMenuEntryOpensItsWindow_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("caption");
        // Each row gives the handler name, the class it must create and the caption that class
        // must show.
        QTest::newRow("wd insert") << "N66Click" << "Twd_insert" << "세부측량원도 등록";
        QTest::newRow("wd select") << "N67Click" << "Twd_select" << "세부측량원도 수정";
        QTest::newRow("pd insert") << "N71Click" << "Tpd_insert" << "지적/폐도 등록";
        QTest::newRow("pd select") << "N72Click" << "Tpd_select" << "지적/폐도 수정";
    }

    void eachMenuEntryOpensItsWindow()
    {
        QFETCH(QString, handler);
        QFETCH(QString, windowClass);
        QFETCH(QString, caption);
        QWidget* w = m_main->openChild(handler);
        QVERIFY(w);
        QCOMPARE(QString(w->metaObject()->className()), windowClass);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(showActive(w));
        w->close();
    }

    // The capture print's button reads "출력"; in the registration windows it prints the captured
    // view as a page holding the picture.
    void printButtonIsCalledOutput_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("button");
        QTest::newRow("wd insert") << "N66Click" << "suiButton3";
        QTest::newRow("wd select") << "N67Click" << "suiButton1";
        QTest::newRow("pd insert") << "N71Click" << "suiButton3";
        QTest::newRow("pd select") << "N72Click" << "suiButton1";
    }

    void printButtonIsCalledOutput()
    {
        QFETCH(QString, handler);
        QFETCH(QString, button);
        // Captures print jobs so the test can inspect each job's kind and PDF.
        PdfPrints* prints = PdfPrints::install(m_app->appDir() + "prints");
        QWidget* w = m_main->openChild(handler);
        QVERIFY(w && showActive(w));
        auto* print = w->findChild<QToolButton*>(button);
        QVERIFY(print);
        QCOMPARE(print->text(), QString("출력"));
        // Only the registration windows load a scan before printing, and Tpd_insert also passes
        // this cast. For the correction windows only the button text is checked.
        if (auto* entry = qobject_cast<Twd_insert*>(w)) {
            m_app->dialogs()->pickedPaths << scan();
            // suiButton7 opens the file chooser, which takes the queued path.
            QTest::mouseClick(entry->part<QPushButton>("suiButton7"), Qt::LeftButton);
            QTest::mouseClick(print, Qt::LeftButton);
            QCOMPARE(prints->jobs.size(), 1);
            QCOMPARE(prints->jobs[0].kind, QString("preview"));
            // The preview holds one page with one picture.
            QCOMPARE(PdfCheck::pageCount(prints->jobs[0].pdf), 1);
            QCOMPARE(PdfCheck::images(prints->jobs[0].pdf).size(), 1);
        }
        w->close();
    }

    void registrationFilesTheSheetAndKeepsRegionAndScale()
    {
        // N71Click opens the Pd registration window, which is also a Twd_insert.
        auto* w = open<Twd_insert>("N71Click");
        QVERIFY(qobject_cast<Tpd_insert*>(w));
        // Registering with no drawing loaded only shows this message.
        QTest::mouseClick(w->part<QPushButton>("suiButton1"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"도면을 선택하십시오!"});

        for (const char* doho : {"7", "8"}) {
            const QString source = scan();
            m_app->dialogs()->pickedPaths << source;
            // One true answers the confirmation asked before each registration.
            m_app->dialogs()->answers << true;
            QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
            QCOMPARE(w->viewer()->page().fileName(), source);
            QCOMPARE(w->part<QLineEdit>("imgname")->text(), QFileInfo(source).fileName());
            // Setting the code and pressing Return makes the picker take region 41002.
            w->region()->township()->setCurrentText("41002");
            w->region()->township()->setFocus();
            QTest::keyClick(w->region()->township(), Qt::Key_Return);
            w->part<QLineEdit>("mdoho")->setText(doho);
            pick(w->part<QComboBox>("mscale"), "1/1200");
            w->part<QPlainTextEdit>("remark")->setPlainText("비고" + QString(doho));
            QTest::mouseClick(w->part<QPushButton>("suiButton1"), Qt::LeftButton);
            QVERIFY(!QFile::exists(source));
            // After registering, the sheet number resets to 0, while scale and region stay for the
            // next sheet.
            QCOMPARE(w->part<QLineEdit>("mdoho")->text(), QString("0"));
            QCOMPARE(w->part<QComboBox>("mscale")->currentText(), QString("1/1200"));
            QCOMPARE(w->region()->regionCode(), QString("41002"));
        }
        QCOMPARE(m_app->dialogs()->texts("question"),
                 (QStringList{"지적/폐도를 등록하겠습니까?", "지적/폐도를 등록하겠습니까?"}));
        // mid(1) skips the earlier message about choosing a drawing.
        QCOMPARE(m_app->dialogs()->texts("message").mid(1),
                 (QStringList{"등록이 완료되었습니다.", "등록이 완료되었습니다."}));
        const QStringList stored = rows();
        QCOMPARE(stored.size(), 2);
        const QString member = QString::number(m_app->officerCode());
        // The scale 1/1200 is stored as 4. The name holds the 12-digit stamp, the officer's number
        // and random digits, behind the path 41002 and a backslash.
        QVERIFY2(QRegularExpression("^41002 7 4 비고7 41002\\\\\\d{12}_" + member + "_\\d+\\.jpg$")
                     .match(stored[0]).hasMatch(), qPrintable(stored[0]));
        QCOMPARE(files(m_archive).size(), 2);
        QVERIFY(files(m_archive)[0].startsWith("41002/"));
        w->close();
    }

    void correctionMovesAndRestoreNeverOverwrites()
    {
        // Two Wd sheets of region 41001, numbered 9 and 10, are registered directly rather than
        // through a window.
        MapSheets::registerSheet(m_app->module(), MapSheets::Kind::Wd, m_archive, {"41001", "9", 1, "가"}, scan(), 1);
        MapSheets::registerSheet(m_app->module(), MapSheets::Kind::Wd, m_archive, {"41001", "10", 1, "나"}, scan(), 1);
        auto* w = open<Twd_select>("N67Click");
        QCOMPARE(w->windowTitle(), QString("세부측량원도 수정"));
        w->part<QCheckBox>("dohock")->setChecked(true);
        w->part<QLineEdit>("f_doho1")->setText("10");
        w->part<QLineEdit>("f_doho2")->setText("10");
        // A range of 10 to 10 finds one row. A single result is shown in the viewer and loaded
        // into the edit fields.
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(w->results()->dataRowCount(), 1);
        QVERIFY(!w->viewer()->isEmpty());
        QCOMPARE(w->part<QLineEdit>("mdoho")->text(), QString("10"));
        QCOMPARE(w->editRegion()->villageText(), QString("중앙리"));

        // Another region: the file moves into that region's folder.
        w->editRegion()->township()->setCurrentText("41002");
        w->editRegion()->township()->setFocus();
        // Return confirms the new region in the edit picker.
        QTest::keyClick(w->editRegion()->township(), Qt::Key_Return);
        w->part<QLineEdit>("mdoho")->setText("11");
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton15"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList{"선택한 세부측량원도를 수정하겠습니까?"});
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"수정이 완료되었습니다."});
        // After a correction the result list is emptied.
        QCOMPARE(w->results()->dataRowCount(), 0);
        const QList<MapSheets::Row> moved =
            MapSheets::searchSheets(m_app->module(), MapSheets::Kind::Wd, "41002", {});
        QCOMPARE(moved.size(), 1);
        // The row now holds sheet 11 and the 41002 path, and its file sits in that region's
        // folder.
        QCOMPARE(moved[0].doho + " " + moved[0].path, QString("11 41002\\"));
        QVERIFY(QFile::exists(m_archive + "41002/" + moved[0].name));

        // Restore of sheet 9 while its "re_" name is taken: a fresh name, the older file untouched.
        const MapSheets::Row nine = MapSheets::searchSheets(m_app->module(), MapSheets::Kind::Wd, "41001", {}).value(0);
        // Occupies the name that a restore of sheet 9 would take first, with known bytes to check
        // afterwards.
        QFile taken(m_restore + "re_" + nine.name);
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("older");
        taken.close();
        w->part<QCheckBox>("dohock")->setChecked(false);
        // With the range off, every 41001 sheet is listed, and only sheet 9 is left there.
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(w->results()->dataRowCount(), 1);
        m_app->dialogs()->answers << true;
        // suiButton26 restores the selected sheet once the queued confirmation is given.
        QTest::mouseClick(w->part<QPushButton>("suiButton26"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("복구가 완료되었습니다."));
        QCOMPARE(w->results()->dataRowCount(), 0);
        // The restore root now holds the older file and the restored sheet under a fresh name.
        QCOMPARE(files(m_restore).size(), 2);
        QVERIFY(taken.open(QIODevice::ReadOnly));
        QCOMPARE(taken.readAll(), QByteArray("older"));
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestSheetEditing)
#include "tstdb_wd_insert_select.moc"
