// The keys that count a lot number up, pressed in each lot window as a clerk presses them: the
// field shows the next number, and a number that no longer fits the four-digit field stays as it
// was instead of being cut to a lower lot.
#include "app/mainu.h"
#include "shell/dispatch.h"
#include "shell/setup.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "formdriving.h"

#include <QLineEdit>
#include <QtTest>

class TestLotNumberKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

private slots:
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        Setup::addDemoReferenceData(m_app->module());
        const QString dir = m_app->appDir();
        fileKinds(m_app->iniPath(), {DocKind::Card, DocKind::Ck}, {dir + "archive/", dir + "restore/", dir + "scans/"});
    }

    void cleanup() { m_app.reset(); }

    void countingUpNeverCutsTheNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");

        const struct {
            const char* host;
            const char* field;
            Qt::Key key;
        } keys[] = {{"Tcard_insert", "juso5", Qt::Key_F1}, {"Tcard_insert", "juso6", Qt::Key_F2},
            {"Tcard_select", "rejuso6", Qt::Key_F1}, {"Tcard_select", "rejuso7", Qt::Key_F2},
            {"Tcard_view", "xjuso3", Qt::Key_F1}, {"Ttotal_view", "xjuso3", Qt::Key_F1},
            {"Tck_view", "xjuso4", Qt::Key_F2}, {"Tck_insert", "xjuso3", Qt::Key_F1},
            {"Tck_insert", "xjuso4", Qt::Key_F5}, {"Tck_select", "rexjuso3", Qt::Key_F1},
            {"Tck_select", "rexjuso4", Qt::Key_F5}};
        for (const auto& k : keys) {
            const QString tag = QString("%1 %2 ").arg(k.host, k.field);
            QTest::newRow(qPrintable(tag + "12")) << k.field << int(k.key) << "12" << "13";
            QTest::newRow(qPrintable(tag + "empty")) << k.field << int(k.key) << "" << "1";
            QTest::newRow(qPrintable(tag + "9999")) << k.field << int(k.key) << "9999" << "9999";
        }
    }

    void countingUpNeverCutsTheNumber()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const QString host = QString(QTest::currentDataTag()).section(' ', 0, 0);
        const DispatchEntry* entry = nullptr;
        for (const DispatchEntry& e : Dispatch::entries())
            if (e.window == host)
                entry = &e;
        QVERIFY(entry);

        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        QWidget* window = main->openChild(entry->handler);
        QVERIFY(window);
        QVERIFY(showActive(window));
        auto* box = window->findChild<QLineEdit*>(field);
        QVERIFY(box);
        box->setFocus();
        box->setText(before);
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(box->text(), after);
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        window->close();
    }
};

QTEST_MAIN(TestLotNumberKeys)
#include "tstdb_lotnumberkeys.moc"
