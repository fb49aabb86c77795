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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, format);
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

void writeMarkerStamp(const QString& path)
{
    QImage stamp(240, 96, QImage::Format_RGB32);
    stamp.fill(Qt::white);
    QPainter p(&stamp);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 20, 20);
    p.setPen(QPen(red, 6));
    p.drawRoundedRect(QRectF(4, 4, 232, 88), 10, 10);
    p.setPen(QPen(red, 2));
    p.drawRoundedRect(QRectF(12, 12, 216, 72), 6, 6);
    QFont font;
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.drawText(stamp.rect(), Qt::AlignCenter, "열람용");
    p.end();
    save(stamp, path, "bmp");
}

void writeWaitPicture(const QString& path)
{
    QImage wait(480, 120, QImage::Format_RGB32);
    wait.fill(QColor(40, 44, 52));
    QPainter p(&wait);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(235, 235, 235));
    QFont font;
    font.setPixelSize(24);
    p.setFont(font);
    p.drawText(wait.rect(), Qt::AlignCenter, "이미지를 읽고 있습니다.\n잠시만 기다려 주십시오.");
    p.end();
    save(wait, path, "jpeg");
}

void installMissing(const QString& appDir)
{
    if (!QFile::exists(markerStampPath(appDir)))
        writeMarkerStamp(markerStampPath(appDir));
    if (!QFile::exists(waitPicturePath(appDir)))
        writeWaitPicture(waitPicturePath(appDir));
}

} // namespace ViewerAssets
