#pragma once
#include <QImage>
#include <QPoint>
#include <QSize>

#include <atomic>
#include <memory>

// The pixels of a page, kept so that the page can be turned by 90 degrees in place: the
// storage is padded to whole blocks of kBlock pixels in both directions and the page is a
// window inside it. Turning moves the window; only one block column of scratch is needed,
// so a turn of a large scan costs no second copy of the page.
//
// Pages are kept in three formats: Grayscale8, RGB32 and ARGB32 (see normalizedPageFormat).
// A canvas is move-only; image() hands out a QImage that views the pixels and keeps the
// storage alive, but shows turned or changed pixels once the canvas changes.
class PageCanvas {
public:
    static constexpr int kBlock = 64;

    PageCanvas() = default;
    // A canvas moved from is empty (null), never a size without pixels.
    PageCanvas(PageCanvas&& other) noexcept { *this = std::move(other); }
    PageCanvas& operator=(PageCanvas&& other) noexcept;
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    // Padded storage for a page; the pixels are not set. Throws AppError when memory is short.
    static PageCanvas allocate(QSize size, QImage::Format format);
    // The same, in spare's storage when it is large enough and nothing else still views it (spare
    // is then emptied): the first write to fresh memory costs more than decoding into it.
    static PageCanvas allocate(QSize size, QImage::Format format, PageCanvas& spare);
    // The same, in storage of at least storageBytesFor(size, format) bytes that the canvas shares.
    static PageCanvas allocate(QSize size, QImage::Format format, std::shared_ptr<uchar> storage);
    // Whether allocate can take this canvas's storage for such a page.
    bool canHold(QSize size, QImage::Format format) const;
    // Bytes of padded storage a page of this size and format needs.
    static qsizetype storageBytesFor(QSize size, QImage::Format format);
    // Takes a decoded picture as it stands, converting it to a page format first when needed.
    static PageCanvas adopt(QImage image);

    bool isNull() const { return m_size.isEmpty(); }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    QImage::Format format() const { return m_format; }
    int bytesPerPixel() const;
    qsizetype bytesPerLine() const { return m_stride; }
    // True when a 90-degree turn works inside the storage.
    bool turnsInPlace() const;
    qsizetype storageBytes() const { return m_stride * m_storageHeight; }
    // The start of the storage (null when empty).
    const uchar* storage() const { return m_data.get(); }

    uchar* scanLine(int y);
    const uchar* constScanLine(int y) const;
    QImage image() const;
    // The top rows only, viewing the same pixels.
    QImage topRows(int rows) const;
    // Has the system map the storage in now (its contents stay as they are): run beside a
    // decoder writing into it, so that the decoder does not wait on fresh memory.
    void prefault(const std::atomic<bool>* cancel) const;
    static void prefault(uchar* data, qsizetype bytes, const std::atomic<bool>* cancel = nullptr);

    // Clockwise: the new width is the old height; pixel (x, y) moves to (old height - 1 - y, x).
    void rotate90();
    // Reverses the order of the pixels.
    void rotate180();

private:
    // The layout of such a page, without storage.
    static PageCanvas laidOut(QSize size, QImage::Format format);
    uchar* pageStart() const;

    std::shared_ptr<uchar> m_data;
    qsizetype m_capacity = 0;  // bytes of m_data
    int m_storageWidth = 0;    // pixels per storage row
    int m_storageHeight = 0;
    qsizetype m_stride = 0;
    QPoint m_origin;           // the page's top-left corner inside the storage
    QSize m_size;
    QImage::Format m_format = QImage::Format_Invalid;
};

// The format a decoded picture is kept in: Grayscale8 for grey pictures, ARGB32 for pictures
// with transparency, RGB32 otherwise.
QImage::Format normalizedPageFormat(const QImage& image);
bool isPageFormat(QImage::Format format);
