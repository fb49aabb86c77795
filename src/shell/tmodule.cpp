#include "shell/tmodule.h"

#include "platform/dberror.h"
#include "shell/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {
Tmodule* g_instance = nullptr;
}

Tmodule::Tmodule()
{
    g_instance = this;
}

Tmodule::~Tmodule()
{
    closeDatabase();
    if (QSqlDatabase::contains(kConnection))
        QSqlDatabase::removeDatabase(kConnection);
    if (g_instance == this)
        g_instance = nullptr;
}

Tmodule* Tmodule::instance()
{
    return g_instance;
}

QSqlDatabase Tmodule::ParzDB() const
{
    return QSqlDatabase::database(kConnection, false);
}

bool Tmodule::isConnected() const
{
    return QSqlDatabase::contains(kConnection) && ParzDB().isOpen();
}

bool Tmodule::openDatabase(const DbConfig& config)
{
    closeDatabase();
    if (QSqlDatabase::contains(kConnection))
        QSqlDatabase::removeDatabase(kConnection);
    m_engine = config.engine;
    m_lastError.clear();

    QSqlDatabase db;
    if (config.engine == DbConfig::Engine::Postgresql) {
        db = QSqlDatabase::addDatabase("QPSQL", kConnection);
        db.setHostName(config.host);
        db.setPort(config.port);
        db.setDatabaseName(config.name);
        db.setUserName(config.user);
        db.setPassword(config.password);
        db.setConnectOptions("connect_timeout=10");
    } else {
        const QFileInfo file(config.file);
        QDir().mkpath(file.absolutePath());
        db = QSqlDatabase::addDatabase("QSQLITE", kConnection);
        db.setDatabaseName(file.absoluteFilePath());
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
    }
    if (!db.open()) {
        m_lastError = db.lastError().text();
        closeDatabase();
        return false;
    }
    try {
        Schema::createIfEmpty(db, m_engine);
    } catch (const AppError& e) {
        m_lastError = e.message();
        closeDatabase();
        return false;
    }
    return true;
}

void Tmodule::closeDatabase()
{
    dropStatements();
    if (QSqlDatabase::contains(kConnection)) {
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        if (db.isOpen())
            db.close();
    }
}

QSqlQuery& Tmodule::statement(const QString& text, const QString& role)
{
    auto kept = m_statements.find(text);
    if (kept != m_statements.end())
        return *kept->second;
    auto q = std::make_unique<QSqlQuery>(ParzDB());
    // Rows are read once, in order: the drivers then keep no copy of the rows read before.
    q->setForwardOnly(true);
    if (!q->prepare(text))
        throw DbError(QString("SQL 문을 준비할 수 없습니다 (%1).\n%2").arg(role, q->lastError().text()));
    return *m_statements.emplace(text, std::move(q)).first->second;
}

void Tmodule::closeAllQueries()
{
    for (auto& [text, q] : m_statements)
        q->finish();
}

bool Tmodule::hasOpenResult() const
{
    for (const auto& [text, q] : m_statements)
        if (q->isActive())
            return true;
    return false;
}

void Tmodule::dropStatements()
{
    // A statement outliving its connection would be finalised on a closed handle.
    m_statements.clear();
}

// ---------------------------------------------------------------------------

DbTransaction::DbTransaction(const QSqlDatabase& db) : m_db(db)
{
    if (!m_db.transaction())
        throw DbError(QString("트랜잭션을 시작할 수 없습니다.\n%1").arg(m_db.lastError().text()));
}

DbTransaction::~DbTransaction()
{
    if (!m_done)
        m_db.rollback();
}

void DbTransaction::commit()
{
    if (!m_db.commit())
        throw DbError(QString("변경 내용을 저장할 수 없습니다.\n%1").arg(m_db.lastError().text()));
    m_done = true;
}
