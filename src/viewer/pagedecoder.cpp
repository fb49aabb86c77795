/*
 * Reads pictures through QImageReader and throws AppError with the reader's reason on each
 * failure. decode opens the file as a CancellableFile, checks the size limit, and offers the
 * reader a QImage that views a freshly laid-out canvas. If the reader filled that very buffer, the
 * canvas is returned; otherwise the canvas is dropped and the reader's own picture is adopted.
 */
#include "viewer/pagedecoder.h"

#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "shell/picturecheck.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

// A file that reports a read error once its reading is cancelled, so that a decoder working
// through a large picture stops at its next read. Each read is progress of the bounded work
// that opened it (BoundedIo).
class CancellableFile : public QFile {
public:
    CancellableFile(const QString& path, const std::atomic<bool>* cancel)
        : QFile(path), m_cancel(cancel), m_progress(BoundedIo::progressOfThisWork())
    {
    }

protected:
    // Returning -1 makes the reader see a read error, so it stops. Progress is reported after
    // every read, including empty ones.
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_cancel && m_cancel->load())
            return -1;
        const qint64 got = QFile::readData(data, maxSize);
        m_progress();
        return got;
    }

private:
    const std::atomic<bool>* m_cancel;
    std::function<void()> m_progress;
};

void prepare(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    // Pixels come out as stored, with no orientation metadata applied.
    reader.setAutoTransform(false);
}

} // namespace

namespace PageDecoder {

QString unreadable(const QString& path, const QString& reason)
{
    return QString("이미지 파일을 읽을 수 없습니다: %1\n%2").arg(path, reason);
}

Header readHeader(const QString& path)
{
    if (!QFile::exists(path))
        throw AppError(unreadable(path, "파일이 없습니다."));
    QImageReader reader(path);
    prepare(reader);
    if (!reader.canRead())
        throw AppError(unreadable(path, reader.errorString()));
    Header h;
    h.size = reader.size();
    h.format = reader.imageFormat();
    h.type = reader.format();
    return h;
}

void ensureAllocationLimit(QSize size, const QString& path)
{
    if (!size.isValid())
        return;
    const QString tooLarge = PictureCheck::sizeProblem(path, size);
    if (!tooLarge.isEmpty())
        throw AppError(tooLarge);
    const int limit = QImageReader::allocationLimit();
    // The reader counts four bytes a pixel whatever the format.
    const qint64 needed = (qint64(size.width()) * size.height() * 4 >> 20) + 1;
    if (limit != 0 && limit < needed)
        QImageReader::setAllocationLimit(int(std::min<qint64>(needed, std::numeric_limits<int>::max())));
}

PageCanvas decode(const QString& path, const std::atomic<bool>* cancel, PageCanvas storage)
{
    CancellableFile file(path, cancel);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(unreadable(path, file.errorString()));
    QImageReader reader(&file);
    prepare(reader);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    ensureAllocationLimit(size, path);

    QImage decoded;
    PageCanvas canvas;
    if (size.isValid() && isPageFormat(format)) {
        // Most decoders fill a picture of the right size and format in place, padding included.
        canvas = PageCanvas::allocate(size, format, storage);
        decoded = canvas.image();
    }
    const uchar* intoCanvas = decoded.isNull() ? nullptr : decoded.constBits();
    const bool ok = reader.read(&decoded);
    // Cancel is checked before the result, because a cancelled read fails on purpose and must not
    // be reported as unreadable.
    if (cancel && cancel->load())
        return PageCanvas();
    if (!ok)
        throw AppError(unreadable(path, reader.errorString()));
    // Only a read that kept the same buffer, format and size has filled the canvas.
    if (intoCanvas && decoded.constBits() == intoCanvas && decoded.format() == canvas.format()
        && decoded.size() == canvas.size())
        return canvas;
    // The unused canvas storage is released before adopt can allocate a conversion.
    canvas = PageCanvas();
    return PageCanvas::adopt(std::move(decoded));
}

QImage decodeReduced(const QString& path, int denominator)
{
    QImageReader reader(path);
    prepare(reader);
    const QSize size = reader.size();
    if (!size.isValid())
        throw AppError(unreadable(path, reader.errorString()));
    ensureAllocationLimit(size, path);
    // Rounds up: 1001 x 750 at denominator 4 becomes 251 x 188.
    reader.setScaledSize(QSize((size.width() + denominator - 1) / denominator,
                               (size.height() + denominator - 1) / denominator));
    QImage image;
    if (!reader.read(&image))
        throw AppError(unreadable(path, reader.errorString()));
    return image;
}

QImage decodeImage(const QString& path)
{
    QImageReader reader(path);
    prepare(reader);
    ensureAllocationLimit(reader.size(), path);
    QImage image;
    if (!reader.read(&image))
        throw AppError(unreadable(path, reader.errorString()));
    return image;
}

} // namespace PageDecoder
