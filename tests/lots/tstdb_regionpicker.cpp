// The region picker: a typed five-digit code with Enter, "미등록", the township and village
// lists, and the focus handed to the host's next field.
#include "admin/regioncodes.h"
#include "shell/ui/listchooser.h"
#include "lots/ui/lotsearchfields.h"
#include "lots/ui/regionpicker.h"
#include "shell/dbquery.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <type_traits>

namespace {

// Pickers and lot panels are handed the data module of their window: none finds one for itself.
template <class Host>
concept FieldsWithoutModule = requires(Host* host) { LotFields::build(host, QString(), QString(), host); };
static_assert(!std::is_constructible_v<RegionPicker, QWidget*>);
static_assert(!std::is_constructible_v<RegionPicker, QWidget*, QString, QString>);
static_assert(!std::is_constructible_v<LotSearchFields, QWidget*, QWidget*, LotSearchConfig>);
// The concept holds only if LotFields::build compiles without a module argument, so asserting its
// negation keeps every such overload out.
static_assert(!FieldsWithoutModule<QWidget>);

// A window carrying one picker and the main-number edit after it.
struct Host : QWidget {
    // Created as a child of the host, so it goes when the host is destroyed.
    RegionPicker* picker;
    QLineEdit* next;
    // next holds "123" so the tests can see whether the picker selects its text when it hands
    // focus on; it is named like the main-number field of a lot window.
    Host(Tmodule& module, RegionPicker::Shape shape)
    {
        picker = new RegionPicker(module, this, "xjuso1", "xjuso2", shape);
        next = new QLineEdit("123", this);
        next->setObjectName("xjuso3");
        picker->setNextField(next);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(picker->township());
        layout->addWidget(picker->village());
        layout->addWidget(next);
        picker->fillTownships();
    }
};

} // namespace

class TestRegionPicker : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    // Reset before m_app in cleanup, because the picker holds the fixture's module.
    std::unique_ptr<Host> m_host;

    RegionPicker& picker() { return *m_host->picker; }
    QComboBox* township() { return picker().township(); }
    QComboBox* village() { return picker().village(); }

    // Replacing m_host destroys any earlier host first. townshipSelect fills the villages of the
    // current township, the first one listed, which listsWhenShown checks.
    void openHost(RegionPicker::Shape shape = RegionPicker::Shape::Lot)
    {
        m_host = std::make_unique<Host>(m_app->module(), shape);
        QVERIFY(showActive(m_host.get()));
        picker().townshipSelect();   // what a window does when it is shown
        township()->setFocus();
    }

    // selectAll makes the typed text replace what the box shows instead of adding to it; Return
    // then commits the text.
    void typeIntoTownship(const QString& text)
    {
        township()->setFocus();
        township()->lineEdit()->selectAll();
        typeText(township(), text);
        QTest::keyClick(township(), Qt::Key_Return);
    }

    // Inserts directly with a given township code, so a village can belong to one of two townships
    // that share a name.
    void addVillage(const QString& code, int township, const QString& name)
    {
        DbQuery q(m_app->module(), "ExeQuery");
        q.setSql({"insert into c_zipcode (xcode, umgucode, ridongname)", " values (:xcode, :umgucode, :ridongname)"});
        q.bind(":xcode", code);
        q.bind(":umgucode", township);
        q.bind(":ridongname", name);
        q.execute();
    }

    static QStringList items(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

private slots:
    // Two townships and three villages; 01234 keeps its leading zero as text, and 41820 and 01234
    // share a township.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        RegionCodes codes(m_app->module());
        codes.insertTownship("청평면");
        codes.insertTownship("가평읍");
        codes.insertVillage("41830", "청평면", "청평리");
        codes.insertVillage("01234", "가평읍", "읍내리");
        codes.insertVillage("41820", "가평읍", "대곡리");
        openHost();
    }
    void cleanup()
    {
        m_host.reset();
        m_app.reset();
    }

    void listsWhenShown()
    {
        QCOMPARE(items(township()), (QStringList{"청평면", "가평읍"}));   // by township code
        QCOMPARE(items(village()), QStringList{"청평리"});
        QCOMPARE(picker().regionCode(), QString("41830"));
    }

    // The village picked carries its code: naming the region reads no table, on every arrow press
    // or search, and a village another desktop renames meanwhile keeps the code it was picked with.
    void pickedVillageCarriesItsCode()
    {
        // The villages of 가평읍 are ordered by region code, 01234 before 41820, so Up from 대곡리
        // reaches 읍내리. Renaming it afterwards must not change the code read, and no village
        // current gives 00000.
        typeIntoTownship("41820");
        QTest::keyClick(village(), Qt::Key_Up);
        QCOMPARE(picker().villageText(), QString("읍내리"));
        DbQuery q(m_app->module(), "ExeQuery");
        q.setSql({"update c_zipcode set ridongname = '새마을' where xcode = '01234'"});
        q.execute();
        QCOMPARE(picker().regionCode(), QString("01234"));
        village()->setCurrentIndex(-1);
        QCOMPARE(picker().regionCode(), QString("00000"));
    }

    void typedCodeFillsBoth()
    {
        // A five-digit code names its village: the township and village are both set, and focus
        // moves to the next field with no text selected in the Lot shape.
        typeIntoTownship("41820");
        QCOMPARE(picker().townshipText(), QString("가평읍"));
        QCOMPARE(items(village()), (QStringList{"읍내리", "대곡리"}));   // by region code
        QCOMPARE(picker().villageText(), QString("대곡리"));
        QCOMPARE(QApplication::focusWidget(), m_host->next);
        QCOMPARE(m_host->next->selectedText(), QString());   // a lot window selects nothing
        QCOMPARE(picker().regionCode(), QString("41820"));

        typeIntoTownship("01234");   // the leading zero belongs to the code
        QCOMPARE(picker().villageText(), QString("읍내리"));
        QCOMPARE(picker().regionCode(), QString("01234"));
    }

    // Only five digits that name a stored village are taken as a code: shorter text, a letter or a
    // sign is kept as typed, and an unknown five-digit code shows 미등록.
    void typedTextThatIsNoCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four digits") << "4182" << "4182";
        QTest::newRow("a letter among five") << "4182a" << "4182a";
        QTest::newRow("a sign among five") << "-4182" << "-4182";
        QTest::newRow("an unregistered code") << "99999" << "미등록";
    }

    void typedTextThatIsNoCode()
    {
        // Whatever was typed, the villages are emptied, focus stays in the township box with its
        // text selected, and the region code is 00000.
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        typeIntoTownship(typed);
        QCOMPARE(picker().townshipText(), shown);
        QCOMPARE(village()->count(), 0);
        QCOMPARE(picker().villageText(), QString());
        QCOMPARE(QApplication::focusWidget(), township());
        QCOMPARE(township()->lineEdit()->selectedText(), shown);
        QCOMPARE(picker().regionCode(), QString("00000"));
    }

    // The sixth character is dropped: "418201" stays "41820".
    void typingStopsAtFiveCharacters()
    {
        township()->lineEdit()->selectAll();
        typeText(township(), "418201");
        QCOMPARE(picker().townshipText(), QString("41820"));
    }

    // The shown township name is not a five-digit code, so Enter treats it like typed text that is
    // no code.
    void enterOnAChosenTownshipEmptiesTheVillages()
    {
        QTest::keyClick(township(), Qt::Key_Return);
        QCOMPARE(village()->count(), 0);
        QCOMPARE(QApplication::focusWidget(), township());
    }

    // Picking a township fills its villages, makes the first current and moves focus to the
    // village box, not yet to the next field.
    void choosingFromTheLists()
    {
        pick(township(), "가평읍");
        QCOMPARE(items(village()), (QStringList{"읍내리", "대곡리"}));
        QCOMPARE(picker().villageText(), QString("읍내리"));
        QCOMPARE(QApplication::focusWidget(), village());

        typeText(village(), "대");   // typed keys do nothing in the village box
        QCOMPARE(picker().villageText(), QString("읍내리"));
        QCOMPARE(QApplication::focusWidget(), village());

        // Only a change of village moves focus on; Return in the village box moves it on too.
        QTest::keyClick(village(), Qt::Key_Down);   // choosing another village moves on
        QCOMPARE(picker().villageText(), QString("대곡리"));
        QCOMPARE(QApplication::focusWidget(), m_host->next);

        village()->setFocus();
        QTest::keyClick(village(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m_host->next);
    }

    // The Sheet shape selects the whole text of the next field, "123", where the Lot shape selects
    // none.
    void sheetWindowsSelectTheNextText()
    {
        openHost(RegionPicker::Shape::Sheet);
        typeIntoTownship("41830");
        QCOMPARE(QApplication::focusWidget(), m_host->next);
        QCOMPARE(m_host->next->selectedText(), QString("123"));
    }

    // Tab with an unknown name keeps focus in the township box; QTRY_COMPARE waits, since focus
    // may come back only after later events. A known name lets focus leave once events are
    // processed.
    void leavingWithANameThatIsNoTownship()
    {
        township()->setEditText("없는면");
        township()->setFocus();
        QTest::keyClick(township(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), township());

        township()->setEditText("가평읍");
        QTest::keyClick(township(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(QApplication::focusWidget() != township());
    }

    // Two townships may share a name: each lists its own villages, picked from the list or reached
    // by a typed region code, and a second picker filled from the first lists them alike.
    void townshipsOfTheSameName()
    {
        RegionCodes codes(m_app->module());
        // Each village is tied to the code returned by its own insertTownship, not to the name.
        addVillage("41850", codes.insertTownship("상면"), "임초리");
        addVillage("41860", codes.insertTownship("상면"), "율길리");
        openHost();
        QCOMPARE(items(township()), (QStringList{"청평면", "가평읍", "상면", "상면"}));
        // Down from index 2 reaches index 3 and lists only 율길리, so villages follow the township's
        // position and not its name.
        township()->setCurrentIndex(2);
        township()->setFocus();
        QTest::keyClick(township(), Qt::Key_Down);   // the second 상면
        QCOMPARE(township()->currentIndex(), 3);
        QCOMPARE(items(village()), QStringList{"율길리"});
        QCOMPARE(picker().regionCode(), QString("41860"));

        typeIntoTownship("41850");
        QCOMPARE(township()->currentIndex(), 2);
        QCOMPARE(picker().villageText(), QString("임초리"));
        typeIntoTownship("41860");
        QCOMPARE(township()->currentIndex(), 3);
        QCOMPARE(picker().villageText(), QString("율길리"));
        QCOMPARE(QApplication::focusWidget(), m_host->next);

        // A second picker with other field names and the default shape, filled from the first;
        // index 3 must again reach 율길리 and 41860.
        RegionPicker edit(m_app->module(), m_host.get(), "rejuso1", "rejuso2");
        edit.fillTownships(picker());
        edit.township()->setCurrentIndex(3);
        edit.townshipSelect();
        QCOMPARE(edit.villageText(), QString("율길리"));
        QCOMPARE(edit.regionCode(), QString("41860"));
    }

    void codeLabelShowsThePick()
    {
        // The label starts at 00000 and must show the code typed once focus has moved through the
        // village box to the next field.
        QLabel mjuso("00000", m_host.get());
        picker().setCodeLabel(&mjuso);
        typeIntoTownship("01234");
        village()->setFocus();
        m_host->next->setFocus();
        QCOMPARE(mjuso.text(), QString("01234"));
    }
};

NURI_DB_TEST_MAIN(TestRegionPicker)
#include "tstdb_regionpicker.moc"
