/*
 * Encodes a print picture into the bytes a PDF embeds. jpeg converts the picture to Grayscale8 or
 * RGB32 and passes it to encodeJpeg, which has libjpeg fill a malloc'd memory buffer and jumps
 * back from any libjpeg error. ccittG4 writes a single group 4 strip into a TIFF held in memory by
 * the Memory callbacks, then opens that same buffer again to read the coded strip back raw,
 * without the TIFF wrapping. Both throw AppError on failure.
 */
#include "shell/pictureencoding.h"

#include "platform/dberror.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace {

// mgr must stay the first member, so that the c->err pointer libjpeg passes back can be cast to
// JpegError to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default error_exit, which would end the process.
void jumpOut(j_common_ptr c)
{
    std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}

// Plain C inside: nothing with a destructor lives across the jump.
bool encodeJpeg(const QImage& img, int quality, unsigned char** out, unsigned long* size)
{
    jpeg_compress_struct c;
    JpegError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jumpOut;
    // setjmp returns nonzero when jumpOut fires. The buffer jpeg_mem_dest allocated stays with the
    // caller, which frees it.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        return false;
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, out, size);
    c.image_width = JDIMENSION(img.width());
    c.image_height = JDIMENSION(img.height());
    const bool grey = img.format() == QImage::Format_Grayscale8;
    // RGB32 pixels are four bytes; on a little-endian machine they lie as B, G, R, X, which is
    // what JCS_EXT_BGRX reads.
    c.input_components = grey ? 1 : 4;
    c.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    jpeg_set_defaults(&c);
    // TRUE keeps the quantisation values within baseline limits.
    jpeg_set_quality(&c, quality, TRUE);
    c.dct_method = JDCT_ISLOW;
    // Every colour component is sampled 1 x 1, so colour keeps full resolution and is not
    // subsampled.
    if (!grey)
        for (int i = 0; i < c.num_components; ++i)
            c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // The const_cast is needed because libjpeg's row type is not const.
        JSAMPROW row = const_cast<JSAMPROW>(img.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    // Finishing writes the end marker and sets *size to the final length.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    return true;
}

// libtiff writes the group 4 strip into memory through these.
struct Memory {
    std::vector<char> bytes;
    toff_t at = 0;
};

tsize_t readMem(thandle_t h, tdata_t data, tsize_t n)
{
    auto* m = static_cast<Memory*>(h);
    // A read at or past the end returns 0 bytes.
    const toff_t left = m->at < m->bytes.size() ? m->bytes.size() - m->at : 0;
    const tsize_t got = tsize_t(std::min<toff_t>(left, toff_t(n)));
    std::memcpy(data, m->bytes.data() + m->at, size_t(got));
    m->at += toff_t(got);
    return got;
}

tsize_t writeMem(thandle_t h, tdata_t data, tsize_t n)
{
    auto* m = static_cast<Memory*>(h);
    // A write past the end grows the buffer, and resize zero-fills any gap.
    if (m->at + toff_t(n) > m->bytes.size())
        m->bytes.resize(size_t(m->at + toff_t(n)));
    std::memcpy(m->bytes.data() + m->at, data, size_t(n));
    m->at += toff_t(n);
    return n;
}

toff_t seekMem(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<Memory*>(h);
    // SEEK_END counts from the current buffer size.
    m->at = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->at + off : m->bytes.size() + off;
    return m->at;
}

int closeMem(thandle_t) { return 0; }
toff_t sizeMem(thandle_t h) { return static_cast<Memory*>(h)->bytes.size(); }
// Returning 0 makes libtiff use the read callback instead of a mapping.
int mapNone(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNone(thandle_t, tdata_t, toff_t) {}

} // namespace

namespace PictureEncoding {

QByteArray jpeg(const QImage& picture, int quality)
{
    QImage img = picture;
    if (img.format() != QImage::Format_Grayscale8 && img.format() != QImage::Format_RGB32)
        img = img.convertToFormat(QImage::Format_RGB32);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = encodeJpeg(img, quality, &out, &size);
    QByteArray bytes = ok ? QByteArray(reinterpret_cast<const char*>(out), qsizetype(size)) : QByteArray();
    std::free(out);
    if (!ok)
        throw AppError("출력할 그림을 JPEG로 만들 수 없습니다. 메모리가 모자라면 다른 프로그램을 닫고 다시 출력하십시오.");
    return bytes;
}

QByteArray ccittG4(const QImage& bitmap)
{
    const QImage img = bitmap.convertToFormat(QImage::Format_Mono);
    // Mono's colour table order is not fixed. When colour 0 is the darker one, the bits are
    // inverted so that black becomes 1, as MINISWHITE requires. For example, 0x0F (four black
    // pixels, then four white) becomes 0xF0.
    const bool blackIsZero = qGray(img.color(0)) < qGray(img.color(1));
    Memory m;
    TIFF* t = TIFFClientOpen("print", "w", &m, readMem, writeMem, seekMem, closeMem, sizeMem, mapNone, unmapNone);
    if (!t)
        throw AppError("출력할 1비트 그림을 만들 수 없습니다.");
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(img.width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(img.height()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    // The whole picture is one strip, so strip 0 is the only one, both when writing and when
    // reading back.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(img.height()));
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Rows are packed to whole bytes: a width of 2481 gives 311 bytes. Mono scanlines carry 32-bit
    // padding, so the rows are copied one by one.
    const qsizetype rowBytes = (img.width() + 7) / 8;
    std::vector<uchar> strip(size_t(rowBytes) * size_t(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const uchar* src = img.constScanLine(y);
        uchar* dst = strip.data() + y * rowBytes;
        for (qsizetype i = 0; i < rowBytes; ++i)
            dst[i] = blackIsZero ? uchar(~src[i]) : src[i];
    }
    const bool written = TIFFWriteEncodedStrip(t, 0, strip.data(), tmsize_t(strip.size())) >= 0;
    // Closing writes the TIFF directory into m, which the read-open needs.
    TIFFClose(t);
    // The coded strip as the file holds it, read back raw.
    QByteArray out;
    // Rewind the buffer so the second open reads the header from the start.
    m.at = 0;
    t = written ? TIFFClientOpen("print", "r", &m, readMem, writeMem, seekMem, closeMem, sizeMem, mapNone, unmapNone)
                : nullptr;
    if (t) {
        const tmsize_t size = TIFFRawStripSize(t, 0);
        if (size > 0) {
            out.resize(size);
            if (TIFFReadRawStrip(t, 0, out.data(), size) != size)
                out.clear();
        }
        TIFFClose(t);
    }
    // An empty result covers every failure here: a failed write, a failed reopen, a zero size or a
    // short read.
    if (out.isEmpty())
        throw AppError("출력할 1비트 그림을 만들 수 없습니다.");
    return out;
}

} // namespace PictureEncoding
