// The three work-tool windows opened from the main window and driven as a user drives them:
// "파일 분석", "작업자 등록 현황 조회" and "대기 파일명 변환".
#include "admin/ui/fchecku.h"
#include "admin/ui/fconvu.h"
#include "admin/ui/inslistu.h"
#include "shell/ui/sourcebrowser.h"
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"
#include "app/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "archivefixture.h"
#include "appfixture.h"
#include "formdriving.h"
#include "worktoolsfixture.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Every row of a grid, the empty last one too, as "cell|cell|...".
QStringList gridTexts(const CodeGrid* grid)
{
    QStringList out;
    // The loop runs to rowCount, so the trailing empty row comes out too, for example "||" for
    // three empty cells.
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->cell(r, c);
        out << cells.join('|');
    }
    return out;
}

// Column headings in column order, from the horizontal header items.
QStringList headings(const CodeGrid* grid)
{
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c)
        out << grid->horizontalHeaderItem(c)->text();
    return out;
}

// Clicks the named button with a left mouse press and release through QTest, so the click goes
// through the widget's own event handling.
void click(QWidget* window, const QString& button)
{
    QTest::mouseClick(child<QAbstractButton>(window, button), Qt::LeftButton);
}

} // namespace

// Each test gets a new fixture with the counting data, a card archive folder written to the ini
// file, two users of the same name and three drawings; each test logs in itself with startAs.
class TestWorkToolWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Created by startAs; cleanup destroys it before m_app, which created it.
    std::unique_ptr<Tmain> m_main;
    int m_kim1 = 0, m_kim2 = 0;

    Tmodule& m() { return m_app->module(); }

    template <class W>
    W* open(const QString& handler)
    {
        // The handler name picks the window; a null or wrongly typed window stops the whole run
        // with qFatal instead of failing later on a null pointer.
        auto* w = qobject_cast<W*>(m_main->openChild(handler));
        if (!w)
            qFatal("%s opened nothing", qPrintable(handler));
        showActive(w);
        return w;
    }

    void startAs(const QString& id, const QString& password)
    {
        m_main = m_app->startAs(id, password);
        m_main->show();
    }

    // Fills both date edits and presses search, with no check of the outcome here.
    void searchDays(Tinslist* w, const QString& from, const QString& to)
    {
        child<QLineEdit>(w, "m1_dt")->setText(from);
        child<QLineEdit>(w, "m2_dt")->setText(to);
        click(w, "suiButton18");
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        addCountingFixture(m());
        const QString archive = m_app->appDir() + "card/";
        QDir().mkpath(archive);
        IniFile ini(m_app->iniPath());
        // The card save folder is created on disk and stored in the ini file before any window
        // opens.
        Settings(ini).setSaveDir(DocKind::Card, archive);
        // Two workers of the same name: "사용자".
        m_app->addUser("kim1", "pw", 1);
        m_app->addUser("kim2", "pw", 1);
        m_kim1 = P8_Lib::MemberCodeOfId(m(), "kim1");
        m_kim2 = P8_Lib::MemberCodeOfId(m(), "kim2");
        // kim2's two drawings of 2012-01-05 are added late-first; the fifth and sixth arguments
        // are attachments and lots, so these add 0+2 attachments and 0+3 lots.
        addDrawing(m(), "2012", m_kim2, "20120105", "1730", 0, 0);
        addDrawing(m(), "2012", m_kim2, "20120105", "0905", 2, 3);
        // A drawing of kim1, the same-named worker, which must never show up in kim2's rows.
        addDrawing(m(), "2012", m_kim1, "20120106", "1000", 5, 5);
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void fileAnalysisFillsTheChosenReport()
    {
        startAs("admin", "s3cret!");
        auto* w = open<Tfcheck>("N24Click");
        QCOMPARE(w->windowTitle() + " " + w->helpTopic(), QString("파일 분석 4_3"));
        auto* gubun = child<ListChooser>(w, "gubun");
        // Nine reports are offered and the first is chosen on opening.
        QCOMPARE(gubun->count(), 9);
        QCOMPARE(gubun->currentIndex(), 0);

        pick(gubun, "측량결과도 : 연도별 검색");
        click(w, "suiButton18");
        CodeGrid* grid = w->results();
        QCOMPARE(headings(grid), (QStringList{"연도", "측량결과도", "첨부도면/서류"}));
        QCOMPARE(grid->columnWidth(2), 110);
        // The 2012 row counts the three drawings added in init and their 0+2+5 attachments; the
        // total 16 is the 6 drawings plus the 10 attachments of the subtotal, and the empty row
        // closes the grid.
        QCOMPARE(gridTexts(grid), (QStringList{"2005|2|2", "2006|1|1", "2012|3|7", "소계|6|10", "합계||16", "||"}));
        QCOMPARE(grid->item(0, 0)->background().color(), CodeGrid::lightRow());
        // The subtotal row is drawn blue and the total row red.
        QCOMPARE(grid->item(3, 0)->foreground().color(), QColor(Qt::blue));
        QCOMPARE(grid->item(4, 0)->foreground().color(), QColor(Qt::red));
        QCOMPARE(child<QProgressBar>(w, "suiProgressBar")->value(), 100);

        // Another report replaces every column and row.
        pick(gubun, "토지대장 : 카드/부책 검색");
        click(w, "suiButton18");
        QCOMPARE(headings(grid), (QStringList{"구분", "갯수"}));
        QCOMPARE(gridTexts(grid), (QStringList{"카드|4", "부책|2", "합계|6", "|"}));
        QVERIFY(m_app->dialogs()->texts("message").isEmpty() && m_app->dialogs()->texts("error").isEmpty());
        w->close();
        // Closing the window leaves the main window enabled again.
        QVERIFY(m_main->isEnabled());
    }

    // The officer chooses among all members, in code order; the chosen item's own member is
    // searched even when another member has the same name.
    void officerChoosesTheWorker()
    {
        startAs("admin", "s3cret!");
        auto* w = open<Tinslist>("N74Click");
        QCOMPARE(w->windowTitle() + " " + w->helpTopic(), QString("작업자 등록 현황 조회 4_3"));
        auto* gubun = child<ListChooser>(w, "gubun");
        // The officer sees every member in code order, the officer first and then kim1 and kim2,
        // the two "사용자" entries.
        QCOMPARE(gubun->count(), 3);
        QCOMPARE(QStringList({gubun->itemText(0), gubun->itemText(1), gubun->itemText(2)}),
                 (QStringList{"담당자", "사용자", "사용자"}));
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        QCOMPARE(child<QLineEdit>(w, "m1_dt")->text(), today);

        // Index 2 is kim2, so only kim2's day appears: 4 pages from 1+3, 3 lots and the 35000 base
        // pay, with no trace of kim1's drawing of 2012-01-06.
        gubun->setCurrentIndex(2);
        searchDays(w, "2012-01-01", "2012-01-31");
        const QStringList days = {"사용자|2012-01-05|09시05분 ~ 17시30분|4|3|0|35000", "합계|||4|3|0|35000", "||||||"};
        QCOMPARE(gridTexts(w->results()), days);
        QCOMPARE(w->results()->item(1, 0)->foreground().color(), QColor(Qt::red));

        // A reversed range and an empty year each give a message and leave the previous results in
        // the grid.
        searchDays(w, "2012-01-31", "2012-01-01");
        searchDays(w, "2011-01-01", "2011-01-31");
        QCOMPARE(m_app->dialogs()->texts("message"), (QStringList{"시작 접수일자가 끝 접수일자보다 후입니다! 확인하십시오.",
                                                                 "조회할 데이터가 존재하지 않습니다."}));
        QCOMPARE(gridTexts(w->results()), days);

        // The calendar writes its date into the edit it was opened for, on a right click.
        click(w, "suiButton16");
        auto* calendar = child<QCalendarWidget>(w, "Calendar1");
        QVERIFY(calendar->isVisible());
        // The calendar opens on the date of m2_dt, which the last search set to 2011-01-31.
        QCOMPARE(calendar->selectedDate(), QDate(2011, 1, 31));
        calendar->setSelectedDate(QDate(2012, 2, 3));
        // A right click on the chosen day, as the platform delivers it to the window.
        auto* dayGrid = calendar->findChild<QTableView*>();
        QVERIFY(dayGrid);
        const QPoint day = dayGrid->visualRect(dayGrid->selectionModel()->currentIndex()).center();
        // The right click is sent to the window handle at the day's position mapped into the
        // window, so it travels the path real input takes.
        QTest::mouseClick(w->windowHandle(), Qt::RightButton, {}, dayGrid->viewport()->mapTo(w, day));
        QCOMPARE(child<QLineEdit>(w, "m2_dt")->text(), QString("2012-02-03"));
        QVERIFY(!calendar->isVisible());
        w->close();
    }

    void administratorSeesOnlyHimself()
    {
        startAs("kim2", "pw");
        auto* w = open<Tinslist>("N74Click");
        // A non-officer's chooser holds only his own entry.
        QCOMPARE(child<ListChooser>(w, "gubun")->count(), 1);
        searchDays(w, "2012-01-01", "2012-01-31");
        QCOMPARE(gridTexts(w->results()).first(), QString("사용자|2012-01-05|09시05분 ~ 17시30분|4|3|0|35000"));
        w->close();
    }

    void conversionRenamesTheStagedVolume()
    {
        const QString folder = m_app->appDir() + "standby";
        const QRgb gray = QColor(Qt::gray).rgb();
        // Three JPEGs with differently cased extensions, one BMP and one PNG, all the same small
        // gray image.
        for (const char* name : {"a.jpg", "b.JPG", "c.Jpg"})
            Scans::write(folder + "/" + name, QSize(20, 10), gray, "JPG");
        Scans::write(folder + "/d.bmp", QSize(20, 10), gray, "BMP");
        Scans::write(folder + "/x.png", QSize(20, 10), gray, "PNG");

        startAs("admin", "s3cret!");
        auto* w = open<Tfconv>("N49Click");
        QCOMPARE(w->windowTitle() + " " + w->helpTopic(), QString("대기 파일명 변환 4_6"));
        QCOMPARE(w->viewer()->ScaleCombo->currentText(), QString("25%"));
        w->browser()->setFolder(folder);
        QListWidget* list = w->browser()->files();
        // Extensions match in any case, and PNG files are not listed.
        QCOMPARE(list->count(), 4);   // jpg and bmp in any case; no png
        QCOMPARE(child<QLineEdit>(w, "pathname")->text(), QDir::toNativeSeparators(folder) + QDir::separator());
        // With no file chosen, "추가" stages nothing.
        click(w, "suiButton3");   // no file chosen yet: nothing
        QCOMPARE(w->staged()->dataRowCount(), 0);

        const auto pickFile = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };
        pickFile(2);   // c.Jpg is listed but not taken
        QCOMPARE(child<QLineEdit>(w, "imgname")->text(), QString());
        QVERIFY(w->viewer()->isEmpty());
        pickFile(0);
        QCOMPARE(child<QLineEdit>(w, "imgname")->text(), QString("a.jpg"));
        QVERIFY(!w->viewer()->isEmpty());

        // Staging takes a.jpg, b.JPG and d.bmp, numbered from 1 with the shown folder, and leaves
        // c.Jpg out.
        click(w, "suiButton3");
        const QString shown = child<QLineEdit>(w, "pathname")->text();
        QCOMPARE(gridTexts(w->staged()), (QStringList{"1|" + shown + "|a.jpg", "2|" + shown + "|b.JPG",
                                                      "3|" + shown + "|d.bmp", "||"}));
        // "추가" stays disabled until the window starts again; its handler refuses a second volume.
        QVERIFY(!child<QPushButton>(w, "suiButton3")->isEnabled());
        // Calling the handler directly reaches it past the disabled button, and it refuses with a
        // message.
        w->suiButton3Click();
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList{"등록이 이미 준비중입니다! 신규로 시작하십시오."});

        w->staged()->setCurrentCell(1, 0);   // b.JPG, shown and then taken out
        QCOMPARE(QFileInfo(w->viewer()->page().fileName()).fileName(), QString("b.JPG"));
        // Removing b.JPG renumbers the remaining rows 1 and 2.
        click(w, "suiButton2");
        QCOMPARE(gridTexts(w->staged()), (QStringList{"1|" + shown + "|a.jpg", "2|" + shown + "|d.bmp", "||"}));

        // With the front number 0 the conversion is refused with the first message checked below.
        click(w, "suiButton18");   // front number still 0
        // Creating 12_d.bmp in advance makes the rename of d.bmp collide.
        QVERIFY(QFile::copy(folder + "/a.jpg", folder + "/12_d.bmp"));   // the new name of d.bmp is taken
        child<QLineEdit>(w, "f_num")->setText("12");
        m_app->dialogs()->answers << true;
        click(w, "suiButton18");
        QCOMPARE(m_app->dialogs()->texts("question"), QStringList{"선택한 서류들을 변환하겠습니까?"});
        // The first message is the one from the direct handler call, hence mid(1).
        QCOMPARE(m_app->dialogs()->texts("message").mid(1),
                 (QStringList{"필수 정보를 입력한 후 등록하십시오!",
                              "변환하지 못한 파일이 있습니다 (1건). 확인하십시오.\nd.bmp : 12_d.bmp 파일이 이미 있습니다."}));
        // Only a.jpg was renamed, to 12_a.jpg; d.bmp stays, and b.JPG, removed from staging, is
        // untouched.
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 (QStringList{"12_a.jpg", "12_d.bmp", "b.JPG", "c.Jpg", "d.bmp", "x.png"}));
        // The existing 12_d.bmp is not overwritten and still loads as the copied JPEG.
        QCOMPARE(QImage(folder + "/12_d.bmp").format() != QImage::Format_Invalid, true);   // still the copied JPEG

        // After the conversion the window starts again.
        QCOMPARE(w->staged()->dataRowCount(), 0);
        // The conversion resets the window: staging is empty and the front number is back to "0".
        QCOMPARE(child<QLineEdit>(w, "f_num")->text(), QString("0"));
        click(w, "suiButton18");
        QCOMPARE(m_app->dialogs()->texts("message").last(), QString("서류를 추가한 후 등록하십시오!"));
        w->close();
        // Closing the window leaves the main window enabled again.
        QVERIFY(m_main->isEnabled());
    }
};

NURI_DB_TEST_MAIN(TestWorkToolWindows)
#include "tstdb_worktoolwindows.moc"
