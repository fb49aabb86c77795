/*
 * Draws the viewer's stock pictures with QPainter and writes them under the program folder,
 * creating folders as needed. installMissing checks each path and writes only the files that are
 * absent. Each path function pairs with a writer, so a caller can also write one picture to a path
 * of its own.
 */
#include "viewer/viewerassets.h"

#include "platform/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

void save(const QImage& image, const QString& path, const char* format)
{
    // The parent folder is created first, so a fresh program folder without Tools or Lib can be
    // written to. A failed write raises AppError with the writer's message.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
    // Only JPEG gets a quality setting; the bitmap is written as it is drawn.
    if (format == QByteArray("jpeg"))
        writer.setQuality(90);
    if (!writer.write(image))
        throw AppError(QString("이미지를 저장할 수 없습니다: %1\n%2").arg(path, writer.errorString()));
}

} // namespace

namespace ViewerAssets {

QString markerStampPath(const QString& appDir)
{
    return QDir(appDir).filePath("Tools/NameMarker01.bmp");
}

QString waitPicturePath(const QString& appDir)
{
    return QDir(appDir).filePath("Lib/msg01.jpg");
}

QString openingPicturePath(const QString& appDir)
{
    return QDir(appDir).filePath("Lib/msg02.jpg");
}

void writeMarkerStamp(const QString& path)
{
    QImage stamp(240, 96, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    QPainter p(&stamp);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 20, 20);
    p.setPen(QPen(red, 6));
    // Two nested rounded frames sit inside the 240 x 96 stamp: one inset 4 pixels with a 6-pixel
    // pen, then one inset 12 pixels with a 2-pixel pen.
    p.drawRoundedRect(QRectF(4, 4, 232, 88), 10, 10);
    p.setPen(QPen(red, 2));
    p.drawRoundedRect(QRectF(12, 12, 216, 72), 6, 6);
    QFont font;
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.drawText(stamp.rect(), Qt::AlignCenter, "열람용");
    // The painter is ended before saving, so all the drawing is in the image when it is written.
    p.end();
    save(stamp, path, "bmp");
}

namespace {

// Light text on a dark band, the way the program's own notices look in the viewer.
void writeNotice(const QString& path, QSize size, const QString& text)
{
    QImage notice(size, QImage::Format_RGB32);
    notice.fill(QColor(40, 44, 52));
    QPainter p(&notice);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(235, 235, 235));
    QFont font;
    font.setPixelSize(24);
    p.setFont(font);
    p.drawText(notice.rect(), Qt::AlignCenter, text);
    p.end();
    save(notice, path, "jpeg");
}

} // namespace

void writeWaitPicture(const QString& path)
{
    writeNotice(path, QSize(480, 120), "이미지를 읽고 있습니다.\n잠시만 기다려 주십시오.");
}

void writeOpeningPicture(const QString& path)
{
    writeNotice(path, QSize(560, 160), "파일 탐색기에서 등록할 서류의\n폴더를 선택하십시오.");
}

void installMissing(const QString& appDir)
{
    // Only existence is checked; any file already under a name is kept whatever it holds.
    if (!QFile::exists(markerStampPath(appDir)))
        writeMarkerStamp(markerStampPath(appDir));
    if (!QFile::exists(waitPicturePath(appDir)))
        writeWaitPicture(waitPicturePath(appDir));
    if (!QFile::exists(openingPicturePath(appDir)))
        writeOpeningPicture(openingPicturePath(appDir));
}

} // namespace ViewerAssets
