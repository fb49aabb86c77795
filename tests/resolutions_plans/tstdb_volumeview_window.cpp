/*
 * Drives the reading windows for replotting plans and change resolutions end to end, through the
 * main window, against a fixture database and an archive of generated scans. init fills the code
 * tables, two plan volumes with their pages, lots and owners, and installs a print capture. Every
 * page is a JPEG with its own width, so a test tells which page the viewer shows or the printer
 * got from the width alone. Each test logs in as a user, opens a window by its menu handler and
 * fills search fields. It then presses search and compares grid texts, captions, viewer widths,
 * captured messages and print jobs.
 */
#include "resolutions_plans/ui/view/idn_viewu.h"
#include "lots/ui/regionpicker.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"
#include "pdfprints.h"
#include "scripteddialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTabBar>
#include <QtTest>

class TestVolumeViewWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Main window started by a test with startAs; cleanup resets it before m_app.
    std::unique_ptr<Tmain> m_main;
    // Print capture installed at the end of init; each job keeps its layout and its PDF.
    PdfPrints* m_prints = nullptr;
    // Archive root inside the app directory, ending in a slash so folder names append directly.
    QString m_archive;

    void exec(const QString& sql)
    {
        // Runs one statement through the fixture module; no result is read back.
        DbQuery q(m_app->module(), "ExeQuery");
        q.setSql({sql});
        q.execute();
    }
    // Each page is told apart by its width.
    void page(const QString& table, const QString& folder, int code, int fcode, int kind, int width,
              const QString& numbers = QString())
    {
        // The volume's folder must exist before the scan can be written into it.
        QDir().mkpath(m_archive + folder);
        const QString name = QString("p%1_%2.jpg").arg(code).arg(fcode);
        // Height is always 600 and the colour follows fcode, so width is the only value the tests
        // compare.
        Scans::write(m_archive + folder + "/" + name, QSize(width, 600), qRgb(40 * fcode, 100, 160), "JPG");
        // The stored path uses backslashes and ends with one: "2006/동부지구" becomes "2006\동부지구\", as
        // the pages grid shows it.
        const QString stored = QString(folder).replace('/', '\\') + "\\";
        // Without numbers the row goes in with gkind 0. Otherwise numbers fills zcode1, zcode2,
        // ct1 and ct2 from one placeholder. For example "1, 0, 4, 1" lists as "1" and "4-1": a
        // zero second part is dropped, a nonzero one joins with a dash, and a zero pair shows
        // empty.
        if (numbers.isEmpty())
            exec(QString("insert into %1 (xcode, fcode, xkind, gkind, path, name) values (%2, %3, %4, 0, '%5', '%6')")
                     .arg(table).arg(code).arg(fcode).arg(kind).arg(stored, name));
        else
            exec(QString("insert into %1 (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) values "
                         "(%2, %3, %4, %5, '%6', '%7')")
                     .arg(table).arg(code).arg(fcode).arg(kind).arg(numbers, stored, name));
    }
    // A lot row ties one lot, in region 41001 with san 0, to one page of one volume by code and
    // fcode.
    void lot(const QString& table, int code, int fcode, int main, int sub)
    {
        exec(QString("insert into %1 (xcode, fcode, zipcode, san, juso1, juso2) values (%2, %3, '41001', 0, %4, %5)")
                 .arg(table).arg(code).arg(fcode).arg(main).arg(sub));
    }

    template <class W>
    W* open(const QString& handler)
    {
        // openChild dispatches the handler as the menu would; the assert checks the window's
        // class.
        auto* w = qobject_cast<W*>(m_main->openChild(handler));
        Q_ASSERT(w);
        showActive(w);
        return w;
    }
    void search(VolumeViewForm* w)
    {
        // suiButton18 is the search panel's "검색" button, which runs the search of the current tab.
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }
    QList<QStringList> texts(CodeGrid* g) const
    {
        // Collects every data row's cells as text, so a whole grid compares in one QCOMPARE.
        QList<QStringList> rows;
        for (int r = 0; r < g->dataRowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < g->columnCount(); ++c)
                row << g->cell(r, c);
            rows << row;
        }
        return rows;
    }
    QList<int> printedWidths() const
    {
        QList<int> out;
        // Each page has its own width, so this list names the pages printed, in job order.
        for (const PdfPrints::Job& j : m_prints->jobs)
            out << j.layout.picture().width();
        return out;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        // The two users differ only in the third argument; the change-resolution test shows the
        // guest without the capture and HWP outputs.
        m_app->addUser("clerk", "pw", 1);
        m_app->addUser("guest", "pw", 2);
        m_archive = m_app->appDir() + "archive/";
        {
            IniFile ini(m_app->iniPath());
            Settings s(ini);
            s.setSaveDir(DocKind::Hz, m_archive);
            s.setSaveDir(DocKind::Idn, m_archive);
            s.setFooter("한울도 나래군수", true, false);
        }
        exec("insert into c_hzkind (xcode, xname) values (2, '환지계획서')");
        exec("insert into c_hzkind (xcode, xname) values (3, '환지예정지도')");
        exec("insert into c_idnkind (xcode, xname) values (1, '신청서')");
        // Volume 1's figures feed the summary: 1520.25 shows as "1,520.3㎡", 1034 as "1,034" and
        // 20061220 as "2006-12-20". Volume 2's empty edate shows empty.
        exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
             "values (1, '2006', '20061220', '동부지구', 1520.25, 12, 9, 1034, 7, '')");
        exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
             "values (2, '2007', '', '서부지구', 0, 0, 0, 0, 0, '')");
        // Volume 1 holds pages 801 to 803, with page 2 of kind 3 and the others of kind 2. Volume
        // 2 holds one page, 804.
        page("c_hzfile", "2006/동부지구", 1, 1, 2, 801, "1, 2, 3, 0");
        page("c_hzfile", "2006/동부지구", 1, 2, 3, 802, "1, 0, 4, 1");
        page("c_hzfile", "2006/동부지구", 1, 3, 2, 803, "0, 0, 5, 0");
        page("c_hzfile", "2007/서부지구", 2, 1, 2, 804, "2, 0, 1, 0");
        // Lot 12 lies on pages 1 and 3 of volume 1, so a search for it matches two pages. Lot 11-5
        // lies on volume 2's only page.
        lot("c_hzafter", 1, 1, 12, 0);
        lot("c_hzafter", 1, 3, 12, 0);
        lot("c_hzafter", 2, 1, 11, 5);
        // 김철 owns page 3 of volume 1, and 김철수 appears on volume 2 with no number. Both names hold
        // "김철", so one owner search finds both volumes.
        exec("insert into c_hzown (xcode, fcode, oname, oreg) values (1, 3, '김철', '6001011234567')");
        exec("insert into c_hzown (xcode, fcode, oname, oreg) values (2, 1, '김철수', '')");
        m_prints = PdfPrints::install(m_app->appDir() + "prints");
    }

    void cleanup()
    {
        // The main window goes before the fixture it was started from.
        m_main.reset();
        m_app.reset();
    }

    // A lot search that finds one volume opens it, lists the pages that name the lot and opens
    // the first; the arrows step to the next lot and search again.
    void lotSearchOpensMatchingPages()
    {
        m_main = m_app->startAs("clerk", "pw");
        auto* w = open<Thz_view>("N35Click");
        QCOMPARE(w->windowTitle(), QString("환지계획서 조회"));
        // The window opens on the lot tab with region 41001 preset, the region of every lot row.
        QCOMPARE(w->searchTabs()->currentIndex(), int(VolumeViewForm::LotTab));
        QCOMPARE(w->lotRegion()->regionCode(), QString("41001"));
        // jusock1 is chosen before the main number goes into xjuso3.
        w->part<QRadioButton>("jusock1")->click();
        w->part<QLineEdit>("xjuso3")->setText("12");
        search(w);
        QCOMPARE(texts(w->volumes()), QList<QStringList>({{"1", "", "", "2006", "2006-12-20", "동부지구"}}));
        // The owner column stays hidden for a lot search.
        QCOMPARE(w->volumes()->isColumnHidden(1), true);
        QCOMPARE(texts(w->pages()),
                 QList<QStringList>({{"1", "1-2", "3", "환지계획서", "2006\\동부지구\\", "p1_1.jpg"},
                                     {"2", "1", "4-1", "환지예정지도", "2006\\동부지구\\", "p1_2.jpg"},
                                     {"3", "", "5", "환지계획서", "2006\\동부지구\\", "p1_3.jpg"}}));
        QCOMPARE(w->summary()->toPlainText(), QString(" 면적 : 1,520.3㎡\n 필지 : 종전 12, 환지 9\n 소유자 : 종전 1,034, 환지 7"));
        // The end of the print range starts at the volume's page count, 3.
        QCOMPARE(w->part<QLineEdit>("pn2")->text(), QString("3"));
        // Pages 1 and 3 name lot 12. The viewer opens the first, 801, and selecting the second
        // match shows 803.
        QCOMPARE(texts(w->matches()), QList<QStringList>({{"1", "1-2", "3"}, {"3", "", "5"}}));
        QVERIFY(w->matchPanel()->isVisible());
        QCOMPARE(w->matchPanel()->title(), QString("중복 지번"));
        QCOMPARE(w->viewer()->page().size().width(), 801);
        w->matches()->selectRow(1);
        QCOMPARE(w->viewer()->page().size().width(), 803);

        // 12 -> 11-5: the other volume, whose one matching page keeps the side panel out
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton2"), Qt::LeftButton);
        // The arrow moved the search to the next lower lot, 11-5, filled both number fields and
        // searched again.
        QCOMPARE(w->part<QLineEdit>("xjuso3")->text(), QString("11"));
        QCOMPARE(w->part<QLineEdit>("xjuso4")->text(), QString("5"));
        QCOMPARE(texts(w->volumes()), QList<QStringList>({{"2", "", "", "2007", "", "서부지구"}}));
        QVERIFY(!w->matchPanel()->isVisible());
        QCOMPARE(w->viewer()->page().size().width(), 804);
        QTest::mouseClick(w->part<QToolButton>("SuiArrowButton2"), Qt::LeftButton);   // nothing lower
        // At the lowest lot the arrow leaves the fields unchanged and raises no message.
        QCOMPARE(w->part<QLineEdit>("xjuso3")->text(), QString("11"));
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList());
    }

    void ownerSearch()
    {
        m_main = m_app->startAs("clerk", "pw");
        auto* w = open<Thz_view>("N35Click");
        w->searchTabs()->setCurrentIndex(VolumeViewForm::OwnerTab);
        typeText(w->part<QLineEdit>("f_pname"), "김");
        search(w);
        // One character is refused with a message and no search.
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"소유자명 검색은 최소 2글자 이상입니다!"});
        typeText(w->part<QLineEdit>("f_pname"), "철");
        search(w);
        QCOMPARE(texts(w->volumes()), QList<QStringList>({{"1", "김철", "600101-1234567", "2006", "2006-12-20", "동부지구"},
                                                          {"2", "김철수", "", "2007", "", "서부지구"}}));
        // An owner search shows the owner column, with the stored number split after six digits.
        QVERIFY(!w->volumes()->isColumnHidden(1));
        QCOMPARE(w->matchPanel()->title(), QString("소유자 서류"));
        // Choosing volume 1 lists the owner's page 3, selects it in the pages grid (row index 2)
        // and shows 803.
        w->volumes()->selectRow(0);
        QCOMPARE(texts(w->matches()), QList<QStringList>({{"3", "", "5"}}));
        QCOMPARE(w->pages()->selectedRow(), 2);
        QCOMPARE(w->viewer()->page().size().width(), 803);

        w->part<QRadioButton>("ock1")->click();
        // ock1 switches the search to the number field, and the name field is disabled.
        QVERIFY(!w->part<QLineEdit>("f_pname")->isEnabled());
        w->part<QLineEdit>("f_pid")->setText("600101-1234567");
        search(w);
        QCOMPARE(texts(w->volumes()), QList<QStringList>({{"1", "김철", "600101-1234567", "2006", "2006-12-20", "동부지구"}}));
        QCOMPARE(w->pages()->selectedRow(), 2);
    }

    // A drawing opens whole; other pages at the default zoom.
    void drawingOpensWhole()
    {
        m_main = m_app->startAs("clerk", "pw");
        auto* w = open<Thz_view>("N35Click");
        w->searchTabs()->setCurrentIndex(VolumeViewForm::VolumeTab);
        // Year 2006 finds volume 1 and opens its first page.
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QCOMPARE(w->viewer()->page().size().width(), 801);
        const QString defaultZoom = w->viewer()->ScaleCombo->currentText();
        // Row 1 is page 2 of kind 3 and opens at 5%; row 2 is of kind 2 and returns to the zoom
        // read at 215.
        w->pages()->selectRow(1);
        QCOMPARE(w->viewer()->ScaleCombo->currentText(), QString("5%"));
        w->pages()->selectRow(2);
        QCOMPARE(w->viewer()->ScaleCombo->currentText(), defaultZoom);
        // a search that finds nothing keeps the lists
        w->part<QLineEdit>("f_sdate")->setText("1999");
        search(w);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"검색한 대장이 존재하지 않습니다."});
        QCOMPARE(w->volumes()->dataRowCount(), 1);
        QCOMPARE(w->pages()->dataRowCount(), 3);
    }

    void printRangeAsCertifiedCopies()
    {
        m_main = m_app->startAs("clerk", "pw");
        auto* w = open<Thz_view>("N35Click");
        w->searchTabs()->setCurrentIndex(VolumeViewForm::VolumeTab);
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QTest::mouseClick(w->part<QCheckBox>("psel"), Qt::LeftButton);
        QVERIFY(w->part<QCheckBox>("psel")->isChecked());
        // Each field is focused and fully selected before typing, so it holds only the new text.
        const auto typeRange = [w](const QString& from, const QString& to) {
            for (const auto& [box, text] : {std::pair{"pn1", from}, std::pair{"pn2", to}}) {
                QLineEdit* edit = w->part<QLineEdit>(box);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, text);
            }
        };
        // Ranges the volume of three pages cannot print: nothing is printed, the clerk is told
        // and the box at fault takes the focus.
        const QString outside = "인쇄 범위는 1부터 3까지입니다! 확인하십시오.";
        struct Refused {
            QString from, to, message, focus;
        };
        // 3-2 starts after its end and 0-2 starts below 1, so both send the focus to pn1. 2-9 ends
        // past 3 and 4-4 lies beyond the pages, so both send it to pn2.
        for (const Refused& r : {Refused{"3", "2", "시작 순번이 범위 순번보다 큽니다! 확인하십시오.", "pn1"},
                                 Refused{"0", "2", outside, "pn1"}, Refused{"2", "9", outside, "pn2"},
                                 Refused{"4", "4", outside, "pn2"}}) {
            typeRange(r.from, r.to);
            QTest::keyClick(w, Qt::Key_F9);
            QCOMPARE(m_app->dialogs()->texts("message").last(), r.message);
            QCOMPARE(QApplication::focusWidget()->objectName(), r.focus);
            QVERIFY(m_prints->jobs.isEmpty());
        }
        // Exactly one message per refusal.
        QCOMPARE(m_app->dialogs()->texts("message").size(), 4);
        typeRange("2", "3");
        QTest::keyClick(w, Qt::Key_F9);
        // Range 2-3 prints pages 2 and 3 as one job each.
        QCOMPARE(printedWidths(), QList<int>({802, 803}));
        const PdfPrints::Job& job = m_prints->jobs[0];
        QCOMPARE(job.kind, QString("print"));
        // Named in the printer's queue by the kind, the volume and the page.
        QVERIFY2(job.layout.jobTitle.startsWith("환지계획서 등본 ") && job.layout.jobTitle.endsWith(" 2쪽"),
                 qPrintable(job.layout.jobTitle));
        QVERIFY2(m_prints->jobs[1].layout.jobTitle.endsWith(" 3쪽"), qPrintable(m_prints->jobs[1].layout.jobTitle));
        // This window prints with Tprint_lw; the change-resolution window uses Tprint_w.
        QCOMPARE(job.layout.name(), QString("Tprint_lw"));
        // The PDF must hold the certification sentence and the footer set in init.
        const QString text = PdfCheck::text(job.pdf);
        for (const QString& s : {QString("대장에 의하여 작성한 등본입니다."), QString("한울도 나래군수")})
            QVERIFY2(text.contains(s), qPrintable(s + " missing in: " + text));
    }

    // The panel around the search pages is captioned by the page shown, as the clerk clicks
    // from one to the next.
    void searchPanelCaptionFollowsItsPage_data()
    {
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QStringList>("captions");
        // Each row gives a window's handler and the captions of its tabs in tab order.
        QTest::newRow("환지계획서 조회") << "N35Click" << QStringList{"대장 검색", "지번 검색", "소유자 검색"};
        QTest::newRow("이동결의서 조회") << "N44Click" << QStringList{"대장 검색", "지번 검색", "신청인 검색"};
    }
    void searchPanelCaptionFollowsItsPage()
    {
        QFETCH(QString, handler);
        QFETCH(QStringList, captions);
        m_main = m_app->startAs("guest", "pw");
        auto* w = open<VolumeViewForm>(handler);
        auto* panel = w->findChild<QGroupBox*>("searchPanel");
        QVERIFY(panel);
        // The window opens on the lot page, so the caption starts as "지번 검색".
        QCOMPARE(panel->title(), QString("지번 검색"));   // it opens on the lot page
        QTabBar* bar = w->findChild<QTabWidget*>("f_sel")->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            // Clicks each tab in turn; captions[i] is the caption expected for tab i.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            QCOMPARE(panel->title(), captions[i]);
        }
    }

    // The change-resolution window through the main window's dispatch: the drawing print, and the
    // outputs a guest may not use hidden.
    void changeResolutionsThroughTheMenu()
    {
        // Volume 5 has two pages, 700 and 710. Page 2 has kind 0, which has no code row, so its
        // kind column lists empty.
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (5, '2008', 'A-1', '결의서', '')");
        page("c_idnfile", "2008/5", 5, 1, 1, 700);
        page("c_idnfile", "2008/5", 5, 2, 0, 710);
        // Lot 5-10 lies only on page 2, so the search opens 710.
        lot("c_idnafter", 5, 2, 5, 10);
        m_main = m_app->startAs("guest", "pw");
        auto* w = open<Tidn_view>("N44Click");
        QCOMPARE(w->windowTitle(), QString("이동결의서 조회"));
        // For the guest, capture printing and HWP output stay hidden while printer choice shows.
        QVERIFY(!w->output()->button(ViewFormOutput::Op::CapturePrint)->isVisible());
        QVERIFY(!w->output()->button(ViewFormOutput::Op::ImageToHwp)->isVisible());
        QVERIFY(w->output()->button(ViewFormOutput::Op::ChangePrinter)->isVisible());
        w->part<QRadioButton>("jusock1")->click();
        w->part<QLineEdit>("xjuso3")->setText("5");
        w->part<QLineEdit>("xjuso4")->setText("10");
        search(w);
        QCOMPARE(texts(w->volumes()), QList<QStringList>({{"5", "", "", "2008", "A-1", "결의서"}}));
        QCOMPARE(texts(w->pages()), QList<QStringList>({{"1", "신청서", "", "2008\\5\\", "p5_1.jpg"},
                                                        {"2", "", "", "2008\\5\\", "p5_2.jpg"}}));
        QCOMPARE(texts(w->matches()), QList<QStringList>({{"2"}}));
        QCOMPARE(w->matchPanel()->title(), QString("중복 서류"));
        QCOMPARE(w->viewer()->page().size().width(), 710);
        // This window has no range fields, and F9 prints only the page shown.
        QVERIFY(!w->findChild<QLineEdit*>("pn1"));
        QTest::keyClick(w, Qt::Key_F9);
        QCOMPARE(printedWidths(), QList<int>({710}));
        QCOMPARE(m_prints->jobs[0].layout.name(), QString("Tprint_w"));
    }
};

NURI_DB_TEST_MAIN(TestVolumeViewWindow)
#include "tstdb_volumeview_window.moc"
