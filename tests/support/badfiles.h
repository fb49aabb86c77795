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
QByteArray pixelBombJpeg();   // 2 KB that claims 65500 x 65500 pixels
QByteArray pixelBombTiff();

// Every case with the message it gets.
const QList<Case>& all();

// Writes bytes to path (its folder made first); returns path.
QString write(const QString& path, const QByteArray& bytes);

} // namespace BadFiles
