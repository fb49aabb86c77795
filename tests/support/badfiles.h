#pragma once
#include <QByteArray>
#include <QString>

// Files that look like scans and are not: what a scanner, a broken copy or a hostile file can
// leave in a scan folder. Each is written by the test itself.
namespace BadFiles {

struct Case {
    const char* label;
    QByteArray (*bytes)();
    const char* message;   // how the refusal starts
};

QByteArray empty();
QByteArray textAsJpeg();
QByteArray truncatedJpeg();
// A whole scan as scanners write it, with a preview picture in its Exif block; and the same scan
// cut short a little after the start of its picture data.
QByteArray scanWithThumbnail();
QByteArray truncatedJpegAfterThumbnail();
QByteArray pixelBombJpeg();   // 2 KB that claims 65500 x 65500 pixels
QByteArray pixelBombTiff();

// Every case with the message it gets.
const QList<Case>& all();

// Writes bytes to path (its folder made first); returns path.
QString write(const QString& path, const QByteArray& bytes);

} // namespace BadFiles
