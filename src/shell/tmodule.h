#pragma once
#include "shell/dbconfig.h"
#include "shell/dbquery.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <unordered_map>

class QSqlQuery;

// The data module: the one connection of the program and the statements prepared on it.
class Tmodule {
public:
    static constexpr const char* kConnection = "ParzDB";

    Tmodule();
    ~Tmodule();
    Tmodule(const Tmodule&) = delete;
    Tmodule& operator=(const Tmodule&) = delete;

    // The single instance, set while one exists.
    static Tmodule* instance();

    // Opens ParzDB with this configuration and creates the schema in an empty database.
    // Returns false (and closes the connection) on any failure; lastError() keeps the driver's text
    // for the setup tool, never for a window.
    bool openDatabase(const DbConfig& config);
    void closeDatabase();
    bool isConnected() const;
    QString lastError() const { return m_lastError; }

    QSqlDatabase ParzDB() const;
    DbConfig::Engine engine() const { return m_engine; }

    // The statement of this text on the connection, prepared at its first use and kept for every
    // later DbQuery of the same text (a prepare is a round trip to the server and a parse). Throws
    // DbError naming the role when the text does not prepare; such a text is not kept.
    QSqlQuery& statement(const QString& text, const QString& role);
    int preparedStatementCount() const { return int(m_statements.size()); }

    // Releases whatever result a kept statement still holds (rows, the read lock of a file
    // database), so nothing is held while the user works in the main window; the statements stay
    // prepared. hasOpenResult() tells whether any is held.
    void closeAllQueries();
    bool hasOpenResult() const;

private:
    void dropStatements();

    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    DbConfig::Engine m_engine = DbConfig::Engine::Sqlite;
    QString m_lastError;
};

// A scope that runs its statements in one transaction: rolled back unless commit() is reached.
class DbTransaction {
public:
    explicit DbTransaction(const QSqlDatabase& db);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};
