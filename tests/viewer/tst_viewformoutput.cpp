/*
 * Drives the viewer's output actions (screen capture print, save and Word export, page export to
 * Word and to an ODT document, printer choice) through a minimal host window, with dialogs,
 * printing and document opening replaced by recording fakes. Each test gets a fresh temporary
 * application directory from init, builds a shown Host whose pane already displays a stored red
 * page, then calls actions or clicks buttons. Results are read back from the recorded print jobs,
 * dialog texts and opened paths, or by unzipping the written documents. Dialog answers and picked
 * paths must be queued before the action that consumes them.
 */
#include "viewer/docexport.h"
#include "viewer/printerchoice.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include "pdfprints.h"
#include "scripteddialogs.h"
#include "zipentries.h"
#include "windowviewer.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using Op = ViewFormOutput::Op;

// A viewing window reduced to what the outputs need: the viewer pane and the output actions
// of the land-register view.
struct Host {
    // Parent of the pane, the output buttons and their layout; ownership of all of them follows
    // from it.
    QWidget window;
    ImageViewerPane* pane = nullptr;
    ViewFormOutput* output = nullptr;
    // Path handed to the output by storedFile; tests reassign it to point at a missing or larger
    // scan.
    QString stored;

    // loginPower is passed through unchanged; HideOutputButtons, called later by shownHost, is
    // what applies it.
    Host(const QString& appDir, int loginPower)
    {
        ViewerHostConfig config = viewerOfWindow("Tcard_view");
        config.appDir = appDir;
        config.viewerScale = 9;   // 100%
        pane = new ImageViewerPane(config, &window);
        ViewFormOutput::Config c;
        c.buttons = {{Op::CapturePrint, "suiButton7"}, {Op::CaptureSave, "suiButton12"},
                     {Op::CaptureToWord, "suiButton10"}, {Op::ImageToWord, "suiButton11"},
                     {Op::ImageToHwp, "suiButton4"}, {Op::ChangePrinter, "suiButton15"}};
        // The lambda reads stored at call time, so a test that changes it after construction is
        // seen by the next export.
        c.storedFile = [this] { return stored; };
        c.notFoundMessage = "토지대장을 찾을 수 없습니다! 담당자에게 문의하십시오.";
        c.loginPower = loginPower;
        output = new ViewFormOutput(&window, pane, c);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(pane, 1);
        for (QToolButton* b : output->buttons())
            layout->addWidget(b);
        window.resize(900, 800);
    }
};

class TestViewFormOutput : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Fake dialogs: answers and pickedPaths are consumed in order, shown and texts record what
    // appeared.
    ScriptedDialogs* m_dialogs = nullptr;
    // Fake printing: records each job, chosen printer and whether the owner was disabled during a
    // preview.
    PdfPrints* m_prints = nullptr;
    QStringList m_opened;
    // Return value of the test opener; a test can set it to simulate an opener that fails.
    bool m_opens = true;

    QString appDir() const { return m_dir->path() + '/'; }

    // Writes a solid-colour JPEG into the temporary directory and aborts the whole run if it
    // cannot.
    QString page(const QString& name, QSize size, QColor colour)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        const QString file = m_dir->filePath(name);
        if (!img.save(file, "JPG"))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

    // The window must be exposed before ShowFile so the view has its real size when the page is
    // laid out; the role takes effect only through HideOutputButtons.
    std::unique_ptr<Host> shownHost(int loginPower = 0)
    {
        auto h = std::make_unique<Host>(appDir(), loginPower);
        h->stored = page("stored.jpg", QSize(1200, 1600), Qt::red);
        h->window.show();
        if (!QTest::qWaitForWindowExposed(&h->window))
            qFatal("host not shown");
        h->pane->ShowFile(h->stored);
        h->output->HideOutputButtons();
        return h;
    }

private slots:
    void init()
    {
        // A new directory per test keeps Tools/ documents and prints from one test out of the
        // next.
        m_dir = std::make_unique<QTemporaryDir>();
        m_dialogs = ScriptedDialogs::install();
        m_prints = PdfPrints::install(m_dir->filePath("prints"));
        m_opened.clear();
        m_opens = true;
        // Replaces the desktop opener so exports only record their path and never launch a
        // program.
        DocExport::setOpener([this](const QString& path) {
            m_opened << path;
            return m_opens;
        });
    }

    void cleanup()
    {
        // Clears the hooks that init and changePrinterSetsTheDefault installed, so they do not
        // leak into the next test.
        DocExport::setOpener(nullptr);
        PrinterChoice::setRunner(nullptr);
    }

    // Button and handler share one action: a role above 1 has none of them but the printer
    // choice; the view's pop-up item stays.
    void hideOutputButtons_data()
    {
        QTest::addColumn<int>("power");
        QTest::addColumn<bool>("outputs");
        // Powers 0 and 1 keep the outputs; 2 and any value outside 0 to 2 lose them.
        QTest::newRow("담당관리자") << 0 << true;
        QTest::newRow("일반관리자") << 1 << true;
        QTest::newRow("일반사용자") << 2 << false;
        QTest::newRow("unknown role") << 7 << false;
        QTest::newRow("negative role") << -1 << false;
    }

    void hideOutputButtons()
    {
        QFETCH(int, power);
        QFETCH(bool, outputs);
        auto h = shownHost(power);
        for (Op op : {Op::CapturePrint, Op::CaptureSave, Op::CaptureToWord, Op::ImageToWord, Op::ImageToHwp}) {
            QCOMPARE(h->output->button(op)->isVisible(), outputs);
            QCOMPARE(h->output->action(op)->isEnabled(), outputs);
        }
        QVERIFY(h->output->button(Op::ChangePrinter)->isVisible());
        QVERIFY(h->output->action(Op::ChangePrinter)->isEnabled());

        QCOMPARE(h->output->button(Op::CapturePrint)->text(), QString("화면 캡쳐 출력"));

        // Neither the button's action nor a direct call gets past the role.
        h->output->action(Op::CapturePrint)->trigger();
        h->output->CapturePrint();
        m_dialogs->answers << true;
        h->output->ImageToWord();
        QCOMPARE(m_prints->jobs.size(), outputs ? 2 : 0);
        QCOMPARE(m_opened.size(), outputs ? 1 : 0);

        // The view's pop-up item "마커 실행" is no button: it stays and prints for every role.
        QAction* item = nullptr;
        // The pop-up item is found by its text, the last match winning.
        for (QAction* a : h->pane->PopupMenu->actions())
            if (a->text() == "마커 실행")
                item = a;
        QVERIFY(item && item->isVisible() && item->isEnabled());
        item->trigger();
        // One job more than before: 3 when outputs are allowed (2 earlier plus this one),
        // otherwise 1.
        QCOMPARE(m_prints->jobs.size(), outputs ? 3 : 1);
        QCOMPARE(m_prints->jobs.last().kind, QString("preview"));
    }

    // The capture is the view less 17 pixels each way, showing what the view shows.
    void captureIsTheViewLessItsScrollBars()
    {
        auto h = shownHost();
        // 737 x 595 less 17 each way gives the expected 720 x 578; the wait lets the resize reach
        // the view.
        h->pane->view()->setFixedSize(737, 595);
        QTest::qWait(50);
        const QImage shot = h->output->Capture();
        QCOMPARE(shot.size(), QSize(720, 578));
        // The centre pixel of the capture must be the red page, not background.
        const QColor middle = shot.pixelColor(360, 289);
        QVERIFY(middle.red() > 200 && middle.green() < 60);
        QCOMPARE(QImage(h->pane->scratchImagePath()).size(), QSize(720, 578));
    }

    void capturePrintPreviewsTheCaptureAtItsOwnSize()
    {
        auto h = shownHost();
        // A click goes through the button's action, the same path a user takes.
        h->output->button(Op::CapturePrint)->click();
        QCOMPARE(m_prints->jobs.size(), 1);
        const PdfPrints::Job& job = m_prints->jobs[0];
        QCOMPARE(job.kind, QString("preview"));
        QCOMPARE(job.layout.name(), QString("Tprint_w"));
        QCOMPARE(job.layout.jobTitle, QString("화면 캡쳐 출력"));
        QVERIFY(!job.layout.stretch);
        QCOMPARE(job.layout.colorOption, PrintLayout::kMonochrome);
        QCOMPARE(job.layout.picture().size(), h->pane->view()->size() - QSize(17, 17));
        QCOMPARE(job.previewSize, QSize(800, 600));
        // The owner window is disabled while the preview runs and enabled again afterwards.
        QCOMPARE(m_prints->ownerDisabledDuringPreview, QList<bool>{true});
        QVERIFY(h->window.isEnabled());
        QCOMPARE(PdfCheck::images(job.pdf).size(), 1);
    }

    void nothingHappensOnAnEmptyView()
    {
        auto h = shownHost();
        h->pane->ClearImage();
        // Two "yes" answers are queued so that a dialog which did appear would be accepted and
        // recorded.
        m_dialogs->answers << true << true;
        for (Op op : {Op::CapturePrint, Op::CaptureSave, Op::CaptureToWord, Op::ImageToWord, Op::ImageToHwp})
            h->output->action(op)->trigger();
        QVERIFY(m_prints->jobs.isEmpty());
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void captureSaveReplacesTheChosenFile()
    {
        auto h = shownHost();
        // The target exists with other bytes, so the check proves it was overwritten.
        const QString target = m_dir->filePath("saved.bmp");
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        m_dialogs->pickedPaths << target;
        h->output->CaptureSave();
        QCOMPARE(QImage(target).size(), h->pane->view()->size() - QSize(17, 17));
        // No question is asked before replacing an existing file.
        QCOMPARE(m_dialogs->texts("question"), QStringList());
    }

    void captureToWord()
    {
        auto h = shownHost();
        h->output->CaptureToWord();   // "No"
        QVERIFY(m_opened.isEmpty());
        m_dialogs->answers << true;
        h->output->CaptureToWord();
        // Both calls ask the same question, so two identical texts are recorded.
        QCOMPARE(m_dialogs->texts("question"),
                 QStringList(2, "캡쳐된 이미지를 MicroSoft Word의 새로운 문서로 연결하겠습니까?"));
        QCOMPARE(m_opened.size(), 1);
        // The document is written under the application directory's Tools folder with a doc_
        // prefix.
        QVERIFY(m_opened[0].startsWith(appDir() + "Tools/doc_") && m_opened[0].endsWith(".docx"));
        QImage embedded;
        // The capture is embedded as PNG at the capture's own size.
        QVERIFY(embedded.loadFromData(ZipEntries::read(m_opened[0]).data.value("word/media/image1.png")));
        QCOMPARE(embedded.size(), h->pane->view()->size() - QSize(17, 17));
    }

    // With no program on the desktop to open it, both Word exports keep the document they wrote
    // and say where it is: the message, then its path. The desktop's own opener is used, on a
    // PATH that holds no program at all.
    void wordExportsWithoutAProgramKeepTheDocument_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("picture");
        QTest::newRow("page to Word") << Op::ImageToWord << "word/media/image1.jpeg";
        QTest::newRow("capture to Word") << Op::CaptureToWord << "word/media/image1.png";
    }

    void wordExportsWithoutAProgramKeepTheDocument()
    {
        QFETCH(Op, op);
        QFETCH(QString, picture);
        // With the opener cleared, the desktop's own opener is used, and the PATH pointing at an
        // empty directory leaves it nothing to run.
        DocExport::setOpener(nullptr);
        const QTemporaryDir noPrograms;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(noPrograms.path()));
        auto h = shownHost();
        m_dialogs->answers << true;
        QTest::mouseClick(h->output->button(op), Qt::LeftButton);
        // PATH is restored before any check, so a failing comparison cannot leave it changed for
        // later tests.
        qputenv("PATH", path);

        // Exactly one document is written and kept.
        const QStringList written = QDir(appDir() + "Tools").entryList({"*.docx"}, QDir::Files);
        QCOMPARE(written.size(), 1);
        const QString document = appDir() + "Tools/" + written[0];
        QCOMPARE(m_dialogs->texts("message"), QStringList{"MicroSoft Word가 설치되어 있지 않습니다!\n" + document});
        QImage embedded;
        QVERIFY(embedded.loadFromData(ZipEntries::read(document).data.value(picture)));
        QVERIFY(!embedded.isNull());
    }

    // Unticked "수정출력" sends the stored file as it is, whatever the view did to the page;
    // ticked, the page as shown.
    void imageToWordSendsTheStoredFileOrTheEditedPage()
    {
        // The page is turned before both exports; one "yes" is queued for each call.
        auto h = shownHost();
        h->pane->Rotate90();
        m_dialogs->answers << true << true;
        h->output->ImageToWord();
        QFile stored(h->stored);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        // Unticked, the embedded JPEG must equal the stored file byte for byte, ignoring the
        // rotation.
        QCOMPARE(ZipEntries::read(m_opened.value(0)).data.value("word/media/image1.jpeg"), stored.readAll());

        h->pane->CheckBox1->setChecked(true);
        h->output->ImageToWord();
        QImage embedded;
        QVERIFY(embedded.loadFromData(ZipEntries::read(m_opened.value(1)).data.value("word/media/image1.png")));
        // Ticked, the page is embedded as shown: 1200 x 1600 turned to 1600 x 1200.
        QCOMPARE(embedded.size(), QSize(1600, 1200));
    }

    void imageToWordNeedsTheStoredFile()
    {
        auto h = shownHost();
        h->stored = m_dir->filePath("gone.jpg");
        m_dialogs->answers << true;
        h->output->ImageToWord();
        // A missing stored file gives the configured message and no document.
        QCOMPARE(m_dialogs->texts("message"), QStringList{"토지대장을 찾을 수 없습니다! 담당자에게 문의하십시오."});
        QVERIFY(m_opened.isEmpty());
    }

    // The HWP export sizes the stored file from the page as shown: a turned page swaps the sides.
    void imageToHwpSizesFromTheView()
    {
        auto h = shownHost();
        h->pane->Rotate90();
        // The picked path has no extension; the check reads the file at that path with .odt added.
        const QString target = m_dir->filePath("page");
        m_dialogs->answers << true;
        m_dialogs->pickedPaths << target;
        h->output->ImageToHwp();
        const QByteArray content = ZipEntries::read(target + ".odt").data.value("content.xml");
        // 1200 x 1600 turned to 1600 x 1200 pixels, at a tenth of a millimetre each, is 160 x 120
        // mm.
        QVERIFY(content.contains("svg:width=\"160.00mm\" svg:height=\"120.00mm\""));
    }

    // A scan larger than the page is shrunk into the text area the document's page leaves,
    // keeping the scan's sides' ratio; one that fits keeps its size of a tenth of a millimetre a pixel.
    void imageToHwpFitsTheTextArea_data()
    {
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QSizeF>("expectedMm");
        // 2800 x 4000 px is 280 x 400 mm; width binds: 170 mm and 400 x 170 / 280 = 242.86 mm.
        QTest::newRow("tall scan: as wide as the text area") << QSize(2800, 4000) << false << QSizeF(170, 242.86);
        // 140 x 400 mm; height binds: 257 mm and 140 x 257 / 400 = 89.95 mm.
        QTest::newRow("tall and narrow: as high as it") << QSize(1400, 4000) << false << QSizeF(89.95, 257);
        // Turned it is 400 x 280 mm; width binds: 170 mm and 280 x 170 / 400 = 119 mm.
        QTest::newRow("turned: the view's sides") << QSize(2800, 4000) << true << QSizeF(170, 119);
        QTest::newRow("fits: its own size") << QSize(1200, 1600) << false << QSizeF(120, 160);
    }

    void imageToHwpFitsTheTextArea()
    {
        QFETCH(QSize, scan);
        QFETCH(bool, turned);
        QFETCH(QSizeF, expectedMm);
        auto h = shownHost();
        h->stored = page("scan.jpg", scan, Qt::darkGreen);
        h->pane->ShowFile(h->stored);
        if (turned)
            h->pane->Rotate90();
        m_dialogs->answers << true;
        m_dialogs->pickedPaths << m_dir->filePath("scan.odt");
        QTest::mouseClick(h->output->button(Op::ImageToHwp), Qt::LeftButton);

        const ZipEntries odt = ZipEntries::read(m_dir->filePath("scan.odt"));
        // Returns the named attribute of the first matching element in millimetres, or -1 if it is
        // absent or not in mm, so a missing value fails the comparisons below.
        const auto mm = [](const QByteArray& xml, const QString& element, const QString& name) {
            QXmlStreamReader r(xml);
            while (!r.atEnd())
                if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == element) {
                    const QString v = r.attributes().value(name).toString();
                    return v.endsWith("mm") ? v.chopped(2).toDouble() : -1.0;
                }
            return -1.0;
        };
        const QByteArray styles = odt.data.value("styles.xml");
        const QString page = "style:page-layout-properties";
        // The text area is the page less its left and right, and top and bottom, margins.
        const QSizeF textArea(mm(styles, page, "fo:page-width") - mm(styles, page, "fo:margin-left") -
                                  mm(styles, page, "fo:margin-right"),
                              mm(styles, page, "fo:page-height") - mm(styles, page, "fo:margin-top") -
                                  mm(styles, page, "fo:margin-bottom"));
        QCOMPARE(textArea, QSizeF(170, 257));
        const QByteArray content = odt.data.value("content.xml");
        const QSizeF picture(mm(content, "draw:frame", "svg:width"), mm(content, "draw:frame", "svg:height"));
        QVERIFY2(qAbs(picture.width() - expectedMm.width()) < 0.01 &&
                     qAbs(picture.height() - expectedMm.height()) < 0.01,
                 qPrintable(QString("%1 x %2 mm").arg(picture.width()).arg(picture.height())));
        // Whatever the scan, the picture never exceeds the text area.
        QVERIFY(picture.width() <= textArea.width() && picture.height() <= textArea.height());
    }

    void changePrinterSetsTheDefault()
    {
        // Role 2 has lost the outputs but keeps the printer choice.
        auto h = shownHost(2);
        QStringList calls;
        // The runner records each command instead of running it and reports exit code 0.
        PrinterChoice::setRunner([&](const QString& program, const QStringList& args, QString*) {
            calls << program + " " + args.join(' ');
            return 0;
        });
        // No chosen printer is queued, so the dialog is cancelled and no command runs.
        h->output->button(Op::ChangePrinter)->click();   // cancelled
        m_prints->chosenPrinters << "Office_Laser";
        h->output->button(Op::ChangePrinter)->click();
        // Only the second click runs a command, setting the chosen printer as the default.
        QCOMPARE(calls, QStringList{"lpoptions -d Office_Laser"});
    }
};

QTEST_MAIN(TestViewFormOutput)
#include "tst_viewformoutput.moc"
