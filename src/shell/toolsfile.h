#pragma once
#include <QString>

// A new file under the program folder's Tools/ (made when missing) for an export that a desktop
// program opens: prefix + "_<time>_<n>." + suffix, a name no file has yet. Throws AppError when
// the folder cannot be made.
QString newToolsFile(const QString& appDir, const QString& prefix, const QString& suffix);
