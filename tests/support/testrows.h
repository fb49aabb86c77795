#pragma once
#include "shell/dbquery.h"
#include "shell/tmodule.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Rows written straight into the tables, for the tests that need data no window made.

// Runs one statement with the values bound as :aa, :bb, ... in order; with a key column, an
// insert that returns the generated key.
inline qint64 runSql(Tmodule& m, const QString& text, const QVariantList& values, const QString& keyColumn = {})
{
    DbQuery q(m, "ExeQuery");
    q.setSql({text});
    for (int i = 0; i < values.size(); ++i)
        q.bind(QString(":") + QChar('a' + i) + QChar('a' + i), values[i]);
    return keyColumn.isEmpty() ? q.execute() : q.insertReturningKey(keyColumn);
}

// Inserts one row with the columns named; with a key column, returns the generated key.
inline qint64 insertRow(Tmodule& m, const QString& table, const QStringList& columns, const QVariantList& values,
                        const QString& keyColumn = {})
{
    QStringList names;
    for (int i = 0; i < columns.size(); ++i)
        names << QString(":%1%1").arg(QChar('a' + i));
    return runSql(m, QString("insert into %1 (%2) values (%3)").arg(table, columns.join(", "), names.join(", ")),
                  values, keyColumn);
}
