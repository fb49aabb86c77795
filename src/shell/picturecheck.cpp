/*
 * Checks a picture file before it is used. check opens the file and rejects a missing, unreadable
 * or empty one. It lets QImageReader find the format from the content and the size from the
 * header, and applies the pixel limit in sizeProblem. It then passes the path to the PictureData
 * check for that format, and falls back to decodedByQt when that check returns NotMine. Any
 * verdict other than Whole becomes an AppError with a message for the user.
 */
#include "shell/picturecheck.h"

#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "shell/picturedata.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace PictureCheck {

namespace {

void check(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw AppError(QString("그림 파일을 읽을 수 없습니다: %1").arg(path));
    if (file.size() == 0)
        throw AppError(QString("빈 파일입니다 (0 바이트): %1").arg(path));

    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // The size is taken as the file stores it, with no EXIF rotation applied; a rotation would
    // swap width and height but not change the pixel count.
    reader.setAutoTransform(false);
    const QByteArray format = reader.format();
    const QSize size = reader.size();
    if (format.isEmpty() || !size.isValid() || size.isEmpty())
        throw AppError(QString("그림 파일이 아닙니다 (알 수 있는 그림 형식이 아닙니다): %1").arg(path));
    const QString tooLarge = sizeProblem(path, size);
    if (!tooLarge.isEmpty())
        throw AppError(tooLarge);
    // Each PictureData check reopens the file by its path, so this handle is no longer needed.
    file.close();

    using PictureData::Verdict;
    Verdict verdict = Verdict::NotMine;
    // The names are the lowercase format names QImageReader reports, with their short forms
    // included.
    if (format == "jpeg" || format == "jpg")
        verdict = PictureData::jpeg(path);
    else if (format == "png")
        verdict = PictureData::png(path);
    else if (format == "bmp")
        verdict = PictureData::bmp(path);
    else if (format == "tiff" || format == "tif")
        verdict = PictureData::tiff(path);
    // A format with no check of its own starts as NotMine and goes straight to Qt. So does a BMP
    // variant that bmp does not read.
    if (verdict == Verdict::NotMine)
        verdict = PictureData::decodedByQt(path, format, size);
    if (verdict == Verdict::Damaged)
        throw AppError(QString("그림 파일이 손상되었습니다 (끝까지 읽을 수 없습니다): %1").arg(path));
    if (verdict == Verdict::OverBudget)
        throw AppError(QString("그림이 커서 끝까지 검사할 수 없습니다 (%1 형식, %2 x %3 화소). 보통 방식의 JPEG, "
                               "PNG, TIFF 또는 BMP로 다시 저장하십시오: %4")
                           .arg(QString::fromLatin1(format).toUpper())
                           .arg(size.width())
                           .arg(size.height())
                           .arg(path));
}

} // namespace

QString sizeProblem(const QString& path, QSize size)
{
    // The product is taken in 64 bits because 50000 x 50000 would overflow int. For example, 20000
    // x 28000 = 560 million, which is within the limit.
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
    // A page scan takes a second or more to decode: the window keeps painting meanwhile.
    BoundedIo::runToEnd([&path] { check(path); });
}

} // namespace PictureCheck
