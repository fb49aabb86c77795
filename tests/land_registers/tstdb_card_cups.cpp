/*
 * Drives the card-viewing window as a clerk and checks what reaches a real CUPS scheduler, started
 * in main, against the program's own output. NotedOutput is installed as the print output before
 * the program starts, so every layout the window prints is kept and still forwarded. The test
 * renders those kept layouts to PDF itself and compares each one with the document of the matching
 * job. init builds a fresh fixture, the classification chain and two scanned sides of one lot, and
 * cleanup tears them down. main exits with 77 and a reason when the scheduler is missing or will
 * not start.
 */
#include "land_registers/cardpages.h"
#include "land_registers/ui/card_viewu.h"
#include "platform/archiveroot.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/printoutput.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "cupsserver.h"
#include "formdriving.h"
#include "pdfprints.h"
#include "testdb.h"
#include "testrows.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The program's output as it is, noting each layout it prints.
class NotedOutput : public QtPrintOutput {
public:
    // Every layout passed to print, in call order; the test indexes it in step with the jobs once
    // they are sorted by id.
    QList<PrintLayout> printed;
    void print(const PrintLayout& layout) override
    {
        // The layout is kept first and then handed to the base output, so the job still reaches
        // the scheduler.
        printed << layout;
        QtPrintOutput::print(layout);
    }
};

// A clerk's certified copies from 토지대장 조회 go to a real CUPS scheduler as the program's own
// PDF, one job a page, each named by the kind and the lot.
class TestCardCups : public QObject {
    Q_OBJECT

    CupsServer& m_cups;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;

public:
    // main owns the scheduler and it outlives every test function, so only a reference is kept.
    explicit TestCardCups(CupsServer& cups) : m_cups(cups) {}

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_app->addUser("clerk", "pw", 1);
        const QString archive = m_app->appDir() + "archive/", scans = m_app->appDir() + "scans/";
        QDir().mkpath(archive);
        QDir().mkpath(scans);
        ArchiveRoot::adopt(archive);
        {
            // The scope destroys the IniFile and Settings objects before the program is started in
            // the test function.
            IniFile ini(m_app->iniPath());
            Settings s(ini);
            s.setSaveDir(DocKind::Card, archive);
            s.setFooter("한울도 나래군수", true, true);
        }
        // Each insertRow links to the code of the level above, giving the chain 토지, 카드, 토지카드; the
        // third code is what both pages are registered under.
        const qint64 land = insertRow(m_app->module(), "c_gubun1", {"name1"}, {"토지"}, "code1");
        const qint64 card = insertRow(m_app->module(), "c_gubun2", {"code1", "name2"}, {land, "카드"}, "code2");
        const int level3 = int(insertRow(m_app->module(), "c_gubun3", {"code2", "name3"}, {card, "토지카드"}, "code3"));
        // Lot 12-3 of 중앙리: the card's front and back.
        for (int side : {0, 1}) {
            // Side 0 is 2400×1600 and side 1 is 2410×1600, so the viewer's page size below tells
            // which side was opened.
            const QString file = scans + QString("s%1.jpg").arg(side);
            Scans::write(file, QSize(2400 + 10 * side, 1600), qRgb(30, 120, 200), "JPG");
            CardPages::registerPage(m_app->module(), archive, CardPages::Fields{"41001", level3, "12", "3", "", side},
                                    file);
        }
    }

    void cleanup()
    {
        // Reset in reverse order of creation, since the main window came from m_app->startAs.
        m_main.reset();
        m_app.reset();
    }

    void certifiedCopiesArriveAsTheProgramsPdf()
    {
        // Installed before startAs so the window prints through it; the test keeps the pointer to
        // read printed afterwards.
        auto* output = new NotedOutput;
        PrintOutput::install(output);
        m_main = m_app->startAs("clerk", "pw");
        m_main->show();
        auto* w = qobject_cast<Tcard_view*>(m_main->openChild("N2Click"));
        QVERIFY(w);
        showActive(w);
        w->part<QLineEdit>("xjuso3")->setText("12");
        w->part<QLineEdit>("xjuso4")->setText("3");
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
        QCOMPARE(w->results()->dataRowCount(), 2);
        CodeGrid* g = w->results();
        const QPoint at = g->visualRect(g->model()->index(0, 0)).center();
        // The press selects row 0 and the double-click opens it; the 2400-wide size then shows it
        // is the front.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(w->viewer()->page().size(), QSize(2400, 1600));
        w->part<QCheckBox>("oneck")->setChecked(false);
        // F9 prints the card's two sides, each a certified copy of its own.
        QTest::keyClick(w, Qt::Key_F9);
        w->close();
        // Any error box text becomes the failure message.
        QVERIFY2(m_app->dialogs()->texts("error").isEmpty(), qPrintable(m_app->dialogs()->texts("error").join('\n')));
        QCOMPARE(output->printed.size(), 2);

        QList<CupsServer::Job> jobs = m_cups.jobs();
        // Sorted by id so index i lines up with the i-th printed layout and with the front, back
        // order of titles.
        std::sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        QCOMPARE(jobs.size(), 2);
        const QStringList titles{"토지대장 등본 가온읍 중앙리 12-3 앞면", "토지대장 등본 가온읍 중앙리 12-3 뒷면"};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(jobs[i].queue, QString("office"));
            QCOMPARE(jobs[i].title, titles[i]);
            QCOMPARE(jobs[i].format, QString("application/pdf"));
            // The job must complete before its document is fetched and compared.
            QVERIFY(m_cups.waitCompleted(jobs[i].id));
            const QString own = m_app->appDir() + QString("own%1.pdf").arg(i);
            // The kept layout is rendered locally: one page holding one image, identical to what
            // the scheduler received.
            printToPdf(output->printed[i], own);
            QCOMPARE(PdfCheck::pageCount(own), 1);
            QCOMPARE(PdfCheck::images(own).size(), 1);
            const QString differences = PdfCheck::differences(m_cups.document(jobs[i].id), own);
            QVERIFY2(differences.isEmpty(), qPrintable(differences));
        }
        // The queue's device got the last one whole.
        QCOMPARE(PdfCheck::differences(m_cups.output("office"), m_cups.document(jobs[1].id)), QString());
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TestDb::requireEngine();
    // The scheduler starts before libcups is first used, and a machine where it cannot run skips.
    CupsServer cups;
    // missing() is checked first and start() is tried only when nothing is missing; either
    // non-empty reason skips the run.
    QString why = CupsServer::missing();
    if (why.isEmpty())
        why = cups.start();
    if (!why.isEmpty()) {
        qInfo("skipped: %s", qPrintable(why));
        return 77;
    }
    TestCardCups tc(cups);
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tstdb_card_cups.moc"
