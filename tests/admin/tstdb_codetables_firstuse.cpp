// A new county's first day: the officer registers a township, its villages and a classification
// tree through the main window, exports the villages, and a later window's region picker finds
// what was registered.
#include "shell/ui/codegrid.h"
#include "shell/ui/listchooser.h"
#include "lots/ui/regionpicker.h"
#include "shell/p8_lib.h"
#include "shell/ui/childwindow.h"
#include "app/mainu.h"
#include "shell/gridexport.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

class TestCodeTablesFirstUse : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

    // Types into an edit and presses the button, answering Yes to the question.
    void enter(QWidget* w, const QString& edit, const QString& text, const QString& button)
    {
        // The edit gets focus first so that the simulated keys reach it.
        auto* e = child<QLineEdit>(w, edit);
        e->setFocus();
        typeText(e, text);
        // The answer must be queued before the click, because the question is asked during it.
        m_app->dialogs()->answers = {true};
        child<QPushButton>(w, button)->click();
    }

    static void closeChild(QPointer<QWidget>& w)
    {
        // suiButton4 closes the window; flushing deferred deletions lets the QPointer show that it
        // was destroyed.
        child<QPushButton>(w, "suiButton4")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
    }

private slots:
    void init() { m_app = std::make_unique<AppFixture>(); }
    void cleanup()
    {
        // The opener is reset so that no later test calls a lambda holding the finished test's
        // local list.
        GridExport::setOpener({});
        m_app.reset();
    }

    void officerFillsTheCodeTables()
    {
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        QVERIFY(main->entry("N13")->isEnabled() && main->entry("N39")->isEnabled());

        // Townships and villages.
        QPointer<QWidget> zip = main->openChild("N13Click");
        QVERIFY(zip);
        QCOMPARE(zip->windowTitle(), QString("소관청 코드 관리"));
        // The main window stays disabled while a child window is open, and is enabled again after
        // closeChild.
        QVERIFY(!main->isEnabled());
        child<QTabWidget>(zip, "sel")->setCurrentIndex(1);
        // Tab 1 registers townships; tab 0 registers villages under the township picked in ukind.
        enter(zip, "uname", "새빛면", "suiButton1");
        child<QTabWidget>(zip, "sel")->setCurrentIndex(0);
        pick(child<ListChooser>(zip, "ukind"), "새빛면");
        // Each village gets its code before being entered; the region picker later finds 00502 by
        // it.
        child<QLineEdit>(zip, "xcode")->setText("00501");
        enter(zip, "rname", "햇살리", "suiButton14");
        child<QLineEdit>(zip, "xcode")->setText("00502");
        enter(zip, "rname", "달빛리", "suiButton14");
        // Only messages are counted: one township and two villages.
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList(3, "등록이 완료되었습니다."));
        QCOMPARE(child<CodeGrid>(zip, "sgrid")->dataRowCount(), 2);

        // The village list goes to a workbook in the program folder's Tools/.
        QStringList opened;
        GridExport::setOpener([&opened](const QString& path) {
            opened << path;
            return true;
        });
        child<QPushButton>(zip, "suiButton27")->click();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QFileInfo(opened[0]).absolutePath(), QDir(m_app->appDir() + "Tools").absolutePath());
        closeChild(zip);
        QVERIFY(main->isEnabled());

        // The classification tree, from the top down.
        m_app->dialogs()->shown.clear();
        QPointer<QWidget> gubun = main->openChild("N39Click");
        QVERIFY(gubun);
        auto* sel = child<QTabWidget>(gubun, "sel");
        sel->setCurrentIndex(2);
        enter(gubun, "gname1", "토지대장", "suiButton7");
        sel->setCurrentIndex(1);
        pick(child<ListChooser>(gubun, "xkind1"), "토지대장");
        enter(gubun, "gname2", "카드", "suiButton1");
        sel->setCurrentIndex(0);
        pick(child<ListChooser>(gubun, "skind1"), "토지대장");
        pick(child<ListChooser>(gubun, "skind2"), "카드");
        enter(gubun, "gname3", "신대장", "suiButton14");
        // Levels 1 and 2 report 추가 and level 3 reports 등록, as in the classification test.
        QCOMPARE(m_app->dialogs()->texts("message"),
                 (QStringList{"추가가 완료되었습니다.", "추가가 완료되었습니다.", "등록이 완료되었습니다."}));
        QVERIFY(P8_Lib::Gubun3Code(m_app->module(), "토지대장", "카드", "신대장") > 0);
        closeChild(gubun);

        // A later window: its region picker offers the new township and takes the typed code.
        auto* later = new ChildWindow(WindowContext{m_app->module(), main->session(), "3_16"}, "ck_view", "측량결과도 조회");
        // The picker is placed in a hand-built window, with juso3 as the field that receives focus
        // after a code is taken.
        auto* picker = new RegionPicker(later->module(), later);
        auto* juso3 = new QLineEdit(later);
        picker->setNextField(juso3);
        auto* layout = new QVBoxLayout(later);
        layout->addWidget(picker->township());
        layout->addWidget(picker->village());
        layout->addWidget(juso3);
        // The townships are filled before the window is shown, so the first selection below has a
        // list to use.
        picker->fillTownships();
        QVERIFY(showActive(later));
        // Selecting the first township also brings up its first village.
        picker->townshipSelect();
        QCOMPARE(picker->townshipText(), QString("새빛면"));
        QCOMPARE(picker->villageText(), QString("햇살리"));
        picker->township()->setFocus();
        // Selecting everything makes the typed code replace the township's name.
        picker->township()->lineEdit()->selectAll();
        typeText(picker->township(), "00502");
        // Return resolves the code to its village and moves focus on to juso3.
        QTest::keyClick(picker->township(), Qt::Key_Return);
        QCOMPARE(picker->villageText(), QString("달빛리"));
        QCOMPARE(picker->regionCode(), QString("00502"));
        QCOMPARE(QApplication::focusWidget(), juso3);
        delete later;
        main->close();
    }
};

NURI_DB_TEST_MAIN(TestCodeTablesFirstUse)
#include "tstdb_codetables_firstuse.moc"
