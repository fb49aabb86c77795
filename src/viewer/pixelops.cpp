#include "viewer/pixelops.h"

#include "viewer/pagecanvas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace PixelOps {

void forRows(int rows, const std::function<void(int, int)>& work, int minRowsPerThread)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = std::clamp(rows / std::max(1, minRowsPerThread), 1, std::min(cores, 8));
    if (threads == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    const int per = (rows + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        const int a = t * per;
        const int b = std::min(rows, a + per);
        if (a < b)
            pool.emplace_back(work, a, b);
    }
    work(0, std::min(rows, per));
    for (auto& th : pool)
        th.join();
}

void adjustBrightness(PageCanvas& page, int delta)
{
    if (page.isNull())
        return;
    std::array<uchar, 256> lut{};
    for (int v = 0; v < 256; ++v)
        lut[size_t(v)] = uchar(std::clamp(v + delta, 0, 255));
    const int w = page.width();
    const bool grey = page.bytesPerPixel() == 1;
    forRows(page.height(), [&](int a, int b) {
        for (int y = a; y < b; ++y) {
            uchar* p = page.scanLine(y);
            if (grey) {
                for (int x = 0; x < w; ++x)
                    p[x] = lut[p[x]];
                continue;
            }
            auto* px = reinterpret_cast<quint32*>(p);
            for (int x = 0; x < w; ++x) {
                const quint32 v = px[x];
                px[x] = 0xff000000u | (quint32(lut[(v >> 16) & 0xff]) << 16) | (quint32(lut[(v >> 8) & 0xff]) << 8)
                      | lut[v & 0xff];
            }
        }
    });
}

void fill(PageCanvas& page, QColor colour)
{
    if (page.isNull())
        return;
    const int w = page.width();
    if (page.bytesPerPixel() == 1) {
        const uchar grey = uchar(qGray(colour.rgb()));
        forRows(page.height(), [&](int a, int b) {
            for (int y = a; y < b; ++y)
                std::memset(page.scanLine(y), grey, size_t(w));
        });
        return;
    }
    const quint32 v = 0xff000000u | colour.rgb();
    forRows(page.height(), [&](int a, int b) {
        for (int y = a; y < b; ++y)
            std::fill_n(reinterpret_cast<quint32*>(page.scanLine(y)), w, v);
    });
}

PageCanvas halfSize(const PageCanvas& page)
{
    const int w = (page.width() + 1) / 2;
    const int h = (page.height() + 1) / 2;
    PageCanvas half = PageCanvas::allocate(QSize(w, h), page.format());
    if (half.isNull())
        return half;
    const int bpp = page.bytesPerPixel();
    const int lastX = page.width() - 1;
    const int lastY = page.height() - 1;
    forRows(h, [&](int a, int b) {
        for (int y = a; y < b; ++y) {
            const uchar* r0 = page.constScanLine(std::min(2 * y, lastY));
            const uchar* r1 = page.constScanLine(std::min(2 * y + 1, lastY));
            uchar* out = half.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const int x0 = 2 * x * bpp;
                const int x1 = std::min(2 * x + 1, lastX) * bpp;
                for (int c = 0; c < bpp; ++c)
                    out[x * bpp + c] = uchar((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) >> 2);
            }
        }
    });
    return half;
}

} // namespace PixelOps
