#pragma once
#include "shell/dbconfig.h"

#include <QString>

// The few SQL forms that differ between the engines, written in one place.
namespace Dialect {

// The integer value of a text column of digits, for comparing and ordering lot numbers, years,
// dates and sheet numbers as numbers. An empty (or blank) text counts as 0 on every engine.
QString intOfText(const QString& column);

// A prefix search: the condition "column like :param escape ..." and the value to bind, in which a
// typed "%" or "_" stands only for itself.
QString likeCondition(const QString& column, const QString& param);
QString prefixPattern(const QString& prefix);

} // namespace Dialect
