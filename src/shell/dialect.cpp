#include "shell/dialect.h"

namespace Dialect {

QString intOfText(const QString& column)
{
    // One form serves both engines: SQLite and PostgreSQL both know NULLIF, TRIM, COALESCE and
    // CAST; PostgreSQL alone would refuse to cast an empty text, hence the NULLIF.
    return QString("cast(coalesce(nullif(trim(%1), ''), '0') as integer)").arg(column);
}

} // namespace Dialect
