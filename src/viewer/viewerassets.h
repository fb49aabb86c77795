#pragma once
#include <QString>

// The pictures of the program folder that the viewer uses: the default marker stamp
// "Tools\NameMarker01.bmp", the wait picture "Lib\msg01.jpg" and the opening picture
// "Lib\msg02.jpg" of the volume registration windows. They are drawn here rather than shipped,
// so a new program folder gets them from installMissing().
namespace ViewerAssets {

QString markerStampPath(const QString& appDir);
QString waitPicturePath(const QString& appDir);
QString openingPicturePath(const QString& appDir);

// A Windows bitmap of a red "열람용" stamp on white (bitmaps carry no transparency).
void writeMarkerStamp(const QString& path);
// A JPEG telling the user that a large page is being read.
void writeWaitPicture(const QString& path);
// A JPEG that asks for the folder of the scanned pages, shown before anything is browsed.
void writeOpeningPicture(const QString& path);
// Writes whichever of them is missing; existing files are left as they are.
void installMissing(const QString& appDir);

} // namespace ViewerAssets
