#pragma once
#include <QList>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

class QSqlQuery;
class Tmodule;

// One statement of one operation: an operation makes its own DbQuery, so a second select run
// while the first one's rows are walked (a lookup per row, a helper that selects too) never
// disturbs that walk. The text is made of lines (joined with blanks); parameters are bound by name,
// each named after the column it is compared with or written to (":xcode"), with the column's own
// type; the statement itself is prepared once per connection and reused by every DbQuery of the
// same text (Tmodule keeps them). A select's rows are read into the DbQuery when it opens and the
// statement is released at once, so no statement is held across a walk; the rows are read by
// column name while walking them (eof / next). The role names the DbQuery in its error texts
// ("TempQuery", "ExeQuery", ...), so a failure can be traced to its kind of use. A failing
// statement throws DbError.
class DbQuery {
public:
    DbQuery(Tmodule& module, QString role);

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

    bool eof() const { return m_row >= recordCount(); }
    void next() { ++m_row; }
    void first() { m_row = 0; }
    int recordCount() const { return m_columns.isEmpty() ? 0 : int(m_values.size() / m_columns.count()); }

    QVariant value(const QString& column) const;
    QString text(const QString& column) const;
    qint64 integer(const QString& column) const;   // an empty text counts as 0
    double real(const QString& column) const;
    bool flag(const QString& column) const { return integer(column) != 0; }

private:
    QSqlQuery& run(const QString& text);

    Tmodule& m_module;
    QString m_role;
    QStringList m_lines;
    QList<QPair<QString, QVariant>> m_binds;
    // The columns once, then the values of every row one after the other: a row costs its values,
    // not a copy of the column descriptions.
    QSqlRecord m_columns;
    QList<QVariant> m_values;
    int m_row = 0;
    bool m_active = false;
};

// The parts of a statement written from a list of columns, each bound by its own name (":" + column),
// so an insert, an update and a select of the same columns cannot drift apart.
namespace ColumnList {
QString names(const QStringList& columns);         // "c1, c2"
QString binds(const QStringList& columns);         // ":c1, :c2"
QString assignments(const QStringList& columns);   // "c1 = :c1, c2 = :c2"
// "insert into table (c1, c2)", " values (:c1, :c2)"
QStringList insertLines(const QString& table, const QStringList& columns);
} // namespace ColumnList
