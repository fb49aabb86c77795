// The land-register classification: uniqueness under each parent, the checks and messages of
// each level, moves under another parent, and the window's pages driven as a user drives them.
#include "admin/classification.h"
#include "shell/ui/codegrid.h"
#include "admin/ui/gubunu.h"
#include "shell/ui/listchooser.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

// init runs before each test and cleanup after it, so every test starts from the same six entries
// and sees nothing another test changed.
class TestClassification : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    int m_land = 0, m_forest = 0;     // level 1: 토지대장, 임야대장
    int m_card = 0, m_book = 0;       // level 2 under 토지대장: 카드, 부책
    int m_forestCard = 0;             // level 2 under 임야대장: 카드
    int m_old = 0;                    // level 3 under 토지대장 > 카드: 구대장

    // This is valid only between init and cleanup, because cleanup resets m_app.
    Tmodule& m() { return m_app->module(); }
    // A new Classification is made on each call, so what one instance inserts must be read back
    // through the module by the next.
    Classification tree() { return Classification(m()); }


private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Classification t = tree();
        // insert takes the level, the parent names from the top down and the new name, and returns
        // the code kept in the fields above.
        m_land = t.insert(1, {}, "토지대장");
        m_forest = t.insert(1, {}, "임야대장");
        m_card = t.insert(2, {"토지대장"}, "카드");
        m_book = t.insert(2, {"토지대장"}, "부책");
        // The same name is registered under two level-1 parents, which several checks and page
        // tests rely on.
        m_forestCard = t.insert(2, {"임야대장"}, "카드");
        m_old = t.insert(3, {"토지대장", "카드"}, "구대장");
    }
    void cleanup() { m_app.reset(); }

    void checks_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("parents");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("want");
        // want is describe()'s text: "accepted", or the message with the widgets named in brackets
        // (gname1, xkind1, skind2), as on the pages below.
        QTest::newRow("level 1 name exists once") << 1 << QStringList() << "임야대장"
                                                  << "이미 등록된 구분1명입니다! 확인하십시오. [gname1, selected]";
        // Blanks around the name are ignored, so this still collides with 토지대장.
        QTest::newRow("level 1 name with blanks") << 1 << QStringList() << " 토지대장 "
                                                  << "이미 등록된 구분1명입니다! 확인하십시오. [gname1, selected]";
        // "%" is compared as an ordinary character, so this does not match 토지대장.
        QTest::newRow("level 1 wildcard") << 1 << QStringList() << "토지%" << "accepted";
        QTest::newRow("level 2 taken under its parent") << 2 << QStringList{"임야대장"} << "카드"
                                                        << "이미 등록된 구분2명입니다! 확인하십시오. [gname2, selected]";
        QTest::newRow("level 2 free under another parent") << 2 << QStringList{"임야대장"} << "부책" << "accepted";
        // An empty parent name is refused before the name itself is checked.
        QTest::newRow("level 2 without parent") << 2 << QStringList{""} << "부책"
                                                << "등록된 구분1명을 선택하십시오! [xkind1]";
        QTest::newRow("level 3 taken under its parent") << 3 << QStringList{"토지대장", "카드"} << "구대장"
                                                        << "이미 등록된 구분3명입니다! 확인하십시오. [gname3, selected]";
        // Uniqueness holds per parent pair, and 임야대장 > 카드 has no 구대장 yet.
        QTest::newRow("level 3 same name under the other card") << 3 << QStringList{"임야대장", "카드"} << "구대장" << "accepted";
        // 부책 exists only under 토지대장, so this parent pair is refused at the level-2 chooser.
        QTest::newRow("level 3 under a level 2 of another parent") << 3 << QStringList{"임야대장", "부책"} << "신대장"
                                                                   << "등록된 구분2명을 선택하십시오! [skind2]";
    }

    void checks()
    {
        QFETCH(int, level);
        QFETCH(QStringList, parents);
        QFETCH(QString, name);
        QFETCH(QString, want);
        QCOMPARE(describe(tree().check(level, parents, name)), want);
    }

    void listsAndMoves()
    {
        Classification t = tree();
        const int newer = t.insert(3, {"임야대장", "카드"}, "신대장");
        QCOMPARE(t.level1Names(), (QStringList{"토지대장", "임야대장"}));
        QCOMPARE(t.level2Names("토지대장"), (QStringList{"카드", "부책"}));
        // An unknown parent gives an empty list, not a failure.
        QCOMPARE(t.level2Names("없는구분"), QStringList());
        QCOMPARE(t.rows(2).size(), 3);
        // The third level-2 row is the last one inserted, 임야대장 > 카드.
        QCOMPARE(t.rows(2).last().names, (QStringList{"임야대장", "카드"}));

        // A level-3 entry moves under another parent; its code, stored by pages, stays.
        t.update(3, m_old, {"토지대장", "부책"}, "구대장");
        QCOMPARE(P8_Lib::Gubun3Code(m(), "토지대장", "부책", "구대장"), m_old);
        const QList<Classification::Row> rows = t.rows(3);   // by parent code, then code
        QCOMPARE(rows.size(), 2);
        // The moved entry comes first because its new parent m_book has the lower code of the two
        // parents.
        QCOMPARE(rows[0].code, m_old);
        QCOMPARE(rows[0].names, (QStringList{"토지대장", "부책", "구대장"}));
        QCOMPARE(rows[1].code, newer);

        // An entry whose parent is gone shows the lookups' default names.
        DbQuery exeQuery(m(), "ExeQuery");
        // The level-2 row is deleted with plain SQL, not through Classification, which leaves
        // newer without a parent.
        exeQuery.setSql({"delete from c_gubun2", " where code2 = :aa"});
        exeQuery.bind(":aa", m_forestCard);
        exeQuery.execute();
        // The level-1 name is lost too, since it is reached through the deleted level-2 row.
        QCOMPARE(t.rows(3)[1].names, (QStringList{"자료없슴", "자료없슴", "신대장"}));
    }

    void level1Page()
    {
        // Tab index 2 is the level-1 page; the level-2 and level-3 tests use indexes 1 and 0.
        auto w = openActive<Tgubun>(m());
        auto* sel = child<QTabWidget>(w.get(), "sel");
        sel->setCurrentIndex(2);
        auto* gname1 = child<QLineEdit>(w.get(), "gname1");
        auto* ygrid = child<CodeGrid>(w.get(), "ygrid");
        QCOMPARE(QApplication::focusWidget(), gname1);
        // There are three rows for two entries; each addition raises the count by one.
        QCOMPARE(ygrid->rowCount(), 3);

        typeText(gname1, "폐쇄대장");
        // Return only moves focus to the add button; the addition itself needs the click.
        QTest::keyClick(gname1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w.get(), "suiButton7"));
        // Each queued answer replies to one question in turn; true means Yes.
        m_app->dialogs()->answers = {true};
        child<QPushButton>(w.get(), "suiButton7")->click();
        // The texts record the confirmation question first and then the result message.
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 구분1을 등록하겠습니까?", "추가가 완료되었습니다."}));
        QCOMPARE(ygrid->rowCount(), 4);
        // The level-2 page's chooser is refilled after the addition and now lists three names.
        QCOMPARE(child<ListChooser>(w.get(), "xkind1")->count(), 3);   // the choosers follow

        // Earlier dialogs are cleared, so the next comparison sees only this step's dialogs.
        m_app->dialogs()->shown.clear();
        ygrid->setCurrentCell(0, 0);
        QCOMPARE(gname1->text(), QString("토지대장"));
        // suiButton8 modifies; the unchanged name counts as a duplicate of itself.
        child<QPushButton>(w.get(), "suiButton8")->click();   // unchanged: refused
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"이미 등록된 구분1명입니다! 확인하십시오."});
        // The refused name is left selected, so the next typing replaces it.
        QCOMPARE(gname1->selectedText(), QString("토지대장"));
    }

    void level2Page()
    {
        auto w = openActive<Tgubun>(m());
        child<QTabWidget>(w.get(), "sel")->setCurrentIndex(1);
        auto* xgrid = child<CodeGrid>(w.get(), "xgrid");
        auto* xkind1 = child<ListChooser>(w.get(), "xkind1");
        auto* gname2 = child<QLineEdit>(w.get(), "gname2");
        // Row 2 is 임야대장 > 카드; column 1 holds the level-1 name.
        QCOMPARE(xgrid->cell(2, 1), QString("임야대장"));

        xgrid->setCurrentCell(0, 0);   // 토지대장 > 카드
        QCOMPARE(xkind1->currentText(), QString("토지대장"));
        QCOMPARE(gname2->text(), QString("카드"));
        // Picking another parent keeps the name 카드 and moves focus to the name edit.
        pick(xkind1, "임야대장");   // 카드 exists there too
        QCOMPARE(QApplication::focusWidget(), gname2);
        // The modification is refused because 임야대장 already has a 카드.
        child<QPushButton>(w.get(), "suiButton2")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"이미 등록된 구분2명입니다! 확인하십시오."});

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        gname2->setText("대장카드");
        // Renaming to a free name moves m_card under 임야대장 and keeps its code.
        child<QPushButton>(w.get(), "suiButton2")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 구분2를 수정하겠습니까?", "수정이 완료되었습니다."}));
        QCOMPARE(P8_Lib::Gubun2Code(m(), "임야대장", "대장카드"), m_card);
        QCOMPARE(P8_Lib::GubunNameOfLevel(m(), m_old, 1), QString("임야대장"));   // its children follow

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        gname2->setText("부책");
        // suiButton1 adds; 부책 is free under 임야대장.
        child<QPushButton>(w.get(), "suiButton1")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 구분2를 등록하겠습니까?", "추가가 완료되었습니다."}));
    }

    void level3Page()
    {
        // The level-3 page is open from the start, since focus is already on gname3 without a tab
        // change.
        auto w = openActive<Tgubun>(m());
        auto* skind1 = child<ListChooser>(w.get(), "skind1");
        auto* skind2 = child<ListChooser>(w.get(), "skind2");
        auto* gname3 = child<QLineEdit>(w.get(), "gname3");
        auto* sgrid = child<CodeGrid>(w.get(), "sgrid");
        QCOMPARE(QApplication::focusWidget(), gname3);
        // The level-2 chooser starts with the entries of the first level-1 name, 토지대장: 카드 and 부책.
        QCOMPARE(skind2->count(), 2);

        pick(skind1, "임야대장");   // the level-2 list follows and shows its first entry
        QCOMPARE(skind2->count(), 1);
        QCOMPARE(skind2->currentText(), QString("카드"));
        // Focus steps from the level-1 chooser to the level-2 chooser and then, after a pick, to
        // the name edit.
        QCOMPARE(QApplication::focusWidget(), skind2);
        pick(skind2, "카드");
        QCOMPARE(QApplication::focusWidget(), gname3);

        // A row under the other level 1 shows its own names, and the level-2 list is that parent's.
        sgrid->setCurrentCell(0, 0);
        QCOMPARE(skind1->currentText(), QString("토지대장"));
        QCOMPARE(skind2->currentText(), QString("카드"));
        QCOMPARE(skind2->count(), 2);
        QCOMPARE(gname3->text(), QString("구대장"));
        // suiButton15 modifies; the unchanged entry collides with itself under its own parent.
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{"이미 등록된 구분3명입니다! 확인하십시오."});

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        // Only the parent changes, so m_old moves under 토지대장 > 부책 and keeps its code.
        pick(skind2, "부책");
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 구분3을 수정하겠습니까?", "수정이 완료되었습니다."}));
        QCOMPARE(P8_Lib::Gubun3Code(m(), "토지대장", "부책", "구대장"), m_old);
        // A completed modification clears the grid's selection.
        QCOMPARE(sgrid->selectedRow(), -1);

        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        pick(skind2, "카드");
        gname3->setText("구대장");
        child<QPushButton>(w.get(), "suiButton14")->click();   // same name, the other parent: allowed
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 구분3을 등록하겠습니까?", "등록이 완료되었습니다."}));
        // There are two level-3 entries now: the moved 구대장 and the new one under 카드.
        QCOMPARE(sgrid->dataRowCount(), 2);
    }

    // Two rows show the same name "카드": the one clicked is the one renamed, whatever the other
    // row shows.
    void clickedRowIsTheOneChanged()
    {
        auto w = openActive<Tgubun>(m());
        child<QTabWidget>(w.get(), "sel")->setCurrentIndex(1);
        auto* xgrid = child<CodeGrid>(w.get(), "xgrid");
        auto* gname2 = child<QLineEdit>(w.get(), "gname2");
        QCOMPARE(xgrid->cell(0, 2), QString("카드"));
        QCOMPARE(xgrid->cell(2, 2), QString("카드"));

        // The click goes to the cell's on-screen centre, as a user's would, rather than through
        // setCurrentCell.
        const QRect cell = xgrid->visualRect(xgrid->model()->index(2, 2));
        QTest::mouseClick(xgrid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(child<ListChooser>(w.get(), "xkind1")->currentText(), QString("임야대장"));
        QCOMPARE(gname2->text(), QString("카드"));
        gname2->setText("산카드");
        m_app->dialogs()->answers = {true};
        QTest::mouseClick(child<QPushButton>(w.get(), "suiButton2"), Qt::LeftButton);
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 구분2를 수정하겠습니까?", "수정이 완료되었습니다."}));
        // The renamed code is the clicked row's m_forestCard.
        QCOMPARE(P8_Lib::Gubun2Code(m(), "임야대장", "산카드"), m_forestCard);
        // The other 카드 row is left as it was.
        QCOMPARE(P8_Lib::Gubun2Code(m(), "토지대장", "카드"), m_card);
    }
};

NURI_DB_TEST_MAIN(TestClassification)
#include "tstdb_classification.moc"
