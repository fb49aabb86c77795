/*
 * Tests FormKit's shared form widgets: the year box, the byte-limited edit and the captioned form
 * row. Before each test a ScriptedDialogs is installed, so the year box's warnings are recorded in
 * m_dialogs and read back rather than shown. Keys reach the widgets as they would from a person:
 * QTest key clicks for ASCII, and committed input-method events for Hangul through type().
 */
#include "shell/ui/formkit.h"

#include "scripteddialogs.h"

#include <QAccessible>
#include <QDate>
#include <QFormLayout>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Types text as a person does: ASCII from the keyboard, anything else committed by the input
// method, one character at a time.
void type(QWidget* w, const QString& text)
{
    // Characters below 0x80 map one to one onto toLatin1 and can be clicked as keys; Hangul has no
    // key, so it arrives as an input-method commit, the way an IME delivers it.
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            // One commit per character lets the edit accept or refuse each syllable on its own.
            commit.setCommitString(c);
            QApplication::sendEvent(w, &commit);
        }
    }
}

} // namespace

class TestFormKit : public QObject {
    Q_OBJECT

    ScriptedDialogs* m_dialogs = nullptr;

private slots:
    // Runs before every test function, so each test starts with a fresh recorder.
    void init() { m_dialogs = ScriptedDialogs::install(); }

    void yearBoxStartsAtThisYear()
    {
        QWidget form;
        YearBox year("fdate", &form);
        QCOMPARE(year.objectName(), QString("fdate"));
        QCOMPARE(year.text(), QString::number(QDate::currentDate().year()));
    }

    // Typed into an emptied box; every blank turns into "0" and the next digit follows it.
    void yearBoxTyping_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        // " 999" traced: the blank becomes "0", the digits follow, giving "0999" with the caret
        // after the last digit, at 4.
        QTest::newRow("digits") << "2006" << "2006" << 4;
        QTest::newRow("a blank inside") << "20 6" << "2006" << 4;
        QTest::newRow("only blanks") << "  " << "00" << 2;
        QTest::newRow("blank first") << " 999" << "0999" << 4;
        QTest::newRow("letters refused") << "19a9x" << "199" << 3;
        QTest::newRow("four at most") << "123456" << "1234" << 4;
    }
    void yearBoxTyping()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QWidget form;
        // The box starts at the current year, so it is emptied with select-all and Delete before
        // the keys go in; it needs to be shown and focused to receive them.
        auto* year = new YearBox("fdate", &form);
        form.show();
        year->setFocus();
        year->selectAll();
        QTest::keyClick(year, Qt::Key_Delete);
        QTest::keyClicks(year, keys);
        QCOMPARE(year->text(), text);
        QCOMPARE(year->cursorPosition(), caret);
    }

    void yearBoxBlankTypedInTheMiddle()
    {
        QWidget form;
        auto* year = new YearBox("mdate", &form);
        form.show();
        year->setFocus();
        year->setText("206");
        // With the caret after "2" in "206", a blank becomes "0" there, giving "2006" with the
        // caret at 2, just past the inserted "0".
        year->setCursorPosition(1);
        QTest::keyClick(year, ' ');
        QCOMPARE(year->text(), QString("2006"));
        QCOMPARE(year->cursorPosition(), 2);
        // Blanks set from code follow the same rule.
        year->setText("1 9 ");
        QCOMPARE(year->text(), QString("1090"));
    }

    // Only a box that asks for it refuses a bad year on leaving, and takes the focus back.
    void yearBoxLeaving_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("messages");
        const QStringList refused{"잘못된 연도 형식입니다! 확인하십시오."};
        QTest::newRow("checked, good") << true << "1999" << QStringList();
        QTest::newRow("checked, short") << true << "199" << refused;
        QTest::newRow("checked, no year") << true << "    " << refused;
        QTest::newRow("checked, future") << true << "9999" << refused;
        QTest::newRow("free, short") << false << "199" << QStringList();
    }
    void yearBoxLeaving()
    {
        QFETCH(bool, checked);
        QFETCH(QString, keys);
        QFETCH(QStringList, messages);
        QWidget form;
        // The third argument makes this box check the year when it loses focus.
        auto* year = new YearBox("f_sdate", &form, checked);
        auto* next = new QLineEdit(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(year);
        layout->addWidget(next);
        form.show();
        // Tab only moves the focus within an active window, so the test waits for it before
        // typing.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        year->setFocus();
        year->selectAll();
        QTest::keyClick(year, Qt::Key_Delete);
        QTest::keyClicks(year, keys);
        QTest::keyClick(year, Qt::Key_Tab);
        QCOMPARE(m_dialogs->texts("message"), messages);
        // A refused year keeps the focus in the year box with its whole text selected; an accepted
        // one lets the focus move on to the next field.
        QCOMPARE(QApplication::focusWidget(), messages.isEmpty() ? static_cast<QWidget*>(next) : year);
        if (!messages.isEmpty())
            QCOMPARE(year->selectedText(), year->text());
    }

    // Widths are CP949 bytes: a Hangul syllable takes two, and what does not fit is refused.
    void byteLimitedEdit_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // With 10 bytes, "abc가나다라" needs 11, so "라" is refused and 9 bytes remain; the free byte
        // still takes the ASCII "d" in the next row.
        QTest::newRow("Hangul fills it") << 10 << "가나다라마바" << "가나다라마";
        QTest::newRow("mixed, odd byte left") << 10 << "abc가나다라" << "abc가나다";
        QTest::newRow("odd byte takes ASCII") << 10 << "abc가나다라d" << "abc가나다d";
        QTest::newRow("ASCII one each") << 4 << "abcdef" << "abcd";
        // "가" takes 2 of 3 bytes; "나" would need 4, so it is refused.
        QTest::newRow("one syllable in three") << 3 << "가나" << "가";
    }
    void byteLimitedEdit()
    {
        QFETCH(int, bytes);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QWidget form;
        // The last argument becomes the tooltip, checked below together with the object name.
        QLineEdit* e = FormKit::byteLimitedEdit("remark", bytes, &form, "최대 한글 5자리");
        form.show();
        e->setFocus();
        type(e, typed);
        QCOMPARE(e->text(), kept);
        QCOMPARE(e->objectName(), QString("remark"));
        QCOMPARE(e->toolTip(), QString("최대 한글 5자리"));
    }

    // The caption is the field's buddy and names the field for a screen reader, unless the
    // window named it already.
    void captionedRow_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("name");
        // The accessible name is the caption with its trailing " :" dropped; a field already named
        // keeps its own name.
        QTest::newRow("colon dropped") << "시행연도 :" << "" << "시행연도";
        QTest::newRow("no colon") << "건물" << "" << "건물";
        QTest::newRow("named before") << "지번 :" << "본번" << "본번";
    }
    void captionedRow()
    {
        QFETCH(QString, caption);
        QFETCH(QString, givenName);
        QFETCH(QString, name);
        QWidget form;
        auto* layout = new QFormLayout(&form);
        auto* field = new QLineEdit(&form);
        field->setAccessibleName(givenName);
        QLabel* label = FormKit::addCaptionedRow(layout, caption, field);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->buddy(), field);
        QCOMPARE(layout->labelForField(field), label);
        QCOMPARE(field->accessibleName(), name);
        // Asking the accessibility interface checks that a screen reader is given the same name,
        // not just the widget property.
        QCOMPARE(QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name), name);
    }
};

QTEST_MAIN(TestFormKit)
#include "tst_formkit.moc"
