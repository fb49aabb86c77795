/*
 * Gives each test a fresh database on the engine that NURIDOC_TEST_ENGINE picks. For SQLite this
 * is a file in a private temporary folder. For PostgreSQL it is a uniquely named database, created
 * over a separate admin connection to the server's postgres database and dropped again in the
 * destructor. Connection parameters come from NURIDOC_TEST_PG. requireEngine has to run before any
 * TestDb is built, as NURI_DB_TEST_MAIN does, so that a run without a server ends as skipped
 * instead of failing.
 */
#include "testdb.h"

#include "platform/inifile.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <cstdio>
#include <cstdlib>

namespace {

QMap<QString, QString> serverParams()
{
    QMap<QString, QString> p;
    // Each word splits at its first '=': "host=db port=5433" gives host→db and port→5433. A word
    // without '=' maps to an empty value, and no value can contain a space.
    for (const QString& kv : qEnvironmentVariable("NURIDOC_TEST_PG").split(' ', Qt::SkipEmptyParts))
        p[kv.section('=', 0, 0)] = kv.section('=', 1);
    return p;
}

bool adminExec(const QString& sql)
{
    const auto p = serverParams();
    const QString name = "nuri_test_admin";
    bool ok = false;
    {
        // The connection lives in its own scope so that every QSqlDatabase handle is gone before
        // removeDatabase, which Qt needs in order to drop the connection cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(p.value("host", "127.0.0.1"));
        db.setPort(p.value("port", "5432").toInt());
        db.setUserName(p.value("user", "postgres"));
        db.setPassword(p.value("password"));
        db.setDatabaseName("postgres");
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            db.close();
        } else {
            qWarning("test server: %s", qPrintable(db.lastError().text()));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

} // namespace

DbConfig::Engine TestDb::engine()
{
    // Any other value, unset included, selects SQLite.
    return qEnvironmentVariable("NURIDOC_TEST_ENGINE") == "postgresql" ? DbConfig::Engine::Postgresql
                                                                        : DbConfig::Engine::Sqlite;
}

QString TestDb::engineName()
{
    return DbConfig::engineName(engine());
}

void TestDb::requireEngine()
{
    if (engine() == DbConfig::Engine::Postgresql && qEnvironmentVariableIsEmpty("NURIDOC_TEST_PG")) {
        std::fprintf(stderr, "postgresql: NURIDOC_TEST_PG is not set; skipped\n");
        // 77 is the exit code that test runners such as meson and automake report as skipped.
        std::exit(77);
    }
}

TestDb::TestDb()
{
    m_config.engine = engine();
    if (m_config.engine == DbConfig::Engine::Sqlite) {
        m_config.file = m_dir.filePath("test.db");
        return;
    }
    const auto p = serverParams();
    m_config.host = p.value("host", "127.0.0.1");
    m_config.port = p.value("port", "5432").toInt();
    m_config.user = p.value("user", "postgres");
    m_config.password = p.value("password");
    // Id128 gives hex digits with no braces or dashes, so the name is a plain unquoted identifier;
    // it has to be one, because it is pasted straight into the SQL text.
    m_config.name = "nuri_t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (!adminExec(QString("create database %1 encoding 'UTF8' template template0").arg(m_config.name)))
        qFatal("cannot create the test database on the PostgreSQL server");
}

TestDb::~TestDb()
{
    if (m_config.engine == DbConfig::Engine::Postgresql)
        adminExec(QString("drop database if exists %1 with (force)").arg(m_config.name));
}

void TestDb::writeIni(const QString& iniPath) const
{
    IniFile ini(iniPath);
    m_config.writeTo(ini);
    ini.writeString("database", "password", m_config.password);
}
