// The classification choosers of the land-register windows: picking a level lists its children,
// and the level-3 item picked carries its code.
#include "land_registers/ui/classificationcascade.h"
#include "shell/dbquery.h"
#include "shell/ui/listchooser.h"

#include "appfixture.h"
#include "testrows.h"
#include "formdriving.h"

#include <QVBoxLayout>
#include <QtTest>

class TestClassificationCascade : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

    void exec(const QString& sql) { runSql(m_app->module(), sql, {}); }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        exec("insert into c_gubun1 (code1, name1) values (1, '토지대장')");
        exec("insert into c_gubun1 (code1, name1) values (2, '임야대장')");
        exec("insert into c_gubun2 (code2, code1, name2) values (10, 1, '카드')");
        exec("insert into c_gubun2 (code2, code1, name2) values (20, 2, '카드')");
        exec("insert into c_gubun3 (code3, code2, name3) values (100, 10, '구대장')");
        exec("insert into c_gubun3 (code3, code2, name3) values (101, 10, '신대장')");
        exec("insert into c_gubun3 (code3, code2, name3) values (200, 20, '구대장')");
    }
    void cleanup() { m_app.reset(); }

    // The code of the pick is the item's: a name renamed meanwhile on another desktop keeps the
    // code it was picked with, and the same names under another level 1 give that level's code.
    void pickedLevelCarriesItsCode()
    {
        QWidget host;
        ClassificationCascade cascade(m_app->module(), &host, "juso2", "juso3", "juso4");
        auto* column = new QVBoxLayout(&host);
        for (int n = 1; n <= 3; ++n)
            column->addWidget(cascade.level(n));
        cascade.fill();
        QVERIFY(showActive(&host));
        QCOMPARE(cascade.code3(), 100);

        cascade.level(3)->setFocus();
        QTest::keyClick(cascade.level(3), Qt::Key_Down);
        QCOMPARE(cascade.text(3), QString("신대장"));
        exec("update c_gubun3 set name3 = '새대장' where code3 = 101");
        QCOMPARE(cascade.code3(), 101);

        clickListItem(cascade.level(1), "임야대장");
        QCOMPARE(cascade.text(3), QString("구대장"));
        QCOMPARE(cascade.code3(), 200);

        // Names shown without refilling the lists resolve by name, as stored pages are shown.
        cascade.showTexts("토지대장", "카드", "구대장");
        QCOMPARE(cascade.code3(), 100);
    }
};

QTEST_MAIN(TestClassificationCascade)
#include "tstdb_classificationcascade.moc"
