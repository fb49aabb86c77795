#pragma once
#include <QString>

// A new file under the program folder's Tools/ (made when missing) for an export that a desktop
// program opens: prefix + "_<time>_<n>." + suffix, a name no file has yet. Throws AppError when
// the folder cannot be made.
QString newToolsFile(const QString& appDir, const QString& prefix, const QString& suffix);

// Tells the user that no desktop program took a written Tools file: the message, then a line with
// the file's path. The file stays, so the user can still open it by hand or copy it elsewhere.
void tellNoProgramOpened(const QString& notInstalled, const QString& path);
