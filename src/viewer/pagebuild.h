#pragma once
#include "viewer/pagecanvas.h"

#include <QImage>
#include <QSize>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// A page while it is decoded: its storage, the halved copies zoomed-out views are painted from,
// and which rows are in. Decoders write rows straight into page() and report them with
// rowsWritten(), from any thread and in any order (a TIFF's strips come from several threads);
// each row of a copy is made as soon as the rows it is made from are all in.
//
// The window paints while this goes on without copying and without a lock on the pixels: it is
// only ever shown the top rows of a copy that are complete (readyRows), and a complete row is
// never written again. Rows below are still being written and are not shown.
class PageBuild {
public:
    // A page of this size and format; it has no storage until allocate().
    PageBuild(QSize size, QImage::Format format);
    // Storage for the page and its copies: the process's page block when the page may take it and
    // it is free and large enough (spares in the block are let go first), otherwise taken from
    // spares (a page before and its copies, in that order) where they fit; the spares taken are
    // emptied. Before any decoder starts.
    void allocate(std::vector<PageCanvas>& spares, bool mayTakeBlock = true);
    // Bytes of storage held for the page and its copies (0 before allocate).
    qsizetype storageBytes() const;

    QSize size() const { return m_size; }
    // The storage to decode into. Only decoders write into it, and only rows not yet reported.
    PageCanvas& page() { return m_page; }
    // Puts in a page a decoder made in storage of its own (before any rows are reported).
    void replacePage(PageCanvas page);

    // Rows [y0, y1) of the page are written: thread-safe, in any order, each row once.
    void rowsWritten(int y0, int y1);

    // 0 is the page, 1.. the halved copies.
    int levelCount() const { return int(m_levelSizes.size()) + 1; }
    QSize levelSize(int level) const;
    // How many rows from the top of the level are complete.
    int readyRows(int level) const;
    // The complete top rows of the level, viewing the pixels (null while there are none).
    QImage readyImage(int level) const;

    // The page storage, for a decoder that fills it its own way and hands it back with
    // replacePage; and once every writer is done, the page and its copies.
    PageCanvas takePage();
    std::vector<PageCanvas> takeLevels() { return std::move(m_levels); }
    // Maps the storage in ahead of the decoder (see PageCanvas::prefault).
    void prefault(const std::atomic<bool>* cancel) const;

    // The sizes of the halved copies of a page: down to kSmallestLevel on the longer side.
    static std::vector<QSize> levelSizes(QSize page);
    // Bytes of one block holding such a page and its copies.
    static qsizetype storageFor(QSize page, QImage::Format format);
    static constexpr int kSmallestLevel = 256;

private:
    enum class Row : quint8 { Pending, Claimed, Done };
    const PageCanvas& levelCanvas(int level) const { return level == 0 ? m_page : m_levels[size_t(level - 1)]; }

    QSize m_size;
    std::vector<QSize> m_levelSizes;
    QImage::Format m_format;
    PageCanvas m_page;
    std::vector<PageCanvas> m_levels;
    mutable std::mutex m_mutex;
    std::vector<std::vector<Row>> m_rows;            // per level
    std::unique_ptr<std::atomic<int>[]> m_ready;     // per level: complete rows from the top
};
