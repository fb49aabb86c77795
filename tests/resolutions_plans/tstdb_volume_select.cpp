#include "drawings/ui/regionpicker.h"
#include "platform/inifile.h"
#include "resolutions_plans/ui/idn_selectu.h"
#include "shell/settings.h"
#include "shell/setup.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/mainu.h"
#include "viewer/ui/imageviewerpane.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

class TestVolumeSelect : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
    QString m_archive;

    void exec(const QString& sql)
    {
        m_app->module().ExeQuery.setSql({sql});
        m_app->module().ExeQuery.execute();
    }

    // A page row with its image in the archive.
    void page(int volume, int fcode, int kind)
    {
        const QString name = QString("%1_%2.jpg").arg(volume).arg(fcode);
        QDir().mkpath(m_archive + QString("2006/%1").arg(volume));
        QImage img(20, 10 + fcode, QImage::Format_RGB32);
        img.fill(Qt::white);
        QVERIFY(img.save(m_archive + QString("2006/%1/").arg(volume) + name, "JPG"));
        exec(QString("insert into c_idnfile (xcode, fcode, xkind, gkind, path, name) values (%1, %2, %3, 0, "
                     "'2006\\%1\\', '%4')")
                 .arg(volume).arg(fcode).arg(kind).arg(name));
    }

    Tidn_select* open()
    {
        auto* w = new Tidn_select;
        showActive(w);
        return w;
    }

    void search(VolumeSelectForm* w)
    {
        QTest::mouseClick(w->part<QPushButton>("suiButton18"), Qt::LeftButton);
    }

    QStringList column(CodeGrid* g, int c)
    {
        QStringList cells;
        for (int r = 0; r < g->dataRowCount(); ++r)
            cells << g->cell(r, c);
        return cells;
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        m_archive = m_app->appDir() + "archive/";
        QDir().mkpath(m_archive);
        QDir().mkpath(m_app->appDir() + "restore/");
        {
            IniFile ini(m_app->iniPath());
            Settings s(ini);
            s.setSaveDir(DocKind::Idn, m_archive);
            s.setReDir(DocKind::Idn, m_app->appDir() + "restore/");
        }
        exec("insert into c_idnkind (xcode, xname) values (1, '신청서')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (3, '2006', 'A-12-3', '결의서', '')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (4, '2007', 'B-1', '결의서 둘', '')");
        for (int p = 1; p <= 5; ++p)
            page(3, p, p <= 2 || p == 4 ? 1 : 0);
        for (int p = 1; p <= 9; ++p)
            page(4, p, 1);
        m_main = m_app->startAs("admin", "s3cret!");
        m_main->show();
    }

    void cleanup()
    {
        m_main.reset();
        m_app.reset();
    }

    void oneVolumeFoundOpensFirstStandbyPage()
    {
        Tidn_select* w = open();
        QCOMPARE(column(w->volumes(), 0), QStringList());
        QCOMPARE(w->part<QComboBox>("f_regcode")->currentText(), QString("3"));   // the standby codes
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        QCOMPARE(column(w->volumes(), 1), QStringList({"A-12-3"}));
        QCOMPARE(column(w->pages(), 0), QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(column(w->pages(), 1), QStringList({"신청서", "신청서", "자료없음", "신청서", "자료없음"}));
        QCOMPARE(column(w->pages(), 3), QStringList({"v", "v", "", "v", ""}));
        QCOMPARE(w->pages()->selectedRow(), 2);
        QCOMPARE(w->viewer()->currentPage().height(), 13);
        QStringList titles;
        for (QGroupBox* b : w->findChildren<QGroupBox*>())
            titles << b->title();
        QVERIFY(titles.contains("검색된 대장 : 1건"));
        QVERIFY(titles.contains("검색된 서류 : 5건"));
        w->close();
    }

    void refusalsKeepTheLists()
    {
        Tidn_select* w = open();
        w->part<QLineEdit>("f_sdate")->setText("2006");
        search(w);
        w->part<QLineEdit>("f_sdate")->setText("1999");
        search(w);
        w->part<QRadioButton>("djck1")->click();
        search(w);
        w->searchTabs()->setCurrentIndex(1);
        w->part<QComboBox>("f_regcode")->setEditText("1a");
        w->f_regcodeEnter();
        QCOMPARE(m_app->dialogs()->texts("message"),
                 QStringList({"검색한 대장이 존재하지 않습니다.", "검색할 분류번호를 입력하십시오!", "숫자가 아닙니다! 확인하십시오."}));
        QCOMPARE(column(w->volumes(), 1), QStringList({"A-12-3"}));
        QCOMPARE(w->pages()->dataRowCount(), 5);

        w->part<QComboBox>("f_regcode")->setEditText("4");
        w->f_regcodeEnter();
        QCOMPARE(column(w->volumes(), 1), QStringList({"B-1"}));
        QCOMPARE(w->pages()->selectedRow(), 0);   // no standby page: page 1
        w->close();
    }

    void lotSearchListsDuplicatePages()
    {
        exec("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) values (4, 9, '41001', 0, 5, 10)");
        exec("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) values (4, 4, '41001', 0, 5, 10)");
        exec("insert into c_idnafter (xcode, fcode, zipcode, san, juso1, juso2) values (4, 2, '41001', 0, 5, 9)");
        Tidn_select* w = open();
        w->searchTabs()->setCurrentIndex(2);
        search(w);
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList({"검색할 주소를 입력하십시오!"}));
        w->part<QRadioButton>("sjusock1")->click();
        w->part<QLineEdit>("sjuso3")->setText("5");
        w->part<QLineEdit>("sjuso4")->setText("10");
        search(w);
        QCOMPARE(column(w->duplicates(), 0), QStringList({"4", "9"}));
        QVERIFY(w->duplicatePanel()->isVisible());
        QCOMPARE(w->pages()->selectedRow(), 3);   // page 4

        // The lower arrow goes to 5-9, listed on one page only.
        QTest::mouseClick(w->part<QPushButton>("SuiArrowButton2"), Qt::LeftButton);
        QCOMPARE(w->part<QLineEdit>("sjuso4")->text(), QString("9"));
        QCOMPARE(column(w->duplicates(), 0), QStringList({"2"}));
        QVERIFY(!w->duplicatePanel()->isVisible());
        QCOMPARE(w->pages()->selectedRow(), 1);
        w->close();
    }
};

NURI_DB_TEST_MAIN(TestVolumeSelect)
#include "tstdb_volume_select.moc"
