#include "platform/dberror.h"
#include "platform/inifile.h"
#include "shell/printlayout.h"
#include "shell/settings.h"
#include "shell/ui/printoutput.h"
#include "viewer/printerchoice.h"

#include "cupsserver.h"
#include "pdfprints.h"
#include "scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cups/cups.h>

// Prints handed to a real CUPS scheduler: the job is the program's own PDF, named as the clerk
// knows it, on the printer chosen; a printer or server that takes no job leaves nothing behind.
class TestCupsPrint : public QObject {
    Q_OBJECT

    CupsServer m_cups;
    QTemporaryDir m_dir;
    QTemporaryDir m_tmp;      // TMPDIR of the prints while a test runs
    ScriptedDialogs* m_dialogs = nullptr;

    static PrintLayout layout(PrintLayout::Kind kind, QSize picture, bool colour)
    {
        PrintLayout l(kind);
        QImage image(picture, QImage::Format_RGB32);
        image.fill(qRgb(40, 120, 200));
        l.setPicture(image);
        l.setImageBox(PageFit(picture, l.imageBox()));
        l.colorOption = colour ? PrintLayout::kColour : PrintLayout::kMonochrome;
        l.quality = 300;
        return l;
    }

    QList<int> jobIds() const
    {
        QList<int> ids;
        for (const CupsServer::Job& j : m_cups.jobs())
            ids << j.id;
        return ids;
    }

    CupsServer::Job lastJob() const
    {
        const QList<CupsServer::Job> all = m_cups.jobs();
        CupsServer::Job last;
        for (const CupsServer::Job& j : all)
            if (j.id > last.id)
                last = j;
        return last;
    }

    // What the scheduler's device received against what printToPdf writes of the same layout.
    void compareWithPrintToPdf(const QString& received, const PrintLayout& l)
    {
        const QString own = m_dir.filePath("own.pdf");
        printToPdf(l, own);
        QVERIFY(!PdfCheck::images(own).isEmpty());
        const QString differences = PdfCheck::differences(received, own);
        QVERIFY2(differences.isEmpty(), qPrintable(differences));
    }

    bool tmpIsEmpty() const { return QDir(m_tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

private slots:
    void initTestCase()
    {
        START_CUPS_SERVER(m_cups);
        m_dialogs = ScriptedDialogs::install();
        PrintOutput::install(new QtPrintOutput);
    }

    void init()
    {
        qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
        m_dialogs->shown.clear();
    }

    void cleanup()
    {
        qunsetenv("TMPDIR");
        QVERIFY(m_cups.run("lpoptions", {"-d", "office"}).isEmpty());
    }

    // The default printer gets the layout as the PDF printToPdf writes, titled as the window
    // named it, with the layout's orientation, colour and resolution as job options.
    void printArrivesAsTheProgramsPdf_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<QString>("jobTitle");
        QTest::addColumn<QString>("queued");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("resolution");   // none: a resolution the printer lacks is left out
        QTest::newRow("certified landscape, grey")
            << int(PrintLayout::Kind::Tprint_lw) << QSize(2400, 1600) << false << "토지대장 등본 가온면 가온리 123-4 앞면"
            << "토지대장 등본 가온면 가온리 123-4 앞면" << "landscape" << 300 << "300dpi";
        QTest::newRow("plain portrait, colour, untitled") << int(PrintLayout::Kind::Tprint_h) << QSize(1200, 1700) << true
                                                          << QString() << "문서 출력" << "portrait" << 600 << "600dpi";
        QTest::newRow("a resolution the printer lacks") << int(PrintLayout::Kind::Tprint_w) << QSize(1600, 1000)
                                                        << false << "화면 캡쳐 출력" << "화면 캡쳐 출력" << "landscape"
                                                        << 1200 << QString();
    }
    void printArrivesAsTheProgramsPdf()
    {
        QFETCH(int, kind);
        QFETCH(QSize, picture);
        QFETCH(bool, colour);
        QFETCH(QString, jobTitle);
        QFETCH(int, quality);
        PrintLayout l = layout(PrintLayout::Kind(kind), picture, colour);
        l.jobTitle = jobTitle;
        l.quality = quality;
        QFile::remove(m_cups.output("office"));
        PrintOutput::current().print(l);

        const CupsServer::Job job = lastJob();
        QVERIFY(m_cups.waitCompleted(job.id));
        QCOMPARE(job.queue, QString("office"));
        QTEST(job.title, "queued");
        QCOMPARE(job.format, QString("application/pdf"));
        const QMap<QString, QString> attributes = m_cups.jobAttributes(job.id);
        QTEST(attributes.value("orientation-requested"), "orientation");
        QCOMPARE(attributes.value("print-color-mode"), QString(colour ? "color" : "monochrome"));
        QTEST(attributes.value("printer-resolution"), "resolution");
        compareWithPrintToPdf(m_cups.output("office"), l);
        QVERIFY(tmpIsEmpty());
    }

    // "프린터 변경" lists CUPS's printers with the default chosen; the printer picked there
    // becomes the default and gets the next print.
    void chosenPrinterGetsTheJob()
    {
        QStringList listed;
        QString current;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto* list = QApplication::activeModalWidget()->findChild<QComboBox*>();
            for (int i = 0; i < list->count(); ++i)
                listed << list->itemText(i);
            current = list->currentText();
            list->setCurrentText("other");
            QTest::mouseClick(QApplication::activeModalWidget()->findChild<QDialogButtonBox*>()->button(
                                  QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        const QString chosen = PrintOutput::current().choosePrinter(nullptr);
        listed.sort();
        QCOMPARE(listed, QStringList({"office", "other"}));
        QCOMPARE(current, QString("office"));
        QCOMPARE(chosen, QString("other"));
        PrinterChoice::makeDefault(chosen);

        QFile::remove(m_cups.output("other"));
        PrintOutput::current().print(layout(PrintLayout::Kind::Tprint_w, QSize(1600, 1000), false));
        const CupsServer::Job job = lastJob();
        QCOMPARE(job.queue, QString("other"));
        QVERIFY(m_cups.waitCompleted(job.id));
        QCOMPARE(PdfCheck::pageCount(m_cups.output("other")), 1);
    }

    // With the server stopped the picker lists nothing, says why and offers only to cancel.
    void printerChoiceSaysWhyWhenTheServerIsDown()
    {
        m_cups.stop();
        QStringList labels;
        int listed = -1;
        bool okEnabled = true;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* dialog = QApplication::activeModalWidget();
            listed = dialog->findChild<QComboBox*>()->count();
            for (const QLabel* l : dialog->findChildren<QLabel*>())
                labels << l->text();
            okEnabled = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        const QString chosen = PrintOutput::current().choosePrinter(nullptr);
        QCOMPARE(m_cups.restart(), QString());
        QCOMPARE(chosen, QString());
        QCOMPARE(listed, 0);
        QVERIFY(!okEnabled);
        QCOMPARE(labels.size(), 2);
        QVERIFY2(labels[1].startsWith("프린터 서버(CUPS)에 연결할 수 없습니다:"), qPrintable(labels[1]));
    }

    // The preview's own print button sends the program's PDF to the default printer and
    // closes the preview.
    void previewPrintButtonSendsTheProgramsPdf()
    {
        PrintLayout l = layout(PrintLayout::Kind::Tprint_w, QSize(1800, 1000), false);
        l.jobTitle = "화면 캡쳐 출력";
        const QList<int> before = jobIds();
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget()));
            QWidget* dialog = QApplication::activeModalWidget();
            const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
            // The clerk clicks the tool bar's print button.
            for (QToolButton* b : dialog->findChildren<QToolButton*>())
                if (b->defaultAction() && b->defaultAction()->text() == caption && !pressed) {
                    pressed = true;
                    QTest::mouseClick(b, Qt::LeftButton);
                }
            if (dialog->isVisible())
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        // No other dialog may come up on the way (Qt's own print dialog): it is closed and noted.
        QStringList otherDialogs;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (other && !qobject_cast<QPrintPreviewDialog*>(other)) {
                otherDialogs << other->metaObject()->className();
                other->reject();
            }
        });
        watch.start(50);
        QFile::remove(m_cups.output("office"));
        PrintOutput::current().preview(l, nullptr, QSize(800, 600));
        watch.stop();
        QVERIFY(pressed);
        QCOMPARE(otherDialogs, QStringList());
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
        const CupsServer::Job job = lastJob();
        QVERIFY(!before.contains(job.id));
        QCOMPARE(job.title, QString("화면 캡쳐 출력"));
        QVERIFY(m_cups.waitCompleted(job.id));
        compareWithPrintToPdf(m_cups.output("office"), l);
        QVERIFY(tmpIsEmpty());
    }

    // A document the server stops taking half-way (larger than it accepts): the job made for it is
    // cancelled, so nothing half-sent prints, and the clerk is told.
    void documentNotSentWholeIsCancelled()
    {
        QCOMPARE(m_cups.restart("LimitRequestBody 8192"), QString());
        QFile::remove(m_cups.output("office"));
        const QList<int> before = jobIds();
        QString message;
        try {
            PrintOutput::current().print(layout(PrintLayout::Kind::Tprint_lw, QSize(2400, 1600), true));
        } catch (const AppError& e) {
            message = e.message();
        }
        QList<CupsServer::Job> made;
        for (const CupsServer::Job& j : m_cups.jobs())
            if (!before.contains(j.id))
                made << j;
        QCOMPARE(m_cups.restart(), QString());

        QVERIFY2(message.startsWith("프린터 'office'에 출력 문서를 다 보내지 못해 출력을 취소했습니다:"), qPrintable(message));
        QCOMPARE(made.size(), 1);
        QVERIFY2(made[0].state == IPP_JSTATE_CANCELED || made[0].state == IPP_JSTATE_ABORTED,
                 qPrintable(QString::number(made[0].state)));
        QVERIFY(!QFile::exists(m_cups.output("office")));
        QVERIFY(tmpIsEmpty());
    }

    // A printer that takes no job, one that is gone, and a server that does not run: the clerk
    // is told why in Korean, no job is left and no temporary file.
    void refusedPrintLeavesNothing_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("said");
        QTest::newRow("disabled queue") << "cupsdisable" << "프린터 'office'이(가) 출력을 받지 않습니다:";
        QTest::newRow("rejecting queue") << "cupsreject" << "프린터 'office'이(가) 출력을 받지 않습니다:";
        QTest::newRow("default printer gone") << "lpadmin" << "기본 프린터가 정해져 있지 않습니다.";
        QTest::newRow("server stopped") << "stop" << "프린터 서버(CUPS)에 연결할 수 없습니다:";
    }
    void refusedPrintLeavesNothing()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, said);
        const QList<int> before = jobIds();
        if (setUp == "stop")
            m_cups.stop();
        else if (setUp == "lpadmin")
            QVERIFY(m_cups.run("lpadmin", {"-x", "office"}).isEmpty());
        else
            QVERIFY(m_cups.run(setUp, {"office"}).isEmpty());

        QString message;
        try {
            PrintOutput::current().print(layout(PrintLayout::Kind::Tprint_lh, QSize(1200, 1700), false));
        } catch (const AppError& e) {
            message = e.message();
        }
        // The windows that name the printer's state say their own sentence for the same failure.
        IniFile ini(m_dir.filePath("zovizez.ini"));
        printAsSet(layout(PrintLayout::Kind::Tprint_lh, QSize(1200, 1700), false), Settings(ini));
        const QStringList boxes = m_dialogs->texts("message");

        if (setUp == "stop")
            QCOMPARE(m_cups.restart(), QString());
        else if (setUp == "lpadmin")
            QVERIFY(m_cups.addQueue("office").isEmpty());
        else
            QVERIFY(m_cups.run(setUp == "cupsdisable" ? "cupsenable" : "cupsaccept", {"office"}).isEmpty());

        QVERIFY2(message.startsWith(said), qPrintable(message));
        QCOMPARE(boxes, QStringList{"출력할 프린터 상태가 올바르지 않습니다!"});
        // A queue removed takes its jobs along: what counts is that no job was made.
        const int newest = before.isEmpty() ? 0 : *std::max_element(before.begin(), before.end());
        for (int id : jobIds())
            QVERIFY2(id <= newest, qPrintable(QString("job %1 was made").arg(id)));
        QVERIFY(tmpIsEmpty());
    }
};

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
