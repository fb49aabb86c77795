// The program started on a settings file it cannot trust: it says so, works on what it could
// read, and leaves the file exactly as it found it.
#include "app/mainu.h"
#include "shell/mainstate.h"

#include "appfixture.h"
#include "archivefixture.h"
#include "badfiles.h"

#include <QFile>
#include <QtTest>

namespace {

void append(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(bytes);
}

} // namespace

class TestUntrustedSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

private slots:
    void init() { m_app = std::make_unique<AppFixture>(); }
    void cleanup() { m_app.reset(); }

    // A UTF-8 file with one broken byte: a warning at start, the login goes on, the file (and
    // the login id it would have remembered) is left alone.
    void brokenByteIsWarnedAndKept()
    {
        QByteArray broken = QString("[public]\r\nsystemid=김담당\r\n").toUtf8();
        broken.insert(broken.indexOf("담당") + 3, '\xB0');
        append(m_app->iniPath(), broken);
        const QByteArray before = Scans::bytes(m_app->iniPath());
        QFile::remove(m_app->iniPath() + ".bak");   // the fixture's own setup rewrote the file

        auto main = m_app->startAs("admin", "s3cret!");
        QCOMPARE(main->state().LoginId, QString("admin"));
        const QStringList messages = m_app->dialogs()->texts("message");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("설정 파일의 글자를 읽을 수 없습니다 (UTF-8도 CP949도 아닙니다)."), qPrintable(messages[0]));
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        QCOMPARE(Scans::bytes(m_app->iniPath()), before);
        QVERIFY(!QFile::exists(m_app->iniPath() + ".bak"));
        main->close();
    }

    // A misspelt engine opens nothing: the error names the allowed values, it is the only box,
    // and the program ends as it does without a database.
    void unknownEngineOpensNothing()
    {
        QByteArray bytes = Scans::bytes(m_app->iniPath());
        const QString engine = TestDb::engineName();
        bytes.replace("engine=" + engine.toUtf8(), "engine=" + engine.left(engine.size() - 2).toUtf8());
        BadFiles::write(m_app->iniPath(), bytes);

        auto main = m_app->startAs("admin", "s3cret!");
        QVERIFY(!main->state().DbConnected);
        const QStringList errors = m_app->dialogs()->texts("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("sqlite 또는 postgresql 중 하나로 적으십시오."), qPrintable(errors[0]));
        main->show();
        main->FormActivate();
        QCOMPARE(m_app->dialogs()->texts("message"), QStringList());
        QVERIFY(!main->isVisible());
        QCOMPARE(Scans::bytes(m_app->iniPath()), bytes);
    }

    // The engine is named as people write it ("PostgreSQL", "SQLite"): any case opens the
    // database of that kind.
    void engineNameInAnyCase_data()
    {
        QTest::addColumn<QString>("written");
        const bool pg = TestDb::engine() == DbConfig::Engine::Postgresql;
        QTest::newRow("as written by hand") << QString(pg ? "PostgreSQL" : "SQLite");
        QTest::newRow("capitals") << QString(pg ? "POSTGRESQL" : "SQLITE");
    }

    void engineNameInAnyCase()
    {
        QFETCH(QString, written);
        QByteArray bytes = Scans::bytes(m_app->iniPath());
        const QByteArray given = "engine=" + TestDb::engineName().toUtf8();
        QVERIFY(bytes.contains(given));
        bytes.replace(given, "engine=" + written.toUtf8());
        BadFiles::write(m_app->iniPath(), bytes);

        auto main = m_app->startAs("admin", "s3cret!");
        QVERIFY(main->state().DbConnected);
        QCOMPARE(main->state().LoginId, QString("admin"));
        QCOMPARE(m_app->dialogs()->texts("error"), QStringList());
        main->close();
    }
};

NURI_DB_TEST_MAIN(TestUntrustedSettings)
#include "tstdb_untrustedsettings.moc"
