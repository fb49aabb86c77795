/*
 * Checks how a drawing shown in a viewer pane is printed: the fitted layout, the options each
 * window takes from the settings, the zoom-ratio text, and whole print runs whose PDFs are
 * measured. `init` gives each test function a fresh temporary folder that serves as the program
 * folder. It also installs scripted dialogs, which answer questions from the `answers` queue and
 * record every text, and a print sink, which records each job's kind, layout and PDF. A test
 * writes the ini with `settings`, opens the page in a shown `Host` with `showing`, queues its
 * answers and then calls `PrintDrawingClick`. It inspects the recorded jobs and dialog texts, and
 * uses `render` to rasterise a job's PDF when it needs to measure where ink landed.
 */
#include "platform/inifile.h"
#include "platform/dberror.h"
#include "shell/settings.h"
#include "viewer/drawingprint.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/imageviewerpane.h"

#include "pdfprints.h"
#include "scripteddialogs.h"
#include "windowviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using DrawingPrint::Rule;

namespace {

// A viewing window reduced to its viewer pane.
struct Host {
    // Parent of the pane and the only owner it has, so the pane goes when the `Host` does.
    QWidget window;
    // Made in the constructor and parented to `window`.
    ImageViewerPane* pane = nullptr;

    Host(const QString& appDir, const QString& host)
    {
        // The window name picks the viewer's configuration, so the print rules under test are
        // those of that window.
        ViewerHostConfig config = viewerOfWindow(host);
        config.appDir = appDir;
        config.viewerScale = 9;   // 100%
        // `appDir` points at the test's temporary folder, where the pane's settings file and
        // scratch image are found.
        pane = new ImageViewerPane(config, &window);
        (new QVBoxLayout(&window))->addWidget(pane);
        // Fixed size, so the view's fit of the page does not depend on the desktop.
        window.resize(800, 700);
    }
};

// What a printed page shows: the part of the paper that is not white, as fractions of the
// paper, and the colour at its centre.
struct Rendered {
    // Size of the raster, which stands for the paper; the inked rectangle is divided by it to get
    // fractions.
    QSize paper;
    // Bounding box of every pixel darker than the white threshold; it stays empty on a blank page.
    QRect inked;
    // Left invalid when nothing is inked.
    QColor centre;
};

// Rasterises the first page of `pdf` at 30 pixels an inch with pdftoppm, then scans every pixel.
// It aborts the whole run if the tool is missing, takes more than 30 seconds or fails.
Rendered render(const QString& pdf)
{
    // With `-singlefile` pdftoppm writes exactly the prefix plus ".png", and the prefix here is
    // the PDF's own path.
    const QString png = pdf + ".png";
    QProcess p;
    p.start("pdftoppm", {"-r", "30", "-png", "-singlefile", pdf, pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("pdftoppm failed on %s", qPrintable(pdf));
    const QImage img(png);
    Rendered r{img.size(), {}, {}};
    // Unites one-pixel rectangles, so the result is the bounding box and not the pixel count: a
    // single dark speck in a corner widens it.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)).lightness() < 240)
                r.inked = r.inked.united(QRect(x, y, 1, 1));
    // Sampling the centre only makes sense when something is inked; otherwise `centre` stays
    // invalid.
    if (!r.inked.isEmpty())
        r.centre = QColor(img.pixel(r.inked.center()));
    return r;
}

} // namespace

// Each private slot is one test function; data functions feed rows to the slot of the same name
// without `_data`.
class TestDrawingPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Set anew in `init` before every test function.
    ScriptedDialogs* m_dialogs = nullptr;
    PdfPrints* m_prints = nullptr;

    // Trailing slash, because callers append file names directly, as in "zovizez.ini" and
    // "Tools/imgtemp.bmp".
    QString appDir() const { return m_dir->path() + '/'; }

    // Writes a solid-colour PNG into the temporary folder and returns its path. It aborts if
    // saving fails, so later checks never run on a missing page.
    QString picture(const QString& name, QSize size, QColor colour = Qt::red)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString file = m_dir->filePath(name);
        if (!img.save(file, "PNG"))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    // Writes colour, stretch (`pSize`) and print quality into the ini the pane reads. Quality
    // defaults to "300", which the edited-page test expects to see as the layout quality.
    void settings(bool colour, bool pSize, const QString& prnqrt = "300")
    {
        IniFile ini(appDir() + "zovizez.ini");
        Settings s(ini);
        s.setColor(colour);
        s.setPSize(pSize);
        s.setPrnQrt(prnqrt);
    }

    // The window must be exposed before the file is shown, so that the pane has a real size when
    // it fits the page.
    std::unique_ptr<Host> showing(const QString& kind, const QString& file)
    {
        auto h = std::make_unique<Host>(appDir(), kind);
        h->window.show();
        if (!QTest::qWaitForWindowExposed(&h->window))
            qFatal("host not shown");
        h->pane->ShowFile(file);
        return h;
    }

private slots:
    // Runs before each test function, so jobs, dialog texts and files never carry over between
    // tests or rows.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs::install();
        m_prints = PdfPrints::install(m_dir->filePath("prints"));
    }

    // Orientation from the page as shown; the box narrowed or lowered, never enlarged.
    void fit_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QRect>("box");
        // Page 4000 x 3000 in the 1115 x 786 landscape box: scaled to height 786 gives width 1048,
        // centred at (1115 - 1048) / 2 = 33.
        QTest::newRow("wide and high: shrunk to the height") << QSize(4000, 3000) << true << QRect(33, 0, 1048, 786);
        QTest::newRow("square: portrait") << QSize(3000, 3000) << false << QRect(0, 0, 786, 786);
        // Portrait box 786 x 1115: height 1115 gives width 1115 * 600 / 1400 = 477, centred at
        // (786 - 477) / 2 = 154.
        QTest::newRow("narrow and high") << QSize(600, 1400) << false << QRect(154, 0, 477, 1115);
        QTest::newRow("small: box kept") << QSize(500, 300) << true << QRect(0, 0, 1115, 786);
        // 2230 x 1000 is exactly twice 1115 x 500, so width limits and the box stays at the top
        // with height 500.
        QTest::newRow("wide, height fits") << QSize(2230, 1000) << true << QRect(0, 0, 1115, 500);
    }
    void fit()
    {
        QFETCH(QSize, page);
        QFETCH(bool, landscape);
        QFETCH(QRect, box);
        const PrintLayout l = DrawingPrint::layout(QImage(10, 10, QImage::Format_RGB32), page, {});
        QCOMPARE(l.landscape(), landscape);
        QVERIFY(!l.certified());
        QCOMPARE(l.imageBox(), box);
    }

    void options_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("pSize");
        QTest::addColumn<bool>("printsColour");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<int>("quality");
        // Rows hold window, drawing kind, colour and pSize settings, then the expected colour,
        // stretch and quality. The quality setting is always "600", so a 0 means the window does
        // not use it.
        QTest::newRow("Twd_view psize 0") << "Twd_view" << "" << true << false << true << false << 0;
        QTest::newRow("Tpd_view psize 1") << "Tpd_view" << "" << false << true << false << true << 0;
        QTest::newRow("Tmz_view always stretched") << "Tmz_view" << "" << true << false << true << true << 0;
        // For the change-resolution view, kinds ending in 도 or 도면 print unstretched, and any other
        // kind (the next rows) is stretched.
        QTest::newRow("Tidn_view drawing kind 도") << "Tidn_view" << "지적도" << false << false << false << false << 600;
        QTest::newRow("Tidn_view drawing kind 도면") << "Tidn_view" << "확정도면" << false << false << false << false << 600;
        QTest::newRow("Tidn_view other kind") << "Tidn_view" << "신청서" << false << false << false << true << 600;
        // Colour is set on but expected off, and stretch is expected on although pSize is off.
        QTest::newRow("Tck_insert ignores settings") << "Tck_insert" << "" << true << false << false << true << 0;
    }
    void options()
    {
        QFETCH(QString, window);
        QFETCH(QString, kind);
        QFETCH(bool, colour);
        QFETCH(bool, pSize);
        settings(colour, pSize, "600");
        IniFile ini(appDir() + "zovizez.ini");
        // A fresh `IniFile` reads back what `settings` wrote, so the options come from the stored
        // file and not from memory.
        const DrawingPrint::Options o = DrawingPrint::optionsFor(Rule::of(viewerOfWindow(window)), Settings(ini), kind);
        QTEST(o.colour, "printsColour");
        QTEST(o.stretch, "stretch");
        QTEST(o.quality, "quality");
        QCOMPARE(o.scalePercent, 100);
    }

    void ratioPercent()
    {
        QCOMPARE(DrawingPrint::ratioPercent("50%"), 50);
        // Spaces anywhere are dropped before parsing, so " 2 00 % " reads as 200.
        QCOMPARE(DrawingPrint::ratioPercent(" 2 00 % "), 200);
        // Empty text, a bare sign, non-digits, zero and negatives all raise `AppError` instead of
        // giving a default.
        for (const char* bad : {"", "%", "abc%", "0%", "-5%"})
            QVERIFY_THROWS_EXCEPTION(AppError, DrawingPrint::ratioPercent(bad));
        // A window with no print rule is refused with `AppError`.
        QVERIFY_THROWS_EXCEPTION(AppError, Rule::of(viewerOfWindow("Tcard_view")));
    }

    // The printed page itself: orientation, where the picture lands and its colour.
    void printedPage_data()
    {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("pSize");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("inkedWidth");   // of the paper's width
        // Stretched pages are expected to fill about 99% of the paper width whatever the picture's
        // size.
        QTest::newRow("landscape, colour, stretched") << QSize(1600, 1000) << true << true << true << 0.99;
        // Own size: the inked share is the picture width over the paper width, 400 / 793.7 = 0.50.
        QTest::newRow("portrait, black and white, own size") << QSize(400, 600) << false << false << false
                                                             << 400 / 793.7;
        QTest::newRow("portrait, stretched to the box") << QSize(400, 600) << false << true << false << 0.99;
        QTest::newRow("landscape, own size") << QSize(900, 300) << true << false << true << 900 / 1122.5;
    }
    void printedPage()
    {
        QFETCH(QSize, page);
        QFETCH(bool, colour);
        QFETCH(bool, pSize);
        QFETCH(bool, landscape);
        QFETCH(double, inkedWidth);
        settings(colour, pSize);
        const QString file = picture("page.png", page);
        auto h = showing("Twd_view", file);
        // The title gives the job's name in the queue, checked below.
        h->window.setWindowTitle("세부측량원도 조회");
        // Yes to the large-image question, the only question expected.
        m_dialogs->answers = {true};
        // Fields are: file, whether the list has rows, an optional value, a kind, and whether the
        // zoom ratio applies.
        PrintDrawingClick(h->pane, {file, true, std::nullopt, QString(), false});

        QCOMPARE(m_dialogs->texts("question"), QStringList{"대용량 이미지 출력입니다. 출력하겠습니까?"});
        QCOMPARE(m_prints->jobs.size(), 1);
        QCOMPARE(m_prints->jobs[0].kind, QString("print"));
        // A window that names no print is named in the queue by its title.
        QCOMPARE(m_prints->jobs[0].layout.jobTitle, QString("세부측량원도 조회 도면 출력"));
        const QSizeF paper = PdfCheck::pageSizePoints(m_prints->jobs[0].pdf);
        // Orientation is read from the PDF page size, not from the recorded layout.
        QCOMPARE(paper.width() > paper.height(), landscape);
        const Rendered r = render(m_prints->jobs[0].pdf);
        // A tolerance of 0.03 covers the 30-pixel-an-inch rasterisation and edge anti-aliasing.
        QVERIFY2(qAbs(double(r.inked.width()) / r.paper.width() - inkedWidth) < 0.03,
                 qPrintable(QString("inked %1 of %2").arg(r.inked.width()).arg(r.paper.width())));
        if (colour) {
            // The page was filled with pure red, so a colour print must stay strongly red at its
            // centre.
            QVERIFY(r.centre.red() > 200 && r.centre.green() < 80 && r.centre.blue() < 80);
        } else {
            // Grey as printed, stored as JPEG like a colour page.
            QVERIFY(qAbs(r.centre.red() - r.centre.green()) < 8 && qAbs(r.centre.green() - r.centre.blue()) < 8);
            QCOMPARE(PdfCheck::images(m_prints->jobs[0].pdf).value(0).encoding, QString("jpeg"));
        }
    }

    // Orientation and fit follow the page as the view shows it: a turned page is laid out turned
    // while the stored file prints as stored.
    void turnedPage()
    {
        settings(true, true);
        const QString file = picture("page.png", QSize(1600, 1000));
        auto h = showing("Twd_view", file);
        // The stored file is 1600 x 1000; turned, it is shown 1000 x 1600.
        h->pane->Rotate90();
        m_dialogs->answers = {true};
        PrintDrawingClick(h->pane, {file, true, std::nullopt, QString(), false});
        QCOMPARE(m_prints->jobs.size(), 1);
        const PrintLayout& l = m_prints->jobs[0].layout;
        QVERIFY(!l.landscape());
        // Portrait box 786 x 1115: height 1115 gives width 1115 * 1000 / 1600 = 697, centred at
        // (786 - 697) / 2 = 44.
        QCOMPARE(l.imageBox(), QRect(44, 0, 697, 1115));
        // The picture keeps the stored file's unturned size.
        QCOMPARE(l.picture().size(), QSize(1600, 1000));
    }

    void nothingPrinted_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("listHasRows");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("attachmentKind");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("prints");
        // Rows hold window, whether the list has rows, the answer given, the attachment kind, then
        // the expected count of questions and of prints.
        QTest::newRow("common: empty list") << "Tpd_view" << false << true << "" << 0 << 0;
        QTest::newRow("common: No") << "Tpd_view" << true << false << "" << 1 << 0;
        // Prints although the list is empty and the answer is No.
        QTest::newRow("Tmz_view: no list test, no question") << "Tmz_view" << false << false << "" << 0 << 1;
        QTest::newRow("Tck_view: attachment prints unasked") << "Tck_view" << true << false << "도면" << 0 << 1;
        // The back side asks, and with No nothing prints.
        QTest::newRow("Tck_view: back side asks") << "Tck_view" << true << false << "뒷면" << 1 << 0;
    }
    void nothingPrinted()
    {
        QFETCH(QString, window);
        QFETCH(bool, listHasRows);
        QFETCH(bool, yes);
        QFETCH(QString, attachmentKind);
        settings(false, true);
        const QString file = picture("page.png", QSize(300, 400));
        auto h = showing(window, file);
        m_dialogs->answers = {yes};
        DrawingPrintClick click{file, listHasRows, std::nullopt, QString(), false};
        // An empty kind leaves the click's attachment kind unset.
        if (!attachmentKind.isEmpty())
            click.attachmentKind = attachmentKind;
        PrintDrawingClick(h->pane, click);
        QTEST(int(m_dialogs->texts("question").size()), "questions");
        QTEST(int(m_prints->jobs.size()), "prints");
    }

    void emptyPageDoesNothing()
    {
        // Never shown and given no file, so the pane holds no page when the click arrives.
        Host h(appDir(), "Tmz_view");
        PrintDrawingClick(h.pane, {picture("p.png", QSize(10, 10)), true, {}, {}, false});
        QVERIFY(m_prints->jobs.isEmpty());
    }

    // The ratio option scales the whole fitted layout by the zoom box; unticked it stays whole.
    void ratioOption()
    {
        settings(false, true);
        const QString file = picture("page.png", QSize(1200, 900));
        auto h = showing("Twd_view", file);
        // Sets the zoom box's text directly; the print reads it through `ratioPercent`.
        h->pane->ScaleCombo->setEditText("50%");
        // One yes for each of the two clicks.
        m_dialogs->answers = {true, true};
        PrintDrawingClick(h->pane, {file, true, std::nullopt, QString(), true});
        PrintDrawingClick(h->pane, {file, true, std::nullopt, QString(), false});
        QCOMPARE(m_prints->jobs.size(), 2);
        QCOMPARE(m_prints->jobs[0].layout.scalePercent, 50);
        QCOMPARE(m_prints->jobs[1].layout.scalePercent, 100);
        const Rendered half = render(m_prints->jobs[0].pdf);
        // At 50% the inked area should end near the middle of the paper; 2 pixels allow for
        // rasterisation.
        QVERIFY(half.inked.right() < half.paper.width() / 2 + 2);
    }

    // A large JPEG scan printed with the ratio option carries as many pixels an inch as the
    // settings' print quality asks, at every zoom: at 200% the scan is decoded whole, not reduced
    // for the paper at 100%.
    void ratioOptionKeepsThePrintQuality_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("50%") << "50%";
        QTest::newRow("100%") << "100%";
        QTest::newRow("200%") << "200%";
    }

    void ratioOptionKeepsThePrintQuality()
    {
        QFETCH(QString, zoom);
        // Print quality 150 pixels an inch.
        settings(false, true, "150");
        // Twice the paper's 150-dpi pixels across: reduced by two for 100%, whole for 200%.
        QImage scan(3600, 2540, QImage::Format_Grayscale8);
        // Grayscale JPEG, so the page takes the scan path rather than a colour path.
        scan.fill(90);
        const QString file = m_dir->filePath("scan.jpg");
        QVERIFY(scan.save(file, "JPEG"));
        auto h = showing("Twd_view", file);
        h->pane->ScaleCombo->setEditText(zoom);
        m_dialogs->answers = {true, true};
        PrintDrawingClick(h->pane, {file, true, std::nullopt, QString(), true});
        QCOMPARE(m_prints->jobs.size(), 1);
        const QList<PdfCheck::Image> images = PdfCheck::images(m_prints->jobs[0].pdf);
        // A single embedded image, whose pixels an inch are measured from its placement.
        QCOMPARE(images.size(), 1);
        QVERIFY2(qAbs(images[0].ppiX - 150) <= 2,
                 qPrintable(QString("%1 ppi, %2 pixels wide").arg(images[0].ppiX).arg(images[0].width)));
    }

    // The change-resolution view reports a printer failure and carries on; the others leave it
    // to the error box. A file that cannot be read is never caught.
    void printerFailure()
    {
        settings(false, true);
        const QString file = picture("page.png", QSize(300, 400));
        auto h = showing("Tidn_view", file);
        // Failing prints raise a printer error and leave no job recorded.
        m_prints->failPrints = true;
        PrintDrawingClick(h->pane, {file, true, std::nullopt, "신청서", false});
        // The change-resolution view shows the printer message instead of throwing.
        QCOMPARE(m_dialogs->texts("message"), QStringList{"출력할 프린터 상태가 올바르지 않습니다!"});
        m_dialogs->answers = {true};
        // `Tpd_view` asks the large-image question first, hence the queued yes before its click.
        auto pd = showing("Tpd_view", file);
        QVERIFY_THROWS_EXCEPTION(AppError, PrintDrawingClick(pd->pane, {file, true, {}, {}, false}));

        m_prints->failPrints = false;
        // A missing file throws even in the view that catches printer failures, and adds no
        // message.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 PrintDrawingClick(h->pane, {m_dir->filePath("missing.jpg"), true, {}, "신청서", false}));
        QCOMPARE(m_dialogs->texts("message").size(), 1);
        QVERIFY(m_prints->jobs.isEmpty());
    }

    // The edited page prints through ScratchImage: in the change-resolution view when "수정출력"
    // is ticked, always in the survey drawing registration (black and white there).
    void editedPage()
    {
        settings(true, true);
        const QString stored = picture("page.png", QSize(300, 400), Qt::red);
        // Scratch copy of the edited page; printing through it creates it.
        const QString scratch = appDir() + "Tools/imgtemp.bmp";

        auto h = showing("Tidn_view", stored);
        // With `CheckBox1` unticked, the stored file is printed and no scratch file appears.
        PrintDrawingClick(h->pane, {stored, true, std::nullopt, "신청서", false});
        QVERIFY(!QFile::exists(scratch));
        QVERIFY(h->pane->CheckBox1);
        h->pane->CheckBox1->setChecked(true);
        PrintDrawingClick(h->pane, {stored, true, std::nullopt, "신청서", false});
        QVERIFY(QFile::exists(scratch));

        QFile::remove(scratch);
        auto insert = showing("Tck_insert", stored);
        // No file and no list rows: the insert view prints the scratch image anyway.
        PrintDrawingClick(insert->pane, {QString(), false, std::nullopt, QString(), false});
        QVERIFY(QFile::exists(scratch));
        QCOMPARE(m_prints->jobs.size(), 3);
        QCOMPARE(m_prints->jobs[0].layout.colorOption, int(PrintLayout::kColour));
        // Quality 300 comes from the default print quality in `settings`.
        QCOMPARE(m_prints->jobs[0].layout.quality, 300);
        QCOMPARE(m_prints->jobs[2].layout.colorOption, int(PrintLayout::kMonochrome));
        QVERIFY(m_prints->jobs[2].layout.stretch);
        // The insert view's job keeps quality 0 whatever the settings say.
        QCOMPARE(m_prints->jobs[2].layout.quality, 0);
    }
};

QTEST_MAIN(TestDrawingPrint)
#include "tst_drawingprint.moc"
