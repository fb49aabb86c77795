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

SharedQuery::SharedQuery(QString role, QString connectionName)
    : m_role(std::move(role)), m_connection(std::move(connectionName)) {}

void SharedQuery::close()
{
    m_rows.clear();
    m_row = 0;
    m_active = false;
}

void SharedQuery::setSql(const QStringList& lines)
{
    close();
    m_lines = lines;
    m_binds.clear();
}

void SharedQuery::addLine(const QString& line)
{
    m_lines << line;
}

void SharedQuery::bind(const QString& name, const QVariant& given)
{
    // Nothing is ever bound as NULL: a null text (QString()) or no value is an empty text.
    QVariant value = given;
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
        value = QVariant(QString(""));
    const QString key = name.startsWith(':') ? name : ':' + name;
    for (auto& b : m_binds)
        if (b.first == key) {
            b.second = value;
            return;
        }
    m_binds.append({key, value});
}

void SharedQuery::run(QSqlQuery& q)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql()))
        throw DbError(QString("SQL 문을 준비할 수 없습니다 (%1).\n%2").arg(m_role, q.lastError().text()));
    for (const auto& b : m_binds)
        q.bindValue(b.first, b.second);
    if (!q.exec())
        throw DbError(QString("SQL 문을 실행할 수 없습니다 (%1).\n%2").arg(m_role, q.lastError().text()));
}

void SharedQuery::open()
{
    close();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    run(q);
    while (q.next())
        m_rows.append(q.record());
    m_active = true;
}

int SharedQuery::execute()
{
    close();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    run(q);
    return q.numRowsAffected();
}

qint64 SharedQuery::insertReturningKey(const QString& keyColumn)
{
    // Both engines (SQLite 3.35 and later, PostgreSQL) hand the generated key back from the insert.
    addLine("returning " + keyColumn);
    close();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    run(q);
    m_lines.removeLast();
    if (!q.next())
        throw DbError(QString("등록한 행의 키를 읽을 수 없습니다 (%1).").arg(m_role));
    return q.value(0).toLongLong();
}

QVariant SharedQuery::value(const QString& column) const
{
    if (eof())
        throw DbError(QString("읽을 행이 없습니다 (%1: %2).").arg(m_role, column));
    const QSqlRecord& r = m_rows.at(m_row);
    const int i = r.indexOf(column);
    if (i < 0)
        throw DbError(QString("열을 찾을 수 없습니다 (%1: %2).").arg(m_role, column));
    return r.value(i);
}

QString SharedQuery::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 SharedQuery::integer(const QString& column) const
{
    const QString t = text(column).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (ok)
        return v;
    const double d = t.toDouble(&ok);
    if (ok)
        return qint64(d);
    throw AppError(QString("'%1'은(는) 올바른 정수가 아닙니다.").arg(t));
}

double SharedQuery::real(const QString& column) const
{
    const QString t = text(column).trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        throw AppError(QString("'%1'은(는) 올바른 실수가 아닙니다.").arg(t));
    return d;
}

// ---------------------------------------------------------------------------

Tmodule::Tmodule()
    : ExeQuery("ExeQuery", kConnection),
      TempQuery("TempQuery", kConnection),
      TempQuery2("TempQuery2", kConnection),
      FuncQuery("FuncQuery", kConnection)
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
    closeAllQueries();
    if (QSqlDatabase::contains(kConnection)) {
        QSqlDatabase db = QSqlDatabase::database(kConnection, false);
        if (db.isOpen())
            db.close();
    }
}

void Tmodule::closeAllQueries()
{
    TempQuery.close();
    TempQuery2.close();
    ExeQuery.close();
    FuncQuery.close();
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
