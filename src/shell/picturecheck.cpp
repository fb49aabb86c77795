#include "shell/picturecheck.h"

#include "platform/dberror.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace PictureCheck {

namespace {

// A JPEG ends with its end-of-image marker; a file cut short (a copy broken off, a scanner that
// stopped) has none. The decoder would fill the missing part with grey and call it a picture.
bool jpegIsWhole(QFile& file)
{
    const qint64 tail = std::min<qint64>(file.size(), 4096);
    if (!file.seek(file.size() - tail))
        return false;
    return file.read(tail).contains("\xFF\xD9");
}

} // namespace

QString sizeProblem(const QString& path, QSize size)
{
    if (qint64(size.width()) * size.height() <= kMaxPixels)
        return QString();
    return QString("그림이 너무 큽니다 (%1 x %2 화소, 한 장에 %3만 화소까지 받습니다): %4")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPixels / 10000)
        .arg(path);
}

void require(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw AppError(QString("그림 파일을 읽을 수 없습니다: %1").arg(path));
    if (file.size() == 0)
        throw AppError(QString("빈 파일입니다 (0 바이트): %1").arg(path));

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (format.isEmpty() || !size.isValid() || size.isEmpty())
        throw AppError(QString("그림 파일이 아닙니다 (알 수 있는 그림 형식이 아닙니다): %1").arg(path));
    const QString tooLarge = sizeProblem(path, size);
    if (!tooLarge.isEmpty())
        throw AppError(tooLarge);

    bool whole = true;
    if (format == "jpeg" || format == "jpg") {
        whole = jpegIsWhole(file);
    } else {
        // Other formats report a cut-off file only once decoded; they are small beside a JPEG scan.
        QImage decoded;
        whole = reader.read(&decoded) && !decoded.isNull();
    }
    if (!whole)
        throw AppError(QString("그림 파일이 손상되었습니다 (끝까지 읽을 수 없습니다): %1").arg(path));
}

} // namespace PictureCheck
