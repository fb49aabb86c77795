/*
 * Reads the engine's DDL script from compiled-in resources and splits it into statements. It uses
 * them to create the archive's tables in an empty database, or to add the bookkeeping tables and
 * indexes an existing database lacks. Plain "create table" statements name the archive's tables.
 * "create ... if not exists" statements mark later additions and are matched by name against what
 * the database reports. Each batch runs through runAll inside one DbTransaction on the module's
 * connection.
 */
#include "shell/schema.h"

#include "platform/dberror.h"
#include "shell/tmodule.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

// The DDL is compiled into the static core library, whose resources must be registered by hand.
static void registerSchemaResource()
{
    // The static local makes the registration run only once per process, on the first call.
    static const bool done = [] {
        Q_INIT_RESOURCE(schema);
        return true;
    }();
    (void)done;
}

namespace Schema {

QStringList statements(DbConfig::Engine engine)
{
    registerSchemaResource();
    QFile f(engine == DbConfig::Engine::Postgresql ? ":/schema/postgresql.sql" : ":/schema/sqlite.sql");
    if (!f.open(QIODevice::ReadOnly))
        throw DbError("데이터베이스 구조 정의를 읽을 수 없습니다.");
    QStringList out;
    QString current;
    // Lines are joined with single spaces until one ends in ';', so a statement may span lines.
    // Whole lines starting with "--" are skipped, but a trailing comment on a code line is kept,
    // and text after the last ';' is dropped.
    for (const QString& raw : QString::fromUtf8(f.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith("--"))
            continue;
        current += (current.isEmpty() ? "" : " ") + line;
        if (line.endsWith(';')) {
            current.chop(1);
            out << current;
            current.clear();
        }
    }
    return out;
}

QStringList tableNames()
{
    // The bookkeeping tables ("create table if not exists") are not the archive's.
    static const QRegularExpression create(R"(^create table (?!if not exists)(\w+))",
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // Names come from the SQLite script whichever engine is in use, and are lowercased.
    for (const QString& s : statements(DbConfig::Engine::Sqlite)) {
        const auto m = create.match(s);
        if (m.hasMatch())
            names << m.captured(1).toLower();
    }
    return names;
}

bool isEmpty(const QSqlDatabase& db)
{
    const QStringList existing = db.tables();
    for (const QString& t : tableNames())
        if (existing.contains(t, Qt::CaseInsensitive))
            return false;
    return true;
}

namespace {

void runAll(Tmodule& module, const QStringList& statements)
{
    const QSqlDatabase db = module.ParzDB();
    DbTransaction tx(module);
    for (const QString& s : statements) {
        QSqlQuery q(db);
        // The first failing statement stops the batch, and the message carries its first 80
        // characters and the driver's error; commit is reached only when every statement
        // succeeded.
        if (!q.exec(s))
            throw DbError(QString("데이터베이스 구조를 만들 수 없습니다.\n%1\n%2").arg(s.left(80), q.lastError().text()));
    }
    tx.commit();
}

} // namespace

void createIfEmpty(Tmodule& module)
{
    if (!isEmpty(module.ParzDB()))
        return;
    runAll(module, statements(module.engine()));
}

namespace {

// The statements of one kind of later addition ("create table if not exists" ...) whose object
// is not among the existing ones.
QStringList missingOf(const QStringList& statements, const QString& what, const QStringList& existing)
{
    // what is "table" or "index"; the captured name is compared with the existing names
    // case-insensitively.
    const QRegularExpression added("^create " + what + R"( if not exists (\w+))",
                                   QRegularExpression::CaseInsensitiveOption);
    QStringList missing;
    for (const QString& s : statements) {
        const auto m = added.match(s);
        if (m.hasMatch() && !existing.contains(m.captured(1), Qt::CaseInsensitive))
            missing << s;
    }
    return missing;
}

} // namespace

void addMissingParts(Tmodule& module)
{
    const QSqlDatabase db = module.ParzDB();
    const QStringList all = statements(module.engine());
    const QStringList tables = missingOf(all, "table", db.tables());
    // All missing tables run in one transaction; a failure throws here, before any index is tried.
    if (!tables.isEmpty())
        runAll(module, tables);
    // Each index on its own: one that fails must not take the others (or the opening) with it.
    for (const QString& index : missingOf(all, "index", indexNames(db, module.engine()))) {
        try {
            runAll(module, {index});
        } catch (const DbError& e) {
            qWarning("%s", qPrintable(e.message()));
        }
    }
}

QStringList indexNames(const QSqlDatabase& db, DbConfig::Engine engine)
{
    QSqlQuery q(db);
    const QString sql = engine == DbConfig::Engine::Postgresql
                            ? "select indexname from pg_indexes where schemaname = current_schema()"
                            : "select name from sqlite_master where type = 'index'";
    if (!q.exec(sql))
        throw DbError(QString("데이터베이스 구조를 읽을 수 없습니다.\n%1").arg(q.lastError().text()));
    QStringList names;
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

QStringList columnsOf(const QSqlDatabase& db, const QString& table)
{
    // A table the database does not know gives an empty record, and so an empty list.
    const QSqlRecord r = db.record(table);
    QStringList cols;
    for (int i = 0; i < r.count(); ++i)
        cols << r.fieldName(i).toLower();
    return cols;
}

} // namespace Schema
