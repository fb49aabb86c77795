/*
 * Runs one SQL statement through the Tmodule that owns the connection and its prepared statements,
 * and keeps a select's rows in memory. A DbQuery gets its text from setSql and addLine and its
 * values from bind. It is then run by open, execute or insertReturningKey, all through run, which
 * tries a second time after a lost connection. A select's rows are then read by column name at the
 * current row. The ColumnList helpers write column, bind and assignment lists whose names match
 * the bound ones.
 */
#include "shell/dbquery.h"

#include "platform/dberror.h"
#include "shell/tmodule.h"

#include <QSqlError>
#include <QSqlQuery>

#include <functional>

// The module is held by reference and has to outlive this DbQuery.
DbQuery::DbQuery(Tmodule& module, QString role) : m_module(module), m_role(std::move(role)) {}

// Drops only the rows; the text and the bound values stay for the next run.
void DbQuery::close()
{
    m_columns.clear();
    m_values.clear();
    m_row = 0;
    m_active = false;
}

void DbQuery::setSql(const QStringList& lines)
{
    // Unlike addLine, a new text also drops the earlier binds.
    close();
    m_lines = lines;
    m_binds.clear();
}

void DbQuery::addLine(const QString& line)
{
    m_lines << line;
}

void DbQuery::bind(const QString& name, const QVariant& given)
{
    // Nothing is ever bound as NULL: a null text (QString()) or no value is an empty text.
    QVariant value = given;
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
        value = QVariant(QString(""));
    // "xcode" and ":xcode" name the same parameter, and binding a name again replaces its value,
    // so each name is bound once.
    const QString key = name.startsWith(':') ? name : ':' + name;
    for (auto& b : m_binds)
        if (b.first == key) {
            b.second = value;
            return;
        }
    m_binds.append({key, value});
}

QSqlQuery& DbQuery::run(const QString& text)
{
    close();
    // Called once per run, before the at most two attempts of the loop below.
    m_module.aboutToRun(text, m_binds);
    for (bool retried = false;; retried = true) {
        QSqlQuery* q = nullptr;
        try {
            q = &m_module.statement(text, m_role);
        } catch (const DbError&) {
            // The prepare needs the server too: a lost connection shows first here.
            QSqlQuery probe(m_module.ParzDB());
            // A failed prepare is tried again only when "select 1" fails too and the module
            // reports the connection reopened; otherwise the original DbError is rethrown.
            if (!retried && !probe.exec("select 1") && m_module.reopenIfLost(probe.lastError()))
                continue;
            throw;
        }
        // A kept statement still holds the values of its last use: every name is bound anew.
        for (const auto& b : m_binds)
            q->bindValue(b.first, b.second);
        if (q->exec())
            return *q;
        const QSqlError error = q->lastError();
        // The failed statement is released before the module may reopen the connection.
        q->finish();
        if (!retried && m_module.reopenIfLost(error))
            continue;
        throw DbError(m_module.sentenceFor(error, QString("SQL 문을 실행할 수 없습니다 (%1).").arg(m_role)), error.text());
    }
}

void DbQuery::open()
{
    QSqlQuery& q = run(sql());
    // Rows are stored flat: with 3 columns and 2 rows, m_values holds 6 values, and row 1, column
    // 2 sits at 1 * 3 + 2 = 5.
    m_columns = q.record();
    const int n = m_columns.count();
    while (q.next())
        for (int i = 0; i < n; ++i)
            m_values.append(q.value(i));
    q.finish();
    m_active = true;
}

int DbQuery::execute()
{
    QSqlQuery& q = run(sql());
    const int touched = q.numRowsAffected();
    q.finish();
    return touched;
}

qint64 DbQuery::insertReturningKey(const QString& keyColumn)
{
    // Both engines (SQLite 3.35 and later, PostgreSQL) hand the generated key back from the insert.
    QSqlQuery& q = run(sql() + " returning " + keyColumn);
    const bool found = q.next();
    // Without a returned row there is no key; the 0 never reaches the caller, since the throw
    // below follows.
    const qint64 key = found ? q.value(0).toLongLong() : 0;
    q.finish();
    if (!found)
        throw DbError(QString("등록한 행의 키를 읽을 수 없습니다 (%1).").arg(m_role));
    return key;
}

QVariant DbQuery::value(const QString& column) const
{
    if (eof())
        throw DbError(QString("읽을 행이 없습니다 (%1: %2).").arg(m_role, column));
    // The column is looked up by name in the select's record, so its position in the select list
    // does not matter.
    const int i = m_columns.indexOf(column);
    if (i < 0)
        throw DbError(QString("열을 찾을 수 없습니다 (%1: %2).").arg(m_role, column));
    return m_values.at(qsizetype(m_row) * m_columns.count() + i);
}

QString DbQuery::text(const QString& column) const
{
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

qint64 DbQuery::integer(const QString& column) const
{
    const QString t = text(column).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (ok)
        return v;
    // A text such as "12.7" is read as a real and cut toward zero, giving 12; a text that is
    // neither kind of number throws AppError.
    const double d = t.toDouble(&ok);
    if (ok)
        return qint64(d);
    throw AppError(QString("'%1'은(는) 올바른 정수가 아닙니다.").arg(t));
}

double DbQuery::real(const QString& column) const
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

namespace ColumnList {

namespace {

QString each(const QStringList& columns, const std::function<QString(const QString&)>& part)
{
    QStringList parts;
    for (const QString& c : columns)
        parts << part(c);
    return parts.join(", ");
}

} // namespace

QString names(const QStringList& columns)
{
    return columns.join(", ");
}

QString binds(const QStringList& columns)
{
    return each(columns, [](const QString& c) { return ":" + c; });
}

QString assignments(const QStringList& columns)
{
    return each(columns, [](const QString& c) { return c + " = :" + c; });
}

QStringList insertLines(const QString& table, const QStringList& columns)
{
    // With table "t" and columns {"a", "b"}, this gives "insert into t (a, b)" and " values (:a,
    // :b)".
    return {"insert into " + table + " (" + names(columns) + ")", " values (" + binds(columns) + ")"};
}

} // namespace ColumnList
