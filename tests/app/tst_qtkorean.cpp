// Qt's own texts as the program shows them once started: the standard buttons of its message
// boxes and printer choice, its file dialog, its print preview, the calendar and the text
// fields' edit menu speak Korean. The texts are those of the Korean translation Debian ships;
// a desktop without it fails here, as the program would show English there.
#include "platform/koreanqt.h"
#include "shell/printlayout.h"
#include "shell/ui/printoutput.h"
#include "shell/ui/qtdialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>

// Registers the lambda type with Qt's meta-type system so standardButtons_data can store it in a
// data column and standardButtons can take it back with QFETCH.
Q_DECLARE_METATYPE(std::function<void(QtDialogs&, const QString&)>)

namespace {

// Runs open, which shows a modal dialog, and reads it with inside once it shows; the dialog is
// then closed with Escape as a person would.
void whileModalShows(const std::function<void()>& open, const std::function<void(QWidget*)>& inside)
{
    bool seen = false;
    // A timer is needed because open() blocks inside the modal dialog's own event loop; the
    // timer's timeouts are still delivered there, so inside runs while the dialog is up.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Ticks before the dialog appears do nothing, and seen keeps a later tick from reading it
        // again or pressing Escape twice while the dialog is still closing.
        if (seen || !dialog || !dialog->isVisible())
            return;
        seen = true;
        poll.stop();
        inside(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    poll.start();
    // Returns only after Escape has closed the dialog, so seen shows whether a modal widget ever
    // appeared during the call.
    open();
    QVERIFY(seen);
}

QStringList buttonTexts(const QWidget* dialog)
{
    QStringList out;
    // The first QDialogButtonBox found is the one read; every dialog opened in
    // standardButtons_data is expected to have one.
    for (const QAbstractButton* b : dialog->findChild<QDialogButtonBox*>()->buttons())
        out << b->text();
    // Sorting makes the check independent of the platform's button order, so the expected lists
    // are written sorted: "아니요(&N)" comes before "예(&Y)", "취소" before "확인".
    out.sort();
    return out;
}

} // namespace

class TestQtKorean : public QObject {
    Q_OBJECT

    QtDialogs m_dialogs;
    // Gives the file dialog rows an existing folder to start in; QTemporaryDir deletes it when the
    // test object is destroyed.
    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        // Fails every test at once when speakKorean reports false, rather than each row failing on
        // English texts.
        QVERIFY2(speakKorean(), "Qt's Korean translation (qt6-translations-l10n) is not installed");
        QVERIFY(m_folder.isValid());
    }

    void standardButtons_data()
    {
        QTest::addColumn<std::function<void(QtDialogs&, const QString&)>>("open");
        QTest::addColumn<QStringList>("buttons");
        using Open = std::function<void(QtDialogs&, const QString&)>;
        QTest::newRow("question")
            << Open([](QtDialogs& d, const QString&) { d.question("삭제하시겠습니까?", "확인"); })
            << QStringList{"아니요(&N)", "예(&Y)"};
        QTest::newRow("message") << Open([](QtDialogs& d, const QString&) { d.message("저장되었습니다."); })
                                 << QStringList{"확인"};
        QTest::newRow("error") << Open([](QtDialogs& d, const QString&) { d.error("오류"); })
                               << QStringList{"확인"};
        QTest::newRow("printer choice")
            << Open([](QtDialogs&, const QString&) { QtPrintOutput().choosePrinter(nullptr); })
            << QStringList{"취소", "확인"};
        QTest::newRow("file dialog")
            << Open([](QtDialogs& d, const QString& folder) { d.openFile("파일 열기", folder, "*.jpg"); })
            << QStringList{"열기(&O)", "취소"};
    }

    void standardButtons()
    {
        QFETCH(std::function<void(QtDialogs&, const QString&)>, open);
        QFETCH(QStringList, buttons);
        QStringList shown;
        whileModalShows([&] { open(m_dialogs, m_folder.path()); },
                        [&](QWidget* dialog) { shown = buttonTexts(dialog); });
        QCOMPARE(shown, buttons);
    }

    void fileDialogLabels()
    {
        QStringList labels;
        whileModalShows([&] { m_dialogs.openFile("파일 열기", m_folder.path(), "*.jpg"); },
                        [&](QWidget* dialog) {
                            // These are the object names Qt's own file dialog gives its labels, so
                            // the lookup reaches Qt's widgets and not the program's.
                            for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                                labels << dialog->findChild<QLabel*>(name)->text();
                        });
        QCOMPARE(labels, QStringList({"다음에서 찾기:", "파일 이름(&N):", "파일 형식:"}));
    }

    void printPreview()
    {
        QString title;
        QStringList actions;
        whileModalShows([] { QtPrintOutput().preview(PrintLayout(PrintLayout::Kind::Tprint_w), nullptr, QSize()); },
                        [&](QWidget* dialog) {
                            QVERIFY(qobject_cast<QPrintPreviewDialog*>(dialog));
                            title = dialog->windowTitle();
                            for (const QAction* a : dialog->findChildren<QAction*>())
                                actions << a->text();
                        });
        QCOMPARE(title, QString("인쇄 미리 보기"));
        QVERIFY2(actions.contains("인쇄") && actions.contains("다음 쪽"), qPrintable(actions.join(", ")));
    }

    void calendarNames()
    {
        QCalendarWidget calendar;
        // Choosing 1 March 2026 makes the month button show March, expected as "3월".
        calendar.setSelectedDate(QDate(2026, 3, 1));
        calendar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calendar));
        QCOMPARE(calendar.findChild<QToolButton*>("qt_calendar_monthbutton")->text(), QString("3월"));
        const QAbstractItemModel* days = calendar.findChild<QTableView*>("qt_calendar_calendarview")->model();
        QStringList heading;
        // Column 0 holds week numbers, so the day names start at column 1; row 0 is the heading
        // row, and the expected order beginning with "일" checks that the locale starts the week on
        // Sunday.
        for (int c = 1; c < days->columnCount(); ++c)
            heading << days->index(0, c).data().toString();
        QCOMPARE(heading, QStringList({"일", "월", "화", "수", "목", "금", "토"}));
    }

    // The Korean locale keeps the number fields to digits: a typed group separator is refused.
    void numberFieldsTakeDigitsOnly()
    {
        QLineEdit field;
        // The validator parents itself to the field, so it is destroyed with it; the group
        // separator in the typed "1,234" is refused, leaving "1234".
        field.setValidator(new QIntValidator(0, 999999999, &field));
        field.show();
        QTest::keyClicks(&field, "1,234");
        QCOMPARE(field.text(), QString("1234"));
    }

    void editMenu()
    {
        QLineEdit field;
        field.setText("지번");
        // createStandardContextMenu hands the new menu to the caller, so the unique_ptr deletes it
        // at the end of the test.
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList items;
        for (const QAction* a : menu->actions())
            if (!a->isSeparator())
                items << a->text().section('\t', 0, 0);
        QCOMPARE(items.first(), QString("실행 취소(&U)"));
        QVERIFY2(items.contains("모두 선택"), qPrintable(items.join(", ")));
    }
};

QTEST_MAIN(TestQtKorean)
#include "tst_qtkorean.moc"
