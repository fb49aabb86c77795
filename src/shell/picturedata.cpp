// The checks that decode with a library: JPEG (libjpeg-turbo), TIFF (libtiff) and whatever else
// Qt reads. PNG and BMP are read by their layout in picturelayouts.cpp.
#include "shell/picturedata.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <tiffio.h>

namespace PictureData {

namespace {

struct JpegFailure {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool overBudget = false;
};

[[noreturn]] void jpegError(j_common_ptr info)
{
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    failure->overBudget = info->err->msg_code == JERR_NO_BACKING_STORE || info->err->msg_code == JERR_OUT_OF_MEMORY;
    std::longjmp(failure->jump, 1);
}

// The decoder goes on past missing data with grey and a warning: the file ending before the
// picture does, or an end marker in the middle of the picture data, is what a file cut short or a
// frame header that claims more rows than the data holds looks like.
void jpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
        std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1);
}

} // namespace

Verdict jpeg(const QString& path)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return Verdict::Damaged;
    jpeg_decompress_struct info{};
    JpegFailure failure{};
    std::vector<JSAMPLE> rows;
    std::vector<JSAMPROW> rowPointers;
    info.err = jpeg_std_error(&failure.pub);
    failure.pub.error_exit = jpegError;
    failure.pub.emit_message = jpegMessage;
    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return failure.overBudget ? Verdict::OverBudget : Verdict::Damaged;
    }
    jpeg_create_decompress(&info);
    // A baseline picture is decoded a row of blocks at a time; a progressive one keeps all its
    // coefficients, which the budget bounds.
    info.mem->max_memory_to_use = kBudgetBytes;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // An eighth of the size still reads every bit of the picture data, at a fraction of the work.
    info.scale_num = 1;
    info.scale_denom = 8;
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    const size_t rowBytes = size_t(info.output_width) * size_t(info.output_components);
    const int perCall = std::max(1, info.rec_outbuf_height);
    rows.resize(rowBytes * size_t(perCall));
    for (int i = 0; i < perCall; ++i)
        rowPointers.push_back(rows.data() + size_t(i) * rowBytes);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rowPointers.data(), JDIMENSION(perCall));
    jpeg_finish_decompress(&info);   // on to the end marker
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return Verdict::Whole;
}

namespace {

struct TiffErrors {
    bool any = false;
};

int tiffError(TIFF*, void* user, const char*, const char*, va_list)
{
    static_cast<TiffErrors*>(user)->any = true;
    return 1;
}

int tiffWarning(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// Every strip or tile must lie inside the file, apart from every other (strips that share their
// bytes let a small file claim a giant picture), and an uncompressed one must hold all its bytes.
bool stripsInFile(TIFF* tif, qint64 fileSize, bool uncompressed)
{
    const bool tiled = TIFFIsTiled(tif);
    const uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint32_t height = 0, rowsPerStrip = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const uint32_t stripsPerPlane = tiled ? count : std::max<uint32_t>(1, TIFFComputeStrip(tif, height - 1, 0) + 1);
    const uint64_t size = uint64_t(std::max<qint64>(fileSize, 0));
    uint64_t total = 0;
    std::vector<std::pair<uint64_t, uint64_t>> spans;   // offset, bytes
    spans.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t offset = TIFFGetStrileOffset(tif, i);
        const uint64_t bytes = TIFFGetStrileByteCount(tif, i);
        total += bytes;
        if (bytes == 0 || offset > size || bytes > size - offset || total > size)
            return false;
        spans.emplace_back(offset, bytes);
        if (!uncompressed)
            continue;
        uint64_t needed = 0;
        if (tiled) {
            needed = TIFFTileSize64(tif);
        } else {
            const uint64_t row0 = uint64_t(i % stripsPerPlane) * rowsPerStrip;
            needed = TIFFVStripSize64(tif, uint32_t(std::min<uint64_t>(rowsPerStrip, height - std::min<uint64_t>(row0, height))));
        }
        if (bytes < needed)
            return false;
    }
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].first + spans[i - 1].second)
            return false;
    return true;
}

} // namespace

Verdict tiff(const QString& path)
{
    TiffErrors errors;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &tiffError, &errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &tiffWarning, nullptr);
    const std::unique_ptr<TIFF, TiffCloser> tif(TIFFOpenExt(QFile::encodeName(path).constData(), "r", options));
    TIFFOpenOptionsFree(options);
    if (!tif)
        return Verdict::Damaged;
    uint16_t compression = COMPRESSION_NONE, planar = PLANARCONFIG_CONTIG, samples = 1;
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    const bool uncompressed = compression == COMPRESSION_NONE;
    if (!stripsInFile(tif.get(), QFileInfo(path).size(), uncompressed) || errors.any)
        return Verdict::Damaged;
    if (uncompressed)
        return Verdict::Whole;

    // Compressed: decoded a tile or a row at a time, to the end.
    if (TIFFIsTiled(tif.get())) {
        const tmsize_t tileBytes = TIFFTileSize(tif.get());
        if (tileBytes <= 0)
            return Verdict::Damaged;
        if (tileBytes > kBudgetBytes)
            return Verdict::OverBudget;
        std::vector<uchar> tile(static_cast<size_t>(tileBytes));
        for (uint32_t i = 0; i < TIFFNumberOfTiles(tif.get()); ++i)
            if (TIFFReadEncodedTile(tif.get(), i, tile.data(), tileBytes) < 0 || errors.any)
                return Verdict::Damaged;
        return Verdict::Whole;
    }
    const tmsize_t rowBytes = TIFFScanlineSize(tif.get());
    if (rowBytes <= 0)
        return Verdict::Damaged;
    if (rowBytes > kBudgetBytes)
        return Verdict::OverBudget;
    std::vector<uchar> row(static_cast<size_t>(rowBytes));
    uint32_t height = 0;
    TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
    const uint16_t planes = planar == PLANARCONFIG_SEPARATE ? samples : 1;
    for (uint16_t plane = 0; plane < planes; ++plane)
        for (uint32_t y = 0; y < height; ++y)
            if (TIFFReadScanline(tif.get(), row.data(), y, plane) < 0 || errors.any)
                return Verdict::Damaged;
    return Verdict::Whole;
}

Verdict decodedByQt(const QString& path, const QByteArray& format, QSize size)
{
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    const qint64 qtLimit = qint64(QImageReader::allocationLimit()) << 20;
    if (bytes > kBudgetBytes || (qtLimit > 0 && bytes > qtLimit))
        return Verdict::OverBudget;
    QImageReader reader(path, format);
    reader.setAutoTransform(false);
    QImage decoded;
    return reader.read(&decoded) && !decoded.isNull() ? Verdict::Whole : Verdict::Damaged;
}

} // namespace PictureData
