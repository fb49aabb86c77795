#include "viewer/pagebuild.h"

#include "viewer/pageblock.h"
#include "viewer/pixelops.h"

#include <algorithm>
#include <functional>

namespace {

// Each piece of the block starts on a page of its own.
constexpr qsizetype kPieceAlign = 4096;

qsizetype pieceBytes(QSize size, QImage::Format format)
{
    return (PageCanvas::storageBytesFor(size, format) + kPieceAlign - 1) / kPieceAlign * kPieceAlign;
}

} // namespace

qsizetype PageBuild::storageFor(QSize page, QImage::Format format)
{
    qsizetype bytes = pieceBytes(page, format);
    for (const QSize& s : levelSizes(page))
        bytes += pieceBytes(s, format);
    return bytes;
}

std::vector<QSize> PageBuild::levelSizes(QSize page)
{
    std::vector<QSize> sizes;
    QSize s = page;
    while (std::max(s.width(), s.height()) > kSmallestLevel && std::min(s.width(), s.height()) > 1) {
        s = QSize((s.width() + 1) / 2, (s.height() + 1) / 2);
        sizes.push_back(s);
    }
    return sizes;
}

PageBuild::PageBuild(QSize size, QImage::Format format)
    : m_size(size), m_levelSizes(levelSizes(size)), m_format(format)
{
    m_rows.resize(m_levelSizes.size() + 1);
    m_rows[0].assign(size_t(std::max(0, size.height())), Row::Pending);
    for (size_t i = 0; i < m_levelSizes.size(); ++i)
        m_rows[i + 1].assign(size_t(m_levelSizes[i].height()), Row::Pending);
    m_ready = std::make_unique<std::atomic<int>[]>(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i)
        m_ready[i].store(0);
    m_levels.resize(m_levelSizes.size());
}

void PageBuild::allocate(std::vector<PageCanvas>& spares, bool mayTakeBlock)
{
    std::shared_ptr<uchar> block;
    if (mayTakeBlock) {
        std::erase_if(spares, [](const PageCanvas& spare) { return PageBlock::holds(spare.storage()); });
        block = PageBlock::take(storageFor(m_size, m_format));
    }
    std::function<PageCanvas(QSize)> take;
    if (block) {
        // Each piece counts its own users (see PageCanvas::canHold); the block is free again once
        // every piece is gone.
        take = [block, offset = qsizetype(0), format = m_format](QSize s) mutable {
            std::shared_ptr<uchar> at(block.get() + offset, [block](uchar*) {});
            offset += pieceBytes(s, format);
            return PageCanvas::allocate(s, format, std::move(at));
        };
    } else {
        // The same size takes the same storage again; otherwise any spare that is large enough.
        take = [&spares, format = m_format](QSize s) {
            for (int pass = 0; pass < 2; ++pass)
                for (PageCanvas& spare : spares)
                    if (spare.canHold(s, format) && (pass == 1 || spare.size() == s))
                        return PageCanvas::allocate(s, format, spare);
            return PageCanvas::allocate(s, format);
        };
    }
    PageCanvas page = take(m_size);
    std::vector<PageCanvas> levels;
    for (const QSize& s : m_levelSizes)
        levels.push_back(take(s));
    take = nullptr;   // the page and its copies hold the block now, not the maker of pieces
    block.reset();
    std::lock_guard lock(m_mutex);   // against readyImage
    m_page = std::move(page);
    m_levels = std::move(levels);
}

qsizetype PageBuild::storageBytes() const
{
    std::lock_guard lock(m_mutex);
    qsizetype bytes = m_page.isNull() ? 0 : m_page.storageBytes();
    for (const PageCanvas& level : m_levels)
        bytes += level.isNull() ? 0 : level.storageBytes();
    return bytes;
}

PageCanvas PageBuild::takePage()
{
    std::lock_guard lock(m_mutex);
    return std::move(m_page);
}

void PageBuild::replacePage(PageCanvas page)
{
    std::lock_guard lock(m_mutex);
    if (page.format() != m_format) {
        m_format = page.format();
        for (PageCanvas& level : m_levels)
            level = PageCanvas::allocate(level.size(), m_format, level);
    }
    m_page = std::move(page);
}

QSize PageBuild::levelSize(int level) const
{
    return level == 0 ? m_size : m_levelSizes[size_t(level - 1)];
}

int PageBuild::readyRows(int level) const
{
    return m_ready[size_t(level)].load(std::memory_order_acquire);
}

QImage PageBuild::readyImage(int level) const
{
    std::lock_guard lock(m_mutex);   // against replacePage
    return levelCanvas(level).topRows(readyRows(level));
}

void PageBuild::prefault(const std::atomic<bool>* cancel) const
{
    m_page.prefault(cancel);
    for (const PageCanvas& level : m_levels)
        level.prefault(cancel);
}

void PageBuild::rowsWritten(int y0, int y1)
{
    // Walks down the copies: rows [y0, y1) of one level are in; the rows of the next level made
    // from them alone are claimed under the lock and halved outside it, so several decoding
    // threads halve at once. A row of the next level that also needs a row of a neighbouring
    // band is made by whichever of the two bands comes in last.
    for (int level = 0; y0 < y1; ++level) {
        int next0 = 0;
        int next1 = 0;
        {
            std::lock_guard lock(m_mutex);
            std::vector<Row>& rows = m_rows[size_t(level)];
            y0 = std::max(y0, 0);
            y1 = std::min(y1, int(rows.size()));
            std::fill(rows.begin() + y0, rows.begin() + y1, Row::Done);
            int ready = m_ready[size_t(level)].load(std::memory_order_relaxed);
            while (ready < int(rows.size()) && rows[size_t(ready)] == Row::Done)
                ++ready;
            m_ready[size_t(level)].store(ready, std::memory_order_release);
            if (level + 1 >= levelCount() || y0 >= y1)
                break;
            std::vector<Row>& below = m_rows[size_t(level + 1)];
            const int last = int(rows.size()) - 1;
            const auto canMake = [&](int r) {
                return below[size_t(r)] == Row::Pending && rows[size_t(2 * r)] == Row::Done
                    && rows[size_t(std::min(2 * r + 1, last))] == Row::Done;
            };
            next0 = y0 / 2;
            next1 = (y1 - 1) / 2 + 1;
            while (next0 < next1 && !canMake(next0))
                ++next0;
            while (next1 > next0 && !canMake(next1 - 1))
                --next1;
            std::fill(below.begin() + next0, below.begin() + next1, Row::Claimed);
        }
        if (next0 >= next1)
            break;
        PixelOps::halveRows(levelCanvas(level), m_levels[size_t(level)], next0, next1);
        y0 = next0;
        y1 = next1;
    }
}
