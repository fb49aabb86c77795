/*
 * A Qt Test suite for the two registration windows, drawings (Tck_insert) and area books
 * (Tmz_insert), both handled through their common DrawingInsert type. Before each test function,
 * init gives a fresh application with demo reference data, a scan folder and archive roots written
 * to the ini file, and an admin login. Scans are written as solid JPG images. File pickers and
 * yes/no questions are scripted by queuing paths and answers on the fixture's dialogs before the
 * action that needs them. Each result is checked through the files moved into the archive, rows
 * read back with SQL, the recorded dialog texts, captured print jobs and the viewer's state.
 */
#include "drawings/drawingrecords.h"
#include "drawings/ui/registration/drawing_insertu.h"
#include "lots/ui/regionpicker.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "badfiles.h"
#include "formdriving.h"
#include "loadingbar.h"
#include "pdfprints.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class TestDrawingInsert : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    // The folder scans are picked from; drawing scans also use it as their source folder in the
    // ini.
    QString m_scans;
    // The archive root where a registered drawing, its attachments and its index sheets are moved.
    QString m_ckRoot;
    // The archive root for area books.
    QString m_mzRoot;

    // Writes a solid image of the given size (400x300 by default) as a JPG under the scan folder,
    // and returns its path for queuing on a picker.
    QString scan(const QString& name, QSize size = QSize(400, 300))
    {
        const QString path = m_scans + name;
        Scans::write(path, size, qRgb(220, 220, 200), "JPG");
        return path;
    }

    ScriptedDialogs& dialogs() { return *m_app->dialogs(); }

    template <class W>
    std::unique_ptr<W> open()
    {
        // Opens the window directly on the module rather than through the main window. The
        // returned pointer owns it, so it closes when the test ends.
        return openActive<W>(m_app->module());
    }

    static void typeRegion(DrawingInsert* w, const QString& code)
    {
        // The township box is editable. Its text is selected first so the typed code replaces it,
        // and Return commits the choice.
        QComboBox* township = w->region()->township();
        township->setFocus();
        township->lineEdit()->selectAll();
        typeText(township, code);
        QTest::keyClick(township, Qt::Key_Return);
    }

    void pickFront(DrawingInsert* w, const QString& file)
    {
        // The path must be queued before PickDrawingFile, which takes it in place of a file
        // dialog.
        dialogs().pickedPaths << file;
        w->PickDrawingFile();
    }

    // forest ticks the "san" box; a forest lot is stored with san 1. The category is chosen by its
    // shown name, so pick takes the first item with that text.
    static void addLot(DrawingInsert* w, const QString& code, const QString& main, const QString& sub,
                       const QString& category = "대", bool forest = false)
    {
        typeRegion(w, code);
        w->part<QCheckBox>("san")->setChecked(forest);
        w->part<QLineEdit>("xjuso3")->setText(main);
        w->part<QLineEdit>("xjuso4")->setText(sub);
        pick(w->part<QComboBox>("zimok"), category);
        w->AddLotToList();
    }

    // Places a marker on the selected lot at an image point and applies it.
    // A button of one of the window's tabs, clicked as the clerk does: its tab chosen first.
    static void clickOnItsTab(DrawingInsert* w, const QString& button)
    {
        auto* b = w->part<QPushButton>(button);
        auto* tabs = w->part<QTabWidget>("sel");
        // Walks up from the button to the ancestor that is a page of "sel" and shows that page. A
        // button outside the tabs leaves the current tab as it is.
        for (QWidget* page = b; page; page = page->parentWidget())
            if (tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static void markAt(DrawingInsert* w, QPointF imagePoint)
    {
        // A marker must be pending before its layer exists; StartLotMarker makes it so.
        w->StartLotMarker();
        QVERIFY(w->markerPending());
        ViewerLayer* layer = w->viewer()->SelectedLayer;
        QVERIFY(layer);
        // Places a 64x64 square centred on the point. For (120, 80), it covers (88, 48) to (152,
        // 112), and the lot then stores 120 and 80.
        layer->setLocation(QRectF(imagePoint.x() - 32, imagePoint.y() - 32, 64, 64));
        // Repaints the viewport so the moved layer is drawn before the marker is applied.
        w->viewer()->view()->viewport()->repaint();
        w->ApplyLotMarker();
    }

    QStringList rows(const QString& sql)
    {
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({sql});
        q.open();
        QStringList out;
        // The column names are cut from between "select " and " from" and split on ", ". Queries
        // must therefore use exactly that lowercase form: "select kind, name from c_ckextfile"
        // reads kind and name.
        const QStringList cols = sql.section("select ", 1).section(" from", 0, 0).split(", ");
        for (; !q.eof(); q.next()) {
            QStringList values;
            for (const QString& c : cols)
                values << q.text(c);
            // Each record becomes one '|'-joined string, with an empty field giving an empty part.
            out << values.join('|');
        }
        return out;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_scans = m_app->appDir() + "scans/";
        m_ckRoot = m_app->appDir() + "archive/ck/";
        m_mzRoot = m_app->appDir() + "archive/mz/";
        // Drawings get an archive root and the scan folder; area books get only an archive root.
        fileKinds(m_app->iniPath(), {DocKind::Ck}, {m_ckRoot, {}, m_scans});
        fileKinds(m_app->iniPath(), {DocKind::Mz}, {m_mzRoot, {}, {}});
        m_main = m_app->startAs("admin", "s3cret!");
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void mainWindowOpensBoth()
    {
        m_main->show();
        // The handlers N12Click and N55Click open the two windows through the main window, as the
        // menu does.
        QWidget* ck = m_main->openChild("N12Click");
        QVERIFY(qobject_cast<Tck_insert*>(ck));
        QCOMPARE(ck->windowTitle(), QString("측량결과도 등록"));
        ck->close();
        QWidget* mz = m_main->openChild("N55Click");
        QVERIFY(qobject_cast<Tmz_insert*>(mz));
        QVERIFY(!mz->findChild<QWidget*>("suiButton6"));   // books have no markers
        mz->close();
    }

    void drawingIsRegisteredWithMarkedLotsAndAttachments()
    {
        auto w = open<Tck_insert>();
        const QString front = scan("12_1985_7.jpg");
        const QString back = scan("back.jpg");
        w->part<QCheckBox>("dminsck")->setChecked(true);
        // The picked name fills the fields: 12_1985_7.jpg gives the year 1985 and the number 12.
        pickFront(w.get(), front);
        QCOMPARE(w->part<QLineEdit>("mdate")->text(), QString("1985"));
        QCOMPARE(w->part<QLineEdit>("mxno")->text(), QString("12"));

        addLot(w.get(), "41001", "105", "3", "임", true);
        addLot(w.get(), "41002", "7", "0", "대");
        addLot(w.get(), "41002", "7", "0", "대");   // the same lot twice
        QCOMPARE(dialogs().texts("message").last(), QString("이미 추가된 지번입니다! 확인하십시오."));
        QCOMPARE(w->lotList()->dataRowCount(), 2);

        w->lotList()->selectRow(0);
        // Marks lot row 0. After the marker is applied, the selection moves on to row 1.
        markAt(w.get(), QPointF(120, 80));
        QCOMPARE(w->lotList()->cell(0, 6), QString("120"));
        QCOMPARE(w->lotList()->cell(0, 7), QString("80"));
        QCOMPARE(w->lotList()->selectedRow(), 1);   // on to the next lot
        w->ApplyLotMarker();                         // nothing pending: nothing happens
        QVERIFY(w->lotList()->cell(1, 6).isEmpty());

        // This answer stays queued through the refusal below and is used by the later, successful
        // registration.
        dialogs().answers << true;
        w->RegisterBundle();
        QCOMPARE(dialogs().texts("message").last(), QString("마킹되지 않은 지번이 존재합니다! 확인하십시오."));
        QCOMPARE(dialogs().answers.size(), 1);   // refused before the question
        markAt(w.get(), QPointF(300, 200));

        dialogs().pickedPaths << back;
        // suiButton11 picks an attachment from its tab, and suiButton15 adds it to the list with
        // the chosen kind.
        clickOnItsTab(w.get(), "suiButton11");
        pick(w->part<QComboBox>("kindbox"), "뒷면");
        clickOnItsTab(w.get(), "suiButton15");
        QCOMPARE(w->attachmentList()->dataRowCount(), 1);

        w->RegisterBundle();
        QCOMPARE(dialogs().texts("question").last(), QString("측량결과도 한 묶음을 등록합니다. 등록하겠습니까?"));
        QCOMPARE(dialogs().texts("message").last(), QString("등록이 완료되었습니다."));
        // The files are moved, not copied: the originals are gone and now sit under the year
        // folder.
        QVERIFY(!QFile::exists(front) && !QFile::exists(back));
        QVERIFY(QFile::exists(m_ckRoot + "1985/12_1985_7.jpg"));
        QVERIFY(QFile::exists(m_ckRoot + "1985/back.jpg"));
        // The stored path uses a backslash after the year folder, and iuser holds the logged-in
        // officer's code.
        QCOMPARE(rows("select xdate, xkind, xno, path, name, iuser from c_ckfile"),
                 QStringList({"1985|1|12|1985\\|12_1985_7.jpg|" + QString::number(m_app->officerCode())}));
        // The forest lot is stored with san 1 and code 05 for "임". The sub-number "0" is stored
        // empty, and "대" becomes 08.
        QCOMPARE(rows("select xcode, san, juso1, juso2, zimok, xv, yv from c_ckjuso order by xcode"),
                 QStringList({"41001|1|105|3|05|120|80", "41002|0|7||08|300|200"}));
        // The back side is stored with kind 0.
        QCOMPARE(rows("select kind, name from c_ckextfile"), QStringList({"0|back.jpg"}));
        // Kept for the next drawing of the series, the lots emptied.
        QCOMPARE(w->part<QLineEdit>("mdate")->text(), QString("1985"));
        QVERIFY(!w->lotList()->hasData());
        QVERIFY(w->part<QLineEdit>("imgname")->text().isEmpty());
    }

    void checksComeInOrder()
    {
        auto w = open<Tck_insert>();
        // Adding a lot before any drawing is picked is refused.
        w->AddLotToList();
        QCOMPARE(dialogs().texts("message").last(), QString("도면을 선택하십시오!"));
        w->RegisterBundle();
        QCOMPARE(dialogs().texts("message").last(), QString("도면을 선택하십시오!"));
        dialogs().pickedPaths << scan("a.jpg");
        w->PickDrawingFile();
        w->RegisterBundle();
        QCOMPARE(dialogs().texts("message").last(), QString("하나 이상의 지번이 마킹되어야 합니다! 확인하십시오."));
        // "1a" is refused as a main number, so no lot is added.
        addLot(w.get(), "41001", "1a", "");
        QCOMPARE(dialogs().texts("message").last(), QString("본번이 숫자가 아닙니다! 확인하십시오."));
        addLot(w.get(), "41001", "1", "");
        w->RegisterBundle();   // the year is 0 at opening
        QCOMPARE(dialogs().texts("message").last(), QString("도면 연도의 형식이 잘못 입력되었습니다! 확인하십시오."));
        QCOMPARE(QApplication::focusWidget(), w->part<QLineEdit>("mdate"));
        QTest::keyClick(w->part<QLineEdit>("mdate"), Qt::Key_Return);   // a bad year keeps the focus
        QCOMPARE(QApplication::focusWidget(), w->part<QLineEdit>("mdate"));
        w->part<QLineEdit>("mdate")->setText("1985");
        QTest::keyClick(w->part<QLineEdit>("mdate"), Qt::Key_Return);
        // A valid year moves the focus on to the drawing kind.
        QCOMPARE(QApplication::focusWidget(), w->part<QComboBox>("mxkind"));
        // Once registration has begun, a second pick is refused, so b.jpg stays unused in the
        // queue.
        dialogs().pickedPaths << scan("b.jpg");
        w->PickDrawingFile();
        QCOMPARE(dialogs().texts("message").last(),
                 QString("이미 등록 중입니다! 신규 버튼을 누르고 이미지를 선택하십시오."));
        QCOMPARE(dialogs().pickedPaths.size(), 1);   // no picker shown
    }

    void removingAMarkedLotStrikesItThrough()
    {
        auto w = open<Tck_insert>();
        pickFront(w.get(), scan("a.jpg"));
        addLot(w.get(), "41001", "1", "", "대", true);
        w->lotList()->selectRow(0);
        // The marker of the removed lot lies at y 150 and starts at x 100.
        markAt(w.get(), QPointF(100, 150));
        w->lotList()->selectRow(0);
        dialogs().answers << true;
        w->RemoveLotFromList();
        QCOMPARE(dialogs().texts("question").last(), QString("지번을 취소하겠습니까?"));
        QVERIFY(!w->lotList()->hasData());
        const QImage page = w->viewer()->currentPage();
        for (int x : {100, 180, 250}) {
            const QColor c = page.pixelColor(x, 150);
            // The check counts a pixel as strike-through red when its red is above 150 and its
            // green is below 100.
            QVERIFY2(c.red() > 150 && c.green() < 100, qPrintable(QString::number(x)));
        }
        const QColor after = page.pixelColor(255, 150);   // the line ends at 250
        QVERIFY(!(after.red() > 150 && after.green() < 100));
    }

    void pendingMarkerIsCancelledByTheLotCancel()
    {
        auto w = open<Tck_insert>();
        pickFront(w.get(), scan("a.jpg"));
        addLot(w.get(), "41001", "1", "");
        w->lotList()->selectRow(0);
        w->StartLotMarker();
        QVERIFY(w->markerPending());
        w->RemoveLotFromList();   // cancels the marker, keeps the lot
        QVERIFY(!w->markerPending());
        // The marker coordinate box is left empty.
        QVERIFY(w->part<QLineEdit>("vx")->text().isEmpty());
        QCOMPARE(w->lotList()->dataRowCount(), 1);
        QVERIFY(dialogs().texts("question").isEmpty());
    }

    void indexSheetsAreRegistered()
    {
        auto w = open<Tck_insert>();
        dialogs().pickedPaths << scan("a.jpg");
        // suiButton17 picks an index sheet, and suiButton18 registers it.
        clickOnItsTab(w.get(), "suiButton17");
        clickOnItsTab(w.get(), "suiButton18");
        // Registration is refused while no volume number is typed.
        QCOMPARE(dialogs().texts("message").last(), QString("권 번호가 입력되지 않았습니다.! 확인하십시오."));
        w->part<QLineEdit>("idxno")->setText("12");
        dialogs().answers << true;
        clickOnItsTab(w.get(), "suiButton18");
        QCOMPARE(dialogs().texts("message").last(), QString("등록이 완료되었습니다."));
        // The stored name gets the volume number in front, as 12_a.jpg, and is kept under the 색인표
        // folder.
        QVERIFY(QFile::exists(m_ckRoot + "색인표/12_a.jpg"));
        QCOMPARE(rows("select xno, name from c_ckidx"), QStringList({"12|12_a.jpg"}));
        // The volume box goes back to "0" after registering.
        QCOMPARE(w->part<QLineEdit>("idxno")->text(), QString("0"));
    }

    void bookIsRegisteredUnderItsFirstLot()
    {
        auto w = open<Tmz_insert>();
        const QString year = QString::number(QDate::currentDate().year());
        // A new book window starts at the current year.
        QCOMPARE(w->part<QLineEdit>("mdate")->text(), year);
        const QString file = scan("book.jpg");
        pickFront(w.get(), file);
        w->RegisterBundle();
        QCOMPARE(dialogs().texts("message").last(), QString("하나 이상의 지번을 추가하십시오! 확인하십시오."));
        // 41002 is added first, so the book is filed under it even though 41001 sorts first.
        addLot(w.get(), "41002", "5", "");
        addLot(w.get(), "41001", "1", "2");
        w->part<QLineEdit>("xjuso4")->setFocus();
        QTest::keyClick(w->part<QLineEdit>("xjuso4"), Qt::Key_Return);   // books: sub-number, then category
        QCOMPARE(QApplication::focusWidget(), w->part<QComboBox>("zimok"));
        dialogs().answers << true;
        w->RegisterBundle();
        QCOMPARE(dialogs().texts("question").last(), QString("입력한 면적측정부를 등록합니다. 등록하겠습니까?"));
        QCOMPARE(dialogs().texts("message").last(), QString("등록이 완료되었습니다."));
        QVERIFY(!QFile::exists(file));
        // The stored name is made by the window, so it is read from the folder rather than
        // expected.
        const QStringList stored = QDir(m_mzRoot + "41002/" + year).entryList(QDir::Files);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(rows("select path, name from c_mzfile"), QStringList({"41002\\" + year + "\\|" + stored[0]}));
        QCOMPARE(rows("select xcode, juso1, juso2 from c_mzjuso order by xcode"),
                 QStringList({"41001|1|2", "41002|5|"}));
        QCOMPARE(w->part<QLineEdit>("mdate")->text(), year);   // kept for the next book
        QVERIFY(!w->lotList()->hasData());
    }

    // Two categories may share a name: the lot keeps the code of the item picked, not the first
    // code the shown name finds.
    // The picked file is what is registered: the two boxes only show it, and what stands in them
    // is never read back as the file to store.
    void pickedFileIsRegisteredWhateverTheBoxesShow()
    {
        auto w = open<Tmz_insert>();
        const QString picked = scan("book.jpg");
        const QString other = scan("other.jpg");
        pickFront(w.get(), picked);
        // The two boxes are changed to another existing scan after the pick.
        w->part<QLineEdit>("pathname")->setText(QFileInfo(other).absolutePath() + "/");
        w->part<QLineEdit>("imgname")->setText("other.jpg");
        addLot(w.get(), "41002", "5", "");
        dialogs().answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton1"), Qt::LeftButton);
        QCOMPARE(dialogs().texts("message").last(), QString("등록이 완료되었습니다."));
        QVERIFY(!QFile::exists(picked));
        // The other scan is untouched, so only the picked file was moved.
        QVERIFY(QFile::exists(other));
    }

    void lotKeepsTheCodeOfThePickedCategory()
    {
        DbQuery add(m_app->module(), "ExeQuery");
        // Adds a second category, code 21, that is also shown as "대".
        add.setSql({"insert into c_zimok (xcode, xname, xmark)", " values (:aa, :bb, :cc)"});
        add.bind(":aa", "21");
        add.bind(":bb", "대");
        add.bind(":cc", "대지");
        add.execute();
        auto w = open<Tmz_insert>();
        pickFront(w.get(), scan("book.jpg"));
        auto* zimok = w->part<QComboBox>("zimok");
        auto* addButton = w->part<QPushButton>("suiButton4");
        typeRegion(w.get(), "41001");
        w->part<QLineEdit>("xjuso3")->setText("1");
        pick(zimok, "대");   // the first "대" of the list
        QTest::mouseClick(addButton, Qt::LeftButton);
        typeRegion(w.get(), "41001");
        w->part<QLineEdit>("xjuso3")->setText("2");
        zimok->setFocus();
        // End selects the last item of the list, which is the added "대".
        QTest::keyClick(zimok, Qt::Key_End);   // the last item: the other "대"
        QTest::mouseClick(addButton, Qt::LeftButton);
        QCOMPARE(w->lotList()->cell(0, 5), QString("대"));
        QCOMPARE(w->lotList()->cell(1, 5), QString("대"));
        dialogs().answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton1"), Qt::LeftButton);
        QCOMPARE(dialogs().texts("message").last(), QString("등록이 완료되었습니다."));
        // Lot 1 keeps 08 from the first "대", and lot 2 keeps 21.
        QCOMPARE(rows("select juso1, zimok from c_mzjuso order by juso1"), QStringList({"1|08", "2|21"}));
    }

    void categoryRemovedSinceListingIsRefused()
    {
        auto w = open<Tmz_insert>();
        pickFront(w.get(), scan("book.jpg"));
        addLot(w.get(), "41001", "1", "");
        DbQuery remove(m_app->module(), "ExeQuery");
        remove.setSql({"delete from c_zimok ", " where xcode = :aa"});
        // The category of the lot already listed is removed before registering.
        remove.bind(":aa", "08");   // "대"
        remove.execute();
        dialogs().answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton1"), Qt::LeftButton);
        QCOMPARE(dialogs().texts("message").last(), QString("지목을 선택하십시오!"));
        // The refusal comes before anything is written.
        QCOMPARE(rows("select name from c_mzfile"), QStringList());
    }

    void failedMoveTellsTheUserAndWritesNothing()
    {
        auto w = open<Tck_insert>();
        const QString file = scan("a.jpg");
        pickFront(w.get(), file);
        w->part<QLineEdit>("mdate")->setText("1990");
        addLot(w.get(), "41001", "1", "");
        w->lotList()->selectRow(0);
        markAt(w.get(), QPointF(50, 50));
        QFile::remove(file);   // gone before "등록"
        dialogs().answers << true;
        w->part<QPushButton>("suiButton1")->click();   // as the user does: the error box ends the handler
        // The last dialog shown is an error box.
        QCOMPARE(dialogs().shown.last().kind, QString("error"));
        QCOMPARE(rows("select name from c_ckfile"), QStringList());
        QCOMPARE(w->lotList()->dataRowCount(), 1);   // the entry stays for another try
    }

    // The window opens at 100%; a file picked with any of the three pickers is shown at the zoom
    // the clerk chose before, from the list or typed; a listed file or lot is shown at 100%.
    void zoomIsKeptFromPickToPick_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("chosen");   // an item of the list, or typed when no item
        QTest::addColumn<QString>("shown");
        QTest::newRow("front") << 0 << "suiButton7" << "200%" << "200%";
        QTest::newRow("attachment") << 1 << "suiButton11" << "50%" << "50%";
        // "150" is not an item, so it is typed, and the box shows it as "150%".
        QTest::newRow("index sheet") << 2 << "suiButton17" << "150" << "150%";
    }

    void zoomIsKeptFromPickToPick()
    {
        QFETCH(int, tab);
        QFETCH(QString, picker);
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        auto w = open<Tck_insert>();
        ImageViewerPane* viewer = w->viewer();
        QCOMPARE(viewer->ScaleCombo->currentText(), QString("100%"));
        QCOMPARE(viewer->scale(), 1.0);
        const QString first = scan("first.jpg", QSize(320, 240));
        const QString second = scan("second.jpg", QSize(500, 360));
        if (tab == 1) {   // attachments wait for a front and its lots
            dialogs().pickedPaths << first;
            QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
            // A lot is listed so the attachment picker can be used.
            addLot(w.get(), "41001", "1", "");
        }
        w->part<QTabWidget>("sel")->setCurrentIndex(tab);

        // An existing item is clicked in the list; otherwise the text is typed into the editable
        // box.
        if (viewer->ScaleCombo->findText(chosen) >= 0) {
            clickListItem(viewer->ScaleCombo, chosen);
        } else {
            QLineEdit* box = viewer->ScaleCombo->lineEdit();
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);   // the shown zoom selected
            QTest::keyClicks(box, chosen);
        }
        QCOMPARE(viewer->ScaleCombo->currentText(), shown);
        dialogs().pickedPaths << second;
        QTest::mouseClick(w->part<QPushButton>(picker), Qt::LeftButton);
        QCOMPARE(viewer->page().size(), QSize(500, 360));
        QCOMPARE(viewer->ScaleCombo->currentText(), shown);
        // The percent sign is dropped before comparing: "150%" gives 150.
        QCOMPARE(viewer->zoomPercent(), shown.chopped(1).toInt());
        QVERIFY(dialogs().texts("message").isEmpty());
    }

    void listedFilesShowAtHundredPercent()
    {
        auto w = open<Tck_insert>();
        ImageViewerPane* viewer = w->viewer();
        dialogs().pickedPaths << scan("front.jpg", QSize(320, 240)) << scan("back.jpg", QSize(200, 150));
        QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
        addLot(w.get(), "41001", "1", "");
        w->part<QTabWidget>("sel")->setCurrentIndex(1);
        QTest::mouseClick(w->part<QPushButton>("suiButton11"), Qt::LeftButton);
        QTest::mouseClick(w->part<QPushButton>("suiButton15"), Qt::LeftButton);

        // A zoom of 300% is chosen before a listed attachment is clicked.
        clickListItem(viewer->ScaleCombo, "300%");
        clickRow(w->attachmentList(), 0);
        QCOMPARE(viewer->page().size(), QSize(200, 150));
        QCOMPARE(viewer->ScaleCombo->currentText(), QString("100%"));
        QCOMPARE(viewer->zoomPercent(), 100);

        // A zoom of 25% is chosen before the lot row brings the front back.
        clickListItem(viewer->ScaleCombo, "25%");
        w->part<QTabWidget>("sel")->setCurrentIndex(0);
        clickRow(w->lotList(), 0);   // the front comes back
        QCOMPARE(viewer->page().size(), QSize(320, 240));
        QCOMPARE(viewer->ScaleCombo->currentText(), QString("100%"));
        QCOMPARE(viewer->zoomPercent(), 100);
    }

    // "출력" as the clerk presses it: the drawing window prints the page as a drawing, fitted and
    // stretched on the sheet, unless " 캡쳐출력" is ticked, then the captured view; both in black
    // and white whatever the colour setting. The area book window prints the captured view in
    // the colour set. Each print reaches the printer as one page holding the picture.
    void printButtonPrintsThePageOrTheCapture_data()
    {
        QTest::addColumn<bool>("drawing");
        QTest::addColumn<bool>("capture");
        QTest::addColumn<int>("colour");
        QTest::newRow("drawing, page") << true << false << PrintLayout::kMonochrome;
        QTest::newRow("drawing, capture") << true << true << PrintLayout::kMonochrome;
        // The area book prints the capture in colour, because colour is switched on in the
        // settings below.
        QTest::newRow("area book") << false << true << PrintLayout::kColour;
    }

    void printButtonPrintsThePageOrTheCapture()
    {
        QFETCH(bool, drawing);
        QFETCH(bool, capture);
        QFETCH(int, colour);
        {
            IniFile ini(m_app->iniPath());
            // Colour is switched on, so the black and white output of the drawing window is not
            // due to the setting.
            Settings(ini).setColor(true);
        }
        PdfPrints* prints = PdfPrints::install(m_app->appDir() + "prints");
        std::unique_ptr<DrawingInsert> w;
        if (drawing)
            w = open<Tck_insert>();
        else
            w = open<Tmz_insert>();
        dialogs().pickedPaths << scan("front.jpg", QSize(640, 480));
        QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
        auto* capck = w->part<QCheckBox>("capck");
        QCOMPARE(bool(capck), drawing);
        if (drawing) {
            QCOMPARE(capck->text(), QString(" 캡쳐출력"));
            QVERIFY(!capck->isChecked());
            if (capture)
                QTest::mouseClick(capck, Qt::LeftButton, {}, QPoint(8, capck->height() / 2));
            QCOMPARE(capck->isChecked(), capture);
        }
        auto* print = w->part<QPushButton>("suiButton3");
        QCOMPARE(print->text(), QString("출력"));
        QTest::mouseClick(print, Qt::LeftButton);

        QCOMPARE(prints->jobs.size(), 1);
        const PdfPrints::Job& job = prints->jobs[0];
        // A capture is sent as a preview job, and the page as a print job.
        QCOMPARE(job.kind, QString(capture ? "preview" : "print"));
        QCOMPARE(job.layout.stretch, !capture);
        QCOMPARE(job.layout.colorOption, colour);
        QCOMPARE(job.layout.picture().size(),
                 capture ? w->viewer()->view()->size() - QSize(17, 17) : QSize(640, 480));
        QCOMPARE(PdfCheck::pageCount(job.pdf), 1);
        QCOMPARE(PdfCheck::images(job.pdf).size(), 1);
        QCOMPARE(dialogs().texts("error"), QStringList());
        // The window stays open after printing.
        QVERIFY(w->isVisible());
    }

    // The drawing window's bar under the view runs while a file loads and is hidden afterwards:
    // from 50 for a picked file and for the front brought back by a lot row, from 60 for a
    // listed attachment. The area book window has none.
    void barRunsWhileAFileLoads()
    {
        // The area book window used here is destroyed again at the end of this statement.
        QVERIFY(!open<Tmz_insert>()->part<QProgressBar>("ImgBar"));
        auto w = open<Tck_insert>();
        auto* bar = w->part<QProgressBar>("ImgBar");
        QVERIFY(bar && bar->isHidden());
        // Records the values the bar takes, so ran can compare the run since its last call with
        // the expected one.
        LoadingBar loading(bar);
        const auto ran = [&](const QList<int>& expected) { return loading.ran(expected); };
        dialogs().pickedPaths << scan("front.jpg", QSize(320, 240)) << scan("back.jpg", QSize(200, 150));
        QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
        QVERIFY(ran({50, 100}));
        addLot(w.get(), "41001", "1", "");
        w->part<QTabWidget>("sel")->setCurrentIndex(1);
        QTest::mouseClick(w->part<QPushButton>("suiButton11"), Qt::LeftButton);
        QVERIFY(ran({50, 100}));
        // Adding the attachment shows the listed row, so a run from 60 is expected.
        QTest::mouseClick(w->part<QPushButton>("suiButton15"), Qt::LeftButton);   // the listed row is chosen
        QVERIFY(ran({60, 100}));
        clickRow(w->attachmentList(), 0);
        QVERIFY(ran({60, 100}));
        w->part<QTabWidget>("sel")->setCurrentIndex(0);
        clickRow(w->lotList(), 0);
        // The lot row brought back the 320x240 front.
        QCOMPARE(w->viewer()->page().size(), QSize(320, 240));
        QVERIFY(ran({50, 100}));
    }

    // A drawing keeps its picked name; a name too long to be stored and restored again is refused
    // in Korean when the clerk registers it, and the scan stays where it was.
    void tooLongKeptNameIsRefused()
    {
        // The name is 2 bytes, plus 13 times 15 UTF-8 bytes, plus 3, plus 4, which is 204, one
        // byte over the 203 allowed.
        const QString name = "ab" + QString("측량결과도").repeated(13) + "도.jpg";   // 204 bytes
        const QString front = scan(name);
        auto w = open<Tck_insert>();
        dialogs().pickedPaths << front;
        QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
        QCOMPARE(w->part<QLineEdit>("imgname")->text(), name);
        // The year and the number are typed key by key into each field after selecting its text.
        for (const auto& [field, typed] : {std::pair<const char*, const char*>{"mdate", "1985"}, {"mxno", "12"}}) {
            QLineEdit* edit = w->part<QLineEdit>(field);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
        }
        addLot(w.get(), "41001", "1", "");
        w->lotList()->selectRow(0);
        markAt(w.get(), QPointF(120, 80));
        dialogs().answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton1"), Qt::LeftButton);
        QCOMPARE(dialogs().texts("error"),
                 QStringList{"파일 이름이 너무 깁니다 (204바이트): 보관하고 복구할 때 붙는 이름까지 255바이트를 넘지 않도록 "
                             "203바이트 이하로 줄인 뒤 다시 선택하십시오: " + name});
        // The scan stays in the scan folder, and nothing is created under the archive root.
        QVERIFY(QFile::exists(front));
        QCOMPARE(Scans::filesUnder(m_ckRoot), QStringList());
        QCOMPARE(rows("select name from c_ckfile"), QStringList());
    }

    // A scan cut short (here a copy broken off soon after the scanner's preview picture, whose
    // own end marker is near the cut) is refused by each picker: nothing of it is taken, so no
    // lot can be listed on it and nothing is stored or moved.
    void cutShortScanIsNotTaken_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("nameBox");
        QTest::newRow("front") << 0 << "suiButton7" << "imgname";
        QTest::newRow("attachment") << 1 << "suiButton11" << "imgname2";
        QTest::newRow("index sheet") << 2 << "suiButton17" << "imgname3";
    }

    void cutShortScanIsNotTaken()
    {
        QFETCH(int, tab);
        QFETCH(QString, picker);
        QFETCH(QString, nameBox);
        // The broken scan's bytes are kept, to show at the end that no picker changed the file.
        const QString cut = BadFiles::write(m_scans + "cut.jpg", BadFiles::truncatedJpegAfterThumbnail());
        const QByteArray cutBytes = Scans::bytes(cut);
        auto w = open<Tck_insert>();
        if (tab == 1) {
            // The attachment tab needs a valid front and a lot before its picker can be used.
            dialogs().pickedPaths << scan("front.jpg");
            QTest::mouseClick(w->part<QPushButton>("suiButton7"), Qt::LeftButton);
            addLot(w.get(), "41001", "1", "");
        }
        w->part<QTabWidget>("sel")->setCurrentIndex(tab);
        dialogs().pickedPaths << cut;
        QTest::mouseClick(w->part<QPushButton>(picker), Qt::LeftButton);
        // The pick is refused with a single message, and the name box stays empty.
        QCOMPARE(dialogs().texts("message"), QStringList{"올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!"});
        QVERIFY(w->part<QLineEdit>(nameBox)->text().isEmpty());

        // Two yes answers are queued, so any question asked by mistake would be answered; the
        // check below shows none was asked.
        dialogs().answers << true << true;
        if (tab == 0) {
            addLot(w.get(), "41001", "1", "");
            QCOMPARE(dialogs().texts("message").last(), QString("도면을 선택하십시오!"));
            QVERIFY(!w->lotList()->hasData());
            QTest::mouseClick(w->part<QPushButton>("suiButton1"), Qt::LeftButton);
            QCOMPARE(dialogs().texts("message").last(), QString("도면을 선택하십시오!"));
        } else if (tab == 1) {
            // With no file taken, the attachment cannot be added.
            QVERIFY(!w->part<QPushButton>("suiButton15")->isEnabled());
        } else {
            w->part<QLineEdit>("idxno")->setText("12");
            QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
            QCOMPARE(dialogs().texts("message").last(), QString("도면을 선택하십시오!"));
        }
        QVERIFY(dialogs().texts("question").isEmpty());
        QCOMPARE(Scans::filesUnder(m_ckRoot), QStringList());
        QCOMPARE(Scans::bytes(cut), cutBytes);
        QCOMPARE(rows("select name from c_ckfile"), QStringList());
        QCOMPARE(rows("select name from c_ckidx"), QStringList());
    }
};

NURI_DB_TEST_MAIN(TestDrawingInsert)
#include "tstdb_drawing_insert.moc"
