#pragma once
#include <QImage>
#include <QString>

// The one scratch file of the program, "Tools\imgtemp.bmp" under the program folder: captures,
// edited pages and exports pass through it; it is overwritten each time and deleted at exit.
namespace ScratchImage {

QString path(const QString& appDir);
// Saves a page (as shown, with its edits) as a Windows bitmap. Throws AppError on failure.
void saveBitmap(const QImage& page, const QString& appDir);
// Puts a byte copy of a stored file there. Throws AppError on failure.
void copyFile(const QString& storedFile, const QString& appDir);

} // namespace ScratchImage
