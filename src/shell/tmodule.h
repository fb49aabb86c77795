#pragma once
#include "shell/dbconfig.h"
#include "shell/dbquery.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>

class QSqlError;
class QSqlQuery;

// The data module: the one connection of the program and the statements prepared on it.
class Tmodule {
public:
    static constexpr const char* kConnection = "ParzDB";
    // How long a statement on a server waits for rows another desktop holds.
    static constexpr int kLockWaitMs = 20000;

    Tmodule();
    ~Tmodule();
    Tmodule(const Tmodule&) = delete;
    Tmodule& operator=(const Tmodule&) = delete;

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

    // After a statement failed: when the server connection itself is gone (the server restarted,
    // the network dropped), opens it again with the same configuration and returns true, so the
    // caller may run its statement once more. Throws DbError with a message for the user when
    // the server cannot be reached, or when the connection broke in the middle of a transaction
    // (its work is lost and must be started again; the next operation finds the new connection).
    // Returns false when the connection is fine (the statement itself failed).
    bool reopenIfLost(const QSqlError& failure);
    int openTransactions() const { return m_openTransactions; }
    // Opens the connection again (its statements are prepared anew); throws DbError with a
    // message for the user when the server cannot be reached.
    void reconnect();
    // The Korean sentence for a failed statement: its cause where it is known (the server gone, a
    // file database kept busy), otherwise what failed; with what to do. The driver's own text goes
    // with it as the error's detail, never into the sentence.
    QString sentenceFor(const QSqlError& failure, const QString& what) const;
    int preparedStatementCount() const { return int(m_statements.size()); }

    // Releases whatever result a kept statement still holds (rows, the read lock of a file
    // database), so nothing is held while the user works in the main window; the statements stay
    // prepared. hasOpenResult() tells whether any is held.
    void closeAllQueries();
    bool hasOpenResult() const;

    // Shown every statement a DbQuery is about to run with the values bound to it, so a check of
    // the query plans reads exactly what the program runs. None is set in the program itself.
    using StatementWatcher = std::function<void(const QString& text, const QList<QPair<QString, QVariant>>& values)>;
    void setStatementWatcher(StatementWatcher watcher) { m_watcher = std::move(watcher); }
    void aboutToRun(const QString& text, const QList<QPair<QString, QVariant>>& values) const
    {
        if (m_watcher)
            m_watcher(text, values);
    }

private:
    friend class DbTransaction;
    void dropStatements();

    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements;
    DbConfig::Engine m_engine = DbConfig::Engine::Sqlite;
    QString m_lastError;
    int m_openTransactions = 0;
    StatementWatcher m_watcher;
};

// A scope that runs the module's statements in one transaction: rolled back unless commit() is
// reached. A connection found lost when the transaction begins is opened again first.
class DbTransaction {
public:
    explicit DbTransaction(Tmodule& module);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    void commit();

private:
    Tmodule& m_module;
    QSqlDatabase m_db;
    bool m_done = false;
};
