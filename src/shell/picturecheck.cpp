#include "shell/picturecheck.h"

#include "platform/dberror.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace PictureCheck {

namespace {

// Where the picture data of a JPEG begins: after the header of its first scan. The segments
// before it are skipped by their lengths, so a preview picture in the Exif block, with its own
// end marker, is never taken for the page. -1 when the file ends first.
qint64 firstScanData(QFile& file)
{
    if (!file.seek(2))   // after the start marker
        return -1;
    char byte = 0;
    for (;;) {
        if (!file.getChar(&byte) || uchar(byte) != 0xFF)
            return -1;
        do {   // a marker may follow any number of fill bytes
            if (!file.getChar(&byte))
                return -1;
        } while (uchar(byte) == 0xFF);
        const uchar marker = uchar(byte);
        if (marker == 0xD9)
            return -1;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;   // markers without a length
        uchar length[2];
        if (file.read(reinterpret_cast<char*>(length), 2) != 2)
            return -1;
        const qint64 next = file.pos() + ((length[0] << 8) | length[1]) - 2;
        if (next < file.pos() || next > file.size() || !file.seek(next))
            return -1;
        if (marker == 0xDA)
            return next;
    }
}

// A JPEG ends with its end-of-image marker after its picture data; a file cut short (a copy broken
// off, a scanner that stopped) has none there. The decoder would fill the missing part with grey
// and call it a picture. Only the last few kilobytes are read: scans are large.
bool jpegIsWhole(QFile& file)
{
    const qint64 data = firstScanData(file);
    if (data < 0)
        return false;
    const qint64 from = std::max(data, file.size() - 4096);
    if (!file.seek(from))
        return false;
    return file.read(file.size() - from).contains("\xFF\xD9");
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
