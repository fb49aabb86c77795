#pragma once
#include <QString>

// Stored folders keep the "\" separators of the office's other desktops ("2012\\0001\\").
namespace ArchivePath {

// Joins an archive root, a stored folder and a file name into a native path. Returns an empty
// text when the result would leave the root (an absolute stored folder, "..", a name with a
// separator), so a row can never point the program outside its archive.
QString join(const QString& root, const QString& storedFolder, const QString& name);

// The same, for the operations that cannot go on without the path: throw AppError naming the
// root and stored folder instead of returning an empty text.
QString folderIn(const QString& root, const QString& storedFolder);
QString fileIn(const QString& root, const QString& storedFolder, const QString& name);

// The stored form of a relative folder: "\" separators and a trailing "\" (empty stays empty).
QString toStored(const QString& relativeFolder);

} // namespace ArchivePath
