// The parts of the reading and page-input windows driven on their own: the search panel with its
// tabs, the print panel printing from an open volume, and the panels that follow the volume.
#include "resolutions_plans/ui/input/pageinputpanel.h"
#include "resolutions_plans/ui/view/volumepagespanel.h"
#include "resolutions_plans/ui/view/volumeprintpanel.h"
#include "resolutions_plans/ui/input/volumerepairtabs.h"
#include "resolutions_plans/ui/view/volumesearchpanel.h"
#include "resolutions_plans/viewedvolume.h"
#include "lots/ui/regionpicker.h"
#include "shell/dbquery.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/formkit.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerhost.h"

#include "appfixture.h"
#include "testrows.h"
#include "archivefixture.h"
#include "formdriving.h"
#include "windowviewer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

class TestVolumeViewPanels : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<QWidget> m_host;

    void exec(const QString& sql) { runSql(m_app->module(), sql, {}); }
    // A replotting plan of three pages, told apart by their widths (401 to 403), opened.
    std::unique_ptr<ViewedVolume> openPlan()
    {
        const QString archive = m_app->appDir() + "archive/";
        exec("insert into c_hzkind (xcode, xname) values (2, '환지계획서')");
        exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
             "values (1, '2006', '20061220', '동부지구', 1520.25, 12, 9, 1034, 7, '')");
        QDir().mkpath(archive + "2006");
        for (int page = 1; page <= 3; ++page) {
            const QString name = QString("p%1.jpg").arg(page);
            Scans::write(archive + "2006/" + name, QSize(400 + page, 600), qRgb(40 * page, 100, 160), "JPG");
            exec(QString("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) values "
                         "(1, %1, 2, 1, 0, %1, 0, '2006\\', '%2')").arg(page).arg(name));
        }
        auto volume = std::make_unique<ViewedVolume>(VolumeKind::of(DocKind::Hz), archive);
        VolumeView::FoundVolume found;
        found.volume.xcode = 1;
        volume->open(m_app->module(), found);
        return volume;
    }

private slots:
    void init() { m_app = std::make_unique<AppFixture>(); }
    void cleanup()
    {
        m_host.reset();
        m_app.reset();
    }

    // Each tab asks for its own search: the caption follows the tab, the owner radios switch the
    // field, Enter leads from a field to "검색", and "검색" asks the window to search with what the tab
    // holds.
    void searchPanelAsksForTheSearchOfItsTab()
    {
        m_host = std::make_unique<QWidget>();
        auto* panel = new VolumeSearchPanel(m_app->module(), VolumeKind::of(DocKind::Hz), m_host.get());
        (new QVBoxLayout(m_host.get()))->addWidget(panel);
        QList<VolumeView::Query> asked;
        connect(panel, &VolumeSearchPanel::searchRequested, this, [&] { asked << panel->query(); });
        QList<int> tabs;
        connect(panel, &VolumeSearchPanel::tabChosen, this, [&](int tab) { tabs << tab; });
        QVERIFY(showActive(m_host.get()));
        QCOMPARE(panel->title(), QString("대장 검색"));

        QTabBar* bar = panel->tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(VolumeSearchPanel::OwnerTab).center());
        QCOMPARE(tabs, QList<int>{VolumeSearchPanel::OwnerTab});
        QCOMPARE(panel->title(), panel->tabs()->tabText(VolumeSearchPanel::OwnerTab).insert(
                                     panel->tabs()->tabText(VolumeSearchPanel::OwnerTab).size() - 2, ' '));
        auto* name = child<QLineEdit>(panel, "f_pname");
        QCOMPARE(QApplication::focusWidget(), name);
        typeText(name, "김철");
        QTest::keyClick(name, Qt::Key_Return);
        auto* searchButton = child<QPushButton>(panel, "suiButton18");
        QCOMPARE(QApplication::focusWidget(), searchButton);
        QTest::mouseClick(searchButton, Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].by, VolumeView::By::OwnerName);
        QCOMPARE(asked[0].ownerName, QString("김철"));

        QTest::mouseClick(child<QRadioButton>(panel, "ock1"), Qt::LeftButton);
        QVERIFY(child<QWidget>(panel, "f_pid")->isEnabled());
        QVERIFY(!name->isEnabled());
        QCOMPARE(panel->activeSearchField(), child<QWidget>(panel, "f_pid"));

        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(VolumeSearchPanel::LotTab).center());
        QCOMPARE(panel->title(), QString("지번 검색"));
        QCOMPARE(QApplication::focusWidget(), panel->lotRegion()->township());
        QTest::mouseClick(searchButton, Qt::LeftButton);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1].by, VolumeView::By::Lot);
    }

    // The print panel prints from the open volume: its range starts as the whole volume, and a
    // range beyond its pages is refused with the field to mend in focus.
    void printPanelPrintsFromTheOpenVolume()
    {
        const std::unique_ptr<ViewedVolume> opened = openPlan();
        const ViewedVolume& volume = *opened;
        const QString archive = m_app->appDir() + "archive/";
        QCOMPARE(volume.pageCount(), 3);
        QCOMPARE(volume.storedFile(2), archive + "2006/p3.jpg");
        QVERIFY(!volume.summary().isEmpty());

        m_host = std::make_unique<QWidget>();
        auto* viewer = new ImageViewerPane(viewerOfWindow("Thz_view"), m_host.get());
        auto* panel = new VolumePrintPanel(m_app->module(), volume, viewer, m_host.get());
        opened->choosePage(0);
        QList<int> progress;
        connect(panel, &VolumePrintPanel::progressed, this, [&](int percent) { progress << percent; });
        auto* column = new QVBoxLayout(m_host.get());
        column->addWidget(viewer, 1);
        column->addWidget(panel);
        m_host->resize(900, 700);
        QVERIFY(showActive(m_host.get()));
        QCOMPARE(child<QLineEdit>(panel, "pn2")->text(), QString("3"));
        viewer->ShowFile(volume.storedFile(0));
        QTRY_VERIFY(!viewer->isEmpty());

        QTest::mouseClick(child<QCheckBox>(panel, "psel"), Qt::LeftButton);
        auto* to = child<QLineEdit>(panel, "pn2");
        to->selectAll();
        typeText(to, "9");
        QTest::mouseClick(child<QWidget>(panel, "suiButton13"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"인쇄 범위는 1부터 3까지입니다! 확인하십시오."});
        QCOMPARE(QApplication::focusWidget(), to);
        QVERIFY(progress.isEmpty());

        panel->clear();
        QVERIFY(!child<QCheckBox>(panel, "psel")->isChecked());
    }

    // The page list shows the open volume's pages and opens the one clicked in the viewer.
    void pagesPanelOpensTheClickedPage()
    {
        const std::unique_ptr<ViewedVolume> volume = openPlan();
        m_host = std::make_unique<QWidget>();
        auto* viewer = new ImageViewerPane(viewerOfWindow("Thz_view"), m_host.get());
        auto* panel = new VolumePagesPanel(*volume, viewer, m_host.get());
        auto* column = new QVBoxLayout(m_host.get());
        column->addWidget(viewer, 1);
        column->addWidget(panel);
        m_host->resize(900, 700);
        QVERIFY(showActive(m_host.get()));

        QCOMPARE(panel->title(), QString("검색된 서류 : 3건"));
        QCOMPARE(panel->grid()->cell(1, 0), QString("2"));
        clickRow(panel->grid(), 1);
        QTRY_COMPARE(viewer->page().size().width(), 402);
        panel->openPageNumbered(3);
        QTRY_COMPARE(viewer->page().size().width(), 403);
        QCOMPARE(panel->selectedRow(), 2);

        panel->clear();
        QCOMPARE(panel->grid()->dataRowCount(), 0);
    }

    // The print range and the page count follow the volume with nothing asked of them: the
    // whole of each volume as it opens, and the range unticked as a volume closes.
    void printRangeAndPageCountFollowTheVolume()
    {
        const std::unique_ptr<ViewedVolume> volume = openPlan();
        const VolumeView::FoundVolume found = volume->found();
        volume->close();
        m_host = std::make_unique<QWidget>();
        auto* viewer = new ImageViewerPane(viewerOfWindow("Thz_view"), m_host.get());
        auto* print = new VolumePrintPanel(m_app->module(), *volume, viewer, m_host.get());
        auto* pages = new VolumePagesPanel(*volume, viewer, m_host.get());
        auto* range = child<QCheckBox>(print, "psel");

        volume->open(m_app->module(), found);
        QCOMPARE(child<QLineEdit>(print, "pn1")->text() + "-" + child<QLineEdit>(print, "pn2")->text(),
                 QString("1-3"));
        QCOMPARE(pages->title(), QString("검색된 서류 : 3건"));
        range->setChecked(true);
        volume->close();
        QVERIFY(!range->isChecked());
    }

    // The page list made beside a volume follows it with nothing asked of it: the pages listed as
    // the volume opens again, and the list emptied as it closes.
    void pagesPanelFollowsTheVolumeAsItOpensAndCloses()
    {
        const std::unique_ptr<ViewedVolume> volume = openPlan();
        const VolumeView::FoundVolume found = volume->found();
        volume->close();
        ImageViewerPane viewer(viewerOfWindow("Thz_view"));
        VolumePagesPanel panel(*volume, &viewer, nullptr);
        QCOMPARE(panel.grid()->dataRowCount(), 0);

        volume->open(m_app->module(), found);
        QCOMPARE(panel.grid()->dataRowCount(), 3);
        QCOMPARE(panel.grid()->cell(2, 0), QString("3"));
        volume->close();
        QCOMPARE(panel.grid()->dataRowCount(), 0);
    }

    // The page-input panels follow the volume with nothing asked of them: the repair tab shows the
    // opened volume's attributes, the input panel reads the owner and lots of the page chosen, and
    // a correction, or a refusal for want of a page, goes up to the window as a request.
    void inputPanelsFollowTheVolume()
    {
        const std::unique_ptr<ViewedVolume> volume = openPlan();
        exec("insert into c_hzown (xcode, fcode, oname, oreg) values (1, 2, '김철수', '8001011234567')");
        exec("insert into c_hzbefor (xcode, fcode, zipcode, san, juso1, juso2) values (1, 2, '00000', 0, 12, 3)");
        const VolumeView::FoundVolume found = volume->found();
        volume->close();
        m_host = std::make_unique<QWidget>();
        auto* viewer = new ImageViewerPane(viewerOfWindow("Thz_select"), m_host.get());
        auto* tabs = new QTabWidget(m_host.get());
        auto* input = new PageInputPanel(m_app->module(), *volume, viewer, tabs);
        tabs->addTab(input, "서류속성입력 및 수정");
        auto* repair = new VolumeRepairTabs(m_app->module(), *volume, viewer, tabs);
        input->fillChoosers();
        auto* row = new QHBoxLayout(m_host.get());
        row->addWidget(viewer, 1);
        row->addWidget(tabs);
        m_host->resize(1100, 800);
        QVERIFY(showActive(m_host.get()));
        QSignalSpy reopen(input, &PageInputPanel::reopenRequested);
        QSignalSpy wanted(input, &PageInputPanel::pageListWanted);
        QSignalSpy repairReopen(repair, &VolumeRepairTabs::reopenRequested);

        volume->open(m_app->module(), found);
        QCOMPARE(child<YearBox>(m_host.get(), "s_sdate")->value(), QString("2006"));
        viewer->ShowFile(volume->storedFile(1));
        QTRY_VERIFY(!viewer->isEmpty());
        volume->choosePage(1);
        QCOMPARE(child<QLineEdit>(input, "f_pname")->text(), QString("김철수"));
        QCOMPARE(input->lots()->dataRowCount(), 1);
        QCOMPARE(input->lots()->cell(0, 3), QString("12"));

        m_app->dialogs()->answers = {true};
        QTest::mouseClick(child<QPushButton>(input, "suiButton4"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"수정이 완료되었습니다."});
        QCOMPARE(reopen.size(), 1);
        QCOMPARE(reopen.at(0).at(0).toInt(), 1);

        volume->choosePage(-1);
        QTest::mouseClick(child<QPushButton>(input, "suiButton4"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("입력되지 않은 서류입니다! 확인하십시오."));
        QCOMPARE(wanted.size(), 1);
        QCOMPARE(reopen.size(), 1);
        QCOMPARE(repairReopen.size(), 0);
    }
};

QTEST_MAIN(TestVolumeViewPanels)
#include "tstdb_volumeviewpanels.moc"
