#include "viewer/jpegpages.h"

#include "platform/dberror.h"
#include "viewer/pagedecoder.h"
#include "viewer/scanbytes.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// Rows handed to one jpeg_read_scanlines call, and rows gathered before the pipeline is told:
// a band small enough to show early, large enough that telling costs nothing.
constexpr int kRowsPerRead = 16;
constexpr int kRowsPerBand = 64;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool refuseCutShort = true;
    bool cutShort = false;
};

[[noreturn]] void onError(j_common_ptr c)
{
    auto* e = reinterpret_cast<ErrorManager*>(c->err);
    c->err->format_message(c, e->message);
    std::longjmp(e->jump, 1);
}

// libjpeg pads a file that ends early with grey and only warns; unless told to show such a file
// as far as it goes, a cut-short file is refused. Other warnings (damaged data) are passed over,
// as Qt's reader does.
void onMessage(j_common_ptr c, int level)
{
    auto* e = reinterpret_cast<ErrorManager*>(c->err);
    if (level < 0 && c->err->msg_code == JWRN_JPEG_EOF && e->refuseCutShort) {
        e->cutShort = true;
        std::longjmp(e->jump, 1);
    }
}

// libjpeg's source over a scan read once for several decoders: each decoder is handed what is in
// and asks for more when it has used it up. Past the end it gets an end marker and a warning, as
// from a file on disk.
struct SharedSource {
    jpeg_source_mgr pub;
    ScanBytes* bytes;
    qint64 handedOver;
};

constexpr qint64 kSourceStep = 256 * 1024;

void sourceNoop(j_decompress_ptr) {}

boolean sourceFill(j_decompress_ptr c)
{
    static const JOCTET endMarker[2] = {0xFF, JPEG_EOI};
    auto* s = reinterpret_cast<SharedSource*>(c->src);
    const qint64 in = s->bytes->ensure(s->handedOver + kSourceStep);
    if (in > s->handedOver) {
        s->pub.next_input_byte = s->bytes->data() + s->handedOver;
        s->pub.bytes_in_buffer = size_t(in - s->handedOver);
        s->handedOver = in;
        return TRUE;
    }
    if (s->handedOver == 0)
        ERREXIT(c, JERR_INPUT_EMPTY);
    WARNMS(c, JWRN_JPEG_EOF);
    s->pub.next_input_byte = endMarker;
    s->pub.bytes_in_buffer = 2;
    return TRUE;
}

void sourceSkip(j_decompress_ptr c, long count)
{
    auto* s = reinterpret_cast<SharedSource*>(c->src);
    while (count > long(s->pub.bytes_in_buffer)) {
        count -= long(s->pub.bytes_in_buffer);
        sourceFill(c);
    }
    if (count > 0) {
        s->pub.next_input_byte += count;
        s->pub.bytes_in_buffer -= size_t(count);
    }
}

// One decompressor over one open file. libjpeg reports errors by longjmp: every call into it
// goes through run(), whose work must hold no object with a destructor across those calls.
class Decoder {
public:
    explicit Decoder(const QString& path) : m_path(path)
    {
        m_file = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!m_file)
            throw AppError(
                PageDecoder::unreadable(path, QFile::exists(path) ? "파일을 열 수 없습니다." : "파일이 없습니다."));
        create();
        jpeg_stdio_src(&cinfo, m_file);
    }
    // A scan other decoders may be reading at the same time.
    explicit Decoder(ScanBytes& bytes) : m_path(bytes.path())
    {
        create();
        m_source.pub.init_source = sourceNoop;
        m_source.pub.fill_input_buffer = sourceFill;
        m_source.pub.skip_input_data = sourceSkip;
        m_source.pub.resync_to_restart = jpeg_resync_to_restart;
        m_source.pub.term_source = sourceNoop;
        m_source.pub.bytes_in_buffer = 0;
        m_source.pub.next_input_byte = nullptr;
        m_source.bytes = &bytes;
        m_source.handedOver = 0;
        cinfo.src = &m_source.pub;
    }
    ~Decoder()
    {
        jpeg_destroy_decompress(&cinfo);
        if (m_file)
            std::fclose(m_file);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    template <class Work>
    void run(Work&& work)
    {
        if (setjmp(m_error.jump))
            fail();
        work();
    }

    [[noreturn]] void fail() const
    {
        throw AppError(PageDecoder::unreadable(m_path, m_error.cutShort ? QString("파일이 중간에 끊겨 있습니다.")
                                                                        : QString::fromLocal8Bit(m_error.message)));
    }

    jpeg_decompress_struct cinfo{};
    const QString& path() const { return m_path; }
    void acceptCutShort() { m_error.refuseCutShort = false; }

private:
    void create()
    {
        cinfo.err = jpeg_std_error(&m_error.pub);
        m_error.pub.error_exit = onError;
        m_error.pub.emit_message = onMessage;
        if (setjmp(m_error.jump)) {
            if (m_file)
                std::fclose(m_file);
            fail();
        }
        jpeg_create_decompress(&cinfo);
    }

    QString m_path;
    std::FILE* m_file = nullptr;
    ErrorManager m_error;
    SharedSource m_source{};
};

bool isDirect(const jpeg_decompress_struct& c)
{
    return (c.jpeg_color_space == JCS_GRAYSCALE && c.num_components == 1)
        || ((c.jpeg_color_space == JCS_YCbCr || c.jpeg_color_space == JCS_RGB) && c.num_components == 3);
}

QImage::Format formatOf(const jpeg_decompress_struct& c)
{
    return c.jpeg_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
}

// Reads the header and sets up the output in the page format (RGB32 is BGRX in memory on the
// little-endian machines this runs on).
void startOutput(jpeg_decompress_struct& c, int denominator, bool quick = false, int numerator = 1)
{
    jpeg_read_header(&c, TRUE);
    if (!isDirect(c))
        ERREXIT(&c, JERR_CONVERSION_NOTIMPL);
    c.out_color_space = c.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGRX;
    c.scale_num = unsigned(numerator);
    c.scale_denom = unsigned(denominator);
    c.dct_method = quick ? JDCT_IFAST : JDCT_ISLOW;
    c.do_fancy_upsampling = quick ? FALSE : TRUE;
    jpeg_start_decompress(&c);
}

bool cancelled(const std::atomic<bool>* cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// Reads the rows still to come, row y into rowAt(y), then tells rowsIn(rows read so far) after
// every read. False when cancel became true on the way. Called inside Decoder::run: the
// callables must hold nothing with a destructor.
template <class RowAt, class RowsIn>
bool readRows(jpeg_decompress_struct& c, const std::atomic<bool>* cancel, RowAt rowAt, RowsIn rowsIn)
{
    const int height = int(c.output_height);
    while (int(c.output_scanline) < height) {
        if (cancelled(cancel))
            return false;
        JSAMPROW rows[kRowsPerRead];
        const int y = int(c.output_scanline);
        const int n = std::min(kRowsPerRead, height - y);
        for (int i = 0; i < n; ++i)
            rows[i] = rowAt(y + i);
        jpeg_read_scanlines(&c, rows, JDIMENSION(n));
        rowsIn(int(c.output_scanline));
    }
    return true;
}

} // namespace

namespace JpegPages {

Info readInfo(const QString& path)
{
    Decoder d(path);
    Info info;
    d.run([&] {
        jpeg_read_header(&d.cinfo, TRUE);
        info.size = QSize(int(d.cinfo.image_width), int(d.cinfo.image_height));
        info.direct = isDirect(d.cinfo);
        info.format = formatOf(d.cinfo);
    });
    return info;
}

} // namespace JpegPages

namespace {

bool decodeIntoWith(Decoder& d, PageCanvas& page, const std::function<void(int, int)>& bandDone,
                    const std::atomic<bool>* cancel, JpegPages::CutShort cutShort)
{
    const QString& path = d.path();
    if (cutShort == JpegPages::CutShort::ShowAsFarAsItGoes)
        d.acceptCutShort();
    bool stopped = false;
    bool fits = true;
    d.run([&] {
        startOutput(d.cinfo, 1);
        jpeg_decompress_struct& c = d.cinfo;
        if (int(c.output_width) != page.width() || int(c.output_height) != page.height()
            || formatOf(c) != page.format()) {
            fits = false;
            return;
        }
        const int height = int(c.output_height);
        int bandStart = 0;
        const auto rowAt = [&page](int y) { return page.scanLine(y); };
        const auto rowsIn = [&](int done) {
            if (done - bandStart >= kRowsPerBand || done == height) {
                bandDone(bandStart, done);
                bandStart = done;
            }
        };
        if (!readRows(c, cancel, rowAt, rowsIn)) {
            stopped = true;
            return;
        }
        jpeg_finish_decompress(&c);
    });
    if (!fits)
        throw AppError(PageDecoder::unreadable(path, "그림의 크기나 형식이 머리글과 다릅니다."));
    return !stopped;
}

QImage decodeScaledWith(Decoder& d, int denominator, const std::atomic<bool>* cancel, int numerator = 1)
{
    QImage image;
    bool stopped = false;
    d.run([&] {
        startOutput(d.cinfo, denominator, false, numerator);
        jpeg_decompress_struct& c = d.cinfo;
        image = QImage(int(c.output_width), int(c.output_height), formatOf(c));
        if (image.isNull())
            ERREXIT1(&c, JERR_OUT_OF_MEMORY, 0);
        uchar* const top = image.bits();
        const qsizetype stride = image.bytesPerLine();
        if (!readRows(c, cancel, [&](int y) { return top + y * stride; }, [](int) {})) {
            stopped = true;
            return;
        }
        jpeg_finish_decompress(&c);
    });
    return stopped ? QImage() : image;
}

} // namespace

namespace JpegPages {

bool decodeInto(const QString& path, PageCanvas& page, const std::function<void(int, int)>& bandDone,
                const std::atomic<bool>* cancel, CutShort cutShort)
{
    Decoder d(path);
    return decodeIntoWith(d, page, bandDone, cancel, cutShort);
}

bool decodeInto(ScanBytes& bytes, PageCanvas& page, const std::function<void(int, int)>& bandDone,
                const std::atomic<bool>* cancel, CutShort cutShort)
{
    Decoder d(bytes);
    return decodeIntoWith(d, page, bandDone, cancel, cutShort);
}

QImage decodeScaled(ScanBytes& bytes, int denominator, const std::atomic<bool>* cancel)
{
    Decoder d(bytes);
    return decodeScaledWith(d, denominator, cancel);
}

QImage decodeEighths(const QString& path, int eighths)
{
    Decoder d(path);
    return decodeScaledWith(d, 8, nullptr, eighths);
}

} // namespace JpegPages
