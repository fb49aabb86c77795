#pragma once
#include "shell/dbconfig.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

// One statement at a time on one connection: the text is set anew for every statement, parameters
// are bound by name (":aa", ":bb", ...) with the column's own type, and a select's rows are read
// by column name while walking them (eof / next). A failing statement throws DbError.
class SharedQuery {
public:
    SharedQuery(QString role, QString connectionName);

    void close();
    bool isActive() const { return m_active; }

    // Closes the query and makes these lines its text (joined with blanks between them).
    void setSql(const QStringList& lines);
    void addLine(const QString& line);
    QString sql() const { return m_lines.join(' '); }

    void bind(const QString& name, const QVariant& value);   // a null text binds as an empty text

    // Runs a select; the first row (if any) becomes current.
    void open();
    // Runs an insert, update or delete; returns the number of rows it touched.
    int execute();
    // Runs an insert and returns the key the server generated for keyColumn.
    qint64 insertReturningKey(const QString& keyColumn);

    bool eof() const { return m_row >= m_rows.size(); }
    void next() { ++m_row; }
    void first() { m_row = 0; }
    int recordCount() const { return m_rows.size(); }

    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    qint64 integer(const QString& column) const;   // an empty text counts as 0
    double real(const QString& column) const;
    bool flag(const QString& column) const { return integer(column) != 0; }

private:
    void run(class QSqlQuery& q);

    QString m_role;
    QString m_connection;
    QStringList m_lines;
    QList<QPair<QString, QVariant>> m_binds;
    QList<QSqlRecord> m_rows;
    int m_row = 0;
    bool m_active = false;
};

// The data module: the one connection of the program and its four shared queries.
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

    void closeAllQueries();   // TempQuery, TempQuery2, ExeQuery, FuncQuery, in that order

    SharedQuery ExeQuery;     // every insert, update and delete
    SharedQuery TempQuery;    // lists, searches, read-backs, the login
    SharedQuery TempQuery2;   // a second select while TempQuery's rows are walked
    SharedQuery FuncQuery;    // shared lookups and existence checks

private:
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
