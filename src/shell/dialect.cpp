#include "shell/dialect.h"

namespace Dialect {

QString intOfText(const QString& column)
{
    // One form serves both engines: SQLite and PostgreSQL both know NULLIF, TRIM, COALESCE and
    // CAST; PostgreSQL alone would refuse to cast an empty text, hence the NULLIF.
    return QString("cast(coalesce(nullif(trim(%1), ''), '0') as integer)").arg(column);
}

QString likeCondition(const QString& column, const QString& param)
{
    return QString("%1 like %2 escape '!'").arg(column, param);
}

QString prefixPattern(const QString& prefix)
{
    QString escaped = prefix;
    escaped.replace("!", "!!").replace("%", "!%").replace("_", "!_");
    return escaped + "%";
}

} // namespace Dialect
