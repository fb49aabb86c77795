/*
 * Drives the two input windows, for change resolutions and for replotting plans, end to end
 * through their widgets. init seeds each test with demo reference data, two resolution volumes and
 * their scanned pages in a temporary archive. Helpers write page rows and images, open a window
 * from the main window's menu action, press search and read grid columns. A test can then check
 * what the lists show and, through dump and lots, what the tables hold afterwards. The windows'
 * questions are answered from the fixture's queued answers, so a Yes must be queued before the
 * click that asks, and the messages shown are read back as texts.
 */
#include "lots/ui/regionpicker.h"
#include "platform/inifile.h"
#include "resolutions_plans/ui/input/idn_selectu.h"
#include "resolutions_plans/ui/input/pageinputpanel.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

// Each test runs on a fresh fixture: init builds the database, folders and main window, and
// cleanup drops them, so rows a test inserts never reach the next test.
class TestVolumeSelect : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Reset in cleanup before m_app, so the main window and its children close while the fixture
    // that started them still exists.
    std::unique_ptr<Tmain> m_main;
    // Ends in "/", so year and volume folders are appended to it directly.
    QString m_archive;

    // Runs one statement that returns no rows through the module's "ExeQuery".
    void exec(const QString& sql)
    {
        DbQuery exeQuery(m_app->module(), "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }

    // A page row with its image in the archive.
    void page(int volume, int fcode, int kind)
    {
        // The image is 20 pixels wide and 10 + fcode high, so a test can tell the shown page by
        // its height: page 3 gives 13. For volume 3, page 4 is "3_4.jpg" under archive/2006/3/.
        const QString name = QString("%1_%2.jpg").arg(volume).arg(fcode);
        QDir().mkpath(m_archive + QString("2006/%1").arg(volume));
        Scans::write(m_archive + QString("2006/%1/").arg(volume) + name, QSize(20, 10 + fcode), qRgb(255, 255, 255), "JPG");
        // The row stores the folder as "2006\3\" with backslashes, while the file itself is
        // written with "/". The change type is 0, and kind 0 makes a standby page, which the pages
        // grid shows as "자료없음" with no mark.
        exec(QString("insert into c_idnfile (xcode, fcode, xkind, gkind, path, name) values (%1, %2, %3, 0, "
                     "'2006\\%1\\', '%4')")
                 .arg(volume).arg(fcode).arg(kind).arg(name));
    }

    // "N42Click" is the main window's action for the resolution window; the cast asserts that the
    // child really is a Tidn_select before it is shown and activated.
    Tidn_select* open()
    {
        auto* w = qobject_cast<Tidn_select*>(m_main->openChild("N42Click"));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }

    // Takes the common base class, so it serves the plan window as well (see
    // newSearchClearsThePageInputs).
    void search(VolumeSelectForm* w)
    {
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }

    // "입력" of the chosen page with an owner and one lot, the question answered Yes.
    void enterWithOwner(VolumeSelectForm* w)
    {
        // The owner and the main lot number 5 are typed, then the lot is added with its button, so
        // the page carries one owner and one lot when entered.
        w->part<QLineEdit>("f_oname")->setText("홍길동");
        w->part<QLineEdit>("xjuso3")->setText("5");
        QTest::mouseClick(w->part<QPushButton>("suiButton10"), Qt::LeftButton);
        // The answer is queued before the click, because the input button asks its question during
        // that click.
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton2"), Qt::LeftButton);
    }

    // dataRowCount leaves out the grid's blank last line, so an empty grid gives an empty list;
    // clickRow on index dataRowCount hits that blank line (see repairsActOnlyOnTheChosenVolume).
    QStringList column(CodeGrid* g, int c)
    {
        QStringList cells;
        for (int r = 0; r < g->dataRowCount(); ++r)
            cells << g->cell(r, c);
        return cells;
    }

private slots:
    // Kinds 1, 5 and 6, the single change type 7, volume 3 of 2006, volume 4 of 2007 and their
    // pages all exist before the main window starts.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_archive = m_app->appDir() + "archive/";
        // Resolution pages get the archive and a restore folder, plan pages only the archive;
        // openEnteredOwnerPage gives plans a restore folder too.
        fileKinds(m_app->iniPath(), {DocKind::Idn}, {m_archive, m_app->appDir() + "restore/", {}});
        fileKinds(m_app->iniPath(), {DocKind::Hz}, {m_archive, {}, {}});
        exec("insert into c_idnkind (xcode, xname) values (1, '신청서')");
        exec("insert into c_idnkind (xcode, xname) values (5, '서류표지')");
        exec("insert into c_idnkind (xcode, xname) values (6, '결의서')");
        exec("insert into c_idngubun (xcode, xname) values (7, '분할')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (3, '2006', 'A-12-3', '결의서', '')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (4, '2007', 'B-1', '결의서 둘', '')");
        // In volume 3, pages 1, 2 and 4 are of kind 1 and pages 3 and 5 are standby (kind 0), so
        // page 3 is the first standby page a search opens.
        for (int p = 1; p <= 5; ++p)
            page(3, p, p <= 2 || p == 4 ? 1 : 0);
        // Volume 4 has no standby page, so when it is found its page 1 opens
        // (refusalsKeepTheLists).
        for (int p = 1; p <= 9; ++p)
            page(4, p, 1);
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void oneVolumeFoundOpensFirstStandbyPage()
    {
        Tidn_select* w = open();
        QCOMPARE(column(w->volumes(), 0), QStringList());
        QCOMPARE(w->part<QComboBox>("f_regcode")->currentText(), QString("3"));   // the standby codes
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QCOMPARE(column(w->volumes(), 1), QStringList({"A-12-3"}));
        QCOMPARE(column(w->pages(), 0), QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(column(w->pages(), 1), QStringList({"신청서", "신청서", "자료없음", "신청서", "자료없음"}));
        QCOMPARE(column(w->pages(), 3), QStringList({"v", "v", "", "v", ""}));
        // Row 2 is page 3, the first standby page; the viewer's height of 13 = 10 + 3 shows that
        // its image is the one loaded.
        QCOMPARE(w->pages()->selectedRow(), 2);
        QCOMPARE(w->viewer()->currentPage().height(), 13);
        QStringList titles;
        for (QGroupBox* b : w->findChildren<QGroupBox*>())
            titles << b->title();
        QVERIFY(titles.contains("검색된 대장 : 1건"));
        QVERIFY(titles.contains("검색된 서류 : 5건"));
        w->close();
    }

    // The repairs act on the volume chosen in the list: with the list's blank line clicked they do
    // nothing, although the last volume's pages are still shown.
    void repairsActOnlyOnTheChosenVolume()
    {
        Tidn_select* w = open();
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QCOMPARE(w->pages()->dataRowCount(), 5);
        // A QTabWidget keeps its pages in an inner stacked widget, so the tab widget is two
        // parents above the maintenance page.
        auto* tabs = qobject_cast<QTabWidget*>(w->part<QWidget>("volumeMaintenance")->parentWidget()->parentWidget());
        QVERIFY(tabs);
        tabs->setCurrentWidget(w->part<QWidget>("volumeMaintenance"));

        // With the shown dialogs cleared, texts() counts only what the repair button shows.
        m_app->dialogs()->shown.clear();
        // Index dataRowCount is the list's blank line: the selection becomes -1, yet the pages
        // grid still holds volume 3's five pages.
        clickRow(w->volumes(), w->volumes()->dataRowCount());
        QCOMPARE(w->volumes()->selectedIndex(), -1);
        QCOMPARE(w->pages()->dataRowCount(), 5);
        QTest::mouseClick(w->part<QPushButton>("suiButton26"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts(), QStringList());

        clickRow(w->volumes(), 0);
        QTest::mouseClick(w->part<QPushButton>("suiButton26"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts().size(), 1);
        w->close();
    }

    void refusalsKeepTheLists()
    {
        Tidn_select* w = open();
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        // None of the refusals below replaces the lists of the 2006 search; their three messages
        // are checked together at the end.
        w->part<QLineEdit>("f_sdate")->setText("1999");
        search(w);
        // The attribute radios switch their fields over.
        QVERIFY(w->part<QLineEdit>("f_sdate")->isEnabled() && !w->part<QLineEdit>("f_kname")->isEnabled());
        QTest::mouseClick(w->part<QRadioButton>("djck1"), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!w->part<QLineEdit>("f_sdate")->isEnabled() && w->part<QLineEdit>("f_kname")->isEnabled());
        // The name field is now enabled but empty, so this search is refused for lack of input.
        search(w);
        // The second search tab holds f_regcode, where "1a" is refused as not a number.
        w->searchTabs()->setCurrentIndex(1);
        w->part<QComboBox>("f_regcode")->setEditText("1a");
        w->f_regcodeEnter();
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList({"검색한 대장이 존재하지 않습니다.", "검색할 분류번호를 입력하십시오!", "숫자가 아닙니다! 확인하십시오."}));
        QCOMPARE(column(w->volumes(), 1), QStringList({"A-12-3"}));
        QCOMPARE(w->pages()->dataRowCount(), 5);

        // A numeric code does replace the lists: volume 4 is found and opened.
        w->part<QComboBox>("f_regcode")->setEditText("4");
        w->f_regcodeEnter();
        QCOMPARE(column(w->volumes(), 1), QStringList({"B-1"}));
        QCOMPARE(w->pages()->selectedRow(), 0);   // no standby page: page 1
        w->close();
    }

    void lotSearchListsDuplicatePages()
    {
        // Pages 9 and 4 of volume 4 share the lot 5-10 and page 2 has 5-9; page 9 is inserted
        // first, so the duplicate list's page order is put to the test.
        exec("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) values (4, 9, '41001', 0, 5, 10)");
        exec("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) values (4, 4, '41001', 0, 5, 10)");
        exec("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) values (4, 2, '41001', 0, 5, 9)");
        Tidn_select* w = open();
        w->searchTabs()->setCurrentIndex(2);
        search(w);
        // A lot search with no address typed is refused with a message.
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList({"검색할 주소를 입력하십시오!"}));
        w->part<QRadioButton>("sjusock1")->click();
        w->part<QLineEdit>("sjuso3")->setText("5");
        w->part<QLineEdit>("sjuso4")->setText("10");
        search(w);
        // The two pages sharing 5-10 are listed in page order, and with more than one match the
        // duplicate panel shows; the pages grid opens the first of them.
        QCOMPARE(column(w->duplicates(), 0), QStringList({"4", "9"}));
        QVERIFY(w->duplicatePanel()->isVisible());
        QCOMPARE(w->pages()->selectedRow(), 3);   // page 4

        // The lower arrow goes to 5-9, listed on one page only.
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton2"), Qt::LeftButton);
        // The arrow lowers the sub-number by one, from 10 to 9, and the search runs again.
        QCOMPARE(w->part<QLineEdit>("sjuso4")->text(), QString("9"));
        QCOMPARE(column(w->duplicates(), 0), QStringList({"2"}));
        // A single match hides the duplicate panel and opens that page directly: page 2, at row 1.
        QVERIFY(!w->duplicatePanel()->isVisible());
        QCOMPARE(w->pages()->selectedRow(), 1);
        w->close();
    }

    // Reads the rows of volume 3 only, ordered by the listed columns, with each row's cells joined
    // by "|". The column string is also split on ", " to read the cells, so it must use exactly
    // that separator: "fcode, xkind" gives rows like "3|5".
    QStringList dump(const QString& table, const QString& columns)
    {
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select " + columns + " from " + table, " where xcode = 3 order by " + columns});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (const QString& c : columns.split(", "))
                cells << q.text(c);
            out << cells.join('|');
        }
        return out;
    }

    void inputPlainKindOpensNextStandbyPage()
    {
        Tidn_select* w = open();
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QCOMPARE(w->pages()->selectedRow(), 2);
        QTest::keyClick(w, Qt::Key_F7);   // 서류표지
        QCOMPARE(w->input()->kinds()->currentText(), QString("서류표지"));
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton2"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList{"선택한 서류를 입력하겠습니까?"});
        // value(2) is the third row in fcode order, page 3; value gives an empty string for a
        // missing row, so a lost row fails the comparison instead of stopping the test.
        QCOMPARE(dump("c_idnfile", "fcode, xkind, gkind").value(2), QString("3|5|0"));
        QCOMPARE(w->pages()->selectedRow(), 4);   // the next standby page
        // The grid shows the new kind of page 3 without another search.
        QCOMPARE(w->pages()->cell(2, 1), QString("서류표지"));
        QCOMPARE(w->input()->kinds()->currentText(), QString("서류표지"));

        // An entered page is refused.
        w->pages()->selectRow(0);
        // Row 0 is page 1, which already has kind 1.
        QTest::mouseClick(w->part<QPushButton>("suiButton2"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"이미 입력된 서류입니다! 확인하십시오."});
        w->close();
    }

    void inputAndModifyAnApplication()
    {
        Tidn_select* w = open();
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QTest::keyClick(w, Qt::Key_F8);   // 신청서
        // The spaces around the name are dropped when the owner is stored (see the c_idnown row
        // below).
        w->part<QLineEdit>("f_oname")->setText(" 홍길동 ");
        w->part<QLineEdit>("xjuso3")->setText("5");
        QTest::mouseClick(w->part<QPushButton>("suiButton10"), Qt::LeftButton);
        // The second add of the same lot is the one that brings the duplicate message; the list
        // keeps a single 이동전 row.
        QTest::mouseClick(w->part<QPushButton>("suiButton10"), Qt::LeftButton);   // the same lot again
        QTest::keyClick(w, Qt::Key_F1);                                           // 이동후
        w->part<QLineEdit>("xjuso3")->setText("6");
        w->part<QLineEdit>("xjuso4")->setText("2");
        // The lot 6-2 on the 이동후 side is no duplicate, so the list ends with one row for each
        // side.
        QTest::keyClick(w, Qt::Key_F2);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"이미 추가된 주소 중복입니다! 확인하십시오."});
        QCOMPARE(column(w->input()->lots(), 5), QStringList({"이동전", "이동후"}));

        m_app->dialogs()->answers << true;
        // F3 enters the page and takes the queued Yes. It stores kind 1 with the seeded change
        // type 7, the owner with an empty registration number, the former lot 5 with sub-number 0
        // and the new lot 6-2.
        QTest::keyClick(w, Qt::Key_F3);
        QCOMPARE(dump("c_idnfile", "fcode, xkind, gkind").value(2), QString("3|1|7"));
        QCOMPARE(dump("c_idnown", "fcode, oname, oreg"), QStringList{"3|홍길동|"});
        QCOMPARE(dump("c_idnbefor", "fcode, zipcode, san, juso1, juso2"), QStringList{"3|41001|0|5|0"});
        QCOMPARE(dump("c_idnafter", "fcode, zipcode, san, juso1, juso2"), QStringList{"3|41001|0|6|2"});
        QVERIFY(w->part<QRadioButton>("jusock0")->isChecked());   // back to 이동전

        // Opened again, the page shows its owner and lots; the sub-number 0 shows empty.
        w->pages()->selectRow(2);
        // The owner comes back from the stored row, trimmed.
        QCOMPARE(w->part<QLineEdit>("f_oname")->text(), QString("홍길동"));
        QCOMPARE(column(w->input()->lots(), 4), QStringList({"", "2"}));

        // Corrected to a kind without owner: owner and lots go, the change type becomes 0.
        w->input()->chooseKind("결의서");
        m_app->dialogs()->answers << true;
        // suiButton4 modifies a page that is already entered. With Yes queued, it stores kind 6
        // and change type 0, deletes the page's owner and lot rows and keeps the page selected.
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("수정이 완료되었습니다."));
        QCOMPARE(dump("c_idnfile", "fcode, xkind, gkind").value(2), QString("3|6|0"));
        QCOMPARE(dump("c_idnown", "fcode") + dump("c_idnbefor", "fcode") + dump("c_idnafter", "fcode"), QStringList());
        QCOMPARE(w->pages()->selectedRow(), 2);
        w->close();
    }

    // Two change types share a name: the page keeps the one picked, by its code.
    void changeTypesOfOneNameStayApart()
    {
        // Code 3 now shares its name with code 7 and sits first in the chooser, so a new page gets
        // code 3 (the row 3|1|3 below).
        exec("insert into c_idngubun (xcode, xname) values (3, '분할')");
        Tidn_select* w = open();
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QCOMPARE(w->pages()->selectedRow(), 2);
        QTest::keyClick(w, Qt::Key_F8);   // 신청서
        auto* gkind = w->part<QComboBox>("f_gkind");
        QCOMPARE(gkind->currentText(), QString("분할"));
        enterWithOwner(w);
        QCOMPARE(dump("c_idnfile", "fcode, xkind, gkind").value(2), QString("3|1|3"));

        // The second "분할" in the list is the other change type.
        CodeGrid* pages = w->pages();
        // Clicking the cell of row 2 reopens the entered page with code 3 at index 0; Down moves
        // to index 1, code 7, which shows the same text.
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                          pages->visualRect(pages->model()->index(2, 0)).center());
        QCOMPARE(gkind->currentIndex(), 0);
        QTest::keyClick(gkind, Qt::Key_Down);
        QCOMPARE(gkind->currentText(), QString("분할"));
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(dump("c_idnfile", "fcode, xkind, gkind").value(2), QString("3|1|7"));

        // Opened again, the page shows the type it keeps, not the first of that name.
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                          pages->visualRect(pages->model()->index(0, 0)).center());
        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                          pages->visualRect(pages->model()->index(2, 0)).center());
        // Row 0 and then row 2 are clicked, so page 3 is reloaded from its stored row. Index 1
        // shows that code 7 is matched by its code: matching its text would find index 0.
        QCOMPARE(gkind->currentIndex(), 1);
        w->close();
    }

    // A kind renamed in the kind list after the window filled its chooser (on another desktop)
    // is judged by its code: the page is entered as what its code names now.
    void renamedKindIsJudgedByItsCode()
    {
        // The window opens before the renames, so its kind chooser still holds the old names while
        // the table holds the new ones.
        Tidn_select* w = open();
        exec("update c_idnkind set xname = '접수서' where xcode = 1");
        exec("update c_idnkind set xname = '신청서' where xcode = 6");
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QCOMPARE(w->pages()->selectedRow(), 2);
        w->input()->chooseKind("결의서");   // code 6, named "신청서" now
        // The owner input opens because code 6 is judged by its current name, whatever text the
        // chooser shows.
        QVERIFY(w->part<QLineEdit>("f_oname")->isEnabled());
        enterWithOwner(w);
        // Stored with kind code 6 and the seeded change type 7.
        QCOMPARE(dump("c_idnfile", "fcode, xkind, gkind").value(2), QString("3|6|7"));
        QCOMPARE(dump("c_idnown", "fcode, oname"), QStringList{"3|홍길동"});

        w->input()->chooseKind("신청서");   // code 1, named "접수서" now
        // Code 1's current name 접수서 takes no owner, so the owner field closes although the chooser
        // shows 신청서.
        QVERIFY(!w->part<QLineEdit>("f_oname")->isEnabled());
        w->close();
    }

    // A new search resets the input panel: no owner, lot or serial number typed for a page
    // before stays behind to be written onto a page of another volume.
    void newSearchClearsThePageInputs()
    {
        Tidn_select* w = open();
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QTest::keyClick(w, Qt::Key_F8);   // 신청서
        typeText(w->part<QLineEdit>("f_oname"), "홍길동");
        w->part<QLineEdit>("f_oreg")->setText("600101-1234567");
        w->part<QLineEdit>("xjuso3")->setText("5");
        w->part<QLineEdit>("xjuso4")->setText("2");
        QTest::mouseClick(w->part<QPushButton>("suiButton10"), Qt::LeftButton);
        // One lot is in the list, so the reset below has something to clear.
        QCOMPARE(w->input()->lots()->dataRowCount(), 1);
        // Both volumes are found, so none opens: the inputs are as a reset leaves them.
        QTest::mouseClick(w->part<QRadioButton>("djck1"), Qt::LeftButton, {}, QPoint(4, 4));
        // "-" matches both kname values, A-12-3 and B-1, so two volumes are found.
        typeText(w->part<QLineEdit>("f_kname"), "-");
        search(w);
        QCOMPARE(w->volumes()->dataRowCount(), 2);
        QCOMPARE(w->pages()->dataRowCount(), 0);
        QCOMPARE(w->input()->lots()->dataRowCount(), 0);
        QCOMPARE(w->part<QLineEdit>("f_oname")->text(), QString());
        // A reset leaves the registration number as zeros in its pattern and each lot number as
        // "0", so the two lot boxes read "00".
        QCOMPARE(w->part<QLineEdit>("f_oreg")->text(), QString("000000-0000000"));
        QCOMPARE(w->part<QLineEdit>("xjuso3")->text() + w->part<QLineEdit>("xjuso4")->text(), QString("00"));
        w->close();

        // Two plan volumes of 2006, codes 5 and 6, so the plan window's search also finds two and
        // opens none.
        for (int code : {5, 6})
            exec(QString("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
                         "values (%1, '2006', '', '지구%1', 1, 0, 0, 0, 0, '')")
                     .arg(code));
        auto* hz = qobject_cast<Thz_select*>(m_main->openChild("N33Click"));
        QVERIFY(hz);
        showActive(hz);
        hz->part<QLineEdit>("f_sdate")->setText("2006");
        search(hz);
        // F2 and F3 raise the two serial boxes to 1 each, as "11" shows; the second search must
        // bring both back to 0.
        QTest::keyClick(hz, Qt::Key_F2);
        QTest::keyClick(hz, Qt::Key_F3);
        QCOMPARE(hz->part<QLineEdit>("f_ct1")->text() + hz->part<QLineEdit>("f_ct2")->text(), QString("11"));
        search(hz);
        QCOMPARE(hz->volumes()->dataRowCount(), 2);
        QCOMPARE(hz->part<QLineEdit>("f_ct1")->text() + hz->part<QLineEdit>("f_ct2")->text(), QString("00"));
        hz->close();
    }

    // An entered owner-kind page of volume 3 in the window of that kind (idn: 이동결의서, hz:
    // 환지계획서), with one owner and the lot 가온읍 중앙리 12 on the first side; the page is open
    // on the input tab.
    VolumeSelectForm* openEnteredOwnerPage(const QString& kind)
    {
        // "hz" builds the plan window's case. Any other value uses the resolution window and
        // init's volume 3, whose page 1 is of kind 1.
        const bool plans = kind == "hz";
        const QString prefix = plans ? "c_hz" : "c_idn";
        if (plans) {
            // The plan kind gets a restore folder, replacing init's setting that has none.
            fileKinds(m_app->iniPath(), {DocKind::Hz}, {m_archive, m_app->appDir() + "restore/", {}});
            exec("insert into c_hzkind (xcode, xname) values (2, '환지계획서')");
            exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
                 "values (3, '2006', '', '동부지구', 0, 0, 0, 0, 0, '')");
            // Plan pages are filed under the district name, not the volume code:
            // archive/2006/동부지구/3_1.jpg.
            QDir().mkpath(m_archive + "2006/동부지구");
            Scans::write(m_archive + "2006/동부지구/3_1.jpg", QSize(20, 11), qRgb(255, 255, 255), "JPG");
            exec("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) "
                 "values (3, 1, 2, 1, 0, 1, 0, '2006\\동부지구\\', '3_1.jpg')");
        }
        // The same owner and the former lot 12, with no sub-number, go to the c_idn or c_hz tables
        // for page 1 of volume 3.
        exec("insert into " + prefix + "own (xcode, fcode, oname, oreg) values (3, 1, '홍길동', '')");
        exec("insert into " + prefix + "befor (xcode, fcode, zipcode, san, juso1, juso2) values (3, 1, '41001', 0, 12, 0)");
        auto* w = qobject_cast<VolumeSelectForm*>(m_main->openChild(plans ? "N33Click" : "N42Click"));
        Q_ASSERT(w);
        showActive(w);
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QTabBar* tabs = w->workTabs()->tabBar();
        // The input tab is chosen by clicking its tab, found from the input panel's index; row 0,
        // page 1, is opened after that.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(w->workTabs()->indexOf(w->input())).center());
        clickRow(w->pages(), 0);
        return w;
    }

    // Former lots of volume 3 as "zipcode|juso1|juso2", ordered by main number, read from the plan
    // or the resolution table according to kind.
    QStringList lots(const QString& kind)
    {
        DbQuery q(m_app->module(), "TempQuery");
        q.setSql({"select zipcode, juso1, juso2 from " + QString(kind == "hz" ? "c_hzbefor" : "c_idnbefor"),
                  " where xcode = 3 order by juso1"});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next())
            out << q.text("zipcode") + "|" + q.text("juso1") + "|" + q.text("juso2");
        return out;
    }

    // Each row name is a window's document kind; the value picks the window, "hz" for the plan
    // window and "idn" for the resolution window.
    void ownerKindWindows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("이동결의서") << "idn";
        QTest::newRow("환지계획서") << "hz";
    }

    // Both input windows open on the volume tab, the first of their work tabs, with the focus in
    // the year box of the search.
    void opensOnTheVolumeTab_data() { ownerKindWindows_data(); }
    void opensOnTheVolumeTab()
    {
        QFETCH(QString, kind);
        auto* w = qobject_cast<VolumeSelectForm*>(m_main->openChild(kind == "hz" ? "N33Click" : "N42Click"));
        QVERIFY(w);
        QVERIFY(showActive(w));
        QStringList tabs;
        for (int i = 0; i < w->workTabs()->count(); ++i)
            tabs << w->workTabs()->tabText(i);
        // Both windows share the first two tabs; the resolution window also has the image tab.
        QStringList expected{"대장속성수정 및 서류추가", "서류속성입력 및 수정"};
        if (kind == "idn")
            expected << "이미지 수정";
        QCOMPARE(tabs, expected);
        QCOMPARE(w->workTabs()->currentIndex(), 0);
        // s_sdate belongs to the volume tab, so its being visible shows that tab is current.
        QVERIFY(w->part<QLineEdit>("s_sdate")->isVisible());
        QCOMPARE(QApplication::focusWidget(), w->part<QLineEdit>("f_sdate"));
        w->close();
    }

    // A clerk corrects a lot twice in a row: the corrected row stays selected, so the second
    // correction applies too, and a correction that changes nothing is refused as a duplicate.
    void lotCorrectedTwiceInARow_data() { ownerKindWindows_data(); }
    void lotCorrectedTwiceInARow()
    {
        QFETCH(QString, kind);
        VolumeSelectForm* w = openEnteredOwnerPage(kind);
        CodeGrid* jgrid = w->input()->lots();
        // Column 3 of the lot list is the main number, here the stored lot 12.
        QCOMPARE(column(jgrid, 3), QStringList{"12"});
        auto* main = w->part<QLineEdit>("xjuso3");
        auto* modifyLot = w->part<QPushButton>("suiButton3");
        // Clicking the lot row loads it into the inputs with the main number selected, so the
        // typed "13" replaces it.
        clickRow(jgrid, 0);
        QCOMPARE(QApplication::focusWidget(), main);
        QCOMPARE(main->selectedText(), QString("12"));
        QTest::keyClicks(main, "13");
        QTest::mouseClick(modifyLot, Qt::LeftButton);
        QCOMPARE(column(jgrid, 3), QStringList{"13"});
        // The selection stays on row 0 after the correction, which is what lets the second
        // correction below apply to the same row.
        QCOMPARE(jgrid->selectedIndex(), 0);

        // Ctrl+A selects the whole box, so "14" replaces "13".
        QTest::keyClick(main, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(main, "14");
        QTest::mouseClick(modifyLot, Qt::LeftButton);
        QCOMPARE(column(jgrid, 3), QStringList{"14"});
        QCOMPARE(jgrid->selectedIndex(), 0);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList());

        // Unchanged inputs: the row is its own duplicate.
        QTest::mouseClick(modifyLot, Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"이미 추가된 주소 중복입니다! 확인하십시오."});
        QCOMPARE(column(jgrid, 3), QStringList{"14"});

        // Storing the page writes the lot list, so the former table holds only 41001|14|0.
        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("수정이 완료되었습니다."));
        QCOMPARE(lots(kind), QStringList{"41001|14|0"});
        w->close();
    }

    // A lot the clerk adds shows its numbers as typed, a sub-number "0" included; once stored
    // and opened again, 0 shows as no sub-number.
    void addedLotShowsItsNumbersAsTyped_data() { ownerKindWindows_data(); }
    void addedLotShowsItsNumbersAsTyped()
    {
        QFETCH(QString, kind);
        VolumeSelectForm* w = openEnteredOwnerPage(kind);
        CodeGrid* jgrid = w->input()->lots();
        auto* main = w->part<QLineEdit>("xjuso3");
        auto* sub = w->part<QLineEdit>("xjuso4");
        // The main number is replaced by 15 and the sub-number by "0".
        main->setFocus();
        main->selectAll();
        QTest::keyClicks(main, "15");
        sub->setFocus();
        sub->selectAll();
        QTest::keyClicks(sub, "0");
        QTest::keyClick(sub, Qt::Key_Return);   // Enter in the sub-number focuses "추가"
        QCOMPARE(QApplication::focusWidget(), w->part<QPushButton>("suiButton10"));
        QTest::mouseClick(w->part<QPushButton>("suiButton10"), Qt::LeftButton);
        // Column 4 is the sub-number: the stored row's 0 shows as empty, the added row's "0" as
        // typed.
        QCOMPARE(column(jgrid, 3), QStringList({"12", "15"}));
        QCOMPARE(column(jgrid, 4), QStringList({"", "0"}));

        m_app->dialogs()->answers << true;
        QTest::mouseClick(w->part<QPushButton>("suiButton4"), Qt::LeftButton);
        // Both lots are stored with sub-number 0 and come back ordered by main number.
        QCOMPARE(lots(kind), QStringList({"41001|12|0", "41001|15|0"}));
        QCOMPARE(column(jgrid, 4), QStringList({"", ""}));
        w->close();
    }

    void replottingPlanInput()
    {
        // Plan kinds are 1 (표지) and 2. The one volume has the completion date 20061220 and the
        // district 동부지구, and its two pages are standby (kind 0) with every number 0.
        exec("insert into c_hzkind (xcode, xname) values (1, '표지')");
        exec("insert into c_hzkind (xcode, xname) values (2, '환지계획서')");
        exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
             "values (3, '2006', '20061220', '동부지구', 0, 0, 0, 0, 0, '')");
        for (int p = 1; p <= 2; ++p)
            exec(QString("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) "
                         "values (3, %1, 0, 0, 0, 0, 0, '2006\\3\\', '3_%1.jpg')")
                     .arg(p));
        auto* w = qobject_cast<Thz_select*>(m_main->openChild("N33Click"));
        QVERIFY(w);
        showActive(w);
        // djck1 turns the search to the district name, and part of the name, "동", finds 동부지구.
        w->part<QRadioButton>("djck1")->click();
        w->part<QLineEdit>("f_zname")->setText("동");
        search(w);
        // Column 1 shows the stored completion date 20061220 as 2006-12-20.
        QCOMPARE(column(w->volumes(), 1), QStringList({"2006-12-20"}));
        QCOMPARE(column(w->pages(), 3), QStringList({"자료없음", "자료없음"}));
        // Both pages are standby, so the first one, row 0, opens.
        QCOMPARE(w->pages()->selectedRow(), 0);

        QTest::keyClick(w, Qt::Key_F10);   // 표지
        w->part<QLineEdit>("f_zcode1")->setText("12");
        QTest::keyClick(w, Qt::Key_F2);    // serial + 1
        m_app->dialogs()->answers << true;
        // F9 enters the page and takes the queued Yes. The stored row gets kind 1, district 12 and
        // serial 1 with the rest 0, and page 2 is left as it was.
        QTest::keyClick(w, Qt::Key_F9);
        QCOMPARE(dump("c_hzfile", "fcode, xkind, zcode1, zcode2, ct1, ct2"),
                 QStringList({"1|1|12|0|1|0", "2|0|0|0|0|0"}));
        QCOMPARE(column(w->pages(), 1), QStringList({"12", ""}));
        QCOMPARE(column(w->pages(), 2), QStringList({"1", ""}));
        // The next standby page keeps the district number; its serial number starts at 0 again.
        QCOMPARE(w->pages()->selectedRow(), 1);
        QCOMPARE(w->part<QLineEdit>("f_zcode1")->text(), QString("12"));
        QCOMPARE(w->part<QLineEdit>("f_ct1")->text(), QString("0"));
        // Serial number 0 asks; No writes nothing and puts the focus on it.
        m_app->dialogs()->answers << true << false;
        // The first answer goes to the entering question. The second answer, No, goes to the
        // serial question asked after it, which is the last question shown.
        QTest::keyClick(w, Qt::Key_F9);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("f_ct1"));
        QCOMPARE(m_app->dialogs()->texts("question").last(), QString("연번이 입력되지 않았습니다! 입력하겠습니까?"));
        QCOMPARE(dump("c_hzfile", "fcode, xkind").last(), QString("2|0"));
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestVolumeSelect)
#include "tstdb_volume_select.moc"
