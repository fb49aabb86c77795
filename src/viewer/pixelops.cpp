/*
 * Brightens, fills and halves page canvases of one grey byte or four bytes a pixel, each splitting
 * the page's rows over threads through forRows. halfSize allocates the half-size canvas and hands
 * bands of its rows to halveRows. halveRows picks the two source rows for each output row and
 * calls the grey or colour row averager. The averagers use SSE2 where the compiler offers it and a
 * scalar loop for the rest, with meanOfFour giving each byte's rounded mean.
 */
#include "viewer/pixelops.h"

#include "viewer/pagecanvas.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// (a + b + c + d + 2) / 4 for each of the four bytes of a pixel: the even and the odd bytes
// are summed in 16-bit lanes, where four bytes cannot overflow.
inline quint32 meanOfFour(quint32 a, quint32 b, quint32 c, quint32 d)
{
    // m puts bytes 0 and 2 in the low bytes of two 16-bit lanes, and the shifted copy does bytes 1
    // and 3. A lane's sum is at most 4 * 255 + 2 = 1022, so no carry crosses lanes. Adding 2
    // before the shift rounds: 1, 2, 2, 2 gives (7 + 2) >> 2 = 2.
    constexpr quint32 m = 0x00ff00ffu;
    const quint32 even = ((a & m) + (b & m) + (c & m) + (d & m) + 0x00020002u) >> 2;
    const quint32 odd = (((a >> 8) & m) + ((b >> 8) & m) + ((c >> 8) & m) + ((d >> 8) & m) + 0x00020002u) >> 2;
    // The shift moves the upper lane's two low bits into the top of the lower lane; masking drops
    // them and keeps the 8-bit means.
    return (even & m) | ((odd & m) << 8);
}

// The halving loops do eight bytes of output a step with SSE2, which every x86-64 has; a
// per-byte loop took a quarter of a second for a 70-megapixel page.
void halveColourRow(const quint32* r0, const quint32* r1, quint32* out, int pairs)
{
    // x is shared by both loops, so the scalar loop finishes the pairs the SSE2 loop leaves, e.g.
    // the last one of an odd count.
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    // Each step reads pixels 2x to 2x+3 of both rows, so it needs two whole pairs left.
    for (; x + 2 <= pairs; x += 2) {
        // Four source pixels a row give two output pixels.
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * x));
        // Widening against zero gives 16-bit lanes; lo holds the vertical sums of pixels 0 and 1,
        // hi of pixels 2 and 3.
        const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
        const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
        // Left and right pixel of each pair side by side, then summed.
        const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
        // Sums reach at most 1022, and packus narrows them to bytes; storel writes only the low
        // eight bytes, the two output pixels.
        const __m128i mean = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(mean, mean));
    }
#endif
    for (; x < pairs; ++x)
        out[x] = meanOfFour(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
}

void halveGreyRow(const uchar* r0, const uchar* r1, uchar* out, int pairs)
{
    int x = 0;
#ifdef __SSE2__
    // Masking keeps each lane's even byte and the 8-bit shift its odd byte, so each 16-bit lane
    // adds one horizontal pair; 16 bytes a row give 8 outputs.
    const __m128i low = _mm_set1_epi16(0x00ff);
    const __m128i two = _mm_set1_epi16(2);
    for (; x + 8 <= pairs; x += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * x));
        const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(a, low), _mm_srli_epi16(a, 8)),
                                          _mm_add_epi16(_mm_and_si128(b, low), _mm_srli_epi16(b, 8)));
        const __m128i mean = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(mean, mean));
    }
#endif
    // Same rounding as the SSE2 path, so results match whichever path a pixel takes.
    for (; x < pairs; ++x)
        out[x] = uchar((r0[2 * x] + r0[2 * x + 1] + r1[2 * x] + r1[2 * x + 1] + 2) >> 2);
}

} // namespace

namespace PixelOps {

void forRows(int rows, const std::function<void(int, int)>& work, int minRowsPerThread)
{
    // hardware_concurrency may return 0, hence the floor of 1.
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // With 3000 rows, the default 256 and 16 cores: 3000 / 256 = 11, held to 8 threads.
    const int threads = std::clamp(rows / std::max(1, minRowsPerThread), 1, std::min(cores, 8));
    if (threads == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> pool;
    // per rounds up, so the bands cover every row; trailing bands can be empty and are skipped: 9
    // rows on 8 threads give per 2, and band 5 would start at 10.
    const int per = (rows + threads - 1) / threads;
    for (int t = 1; t < threads; ++t) {
        const int a = t * per;
        const int b = std::min(rows, a + per);
        if (a < b)
            pool.emplace_back(work, a, b);
    }
    // The calling thread takes the first band, and the joins come before returning, so work may
    // capture the caller's locals by reference.
    work(0, std::min(rows, per));
    for (auto& th : pool)
        th.join();
}

void adjustBrightness(PageCanvas& page, int delta)
{
    if (page.isNull())
        return;
    // Built once per call, the table turns each channel into one load; the clamp keeps any delta
    // in range, e.g. delta 40 maps 230 to 255.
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
                // Blue sits in the low byte and red in bits 16 to 23; alpha is set to 0xff.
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
        // One-byte canvases take the colour's grey value.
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
    // Sizes round up: a 5 x 3 page gives 3 x 2.
    PageCanvas half = PageCanvas::allocate(QSize((page.width() + 1) / 2, (page.height() + 1) / 2), page.format());
    // A failed allocation comes back as the null canvas, which the caller must check.
    if (half.isNull())
        return half;
    forRows(half.height(), [&](int a, int b) { halveRows(page, half, a, b); });
    return half;
}

void halveRows(const PageCanvas& page, PageCanvas& half, int y0, int y1)
{
    const int lastY = page.height() - 1;
    const int w = half.width();
    const bool grey = page.bytesPerPixel() == 1;
    // An odd last column is averaged with itself.
    const int pairs = page.width() / 2;
    for (int y = y0; y < y1; ++y) {
        // On an odd height the last output row reads the last source row twice: height 5, y 2
        // reads rows 4 and min(5, 4).
        const uchar* r0 = page.constScanLine(std::min(2 * y, lastY));
        const uchar* r1 = page.constScanLine(std::min(2 * y + 1, lastY));
        uchar* out = half.scanLine(y);
        if (grey)
            halveGreyRow(r0, r1, out, pairs);
        else
            halveColourRow(reinterpret_cast<const quint32*>(r0), reinterpret_cast<const quint32*>(r1),
                           reinterpret_cast<quint32*>(out), pairs);
        // Only an odd width leaves a column: width 5 gives pairs 2 and w 3, so source column 4
        // becomes out[2].
        if (pairs < w) {
            const int x = 2 * pairs;
            if (grey)
                out[pairs] = uchar((2 * r0[x] + 2 * r1[x] + 2) >> 2);
            else {
                const quint32 a = reinterpret_cast<const quint32*>(r0)[x];
                const quint32 b = reinterpret_cast<const quint32*>(r1)[x];
                reinterpret_cast<quint32*>(out)[pairs] = meanOfFour(a, a, b, b);
            }
        }
    }
}

} // namespace PixelOps
