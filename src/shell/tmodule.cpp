#include "shell/tmodule.h"

#include "platform/dberror.h"
#include "shell/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

Tmodule::Tmodule() = default;

Tmodule::~Tmodule()
{
    closeDatabase();
    if (QSqlDatabase::contains(kConnection))
        QSqlDatabase::removeDatabase(kConnection);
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
        // A row another desktop holds (its correction of the same page) is waited for, but not for
        // ever: that desktop's own file work gives up well before this.
        db.setConnectOptions(QString("connect_timeout=10;options=-clock_timeout=%1").arg(kLockWaitMs));
    } else {
        const QFileInfo file(config.file);
        QDir().mkpath(file.absolutePath());
        // The database holds the password hashes: a new one is readable by its owner only
        // (SQLite gives its journal files the database file's permissions).
        if (!file.exists()) {
            QFile created(file.absoluteFilePath());
            created.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
        }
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
        Schema::createIfEmpty(*this);
        Schema::addMissingParts(*this);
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
        throw DbError(sentenceFor(q->lastError(), QString("SQL 문을 준비할 수 없습니다 (%1).").arg(role)), q->lastError().text());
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

namespace {

// The server's SQLSTATE classes of a broken connection; libpq gives none for a socket it lost.
bool looksDisconnected(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    return code.isEmpty() || code.startsWith("08") || code.startsWith("57P");
}

const char* const kServerAway = "데이터베이스 서버와 연결할 수 없습니다. 서버와 네트워크 상태를 확인한 뒤 다시 시도하십시오.";
const char* const kWorkCut = "데이터베이스 서버와 연결이 끊어져 작업을 마치지 못했습니다. 다시 시도하십시오.";

// SQLite answers "database is locked" (SQLITE_BUSY, 5) when another program kept writing past the
// wait; a server "lock not available" (55P03) when another desktop kept the rows past lock_timeout.
bool isBusy(const QSqlError& e)
{
    return e.nativeErrorCode() == "5" || e.nativeErrorCode() == "6" || e.nativeErrorCode() == "55P03";
}

} // namespace

QString Tmodule::sentenceFor(const QSqlError& failure, const QString& what) const
{
    if (m_engine == DbConfig::Engine::Postgresql && looksDisconnected(failure))
        return "데이터베이스 서버와 연결이 끊어졌습니다. 서버와 네트워크 상태를 확인한 뒤 다시 시도하십시오.";
    if (isBusy(failure))
        return "다른 사용자가 데이터베이스에 쓰고 있어 기다렸지만 끝나지 않았습니다. 잠시 뒤 다시 시도하십시오.";
    return what + " 같은 일이 되풀이되면 관리자에게 알리십시오.";
}

void Tmodule::reconnect()
{
    QSqlDatabase db = ParzDB();
    dropStatements();
    db.close();
    if (!db.open())
        throw DbError(kServerAway, db.lastError().text());
}

bool Tmodule::reopenIfLost(const QSqlError& failure)
{
    // A file database has no connection to lose.
    if (m_engine != DbConfig::Engine::Postgresql || !QSqlDatabase::contains(kConnection) || !looksDisconnected(failure))
        return false;
    QSqlDatabase db = ParzDB();
    {
        QSqlQuery probe(db);
        if (probe.exec("select 1"))
            return false;
        if (!looksDisconnected(probe.lastError()))
            return false;
    }
    // The same connection is opened again (not a new one), so every copy of its handle stays good.
    dropStatements();
    db.close();
    if (!db.open())
        throw DbError(kServerAway, db.lastError().text());
    if (m_openTransactions > 0)
        throw DbError(kWorkCut);
    return true;
}

void Tmodule::dropStatements()
{
    // A statement outliving its connection would be finalised on a closed handle.
    m_statements.clear();
}

// ---------------------------------------------------------------------------

DbTransaction::DbTransaction(Tmodule& module) : m_module(module), m_db(module.ParzDB())
{
    if (!m_db.transaction() && !(m_module.reopenIfLost(m_db.lastError()) && m_db.transaction()))
        throw DbError(m_module.sentenceFor(m_db.lastError(), "트랜잭션을 시작할 수 없습니다."), m_db.lastError().text());
    ++m_module.m_openTransactions;
}

DbTransaction::~DbTransaction()
{
    m_module.m_openTransactions = std::max(0, m_module.m_openTransactions - 1);
    if (!m_done)
        m_db.rollback();
}

void DbTransaction::commit()
{
    if (m_db.commit()) {
        m_done = true;
        return;
    }
    const QSqlError failure = m_db.lastError();
    if (m_module.engine() == DbConfig::Engine::Postgresql && looksDisconnected(failure)) {
        // Nothing can be rolled back on a connection that is gone; whether the server committed
        // is for the caller to settle.
        m_done = true;
        throw DbCommitLost("데이터베이스 서버와 연결이 끊어져 저장되었는지 알 수 없습니다.", failure.text());
    }
    throw DbError(m_module.sentenceFor(failure, "변경 내용을 저장할 수 없습니다."), failure.text());
}
