#include "badfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

#include <algorithm>
#include <utility>

#include <zlib.h>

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

// A little-endian TIFF of 8-bit grey, its directory and strip table before the pixels as many
// scanners write it. Each strip is (offset into data, byte count).
QByteArray tiffWithStrips(quint32 width, quint32 height, quint16 compression, quint32 rowsPerStrip,
                          const QByteArray& data, const QList<std::pair<quint32, quint32>>& strips)
{
    QByteArray b("II*\0", 4);
    auto put16 = [&b](quint16 v) { b.append(char(v & 255)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)); put16(quint16(v >> 16)); };
    const quint16 entries = 9;
    const quint32 count = quint32(strips.size());
    const quint32 tableAt = 8 + 2 + entries * 12 + 4;
    // One strip keeps its offset and byte count in the directory; more have a table each.
    const quint32 dataAt = tableAt + (count > 1 ? 8 * count : 0);
    put32(8);
    put16(entries);
    auto tag = [&](quint16 id, quint16 type, quint32 n, quint32 value) {
        put16(id);
        put16(type);
        put32(n);
        if (type == 3) {
            put16(quint16(value));
            put16(0);
        } else {
            put32(value);
        }
    };
    tag(256, 4, 1, width);
    tag(257, 4, 1, height);
    tag(258, 3, 1, 8);              // bits per sample
    tag(259, 3, 1, compression);    // 1 none, 32773 PackBits
    tag(262, 3, 1, 1);              // black is zero
    tag(273, 4, count, count > 1 ? tableAt : dataAt + strips[0].first);   // strip offsets
    tag(277, 3, 1, 1);              // samples per pixel
    tag(278, 4, 1, rowsPerStrip);
    tag(279, 4, count, count > 1 ? tableAt + 4 * count : strips[0].second);   // strip byte counts
    put32(0);
    if (count > 1) {
        for (const auto& strip : strips)
            put32(dataAt + strip.first);
        for (const auto& strip : strips)
            put32(strip.second);
    }
    return b + data;
}

// The same in one strip; its byte count is the data's unless claimed otherwise.
QByteArray tiffWithDirectoryFirst(quint32 width, quint32 height, quint16 compression, quint32 rowsPerStrip,
                                  const QByteArray& strip, qint64 claimedBytes = -1)
{
    return tiffWithStrips(width, height, compression, rowsPerStrip, strip,
                          {{0, quint32(claimedBytes >= 0 ? claimedBytes : strip.size())}});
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

namespace {

// A JPEG of `real` pixels whose frame header (SOF0: FF C0, length, precision, height, width)
// claims `claimed`.
QByteArray jpegClaiming(QSize real, quint16 claimed)
{
    QByteArray bytes = jpegOf(real);
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    qToBigEndian<quint16>(claimed, bytes.data() + sof + 5);
    qToBigEndian<quint16>(claimed, bytes.data() + sof + 7);
    return bytes;
}

} // namespace

QByteArray pixelBombJpeg()
{
    return jpegClaiming(QSize(16, 16), 65500);
}

QByteArray pixelBombTiff()
{
    return tiffWithDirectoryFirst(65500, 65500, 1, 65500, QByteArray(16, '\x7f'));
}

namespace {

QByteArray encoded(const QImage& image, const char* format, int compression = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        qFatal("cannot write a %s", format);
    return bytes;
}

QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 255, (x * y * 7) & 255, (x ^ (y * 3)) & 255));
    return image;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc.data());
    return out + body + crc;
}

QByteArray pngHeader(QSize size, int colourType)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), ihdr.data());
    qToBigEndian<quint32>(quint32(size.height()), ihdr.data() + 4);
    ihdr[8] = 8;
    ihdr[9] = char(colourType);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
}

QByteArray deflated(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
                  uLong(raw.size()), 6) != Z_OK)
        qFatal("cannot deflate");
    out.resize(qsizetype(size));
    return out;
}

// PackBits rows of one grey value: runs of at most 128 bytes.
QByteArray packBitsRows(int width, int rows, char grey)
{
    QByteArray out;
    for (int r = 0; r < rows; ++r)
        for (int left = width; left > 0; left -= 128)
            out.append(char(1 - std::min(left, 128))).append(grey);
    return out;
}

} // namespace

QByteArray greyPictureBeyondTheBudget()
{
    // A grey PGM of 9000 x 9000 (81 million pixels: under the size limit, over what a decode to
    // check it may set aside), with a few rows of its data.
    return QByteArray("P5\n9000 9000\n255\n") + QByteArray(9000 * 4, char(200));
}

QByteArray lyingBmp()
{
    // A whole header of a 24-bit picture of 8000 x 8000, then 64 bytes of pixels.
    QByteArray b = encoded(QImage(QSize(8, 8), QImage::Format_RGB888), "BMP").left(54);
    qToLittleEndian<qint32>(8000, b.data() + 18);
    qToLittleEndian<qint32>(8000, b.data() + 22);
    b.append(QByteArray(64, '\x40'));
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    return b;
}

QByteArray lyingJpeg()
{
    return jpegClaiming(QSize(1200, 1600), 26000);
}

QByteArray lyingPng()
{
    const QByteArray whole = encoded(noise(QSize(64, 64)).convertToFormat(QImage::Format_Grayscale8), "PNG");
    const qsizetype idat = whole.indexOf("IDAT") - 4;
    return pngHeader(QSize(64, 6400), 0) + whole.mid(idat);
}

QByteArray lyingPackBitsTiff()
{
    const QByteArray half = packBitsRows(300, 100, '\x20');
    return tiffWithDirectoryFirst(300, 200, 32773, 200, half);
}

QByteArray truncatedBmp()
{
    const QByteArray whole = encoded(noise(QSize(200, 150)), "BMP");
    return whole.left(whole.size() * 6 / 10);
}

QByteArray truncatedRleBmp()
{
    const QByteArray whole = rleBmp();
    return whole.left(whole.size() - 40);
}

QByteArray truncatedPng()
{
    const QByteArray whole = encoded(noise(QSize(200, 150)), "PNG");
    return whole.left(whole.size() * 6 / 10);
}

QByteArray truncatedTiff()
{
    QByteArray whole = tiffWithDirectoryFirst(300, 200, 1, 200, QByteArray(300 * 200, '\x55'));
    return whole.left(whole.size() - 300 * 90);
}

QByteArray truncatedPackBitsTiff()
{
    const QByteArray rows = packBitsRows(300, 200, '\x30');
    QByteArray whole = tiffWithDirectoryFirst(300, 200, 32773, 200, rows);
    return whole.left(whole.size() - rows.size() / 2);
}

QByteArray tiffStripsSharingTheirBytes()
{
    // 20000 x 20000 in strips of one row, every strip the same 20000 bytes: 180 KB that claims
    // 400 MB of pixels, each strip whole and inside the file.
    const quint32 side = 20000;
    const QList<std::pair<quint32, quint32>> strips(side, {0, side});
    return tiffWithStrips(side, side, 1, 1, QByteArray(side, '\x60'), strips);
}

QByteArray tiffOverlappingStrips()
{
    // Two strips of 100 rows, the second starting halfway into the first; the file holds as many
    // bytes as both claim together.
    return tiffWithStrips(300, 200, 1, 100, QByteArray(60000, '\x60'), {{0, 30000}, {15000, 30000}});
}

QByteArray tiffStripShorterThanItsRows()
{
    // The first of two strips of 100 rows counts the bytes of 50; the file holds every byte.
    return tiffWithStrips(300, 200, 1, 100, QByteArray(60000, '\x60'), {{0, 15000}, {30000, 30000}});
}

QByteArray progressiveGreyJpeg(QSize size)
{
    QByteArray b("\xFF\xD8", 2);
    const auto segment = [&b](char marker, const QByteArray& body) {
        b.append('\xFF').append(marker).append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 255));
        b.append(body);
    };
    segment('\xDB', QByteArray(1, '\0') + QByteArray(64, '\1'));   // quantisation table 0: all ones
    QByteArray frame(5, '\0');
    frame[0] = 8;
    qToBigEndian<quint16>(quint16(size.height()), frame.data() + 1);
    qToBigEndian<quint16>(quint16(size.width()), frame.data() + 3);
    segment('\xC2', frame + QByteArray("\x01\x01\x11\x00", 4));   // progressive, one grey component
    // DC: one code, "0", for a difference of 0. AC: the fifteen runs of empty blocks EOB0..EOB14,
    // four bits each, EOBr coded as r.
    segment('\xC4', QByteArray("\x00\x01", 2) + QByteArray(15, '\0') + QByteArray(1, '\0'));
    QByteArray ac("\x10\0\0\0\x0F", 5);
    ac += QByteArray(12, '\0');
    for (int r = 0; r < 15; ++r)
        ac.append(char(r << 4));
    segment('\xC4', ac);

    const qint64 blocks = qint64((size.width() + 7) / 8) * ((size.height() + 7) / 8);
    segment('\xDA', QByteArray("\x01\x01\x00\x00\x00\x00", 6));   // DC, first pass
    b.append(QByteArray(blocks / 8, '\0'));
    if (blocks % 8)
        b.append(char((1 << (8 - blocks % 8)) - 1));   // the last bits, padded with ones
    segment('\xDA', QByteArray("\x01\x01\x00\x01\x3F\x00", 6));   // AC 1..63, first pass
    quint32 bits = 0;
    int pending = 0;
    const auto put = [&](quint32 value, int count) {
        bits = (bits << count) | value;
        for (pending += count; pending >= 8; pending -= 8) {
            const char byte = char((bits >> (pending - 8)) & 255);
            b.append(byte);
            if (byte == '\xFF')
                b.append('\0');
        }
    };
    for (qint64 left = blocks; left > 0;) {
        const quint32 run = quint32(std::min<qint64>(left, 32767));
        int r = 0;
        while ((run >> (r + 1)) != 0)
            ++r;
        put(quint32(r), 4);
        put(run - (1u << r), r);
        left -= run;
    }
    if (pending)
        put((1u << (8 - pending)) - 1, 8 - pending);
    return b + QByteArray("\xFF\xD9", 2);
}

QByteArray progressiveJpegBeyondTheBudget()
{
    // 144 million pixels, well within the size limit; a progressive decoder keeps every
    // coefficient, 2 bytes a pixel here: 288 MB, over the check's budget.
    return progressiveGreyJpeg(QSize(12000, 12000));
}

QByteArray interlacedPng(QSize size)
{
    // The seven passes of Adam7: where each starts and how far apart its pixels lie.
    static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    const QImage picture = interlacedPngPicture(size);
    QByteArray raw;
    for (const auto& p : passes) {
        for (int y = p[1]; y < size.height(); y += p[3]) {
            QByteArray row;
            for (int x = p[0]; x < size.width(); x += p[2])
                row.append(char(qGray(picture.pixel(x, y))));
            if (!row.isEmpty())
                raw.append('\0').append(row);
        }
    }
    QByteArray header = pngHeader(size, 0);
    header[8 + 8 + 12] = 1;   // interlaced
    const QByteArray ihdr = header.mid(8 + 8, 13);
    return header.left(8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", deflated(raw)) + pngChunk("IEND", {});
}

QImage interlacedPngPicture(QSize size)
{
    QImage picture(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 29 + y * 13) & 255, (x * 29 + y * 13) & 255, (x * 29 + y * 13) & 255));
    return picture;
}

QByteArray rleBmp()
{
    // 40 x 30 pixels of 8 bits in runs: each row two runs of 20, then the end of the row; the
    // last row ends the picture instead.
    const int width = 40, height = 30;
    QByteArray runs;
    for (int y = 0; y < height; ++y) {
        runs.append(char(20)).append(char(y % 4)).append(char(20)).append(char(4 + y % 4));
        runs.append('\0').append(y == height - 1 ? '\1' : '\0');
    }
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette.append(char(i * 30 & 255)).append(char(i * 60 & 255)).append(char(i * 90 & 255)).append('\0');
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(54 + palette.size() + runs.size()), b.data() + 2);
    qToLittleEndian<quint32>(quint32(54 + palette.size()), b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(width, b.data() + 18);
    qToLittleEndian<qint32>(height, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(8, b.data() + 28);
    qToLittleEndian<quint32>(1, b.data() + 30);   // RLE8
    qToLittleEndian<quint32>(quint32(runs.size()), b.data() + 34);
    qToLittleEndian<quint32>(256, b.data() + 46);
    return b + palette + runs;
}

void writeLargeGreyPng(const QString& path, QSize size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(pngHeader(size, 0));
    z_stream z{};
    deflateInit(&z, 1);
    QByteArray row(size.width() + 1, '\x80');
    row[0] = '\0';
    QByteArray out(1 << 16, '\0');
    const auto flushOut = [&](int flush) {
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            const qsizetype produced = out.size() - qsizetype(z.avail_out);
            if (produced > 0)
                file.write(pngChunk("IDAT", out.left(produced)));
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < size.height(); ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        flushOut(Z_NO_FLUSH);
    }
    z.avail_in = 0;
    flushOut(Z_FINISH);
    deflateEnd(&z);
    file.write(pngChunk("IEND", {}));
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
        {"BMP of 118 bytes claiming 8000 x 8000", lyingBmp, "그림 파일이 손상되었습니다"},
        {"JPEG claiming 26000 x 26000", lyingJpeg, "그림 파일이 손상되었습니다"},
        {"PNG claiming 100 times its rows", lyingPng, "그림 파일이 손상되었습니다"},
        {"PackBits TIFF of half its rows", lyingPackBitsTiff, "그림 파일이 손상되었습니다"},
        {"truncated BMP", truncatedBmp, "그림 파일이 손상되었습니다"},
        {"truncated RLE8 BMP", truncatedRleBmp, "그림 파일이 손상되었습니다"},
        {"truncated PNG", truncatedPng, "그림 파일이 손상되었습니다"},
        {"truncated TIFF", truncatedTiff, "그림 파일이 손상되었습니다"},
        {"truncated PackBits TIFF", truncatedPackBitsTiff, "그림 파일이 손상되었습니다"},
        {"TIFF of 20000 strips sharing the same bytes", tiffStripsSharingTheirBytes, "그림 파일이 손상되었습니다"},
        {"TIFF of overlapping strips", tiffOverlappingStrips, "그림 파일이 손상되었습니다"},
        {"TIFF whose strip is shorter than its rows", tiffStripShorterThanItsRows, "그림 파일이 손상되었습니다"},
        {"progressive JPEG beyond the check's memory", progressiveJpegBeyondTheBudget,
         "그림이 커서 끝까지 검사할 수 없습니다 (JPEG 형식, 12000 x 12000 화소). 보통 방식의 JPEG, PNG, TIFF 또는 BMP로 "
         "다시 저장하십시오: "},
        {"PGM beyond the check's memory", greyPictureBeyondTheBudget,
         "그림이 커서 끝까지 검사할 수 없습니다 (PGM 형식, 9000 x 9000 화소). 보통 방식의 JPEG, PNG, TIFF 또는 BMP로 다시 "
         "저장하십시오: "},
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
