// Land categories and survey kinds: the checks in their order with their exact messages, the
// writes, both windows driven as a user drives them, and their first use from the main window.
#include "admin/landcategories.h"
#include "admin/surveykinds.h"
#include "admin/ui/ck_guu.h"
#include "admin/ui/zimoku.h"
#include "platform/inifile.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// Registering CheckResult as a metatype lets it serve as a data column type in addColumn and as
// the target of QFETCH in the modify checks.
Q_DECLARE_METATYPE(CheckResult)

namespace {

// Every refused registration below expects this one message: a bad code, a taken code and a taken
// name all report on zcode with its text selected.
const QString kCategoryRefused = "이미 등록된 코드이거나 잘못된 입력입니다! 확인하십시오.";
// A changed code on a modification is reported on zcode without selecting its text, and before any
// name check.
const QString kCodeFixed = "코드는 변경할 수 없습니다! 레코드를 삭제 후 재등록하십시오.";
// The name check on a modification reports on zname without selecting its text.
const QString kCategoryNameTaken = "이미 등록된 지목명입니다! 확인하십시오.";

} // namespace

// init gives each test function its own fixture, seeded with three categories and two survey
// kinds, and cleanup drops it, so no test sees another's writes.
class TestLandCategories : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

    // Valid only between init and cleanup, because cleanup resets m_app.
    Tmodule& m() { return m_app->module(); }

    // Rows come as "code name mark" in the order categories() returns them; categoriesByCodeAsText
    // shows that this is code order compared as text.
    QStringList categoryRows()
    {
        QStringList out;
        for (const LandCategories::Category& c : LandCategories(m()).categories())
            out << c.code + " " + c.name + " " + c.mark;
        return out;
    }

    // The brackets make any stored leading or trailing blank visible, so a name kept untrimmed
    // would read "[ x ]".
    QStringList kindNames()
    {
        QStringList out;
        for (const SurveyKinds::Kind& k : SurveyKinds(m()).kinds())
            out << "[" + k.name + "]";
        return out;
    }

private slots:
    // "05" sits beside "1" and "10", so the text order of codes and the "5 beside 05" case can
    // both be checked.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        LandCategories categories(m());
        categories.insert("1", "대", "대지");
        categories.insert("10", "임", "임야");
        categories.insert("05", "전", "밭");
        SurveyKinds kinds(m());
        kinds.insert("경계측량");
        kinds.insert("분할측량");
    }
    // Destroying the fixture here keeps the next init from seeing this test's rows.
    void cleanup() { m_app.reset(); }

    // A code must be a positive number of plain digits, so "0", "00", "-1", "a1" and "+5" are
    // refused. "5" is accepted beside "05", so codes are compared as text. Names are compared
    // after trimming, and "%" matches only a literal "%".
    void categoryRegisterChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("zero") << "0" << "답" << true;
        QTest::newRow("two zeros") << "00" << "답" << true;
        QTest::newRow("negative") << "-1" << "답" << true;
        QTest::newRow("not a number") << "a1" << "답" << true;
        QTest::newRow("a sign is not a digit") << "+5" << "답" << true;
        QTest::newRow("code taken") << "1" << "답" << true;
        QTest::newRow("name taken") << "7" << "대" << true;
        QTest::newRow("name taken, blanks around it") << "7" << " 대 " << true;
        QTest::newRow("5 beside 05") << "5" << "답" << false;
        QTest::newRow("99") << "99" << "답" << false;
        QTest::newRow("a wildcard matches only itself") << "7" << "%" << false;
    }

    void categoryRegisterChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(bool, refused);
        // A Refusal holds the message, the field that takes focus and whether that field's text is
        // selected. describe turns both sides into text such as "message [zname, selected]", so a
        // failing comparison prints readably.
        const CheckResult want = refused ? CheckResult(Refusal{kCategoryRefused, "zcode", true}) : CheckResult();
        QCOMPARE(describe(LandCategories(m()).checkRegister(code, name)), describe(want));
    }

    // "code changed" gives a name that is also taken, yet expects kCodeFixed, which proves the
    // code is checked first. Keeping the row's own name is refused as well, because a modification
    // must change the name.
    void categoryModifyChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<CheckResult>("want");
        // The selected row is 05 전.
        QTest::newRow("code changed, reported before the name") << "5" << "대" << CheckResult(Refusal{kCodeFixed, "zcode", false});
        QTest::newRow("only the detail changed") << "05" << "전" << CheckResult(Refusal{kCategoryNameTaken, "zname", false});
        QTest::newRow("another category's name") << "05" << " 임" << CheckResult(Refusal{kCategoryNameTaken, "zname", false});
        QTest::newRow("new name") << "05" << "답" << CheckResult();
    }

    void categoryModifyChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(CheckResult, want);
        // checkModify takes the selected row's code first, then the typed code and name; the
        // selected row is always "05".
        QCOMPARE(describe(LandCategories(m()).checkModify("05", code, name)), describe(want));
    }

    // The inserted name " 답 " is stored trimmed, since the row reads "2 답 논" and a lookup by "답"
    // finds code "2". Text order puts "10" before "2".
    void categoriesByCodeAsText()
    {
        LandCategories categories(m());
        categories.insert("2", " 답 ", "논");
        categories.update("10", "림", "산림");
        QCOMPARE(categoryRows(), (QStringList{"05 전 밭", "1 대 대지", "10 림 산림", "2 답 논"}));
        QCOMPARE(P8_Lib::ZimokCodeOfName(m(), "답"), QString("2"));
    }

    // Survey kind names are trimmed before comparison, and "%" is literal here too.
    void surveyKindChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("registered") << "경계측량" << true;
        QTest::newRow("registered, blanks around it") << "  분할측량 " << true;
        QTest::newRow("a wildcard matches only itself") << "경계%" << false;
        QTest::newRow("new") << "지적현황측량" << false;
    }

    void surveyKindChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        SurveyKinds kinds(m());
        // For each name here both checks give the same verdict. Registration and modification use
        // different messages, but both select the zname text.
        QCOMPARE(describe(kinds.checkRegister(name)),
                 describe(taken ? CheckResult(Refusal{"이미 등록된 종목명이거나 잘못된 입력입니다! 확인하십시오.", "zname", true})
                                : CheckResult()));
        QCOMPARE(describe(kinds.checkModify(name)),
                 describe(taken ? CheckResult(Refusal{"이미 등록된 종목명입니다! 확인하십시오.", "zname", true}) : CheckResult()));
    }

    // The window is driven through its widgets and confirmation answers, with the database read
    // back through categoryRows.
    void categoryWindow()
    {
        auto w = openActive<Tzimok>(m());
        auto* pgrid = child<CodeGrid>(w.get(), "pgrid");
        auto* zcode = child<QLineEdit>(w.get(), "zcode");
        auto* zname = child<QLineEdit>(w.get(), "zname");
        auto* zmark = child<QLineEdit>(w.get(), "zmark");
        auto* add = child<QPushButton>(w.get(), "suiButton14");
        QCOMPARE(w->windowTitle(), QString("지목 리스트 관리"));
        QCOMPARE(pgrid->rowCount(), 4);
        // "05" comes first because codes sort as text.
        QCOMPARE(pgrid->cell(0, 0), QString("05"));
        QCOMPARE(QApplication::focusWidget(), zcode);

        // The fields cap their length: zcode keeps two characters, zname one and zmark five, so
        // the typed text becomes "12", "답" and "논과 물길". Return moves focus from zcode to zname to
        // zmark to the add button.
        typeText(zcode, "123");   // the third digit does not fit
        QTest::keyClick(zcode, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), zname);
        typeText(zname, "답논");   // one syllable only
        QTest::keyClick(zname, Qt::Key_Return);
        typeText(zmark, "논과 물길이");
        QTest::keyClick(zmark, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), add);
        QCOMPARE(zcode->text() + zname->text() + zmark->text(), QString("12답논과 물길"));

        // "0" is refused with the common message, and zcode's text is left selected for retyping.
        zcode->setText("0");
        add->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{kCategoryRefused});
        QCOMPARE(zcode->selectedText(), QString("0"));

        // answers = {true} accepts the confirmation; after it the window shows the completion
        // message. Return on the focused add button registers just as a click would.
        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        zcode->setText("12");
        QTest::keyClick(add, Qt::Key_Return);
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 지목을 등록하겠습니까?", "등록이 완료되었습니다."}));
        // "12" sorts after "05", "1" and "10" as text, so the new row comes last. A successful
        // register clears all three fields and returns focus to zcode.
        QCOMPARE(categoryRows().last(), QString("12 답 논과 물길"));
        QVERIFY(zcode->text().isEmpty() && zname->text().isEmpty() && zmark->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), zcode);

        // Modify: the row fills the fields; the name must change.
        m_app->dialogs()->shown.clear();
        // Row 1 in text order is "1 대 대지"; selecting it copies that row into the fields.
        pgrid->setCurrentCell(1, 1);
        QCOMPARE(zcode->text() + zname->text() + zmark->text(), QString("1대대지"));
        zmark->setText("집터");
        // Only the mark changed, so the name check refuses and focus goes to zname.
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{kCategoryNameTaken});
        QCOMPARE(QApplication::focusWidget(), zname);

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        // A new name passes; the row keeps code 1, takes the new mark, and the grid's selection is
        // cleared to -1.
        zname->setText("터");
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 지목을 수정하겠습니까?", "수정이 완료되었습니다."}));
        QCOMPARE(categoryRows()[1], QString("1 터 집터"));
        QCOMPARE(pgrid->selectedRow(), -1);
    }

    void surveyKindWindow()
    {
        auto w = openActive<Tck_gu>(m());
        auto* pgrid = child<CodeGrid>(w.get(), "pgrid");
        auto* zname = child<QLineEdit>(w.get(), "zname");
        auto* add = child<QPushButton>(w.get(), "suiButton14");
        QCOMPARE(pgrid->dataRowCount(), 2);
        QCOMPARE(QApplication::focusWidget(), zname);

        // A name of blanks only is dropped with no message at all.
        typeText(zname, "   ");   // blanks only: nothing happens
        add->click();
        QVERIFY(m_app->dialogs()->shown.isEmpty());

        // The leading blank is trimmed before the comparison, so this matches the registered name;
        // the field keeps the typed text selected.
        zname->setText(" 경계측량");
        add->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"이미 등록된 종목명이거나 잘못된 입력입니다! 확인하십시오."});
        QCOMPARE(zname->selectedText(), QString(" 경계측량"));

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        zname->clear();
        // The first Return moves focus from zname to the add button, and the second presses it.
        // The name is stored trimmed.
        typeText(zname, " 지적현황측량 ");
        QTest::keyClick(zname, Qt::Key_Return);   // to "추가", which Enter presses
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 종목을 등록하겠습니까?", "등록이 완료되었습니다."}));
        QCOMPARE(kindNames(), (QStringList{"[경계측량]", "[분할측량]", "[지적현황측량]"}));
        QCOMPARE(QApplication::focusWidget(), zname);

        // A rename keeps the code; blanks around the new name are not stored either.
        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        // The code is read before the rename so the test can show that the same code now carries
        // the new name.
        const int code = P8_Lib::CkKindCode(m(), "분할측량");
        pgrid->setCurrentCell(1, 0);
        QCOMPARE(zname->text(), QString("분할측량"));
        zname->setText(" 분할 측량 ");
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 종목을 수정하겠습니까?", "수정이 완료되었습니다."}));
        // Only the outer blanks are removed; the inner blank of "분할 측량" is kept.
        QCOMPARE(P8_Lib::CkKindName(m(), code), QString("분할 측량"));
        QCOMPARE(describe(SurveyKinds(m()).checkRegister("분할 측량")),
                 QString("이미 등록된 종목명이거나 잘못된 입력입니다! 확인하십시오. [zname, selected]"));
    }

    // The officer fills both lists from the main window; the survey kinds open only when the
    // survey archive folder exists.
    void firstUseFromTheMainWindow()
    {
        // The archive folder is set in the ini file but not created, so the survey kinds menu at
        // first gives no window.
        const QString ckRoot = m_app->appDir() + "ck/";
        {
            IniFile ini(m_app->iniPath());
            Settings(ini).setSaveDir(DocKind::Ck, ckRoot);
        }
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        QVERIFY(!main->openChild("N57Click"));

        QPointer<QWidget> zimok = main->openChild("N29Click");
        QVERIFY(zimok);
        QVERIFY(showActive(zimok));
        child<QLineEdit>(zimok, "zcode")->setText("08");
        child<QLineEdit>(zimok, "zname")->setText("답");
        m_app->dialogs()->answers = {true};
        child<QPushButton>(zimok, "suiButton14")->click();
        QCOMPARE(P8_Lib::ZimokCodeOfName(m(), "답"), QString("08"));
        // suiButton4 closes the window. Its deletion is deferred, so posted DeferredDelete events
        // are sent before the QPointer can read null, and the main window is enabled again
        // afterwards.
        child<QPushButton>(zimok, "suiButton4")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(zimok.isNull() && main->isEnabled());

        // LoadSettingsAndConnect re-reads the settings once the folder exists, and only then does
        // N57Click open the survey kinds window.
        QVERIFY(QDir().mkpath(ckRoot));
        main->LoadSettingsAndConnect();
        QPointer<QWidget> ckgu = main->openChild("N57Click");
        QVERIFY(ckgu);
        QCOMPARE(ckgu->windowTitle(), QString("측량결과도 등록종목 관리"));
        child<QLineEdit>(ckgu, "zname")->setText("현황측량");
        m_app->dialogs()->answers = {true};
        child<QPushButton>(ckgu, "suiButton14")->click();
        QCOMPARE(P8_Lib::CkKindName(m(), P8_Lib::CkKindCode(m(), "현황측량")), QString("현황측량"));
        // Two completion messages are expected, one from each window's registration.
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList(2, "등록이 완료되었습니다."));
        ckgu->close();
        main->close();
    }
};

NURI_DB_TEST_MAIN(TestLandCategories)
#include "tstdb_landcategories.moc"
