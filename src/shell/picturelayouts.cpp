// The checks of PNG and BMP, read by their layout: a PNG's compressed rows are inflated a piece
// at a time and counted, a BMP's rows are counted from its header or walked through its runs.
#include "shell/picturedata.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <vector>

#include <zlib.h>

namespace PictureData {

namespace {

constexpr qint64 kPiece = 1 << 16;

// The rows of a PNG's data in the order they are stored (Adam7 stores seven reduced pictures one
// after the other): each begins with a filter byte of 0 to 4.
class PngRows {
public:
    PngRows(quint32 width, quint32 height, int bitsPerPixel, bool interlaced)
    {
        static constexpr std::array<std::array<int, 4>, 7> kPasses{
            {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
        const auto addPass = [&](quint64 w, quint64 h) {
            if (w > 0 && h > 0)
                m_passes.push_back({(w * quint64(bitsPerPixel) + 7) / 8 + 1, h});
        };
        if (!interlaced) {
            addPass(width, height);
        } else {
            for (const auto& [x0, y0, dx, dy] : kPasses)
                addPass(width > quint32(x0) ? (width - x0 + dx - 1) / dx : 0, height > quint32(y0) ? (height - y0 + dy - 1) / dy : 0);
        }
        for (const Pass& p : m_passes)
            m_expected += p.rowBytes * p.rows;
    }

    quint64 expected() const { return m_expected; }
    quint64 taken() const { return m_taken; }

    // False when a row starts with a byte that is no filter.
    bool take(const uchar* bytes, quint64 count)
    {
        quint64 i = 0;
        while (i < count && m_pass < m_passes.size()) {
            const Pass& p = m_passes[m_pass];
            if (m_inRow == 0 && bytes[i] > 4)
                return false;
            const quint64 step = std::min(count - i, p.rowBytes - m_inRow);
            i += step;
            m_inRow += step;
            if (m_inRow == p.rowBytes) {
                m_inRow = 0;
                if (++m_row == p.rows) {
                    m_row = 0;
                    ++m_pass;
                }
            }
        }
        m_taken += count;
        return true;
    }

private:
    struct Pass {
        quint64 rowBytes;
        quint64 rows;
    };
    std::vector<Pass> m_passes;
    quint64 m_expected = 0;
    quint64 m_taken = 0;
    size_t m_pass = 0;
    quint64 m_row = 0;
    quint64 m_inRow = 0;
};

int channelsOf(int colourType)
{
    switch (colourType) {
    case 0: return 1;   // grey
    case 2: return 3;   // RGB
    case 3: return 1;   // palette
    case 4: return 2;   // grey and alpha
    case 6: return 4;   // RGB and alpha
    default: return 0;
    }
}

struct Inflater {
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit(&stream) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

} // namespace

Verdict png(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Verdict::Damaged;
    const QByteArray head = file.read(8 + 8 + 13);
    if (!head.startsWith("\x89PNG\r\n\x1a\n"))
        return Verdict::NotMine;
    if (head.size() < 29 || head.mid(12, 4) != "IHDR")
        return Verdict::Damaged;
    const auto* h = reinterpret_cast<const uchar*>(head.constData()) + 16;
    const quint32 width = qFromBigEndian<quint32>(h), height = qFromBigEndian<quint32>(h + 4);
    const int depth = h[8], channels = channelsOf(h[9]);
    if (channels == 0 || depth == 0 || depth > 16)
        return Verdict::Damaged;
    PngRows rows(width, height, channels * depth, h[12] == 1);

    Inflater inflater;
    if (!inflater.ready || !file.seek(8 + 8 + 13 + 4))
        return Verdict::Damaged;
    std::vector<uchar> out(kPiece);
    bool ended = false;
    while (!ended) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            break;   // the file ends before the picture data does
        const quint32 length = qFromBigEndian<quint32>(chunk.constData());
        const QByteArray type = chunk.mid(4, 4);
        if (type == "IEND")
            break;
        if (type != "IDAT") {
            if (!file.seek(file.pos() + qint64(length) + 4) || file.pos() > file.size())
                return Verdict::Damaged;
            continue;
        }
        for (qint64 left = length; left > 0 && !ended;) {
            QByteArray piece = file.read(std::min(left, kPiece));
            if (piece.isEmpty())
                return Verdict::Damaged;
            left -= piece.size();
            z_stream& z = inflater.stream;
            z.next_in = reinterpret_cast<Bytef*>(piece.data());
            z.avail_in = uInt(piece.size());
            do {
                z.next_out = out.data();
                z.avail_out = uInt(out.size());
                const int result = inflate(&z, Z_NO_FLUSH);
                if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                    return Verdict::Damaged;
                if (!rows.take(out.data(), out.size() - z.avail_out))
                    return Verdict::Damaged;
                ended = result == Z_STREAM_END;
            } while (!ended && (z.avail_in > 0 || z.avail_out == 0));
        }
        if (!ended && !file.seek(file.pos() + 4))   // the chunk's check sum
            return Verdict::Damaged;
    }
    return ended && rows.taken() >= rows.expected() ? Verdict::Whole : Verdict::Damaged;
}

namespace {

// Reads a file forwards in pieces, a byte at a time for its caller.
class ByteReader {
public:
    explicit ByteReader(QFile& file) : m_file(file) {}
    bool next(uchar& byte)
    {
        if (m_at == m_piece.size()) {
            m_piece = m_file.read(kPiece);
            m_at = 0;
            if (m_piece.isEmpty())
                return false;
        }
        byte = uchar(m_piece[m_at++]);
        return true;
    }
    bool skip(int count)
    {
        uchar ignored = 0;
        for (int i = 0; i < count; ++i)
            if (!next(ignored))
                return false;
        return true;
    }

private:
    QFile& m_file;
    QByteArray m_piece;
    qsizetype m_at = 0;
};

// Run-length coded rows (RLE8, RLE4): the runs must go on until the end-of-picture mark or the
// last row; a file that ends before either is cut short.
Verdict walkRuns(ByteReader& in, qint64 rows, bool fourBits)
{
    qint64 y = 0;
    uchar count = 0, code = 0;
    while (y < rows) {
        if (!in.next(count) || !in.next(code))
            return Verdict::Damaged;
        if (count > 0)
            continue;   // a run of count pixels
        if (code == 0) {
            ++y;   // end of the row
        } else if (code == 1) {
            return Verdict::Whole;   // end of the picture: the rest is background
        } else if (code == 2) {
            uchar dx = 0, dy = 0;
            if (!in.next(dx) || !in.next(dy))
                return Verdict::Damaged;
            y += dy;
        } else {
            const int bytes = fourBits ? (code + 1) / 2 : code;
            if (!in.skip(bytes + (bytes & 1)))
                return Verdict::Damaged;
        }
    }
    return Verdict::Whole;
}

} // namespace

Verdict bmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Verdict::Damaged;
    const QByteArray head = file.read(54);
    if (!head.startsWith("BM") || head.size() < 26)
        return head.startsWith("BM") ? Verdict::Damaged : Verdict::NotMine;
    const auto* b = reinterpret_cast<const uchar*>(head.constData());
    const qint64 pixelsAt = qFromLittleEndian<quint32>(b + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(b + 14);
    qint64 width = 0, rows = 0;
    int bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) {   // the old OS/2 header
        width = qFromLittleEndian<quint16>(b + 18);
        rows = qFromLittleEndian<quint16>(b + 20);
        bits = qFromLittleEndian<quint16>(b + 24);
    } else if (infoSize >= 40 && head.size() >= 34) {
        width = qFromLittleEndian<qint32>(b + 18);
        rows = qAbs(qint64(qFromLittleEndian<qint32>(b + 22)));   // negative: stored top down
        bits = qFromLittleEndian<quint16>(b + 28);
        compression = qFromLittleEndian<quint32>(b + 30);
    } else {
        return Verdict::NotMine;
    }
    enum { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };
    if (compression == Rgb || compression == BitFields || compression == AlphaBitFields) {
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        return pixelsAt + rowBytes * rows <= file.size() ? Verdict::Whole : Verdict::Damaged;
    }
    if ((compression == Rle8 && bits == 8) || (compression == Rle4 && bits == 4)) {
        if (!file.seek(pixelsAt))
            return Verdict::Damaged;
        ByteReader in(file);
        return walkRuns(in, rows, compression == Rle4);
    }
    return Verdict::NotMine;
}

} // namespace PictureData
