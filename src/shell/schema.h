#pragma once
#include "shell/dbconfig.h"

#include <QSqlDatabase>
#include <QStringList>

class Tmodule;

// The 33 tables of the archive, created by the program in an empty database.
// The DDL lives in schema/sqlite.sql and schema/postgresql.sql (compiled in as resources).
namespace Schema {

// Every table of the system, in the order the DDL creates them.
QStringList tableNames();

// The DDL statements for an engine, one per list item.
QStringList statements(DbConfig::Engine engine);

// True when the database holds none of the system's tables.
bool isEmpty(const QSqlDatabase& db);

// Creates every table and index in one transaction when the database is empty; leaves a
// database that already has the tables alone. Throws DbError when a statement fails.
void createIfEmpty(Tmodule& module);

// Adds what a database made by an older program lacks: the bookkeeping tables ("create table if
// not exists"), then the indexes ("create index if not exists"), leaving the rows alone. Throws
// DbError when a table cannot be made; an index that cannot be built (a stored value its
// expression refuses) is left out with a warning, as the program works without it, only slower.
void addMissingParts(Tmodule& module);

// The names of the indexes the database holds, in lower case.
QStringList indexNames(const QSqlDatabase& db, DbConfig::Engine engine);

// The columns of a table as the database reports them, in their order.
QStringList columnsOf(const QSqlDatabase& db, const QString& table);

} // namespace Schema
