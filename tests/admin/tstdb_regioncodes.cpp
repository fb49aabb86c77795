// Townships and villages: the checks in their order with their exact messages, the writes, and
// the region code window driven as a user drives it.
#include "admin/regioncodes.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"
#include "admin/ui/zip_insertu.h"
#include "shell/tmodule.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// Registers CheckResult with Qt's meta-type system, which QTest::addColumn and QFETCH need to
// carry it as a data column.
Q_DECLARE_METATYPE(CheckResult)

namespace {

// Builds the refusal a check is expected to return; select is true where the window is expected to
// select the named field's text after the message, as refusalPutsTheFocusBack shows for xcode.
CheckResult refused(const QString& message, const QString& field, bool select)
{
    return Refusal{message, field, select};
}

} // namespace

// Every test slot starts from a fresh AppFixture holding the same two townships and three
// villages, so grid rows and codes are identical in each slot; nothing written by one slot reaches
// the next.
class TestRegionCodes : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Township codes returned by insertTownship, compared with the umgucode column of village rows
    // and with the township grid.
    int m_gapyeong = 0, m_cheongpyeong = 0;

    Tmodule& m() { return m_app->module(); }

    // 가평읍 with 읍내리 (01234, a code with a leading zero) and 대곡리; 청평면 with 청평리.
    void addCounty()
    {
        // The townships go in first because insertVillage names its township by text.
        RegionCodes codes(m());
        m_gapyeong = codes.insertTownship("가평읍");
        m_cheongpyeong = codes.insertTownship("청평면");
        // The code is text, so 01234 keeps its leading zero and is looked up later as "01234".
        codes.insertVillage("01234", "가평읍", "읍내리");
        codes.insertVillage("41820", "가평읍", "대곡리");
        codes.insertVillage("41830", "청평면", "청평리");
    }

    // Reads one village straight from c_zipcode as {township code, name}, bypassing RegionCodes,
    // so the tests see what was actually stored; an empty list means no row holds that code.
    QVariantList villageRow(const QString& code)
    {
        DbQuery q(m(), "TempQuery");
        q.setSql({"select * from c_zipcode", " where xcode = :aa"});
        q.bind(":aa", code);
        q.open();
        // No row: the empty list lets callers assert a refused or declined write with isEmpty().
        if (q.eof())
            return {};
        return {q.integer("umgucode"), q.text("ridongname")};
    }


private slots:
    void init()
    {
        // Runs before each test function, so each one gets a new database and the county built by
        // addCounty.
        m_app = std::make_unique<AppFixture>();
        addCounty();
    }
    // Destroying the fixture here keeps one test's writes out of the next.
    void cleanup() { m_app.reset(); }

    // Each row gives township, name and code for checkVillageRegister and the single result
    // expected, which also fixes which check speaks first when several fail.
    void villageRegisterChecks_data()
    {
        QTest::addColumn<QString>("township");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<CheckResult>("want");
        const QString nameTaken = "이미 등록된 동·리 입니다! 확인하십시오.";
        const QString fiveDigits = "코드를 5자리로 기입하십시오!";
        // Both the name and the two-character code are wrong, but only the name message comes
        // back.
        QTest::newRow("name taken, reported before a bad code") << "가평읍" << "읍내리" << "12" << refused(nameTaken, "rname", true);
        // The name is trimmed before it is compared, so " 대곡리 " is the registered 대곡리.
        QTest::newRow("name taken, blanks around it") << "가평읍" << " 대곡리 " << "41899" << refused(nameTaken, "rname", true);
        // The code must be exactly five characters and all digits: "4182" fails on length, "4182a"
        // on the letter, with the same message.
        QTest::newRow("four characters") << "가평읍" << "상색리" << "4182" << refused(fiveDigits, "xcode", true);
        QTest::newRow("five characters with a letter") << "가평읍" << "상색리" << "4182a" << refused(fiveDigits, "xcode", true);
        // 41830 belongs to 청평리 in 청평면, so codes are unique across all townships, not per township.
        QTest::newRow("code taken") << "가평읍" << "상색리" << "41830" << refused("이미 등록된 코드입니다! 확인하십시오.", "xcode", true);
        // Names are unique only within a township: 청평면 has no 읍내리, so the row passes.
        QTest::newRow("same name in another township") << "청평면" << "읍내리" << "41840" << CheckResult();
        // The name is compared as text, not as a LIKE pattern, so "읍%" does not match 읍내리.
        QTest::newRow("a wildcard matches only itself") << "가평읍" << "읍%" << "41850" << CheckResult();
        // An empty township is refused on the chooser without selecting text, even though name and
        // code are valid.
        QTest::newRow("no such township") << "" << "상색리" << "41860"
                                          << refused("등록된 구·읍·면을 선택하십시오!", "ukind", false);
    }

    void villageRegisterChecks()
    {
        QFETCH(QString, township);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(CheckResult, want);
        // Both sides go through describe, so the comparison is of their descriptions rather than
        // of CheckResult values.
        QCOMPARE(describe(RegionCodes(m()).checkVillageRegister(township, name, code)), describe(want));
    }

    // Rows for checkVillageModify against the selected village 01234 읍내리 in 가평읍.
    void villageModifyChecks_data()
    {
        QTest::addColumn<QString>("township");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<CheckResult>("want");
        const QString nameTaken = "이미 등록된 동·리 입니다! 삭제 후 등록하십시오.";
        const QString codeFixed = "코드는 수정할 수 없습니다! 삭제 후 등록하십시오.";
        // The selected row is 01234 읍내리 in 가평읍.
        QTest::newRow("nothing changed, whatever the code") << "가평읍" << "읍내리" << "99999" << refused(nameTaken, "rname", true);
        // Renaming to 대곡리, another village of the same township, is refused the same way.
        QTest::newRow("a name the township holds") << "가평읍" << "대곡리" << "01234" << refused(nameTaken, "rname", true);
        // A new name is accepted only while the code stays that of the selected row; here 01235
        // differs from 01234.
        QTest::newRow("new name with another code") << "가평읍" << "읍내1리" << "01235" << refused(codeFixed, "xcode", false);
        QTest::newRow("new name") << "가평읍" << "읍내1리" << "01234" << CheckResult();
        // Moving the village to 청평면, which holds no 읍내리, passes even though the name is unchanged.
        QTest::newRow("moved to a township without that name") << "청평면" << "읍내리" << "01234" << CheckResult();
        QTest::newRow("township gone") << "미등록" << "읍내1리" << "01234"
                                       << refused("등록된 구·읍·면을 선택하십시오!", "ukind", false);
    }

    void villageModifyChecks()
    {
        QFETCH(QString, township);
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(CheckResult, want);
        // The last argument is the code of the selected row that the edit replaces.
        QCOMPARE(describe(RegionCodes(m()).checkVillageModify(township, name, code, "01234")), describe(want));
    }

    // The same names drive both township checks; only the messages differ, and blanks and LIKE
    // wildcards are treated as in the village checks.
    void townshipChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("registered") << "가평읍" << true;
        QTest::newRow("registered, blanks around it") << " 청평면 " << true;
        QTest::newRow("wildcards match only themselves") << "가%" << false;
        QTest::newRow("one character wildcard") << "가평_" << false;
        QTest::newRow("new") << "설악면" << false;
    }

    void townshipChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        RegionCodes codes(m());
        // Register and modify share the taken flag, so a name refused by one is refused by the
        // other, each with its own message.
        QCOMPARE(describe(codes.checkTownshipRegister(name)),
                 describe(taken ? refused("이미 등록된 구·읍·면입니다! 확인하십시오.", "uname", true) : CheckResult()));
        QCOMPARE(describe(codes.checkTownshipModify(name)),
                 describe(taken ? refused("이미 등록된 구·읍·면입니다! 삭제 후 등록하십시오.", "uname", true) : CheckResult()));
    }

    // Writes go straight through RegionCodes and are read back both raw through villageRow and
    // through the RegionCodes listings.
    void writesKeepCodesAndTrimNames()
    {
        RegionCodes codes(m());
        // Blanks around the name are dropped on insert, so the stored name is "호명리".
        codes.insertVillage("41840", "청평면", "  호명리 ");
        QCOMPARE(villageRow("41840"), (QVariantList{m_cheongpyeong, "호명리"}));
        // An update can change both township and name while the code 41840 stays the key.
        codes.updateVillage("41840", "가평읍", "호명1리");
        QCOMPARE(villageRow("41840"), (QVariantList{m_gapyeong, "호명1리"}));
        // Renaming the township changes neither its code nor its villages' umgucode, so the
        // villages follow the new name.
        codes.updateTownship(m_gapyeong, " 가평군 가평읍");
        QCOMPARE(codes.townshipNames(), (QStringList{"가평군 가평읍", "청평면"}));
        // The listing is not by name: 읍내리 comes before 대곡리.
        QCOMPARE(codes.villageNames("가평군 가평읍"), (QStringList{"읍내리", "대곡리", "호명1리"}));
        QCOMPARE(codes.villages().first().umguName, QString("가평군 가평읍"));
    }

    // With every village deleted, the grid keeps only its trailing empty row.
    void emptyTablesShowOnlyTheEmptyRow()
    {
        DbQuery exeQuery(m(), "ExeQuery");
        exeQuery.setSql({"delete from c_zipcode"});
        exeQuery.execute();
        auto w = openActive<Tzip_insert>(m());
        auto* sgrid = child<CodeGrid>(w.get(), "sgrid");
        QCOMPARE(sgrid->rowCount(), 1);
        // Selecting the empty row must leave the fields blank rather than fill them from a missing
        // village.
        sgrid->setCurrentCell(0, 0);
        QVERIFY(child<QLineEdit>(w.get(), "rname")->text().isEmpty());
        // The modify button with only the empty row selected shows no dialog at all.
        child<QPushButton>(w.get(), "suiButton15")->click();
        QVERIFY(m_app->dialogs()->shown.isEmpty());
    }

    void registerVillage()
    {
        auto w = openActive<Tzip_insert>(m());
        auto* sgrid = child<CodeGrid>(w.get(), "sgrid");
        auto* ukind = child<ListChooser>(w.get(), "ukind");
        auto* rname = child<QLineEdit>(w.get(), "rname");
        auto* xcode = child<QLineEdit>(w.get(), "xcode");
        // Three villages plus the trailing empty row.
        QCOMPARE(sgrid->rowCount(), 4);
        QCOMPARE(sgrid->cell(0, 0), QString("01234"));
        QCOMPARE(sgrid->cell(0, 1), QString("가평읍"));
        QCOMPARE(sgrid->item(0, 2)->background().color(), CodeGrid::lightRow());
        // The window opens with focus on the township chooser.
        QCOMPARE(QApplication::focusWidget(), ukind);

        // Choosing a township moves focus to the name, and Return there moves it to the code, so a
        // village can be typed without the mouse.
        pick(ukind, "청평면");
        QCOMPARE(QApplication::focusWidget(), rname);
        typeText(rname, "상면");
        QTest::keyClick(rname, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), xcode);
        // The code edit takes at most five characters, so the sixth keystroke is dropped.
        typeText(xcode, "418445");   // the sixth digit does not fit
        QCOMPARE(xcode->text(), QString("41844"));
        QTest::keyClick(xcode, Qt::Key_Return);
        auto* add = child<QPushButton>(w.get(), "suiButton14");
        QCOMPARE(QApplication::focusWidget(), add);

        // The confirmation is answered no: the question is shown but nothing is written.
        m_app->dialogs()->answers = {false};
        QTest::keyClick(add, Qt::Key_Return);
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"입력한 동·리들 등록하겠습니까?"});
        QVERIFY(villageRow("41844").isEmpty());

        // Clearing the recorded dialogs makes texts() list only this attempt.
        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        add->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 동·리들 등록하겠습니까?", "등록이 완료되었습니다."}));
        QCOMPARE(villageRow("41844"), (QVariantList{m_cheongpyeong, "상면"}));
        // The grid reloads with the new village; name and code are cleared while the township
        // stays chosen, with focus on the name, ready for the next village of 청평면.
        QCOMPARE(sgrid->rowCount(), 5);
        QVERIFY(rname->text().isEmpty() && xcode->text().isEmpty());
        QCOMPARE(ukind->currentText(), QString("청평면"));
        QCOMPARE(QApplication::focusWidget(), rname);
    }

    void refusalPutsTheFocusBack()
    {
        auto w = openActive<Tzip_insert>(m());
        auto* rname = child<QLineEdit>(w.get(), "rname");
        auto* xcode = child<QLineEdit>(w.get(), "xcode");
        pick(child<ListChooser>(w.get(), "ukind"), "가평읍");
        rname->setText("상색리");
        // Four characters trip the five-digit check.
        xcode->setText("4182");
        child<QPushButton>(w.get(), "suiButton14")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"코드를 5자리로 기입하십시오!"});
        // After the message the focus returns to the refused field with its text selected,
        // following the refusal's select flag.
        QCOMPARE(QApplication::focusWidget(), xcode);
        QCOMPARE(xcode->selectedText(), QString("4182"));

        m_app->dialogs()->shown.clear();
        // A name of only blanks trims to nothing, and the click then shows no dialog at all.
        rname->setText("   ");   // blanks only: nothing happens
        child<QPushButton>(w.get(), "suiButton14")->click();
        QVERIFY(m_app->dialogs()->shown.isEmpty());
    }

    // The row chosen by keyboard fills the fields; a village with a leading-zero code keeps its
    // township when only its name changes; the reload leaves no row selected.
    void modifyVillageSelectedByKeyboard()
    {
        auto w = openActive<Tzip_insert>(m());
        auto* sgrid = child<CodeGrid>(w.get(), "sgrid");
        auto* rname = child<QLineEdit>(w.get(), "rname");
        sgrid->setFocus();
        // The row is chosen with the Up key from row 1, so the fields must follow a keyboard
        // change of the current row, not only a mouse click.
        sgrid->setCurrentCell(1, 0);
        QTest::keyClick(sgrid, Qt::Key_Up);
        QCOMPARE(sgrid->selectedRow(), 0);
        QCOMPARE(child<ListChooser>(w.get(), "ukind")->currentText(), QString("가평읍"));
        QCOMPARE(rname->text(), QString("읍내리"));
        QCOMPARE(child<QLineEdit>(w.get(), "xcode")->text(), QString("01234"));

        // Pressing modify without changes is refused as a taken name.
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"이미 등록된 동·리 입니다! 삭제 후 등록하십시오."});

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        rname->setText("읍내1리");
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 동·리들 수정하겠습니까?", "수정이 완료되었습니다."}));
        // The leading-zero code still finds the row, and its township is kept when only the name
        // changes.
        QCOMPARE(villageRow("01234"), (QVariantList{m_gapyeong, "읍내1리"}));
        // After the reload no row is selected and focus goes back to the chooser, so a second
        // modify click has nothing to act on.
        QCOMPARE(sgrid->selectedRow(), -1);
        QCOMPARE(QApplication::focusWidget(), child<ListChooser>(w.get(), "ukind"));

        m_app->dialogs()->shown.clear();
        rname->setText("읍내2리");
        child<QPushButton>(w.get(), "suiButton15")->click();   // no row selected since the reload
        QVERIFY(m_app->dialogs()->shown.isEmpty());
    }

    // A village whose township no longer exists cannot be modified into township 0.
    void modifyRefusesAVanishedTownship()
    {
        DbQuery exeQuery(m(), "ExeQuery");
        // Points 청평리 at township code 77; the grid shows 미등록 for it and the chooser gets no
        // current item.
        exeQuery.setSql({"update c_zipcode set umgucode = 77", " where xcode = :aa"});
        exeQuery.bind(":aa", "41830");
        exeQuery.execute();
        auto w = openActive<Tzip_insert>(m());
        auto* sgrid = child<CodeGrid>(w.get(), "sgrid");
        sgrid->setCurrentCell(2, 0);
        QCOMPARE(sgrid->cell(2, 1), QString("미등록"));
        QCOMPARE(child<ListChooser>(w.get(), "ukind")->currentIndex(), -1);
        child<QLineEdit>(w.get(), "rname")->setText("청평1리");
        // With no township chosen, the modify is refused and the row keeps umgucode 77.
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"등록된 구·읍·면을 선택하십시오!"});
        QCOMPARE(villageRow("41830"), (QVariantList{77, "청평리"}));
    }

    void townshipPage()
    {
        auto w = openActive<Tzip_insert>(m());
        auto* sel = child<QTabWidget>(w.get(), "sel");
        auto* uname = child<QLineEdit>(w.get(), "uname");
        auto* xgrid = child<CodeGrid>(w.get(), "xgrid");
        // The second tab holds the townships: two rows plus the empty one, code in column 0, focus
        // on the name edit.
        sel->setCurrentIndex(1);
        QCOMPARE(xgrid->rowCount(), 3);
        QCOMPARE(xgrid->cell(0, 0), QString::number(m_gapyeong));
        QCOMPARE(QApplication::focusWidget(), uname);

        typeText(uname, "설악면");
        // Unlike the village page, Return here moves no focus and registers nothing.
        QTest::keyClick(uname, Qt::Key_Return);   // Enter here does nothing
        QCOMPARE(QApplication::focusWidget(), uname);
        m_app->dialogs()->answers = {true};
        child<QPushButton>(w.get(), "suiButton1")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 구·읍·면을 등록하겠습니까?", "등록이 완료되었습니다."}));
        QCOMPARE(xgrid->rowCount(), 4);

        m_app->dialogs()->shown.clear();
        xgrid->setCurrentCell(1, 1);
        QCOMPARE(uname->text(), QString("청평면"));
        // The selected township's unchanged name is refused as taken, and its text is selected.
        child<QPushButton>(w.get(), "suiButton2")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"이미 등록된 구·읍·면입니다! 삭제 후 등록하십시오."});
        QCOMPARE(uname->selectedText(), QString("청평면"));

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        uname->setText("청평읍");
        child<QPushButton>(w.get(), "suiButton2")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 구·읍·면을 수정하겠습니까?", "수정이 완료되었습니다."}));
        // The township keeps its code through the rename, so 청평리 still points at it.
        QCOMPARE(villageRow("41830"), (QVariantList{m_cheongpyeong, "청평리"}));   // the villages follow

        // Back on the village tab the chooser and grid are reloaded: three townships including
        // 설악면, and the grid shows the new name 청평읍.
        sel->setCurrentIndex(0);
        auto* ukind = child<ListChooser>(w.get(), "ukind");
        QCOMPARE(ukind->count(), 3);
        QCOMPARE(ukind->itemText(0), QString("가평읍"));   // ordered by name
        QVERIFY(ukind->findText("설악면") >= 0);
        QCOMPARE(child<CodeGrid>(w.get(), "sgrid")->cell(2, 1), QString("청평읍"));
    }

    void chooserTakesNoTypedKeys()
    {
        auto w = openActive<Tzip_insert>(m());
        auto* ukind = child<ListChooser>(w.get(), "ukind");
        const QString before = ukind->currentText();
        // Typed text and Return leave both the chosen township and the focus where they were.
        typeText(ukind, "청");
        QTest::keyClick(ukind, Qt::Key_Return);
        QCOMPARE(ukind->currentText(), before);
        QCOMPARE(QApplication::focusWidget(), ukind);
    }
};

NURI_DB_TEST_MAIN(TestRegionCodes)
#include "tstdb_regioncodes.moc"
