/*
 * Runs the land-register card viewer end to end, as a user clicks and types in it. init builds a
 * fresh application fixture with demo reference data, a clerk and a viewer user, an archive folder
 * adopted as root, save-folder and footer settings, and three level-3 classifications. It then
 * registers seven scanned pages under lots 12 and 13 and installs PdfPrints to capture each print
 * or preview as a job. Each test starts the main window as one user, opens the viewer, searches a
 * main number and double-clicks a result row. It then checks the captured jobs and their PDFs, the
 * viewer's page size, the grid and the dialogs. cleanup clears the document opener before dropping
 * the main window and then the fixture.
 */
#include "land_registers/cardpages.h"
#include "land_registers/ui/card_viewu.h"
#include "land_registers/ui/cardlotpanel.h"
#include "platform/archiveroot.h"
#include "platform/inifile.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/docexport.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include "testrows.h"
#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"
#include "pdfprints.h"
#include "zipentries.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using Op = ViewFormOutput::Op;

// Test state is rebuilt by init before every test and torn down by cleanup, so no test sees pages,
// prints or settings left by another.
class TestCardView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Created by start(); cleanup resets it before m_app, which it was started from.
    std::unique_ptr<Tmain> m_main;
    // Set by PdfPrints::install in init; its jobs list records every print and preview in order,
    // and setting failPrints makes printing fail.
    PdfPrints* m_prints = nullptr;
    QString m_archive, m_scans;
    QMap<QString, int> m_level3;   // level-3 name -> code
    // Counts scans written by page(), naming them s0.jpg, s1.jpg and so on and picking their
    // colour; init sets it back to 0.
    int m_scanNo = 0;

    // Adds a row through insertRow and returns its new key from the key column, which init chains
    // from c_gubun1 through c_gubun2 to c_gubun3.
    qint64 insert(const QString& table, const QString& key, const QStringList& columns, const QVariantList& values)
    {
        return insertRow(m_app->module(), table, columns, values, key);
    }

    // Each page is told apart by its width.
    void page(const QString& main, const QString& level3, int side, int width, const QString& name = QString())
    {
        // Only the red part varies, cycling through eight steps: scan 9 gets red 30 * (9 % 8) =
        // 30.
        const QRgb colour = qRgb(30 * (m_scanNo % 8), 120, 200);
        // The counter is read before it is incremented, so the first page of a run is s0.jpg.
        const QString file = m_scans + QString("s%1.jpg").arg(m_scanNo++);
        // Every page is 1600 high, so the widths the tests compare are what tell pages apart.
        Scans::write(file, QSize(width, 1600), colour, "JPG");
        // Region 41001, the level-3 code looked up by name (0 for an unknown name), no sub number,
        // and side 0 or 1 as the front/back flag.
        CardPages::registerPage(m_app->module(), m_archive,
                                CardPages::Fields{"41001", m_level3.value(level3), main, "", name, side}, file);
    }

    Tcard_view* open()
    {
        // The viewer is the child opened by "N2Click"; a failed cast stops the test at the assert.
        auto* w = qobject_cast<Tcard_view*>(m_main->openChild("N2Click"));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    void search(Tcard_view* w, const QString& main)
    {
        // The main number goes into xjuso3 and xjuso4 is cleared before suiButton18 runs the
        // search.
        w->part<QLineEdit>("xjuso3")->setText(main);
        w->part<QLineEdit>("xjuso4")->clear();
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }

    void doubleClick(Tcard_view* w, int row)
    {
        CodeGrid* g = w->results();
        // Centre of the row's first cell, in viewport coordinates, where the mouse events are
        // sent.
        const QPoint at = g->visualRect(g->model()->index(row, 0)).center();
        // The view opens only an item it saw pressed first.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    }

    QList<int> printedWidths() const
    {
        QList<int> out;
        // One width per captured job, in the order printed, compared against the widths given to
        // page() in init.
        for (const PdfPrints::Job& j : m_prints->jobs)
            out << j.layout.picture().width();
        return out;
    }

    void settings(const std::function<void(Settings&)>& change)
    {
        // Opens the app's ini file and applies the change through Settings. The tests call this
        // before start(), so the change is in place when the window opens.
        IniFile ini(m_app->iniPath());
        Settings s(ini);
        change(s);
    }

    void start(const QString& id)
    {
        // Logs in with the password "pw" that init gave both users.
        m_main = m_app->startAs(id, "pw");
        m_main->show();
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        // The clerk gets level 1 and the viewer level 2; hideOutputButtonsByRole shows that only
        // the clerk has the output buttons.
        m_app->addUser("clerk", "pw", 1);
        m_app->addUser("viewer", "pw", 2);
        m_archive = m_app->appDir() + "archive/";
        m_scans = m_app->appDir() + "scans/";
        QDir().mkpath(m_archive);
        // The archive folder becomes the root that stored page paths are resolved against.
        ArchiveRoot::adopt(m_archive);
        QDir().mkpath(m_scans);
        settings([this](Settings& s) {
            s.setSaveDir(DocKind::Card, m_archive);
            // newUserPrintsACertifiedCopy expects this footer text in the certified copy's PDF.
            s.setFooter("한울도 나래군수", true, true);
        });
        // Builds the classification chain: one c_gubun1 row, a c_gubun2 row under it, and three
        // c_gubun3 rows under that, keeping each level-3 name's code in m_level3.
        const qint64 land = insert("c_gubun1", "code1", {"name1"}, {"토지"});
        const qint64 card = insert("c_gubun2", "code2", {"code1", "name2"}, {land, "카드"});
        for (const QString& n : QStringList{"토지카드", "임야카드", "공유지연명부"})
            m_level3.insert(n, int(insert("c_gubun3", "code3", {"code2", "name3"}, {card, n})));
        // Restarts scan numbering so file names and colours are the same in every test.
        m_scanNo = 0;
        // Lot 12, listed by classification and side: 토지카드 front and back, 임야카드 front, the
        // roster's fronts 갑 and 을, its back 갑.
        page("12", "토지카드", 0, 2400);
        page("12", "토지카드", 1, 2410);
        page("12", "임야카드", 0, 1000);
        page("12", "공유지연명부", 0, 1100, "갑");
        page("12", "공유지연명부", 1, 1200, "갑");
        page("12", "공유지연명부", 0, 1300, "을");
        // Lot 13's single page (width 1400) is what pageToWord exports and what the arrow step
        // finds.
        page("13", "토지카드", 0, 1400);
        // Print and preview jobs are captured from here on; the seven pages above are only
        // registered and print nothing.
        m_prints = PdfPrints::install(m_app->appDir() + "prints");
    }

    void cleanup()
    {
        DocExport::setOpener(nullptr);
        m_main.reset();
        m_app.reset();
    }

    // A new user finds a registered page, views it and prints it as a certified copy.
    void newUserPrintsACertifiedCopy()
    {
        start("clerk");
        Tcard_view* w = open();
        QCOMPARE(w->windowTitle(), QString("토지대장 조회"));
        search(w, "12");
        // Lot 12 has six registered pages; lot 13's page is not listed.
        QCOMPARE(w->results()->dataRowCount(), 6);
        // Searching only fills the grid; nothing shows until a row is opened.
        QVERIFY(w->viewer()->isEmpty());
        doubleClick(w, 0);
        // Row 0 is the 토지카드 front, registered 2400 wide.
        QCOMPARE(w->viewer()->page().size(), QSize(2400, 1600));
        w->part<QCheckBox>("oneck")->setChecked(true);
        // F9 prints the shown page, giving one job.
        QTest::keyClick(w, Qt::Key_F9);

        QCOMPARE(m_prints->jobs.size(), 1);
        const PdfPrints::Job& job = m_prints->jobs[0];
        QCOMPARE(job.kind, QString("print"));
        // A page wider than 1600 prints with Tprint_lw, as printTakesTheOtherSide also checks.
        QCOMPARE(job.layout.name(), QString("Tprint_lw"));
        // 2400 x 1600 into 1065 x 659: h = 710 > 659, so w = 988, moved right by 38.
        QCOMPARE(job.layout.imageBox(), QRect(25 + 38, 25, 988, 659));
        QCOMPARE(job.layout.picture().format(), QImage::Format_Mono);
        const QString text = PdfCheck::text(job.pdf);
        // The copy's date is today's date in the Korean text form that P8_Lib::DateToKoreanText
        // produces from yyyyMMdd.
        const QString today = P8_Lib::DateToKoreanText(QDate::currentDate().toString("yyyyMMdd"));
        for (const QString& s : {QString("토지대장에 의하여 작성한 등본입니다."), today, QString("한울도 나래군수"),
                                 QString("담당자"), QString("사용자"), QString("031-000-0000")})
            QVERIFY2(text.contains(s), qPrintable(s + " missing in: " + text));
        const QList<PdfCheck::Image> images = PdfCheck::images(job.pdf);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].color, QString("gray"));
        // The print must not raise an error dialog.
        QVERIFY(m_app->dialogs()->texts("error").isEmpty());
        w->close();
    }

    // A scan as the office makes them (A4 at 300 dpi unless a larger size is asked): paper
    // shading from top to bottom, a tinted title band, ruled boxes and rows of writing, with the
    // soft edges a scanner's optics leave (drawn at half the size and enlarged).
    static QImage registerScan(QSize size)
    {
        // Drawn at half size and enlarged at the end, which softens the edges.
        QImage half(size / 2, QImage::Format_RGB32);
        QPainter p(&half);
        // Drawing coordinates always span 1240 x 1754, A4 at 150 dpi. For the A4 rows the half
        // image is exactly that size, so the scale is 1. For 4400 x 6224 it is about 1.77 across.
        p.scale(half.width() / 1240.0, half.height() / 1754.0);
        QLinearGradient paper(0, 0, 0, 1754);
        paper.setColorAt(0, QColor(250, 246, 236));
        paper.setColorAt(1, QColor(214, 210, 200));
        p.fillRect(QRect(0, 0, 1240, 1754), paper);
        p.fillRect(QRect(75, 75, 1090, 150), QColor(205, 220, 240));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(20, 20, 20), 2));
        // Eighteen horizontal rules, every 80 px from 260 to 1620.
        for (int y = 260; y < 1650; y += 80)
            p.drawLine(75, y, 1165, y);
        // Five vertical rules at x = 75, 347, 619, 891 and 1163.
        for (int x = 75; x <= 1165; x += 272)
            p.drawLine(x, 260, x, 1630);
        QFont font;
        font.setPixelSize(28);
        p.setFont(font);
        p.setPen(QColor(30, 40, 110));
        // One line of text 45 px below each rule. For y = 305 it reads "38번지" and "915㎡" (305 / 8
        // and 305 * 3).
        for (int y = 305; y < 1650; y += 80)
            p.drawText(90, y, QString("토지대장 %1번지 지목 대 면적 %2㎡").arg(y / 8).arg(y * 3));
        p.end();
        // Smooth scaling back to full size blurs the sharp half-size strokes.
        return half.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    // A clerk prints a large register page as a certified copy: the PDF carries it at the print
    // quality ([print] prnqrt, at most 600 dpi), grey and colour pages as JPEG, a black-and-white
    // copy as a 1-bit picture, and the page looks as the scan does at that resolution.
    void certifiedCopyAtThePrintQuality_data()
    {
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("black");
        QTest::addColumn<QString>("prnqrt");
        QTest::addColumn<int>("ppi");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QSize>("size");
        // A4 at 300 dpi.
        const QSize a4(2480, 3508);
        QTest::newRow("grey") << false << false << "" << 300 << "jpeg" << 8 << a4;
        QTest::newRow("colour") << true << false << "" << 300 << "jpeg" << 8 << a4;
        QTest::newRow("black and white") << false << true << "" << 300 << "ccitt" << 1 << a4;
        // A scan larger than A4 at 300 dpi, so there are enough pixels for a print quality above
        // 300.
        QTest::newRow("prnqrt 900 prints at 600") << false << false << "900" << 600 << "jpeg" << 8 << QSize(4400, 6224);
        QTest::newRow("prnqrt 150") << true << false << "150" << 150 << "jpeg" << 8 << a4;
    }

    void certifiedCopyAtThePrintQuality()
    {
        QFETCH(bool, colour);
        QFETCH(bool, black);
        QFETCH(QString, prnqrt);
        QFETCH(int, ppi);
        QFETCH(QString, encoding);
        QFETCH(int, bits);
        QFETCH(QSize, size);
        const QImage scan = registerScan(size);
        const QString file = m_scans + "register.jpg";
        QVERIFY(scan.save(file, "JPG", 95));
        // Registered under main number 20, which no page from init uses, so the search finds only
        // this scan.
        CardPages::registerPage(m_app->module(), m_archive,
                                CardPages::Fields{"41001", m_level3.value("토지카드"), "20", "", "", 0}, file);
        settings([&](Settings& s) {
            s.setColor(colour);
            // An empty prnqrt leaves the setting untouched; those rows expect 300 ppi.
            if (!prnqrt.isEmpty())
                s.setPrnQrt(prnqrt);
        });
        start("clerk");
        Tcard_view* w = open();
        search(w, "20");
        doubleClick(w, 0);
        // The viewer shows the scan at its full size, unscaled.
        QCOMPARE(w->viewer()->page().size(), scan.size());
        w->part<QCheckBox>("oneck")->setChecked(true);
        w->part<QCheckBox>("blackck")->setChecked(black);
        QTest::mouseClick(w->part<QToolButton>("suiButton13"), Qt::LeftButton);
        // The window is closed before the job is checked; the job was already captured when
        // suiButton13 was clicked.
        w->close();
        QCOMPARE(m_prints->jobs.size(), 1);
        const PdfPrints::Job& job = m_prints->jobs[0];
        // Every row of this test, A4 or the larger size, prints with Tprint_lh.
        QCOMPARE(job.layout.name(), QString("Tprint_lh"));

        const QList<PdfCheck::Image> images = PdfCheck::images(job.pdf);
        QCOMPARE(images.size(), 1);
        // The picture's resolution must be within 2 ppi of the expected value on both axes.
        QVERIFY2(qAbs(images[0].ppiX - ppi) <= 2 && qAbs(images[0].ppiY - ppi) <= 2,
                 qPrintable(QString("%1 x %2 ppi").arg(images[0].ppiX).arg(images[0].ppiY)));
        QCOMPARE(images[0].encoding, encoding);
        QCOMPARE(images[0].bitsPerComponent, bits);
        // Pixels are compared only for grey and colour pages at 300 ppi.
        if (black || ppi != 300)
            return;
        // The page drawn at 300 dpi against the scan scaled to its place on a 300 dpi page, over
        // the picture's box (its edges aside).
        const QImage printed = PdfCheck::render(job.pdf, 300, !colour);
        const QRectF mm = job.layout.pictureRectMm();
        // Millimetres become 300-dpi pixels: divide by 25.4 and multiply by 300, so 25.4 mm
        // becomes 300 px.
        const QRectF at(mm.topLeft() / 25.4 * 300, mm.size() / 25.4 * 300);
        QImage expected(printed.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        QPainter p(&expected);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(at, scan);
        p.end();
        // Leaves out 3 px on each side of the picture, where resampling differs.
        const QRect box = at.toRect().adjusted(3, 3, -3, -3);
        // Both images are cut to the same box in the same format; 30 dB is the bar for "looks as
        // the scan does".
        const double db = PdfCheck::psnr(printed.copy(box), expected.convertToFormat(printed.format()).copy(box));
        QVERIFY2(db > 30, qPrintable(QString("PSNR %1 dB").arg(db)));
    }

    // Width of the picture that "MicroSoft Word로 보내기" put into the document, clicked as a
    // person does; the desktop's program is stood in for.
    int wordExportWidth(Tcard_view* w)
    {
        QStringList opened;
        // Records the path and reports success, so no desktop program is launched.
        DocExport::setOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        // Answers yes to the question the export asks.
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->output()->button(Op::ImageToWord), Qt::LeftButton);
        // Returns -1 unless exactly one document was opened, which makes the caller's comparison
        // fail.
        if (opened.size() != 1)
            return -1;
        const QMap<QString, QByteArray> entries = ZipEntries::read(opened[0]).data;
        QImage embedded;
        // Prefers the JPEG entry and falls back to PNG. If neither exists the image stays null and
        // its width is 0.
        embedded.loadFromData(entries.value("word/media/image1.jpeg", entries.value("word/media/image1.png")));
        return embedded.width();
    }

    // "출력" prints the selected side first, then the other side of its card; the selection stays
    // on the page shown, so the export that follows takes that page.
    void printTakesTheOtherSide_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("widths");
        // Rows 0 and 1 are the 토지카드 front (2400) and back (2410). Row 2 is the 임야카드 front (1000),
        // which has no back.
        QTest::newRow("front") << 0 << QList<int>{2400, 2410};
        QTest::newRow("back") << 1 << QList<int>{2410, 2400};
        QTest::newRow("front without back") << 2 << QList<int>{1000};
    }

    void printTakesTheOtherSide()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, widths);
        start("clerk");
        Tcard_view* w = open();
        search(w, "12");
        doubleClick(w, row);
        // Selects the opened row so the test can check that printing leaves the selection on it.
        w->results()->selectRow(row);
        w->viewer()->CheckBox1->setChecked(true);
        QTest::mouseClick(w->part<QToolButton>("suiButton13"), Qt::LeftButton);
        QCOMPARE(printedWidths(), widths);
        for (const PdfPrints::Job& j : m_prints->jobs) {
            QCOMPARE(PdfCheck::pageCount(j.pdf), 1);
            // Each side is its own one-page PDF, laid out as Tprint_lw when wider than 1600 and
            // Tprint_lh otherwise.
            QCOMPARE(j.layout.name(), QString(j.layout.picture().width() > 1600 ? "Tprint_lw" : "Tprint_lh"));
        }
        // CheckBox1 stays checked only when a single page was printed; after a two-sided print it
        // is cleared.
        QCOMPARE(w->viewer()->CheckBox1->isChecked(), widths.size() == 1);
        QCOMPARE(w->results()->selectedRow(), row);
        QCOMPARE(w->viewer()->page().size().width(), widths[0]);
        // The Word export takes the page still shown, the one first printed.
        QCOMPARE(wordExportWidth(w), widths[0]);
        w->close();
    }

    void rosterBundle_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QList<int>>("widths");
        // Row 4 is the roster's front 을 (1300). Yes prints the bundle: front 갑 1100, front 을 1300,
        // back 갑 1200. No prints only the shown page.
        QTest::newRow("yes") << true << QList<int>{1100, 1300, 1200};
        QTest::newRow("no") << false << QList<int>{1300};
    }

    void rosterBundle()
    {
        QFETCH(bool, yes);
        QFETCH(QList<int>, widths);
        start("clerk");
        Tcard_view* w = open();
        search(w, "12");
        doubleClick(w, 4);
        m_app->dialogs()->answers << yes;
        w->printAction()->trigger();
        // Exactly one question is asked, and with this wording.
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList{"선택한 공유지연명부를 한 묶음 출력하겠습니까?"});
        QCOMPARE(printedWidths(), widths);
        QCOMPARE(w->results()->selectedRow(), 4);
        // The viewer still shows the row-4 page after the bundle.
        QCOMPARE(w->viewer()->page().size().width(), 1300);
        w->close();
    }

    // The split prints take the viewer's page; the full page has no footer and the print quality.
    void halvesAndFullPage()
    {
        // Print quality 150, which the full-page print must carry.
        settings([](Settings& s) { s.setPrnQrt("150"); });
        start("clerk");
        Tcard_view* w = open();
        search(w, "12");
        doubleClick(w, 0);
        // After rotation the 2400 x 1600 page is 1600 wide, so each split print is 800 wide; N13
        // and N14 together give three jobs.
        w->viewer()->Rotate90();
        const auto item = [w](const char* name) { return w->viewer()->PopupMenu->findChild<QAction*>(name); };
        QVERIFY(item("N13") && item("N14") && item("N11") && item("N7"));
        item("N13")->trigger();
        item("N14")->trigger();
        QCOMPARE(printedWidths(), QList<int>({800, 800, 800}));
        for (const PdfPrints::Job& j : m_prints->jobs)
            QCOMPARE(j.layout.name(), QString("Tprint_lh"));

        // suiButton4 prints the full page as one more job.
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        const PrintLayout& full = m_prints->jobs.last().layout;
        QCOMPARE(full.name(), QString("Tprint_h"));
        QCOMPARE(full.quality, 150);
        // No parts in the layout means no footer.
        QVERIFY(full.parts().isEmpty());
        QCOMPARE(full.picture().format(), QImage::Format_Mono);

        // With printing failing, the user gets the printer-state message and no error dialog.
        m_prints->failPrints = true;
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"출력할 프린터 상태가 올바르지 않습니다!"});
        QVERIFY(m_app->dialogs()->texts("error").isEmpty());
        w->close();
    }

    // By keys alone: the main number and Enter three times search, the found pages take the
    // focus, and Enter on a row opens it as a double click does.
    void foundPageOpensWithEnter()
    {
        start("clerk");
        Tcard_view* w = open();
        auto* main = w->part<QLineEdit>("xjuso3");
        QTest::mouseClick(main, Qt::LeftButton);
        QTest::keyClicks(main, "12");
        // The first Enter leaves the main-number field.
        QTest::keyClick(main, Qt::Key_Return);
        // The second Enter lands on the search button suiButton18.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->part<QPushButton>("suiButton18"));
        // The third Enter runs the search and hands the focus to the results grid.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w->results()->dataRowCount(), 6);
        QCOMPARE(QApplication::focusWidget(), w->results());
        QVERIFY(w->viewer()->isEmpty());
        // Two steps down from row 0 reach row 2, the 임야카드 page (1000 x 1600).
        QTest::keyClick(w->results(), Qt::Key_Down);
        QTest::keyClick(w->results(), Qt::Key_Down);
        QTest::keyClick(w->results(), Qt::Key_Return);
        QCOMPARE(w->viewer()->page().size(), QSize(1000, 1600));
        QCOMPARE(m_app->dialogs()->texts("message") + m_app->dialogs()->texts("error"), QStringList());
        w->close();
    }

    // The lot search only finds the pages; the window lists them, with the name column only for a
    // name prefix, and says how many in the list's caption.
    void lotSearchFindsAndTheWindowLists()
    {
        start("clerk");
        Tcard_view* w = open();
        auto* box = qobject_cast<QGroupBox*>(w->results()->parentWidget());
        QVERIFY(box);
        w->part<QLineEdit>("xjuso3")->setText("12");
        w->part<QLineEdit>("xjuso5")->setText("갑");
        // findPages only searches, leaving the grid empty and the caption without a count. Name
        // prefix 갑 matches the roster's front and back 갑.
        const QList<FoundPage> found = w->lotSearch()->findPages();
        QCOMPARE(found.size(), 2);
        for (const FoundPage& f : found)
            QCOMPARE(f.shown.name, QString("갑"));
        QCOMPARE(w->results()->dataRowCount(), 0);
        QCOMPARE(box->title(), QString("검색된 토지대장"));

        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(w->results()->dataRowCount(), 2);
        // Column 4, the name column, shows only when a name prefix was given.
        QVERIFY(!w->results()->isColumnHidden(4));
        QCOMPARE(box->title(), QString("검색된 토지대장 (2건)"));
        w->part<QLineEdit>("xjuso5")->clear();
        search(w, "12");
        QCOMPARE(w->results()->dataRowCount(), 6);
        QVERIFY(w->results()->isColumnHidden(4));
        QCOMPARE(box->title(), QString("검색된 토지대장 (6건)"));
        w->close();
    }

    // The preview shows the copy in colour whatever "흑백출력" says; "다시 열기" drops the edits.
    void previewAndReopen()
    {
        start("clerk");
        Tcard_view* w = open();
        search(w, "12");
        // Row 2 is 1000 x 1600; after Rotate90 the viewer holds it as 1600 x 1000.
        doubleClick(w, 2);
        w->viewer()->Rotate90();
        // N11 previews, giving a "preview" job in colour.
        w->viewer()->PopupMenu->findChild<QAction*>("N11")->trigger();
        QCOMPARE(m_prints->jobs.size(), 1);
        QCOMPARE(m_prints->jobs[0].kind, QString("preview"));
        QVERIFY(m_prints->jobs[0].layout.picture().format() != QImage::Format_Mono);
        QCOMPARE(w->viewer()->page().size(), QSize(1600, 1000));
        // N7 reopens the page, dropping the rotation.
        w->viewer()->PopupMenu->findChild<QAction*>("N7")->trigger();
        QCOMPARE(w->viewer()->page().size(), QSize(1000, 1600));
        w->close();
    }

    void nothingPrintsWithoutAPage()
    {
        start("clerk");
        Tcard_view* w = open();
        search(w, "12");
        // No row has been opened, so the print action, suiButton4 and the N13 split each have
        // nothing to print.
        w->printAction()->trigger();
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        w->viewer()->PopupMenu->findChild<QAction*>("N13")->trigger();
        QVERIFY(m_prints->jobs.isEmpty());
        w->close();
    }

    // Page to Word takes archive root + the folder-and-name column.
    void pageToWord()
    {
        QStringList opened;
        DocExport::setOpener([&](const QString& path) {
            opened << path;
            return true;
        });
        start("clerk");
        Tcard_view* w = open();
        // Lot 13 has the one page, 1400 wide.
        search(w, "13");
        doubleClick(w, 0);
        m_app->dialogs()->answers << true;
        w->output()->button(Op::ImageToWord)->click();
        QCOMPARE(opened.size(), 1);
        QImage embedded;
        QVERIFY(embedded.loadFromData(ZipEntries::read(opened[0]).data.value("word/media/image1.jpeg")));
        QCOMPARE(embedded.width(), 1400);

        // Once the archive folder is gone, the stored path finds no file, and the export reports
        // it instead of opening anything.
        QDir(m_archive).removeRecursively();
        m_app->dialogs()->answers << true;
        w->output()->button(Op::ImageToWord)->click();
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"토지대장을 찾을 수 없습니다! 담당자에게 문의하십시오."});
        w->close();
    }

    void hideOutputButtonsByRole_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("outputs");
        QTest::newRow("일반관리자") << "clerk" << true;
        QTest::newRow("일반사용자") << "viewer" << false;
    }

    void hideOutputButtonsByRole()
    {
        QFETCH(QString, login);
        QFETCH(bool, outputs);
        start(login);
        Tcard_view* w = open();
        // These four output buttons show only for the clerk.
        for (const char* name : {"suiButton7", "suiButton12", "suiButton10", "suiButton11"})
            QCOMPARE(w->part<QToolButton>(name)->isVisible(), outputs);
        // suiButton15 and suiButton13 show for both users.
        QVERIFY(w->part<QToolButton>("suiButton15")->isVisible());
        QVERIFY(w->part<QToolButton>("suiButton13")->isVisible());
        search(w, "12");
        doubleClick(w, 0);
        // A capture print also makes a job only for the clerk.
        w->output()->action(Op::CapturePrint)->trigger();
        QCOMPARE(m_prints->jobs.size(), outputs ? 1 : 0);
        w->close();
    }

    void arrowsStepToTheNextLot()
    {
        start("clerk");
        Tcard_view* w = open();
        search(w, "12");
        // The arrow steps from lot 12 to the next registered main number, 13, and searches it,
        // finding its single page.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton1"), Qt::LeftButton);
        QCOMPARE(w->part<QLineEdit>("xjuso3")->text(), QString("13"));
        QCOMPARE(w->results()->dataRowCount(), 1);
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestCardView)
#include "tstdb_card_view.moc"
