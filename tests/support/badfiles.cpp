#include "badfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QtEndian>

#include <utility>

namespace BadFiles {

namespace {

QByteArray jpegOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y) & 255, (x ^ y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return bytes;
}

// The Exif block a scanner or camera writes after the start marker: a TIFF header, an empty first
// directory and a second one that points at a small JPEG preview of the page.
QByteArray exifWithThumbnail(const QByteArray& thumbnail)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    auto put16 = [&tiff](quint16 v) { tiff.append(char(v & 255)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)); put16(quint16(v >> 16)); };
    put16(0);    // no entries in the first directory
    put32(14);   // the thumbnail's directory follows it
    const quint32 thumbnailAt = 14 + 2 + 2 * 12 + 4;
    put16(2);
    for (const auto& [tag, value] : {std::pair<quint16, quint32>{0x0201, thumbnailAt}, {0x0202, quint32(thumbnail.size())}}) {
        put16(tag);
        put16(4);   // LONG
        put32(1);
        put32(value);
    }
    put32(0);
    tiff += thumbnail;
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 255));
    return segment + body;
}

} // namespace

QByteArray scanWithThumbnail()
{
    const QByteArray page = jpegOf(QSize(400, 300));
    return page.left(2) + exifWithThumbnail(jpegOf(QSize(40, 30))) + page.mid(2);
}

QByteArray truncatedJpegAfterThumbnail()
{
    // A copy broken off soon after the preview: the preview's end marker is near the cut.
    const QByteArray whole = scanWithThumbnail();
    return whole.left(whole.lastIndexOf("\xFF\xDA") + 1500);
}

QByteArray empty()
{
    return QByteArray();
}

QByteArray textAsJpeg()
{
    return QByteArray("민원 서류 목록\r\n1. 토지대장\r\n2. 지적도\r\n");
}

QByteArray truncatedJpeg()
{
    const QByteArray whole = jpegOf(QSize(64, 64));
    return whole.left(whole.size() * 6 / 10);
}

QByteArray pixelBombJpeg()
{
    QByteArray bytes = jpegOf(QSize(16, 16));
    // The frame header (SOF0: FF C0, length, precision, height, width) states the size.
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(65500, bytes.data() + sof + 5);
    qToBigEndian<quint16>(65500, bytes.data() + sof + 7);
    return bytes;
}

QByteArray pixelBombTiff()
{
    // A little-endian TIFF with one 8-bit grey strip of 16 bytes, its tags claiming 65500 x 65500.
    QByteArray b("II*\0", 4);
    auto put16 = [&b](quint16 v) { b.append(char(v & 255)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)); put16(quint16(v >> 16)); };
    const quint16 entries = 9;
    const quint32 dataAt = 8 + 2 + entries * 12 + 4;
    put32(8);
    put16(entries);
    auto tag = [&](quint16 id, quint16 type, quint32 value) {
        put16(id);
        put16(type);
        put32(1);
        if (type == 3) {
            put16(quint16(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    tag(256, 4, 65500);   // width
    tag(257, 4, 65500);   // height
    tag(258, 3, 8);       // bits per sample
    tag(259, 3, 1);       // no compression
    tag(262, 3, 1);       // black is zero
    tag(273, 4, dataAt);  // strip offset
    tag(277, 3, 1);       // samples per pixel
    tag(278, 4, 65500);   // rows per strip
    tag(279, 4, 16);      // strip byte count
    put32(0);
    b.append(QByteArray(16, '\x7f'));
    return b;
}

const QList<Case>& all()
{
    static const QList<Case> cases = {
        {"0 bytes", empty, "빈 파일입니다 (0 바이트)"},
        {"text named .jpg", textAsJpeg, "그림 파일이 아닙니다 (알 수 있는 그림 형식이 아닙니다)"},
        {"truncated JPEG", truncatedJpeg, "그림 파일이 손상되었습니다"},
        {"scan cut short after its thumbnail", truncatedJpegAfterThumbnail, "그림 파일이 손상되었습니다"},
        {"pixel bomb JPEG", pixelBombJpeg, "그림이 너무 큽니다 (65500 x 65500 화소"},
        {"pixel bomb TIFF", pixelBombTiff, "그림이 너무 큽니다 (65500 x 65500 화소"},
    };
    return cases;
}

QString write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace BadFiles
