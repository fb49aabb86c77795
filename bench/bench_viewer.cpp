// Viewer benchmark: generates a large scan (70 megapixels, an A1 drawing at 300 dpi) as a clean
// and as a grainy JPEG and as an LZW TIFF, and measures, in the same run and beside each other:
//   - a warm Qt decode (QImageReader::read into a QImage whose memory was written before),
//   - libjpeg-turbo's own streaming decode (jpeg_read_scanlines into a reused buffer) and its
//     1/8 decode: the floor of a first view that is not cached (JPEG only),
//   - through the viewer pane: the time from asking the pane to show the file until the whole
//     sheet is first painted zoomed out, the same with the first view in the cache, until the
//     whole page is ready, the peak memory, and the longest pause of the window's event loop
//     while the page opens (a 1 ms timer records the largest gap between its ticks).
// Ratios are against the warm Qt decode of the same file.
//
//   bench_viewer [--megapixels 70] [--runs 3] [--keep FOLDER]
// Every measurement runs in a fresh process (the benchmark starts itself again), so that memory
// freed by one run cannot hide the next run's peak; peak memory is VmHWM of /proc/self/status
// less the resident size just before the file is read, in frames of width x height x 4 bytes.
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerpage.h"

#include "benchkit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace {

using BenchKit::median;
using BenchKit::msSince;
using BenchKit::result;
using BenchKit::Goal;

long statusKb(const char* key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

// Off-white paper with grain of the given spread, a grid, lines, text and a red stamp:
// compresses like a scan.
QImage makeScan(int w, int h, int grain)
{
    QImage scan(w, h, QImage::Format_RGB32);
    quint32 seed = 2463534242u;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const int g = int(seed % quint32(grain)) - grain / 2;
            line[x] = qRgb(244 + g / 2, 240 + g / 2, 228 + g / 2);
        }
    }
    QPainter p(&scan);
    p.setPen(QPen(QColor(120, 150, 190), 2));
    for (int x = 0; x < w; x += 250)
        p.drawLine(x, 0, x, h);
    for (int y = 0; y < h; y += 250)
        p.drawLine(0, y, w, y);
    p.setPen(QPen(QColor(30, 30, 40), 4));
    for (int i = 0; i < 600; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int(seed % quint32(w));
        seed = seed * 1664525u + 1013904223u;
        const int y = int(seed % quint32(h));
        p.drawLine(x, y, (x + int(seed % 1500)) % w, (y + int((seed >> 8) % 1500)) % h);
    }
    QFont font;
    font.setPixelSize(60);
    p.setFont(font);
    for (int y = 300; y < h; y += 700)
        for (int x = 200; x < w; x += 1800)
            p.drawText(x, y, "토지대장 제1234호 산12-3 전 1,234㎡");
    p.setPen(QPen(QColor(200, 30, 30), 12));
    p.drawEllipse(QPoint(w - 900, h - 900), 400, 400);
    return scan;
}

// --- Measurements, each in a child process ---------------------------------------------------

// A warm Qt decode: the second read into the same picture.
double qtWarmDecode(const QString& path)
{
    QImage image;
    for (int i = 0;; ++i) {
        QImageReader reader(path);
        QElapsedTimer t;
        t.start();
        if (!reader.read(&image))
            qFatal("Qt cannot decode %s: %s", qPrintable(path), qPrintable(reader.errorString()));
        if (i == 1)
            return msSince(t);
    }
}

// libjpeg-turbo on its own, into a buffer written before: the whole picture, then at 1/8.
QList<double> libjpegDecodes(const QString& path)
{
    std::vector<unsigned char> buffer;
    const auto decode = [&](unsigned denominator) {
        QElapsedTimer t;
        t.start();
        FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!file)
            qFatal("cannot open %s", qPrintable(path));
        jpeg_decompress_struct c;
        jpeg_error_mgr err;
        c.err = jpeg_std_error(&err);
        jpeg_create_decompress(&c);
        jpeg_stdio_src(&c, file);
        jpeg_read_header(&c, TRUE);
        c.out_color_space = JCS_EXT_BGRX;
        c.scale_denom = denominator;
        jpeg_start_decompress(&c);
        const size_t stride = size_t(c.output_width) * 4;
        buffer.resize(std::max(buffer.size(), stride * c.output_height));
        while (c.output_scanline < c.output_height) {
            JSAMPROW rows[16];
            const JDIMENSION n = std::min<JDIMENSION>(16, c.output_height - c.output_scanline);
            for (JDIMENSION i = 0; i < n; ++i)
                rows[i] = buffer.data() + (c.output_scanline + i) * stride;
            jpeg_read_scanlines(&c, rows, n);
        }
        jpeg_finish_decompress(&c);
        jpeg_destroy_decompress(&c);
        std::fclose(file);
        return msSince(t);
    };
    decode(1);
    const double whole = decode(1);
    decode(8);
    return {whole, decode(8)};
}

struct PaneRun {
    double firstMs = 0;       // the whole sheet painted (first view or whole page)
    double fullMs = 0;        // the whole page decoded
    double peakFrames = 0;
    double pauseMs = 0;       // longest gap between ticks of a 1 ms timer
};

PaneRun paneRun(const QString& path, const QString& appDir)
{
    ViewerHostConfig config = viewerHostConfig(ViewerHost::Tck_view);
    config.appDir = appDir;
    config.viewerScale = 1;   // "10%": the whole sheet in the window
    PaneRun run;
    ImageViewerPane pane(config);
    pane.resize(1280, 900);
    pane.show();
    QApplication::processEvents();

    QElapsedTimer sinceTick;
    double longestGap = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QElapsedTimer t;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, msSince(sinceTick));
        sinceTick.restart();
    });
    ticker.start();
    sinceTick.start();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    longestGap = 0;

    const long base = statusKb("VmRSS:");
    double first = -1;
    QObject::connect(pane.view(), &ImageView::pagePainted, &pane, [&](bool) {
        if (first < 0)
            first = msSince(t);
    });
    t.start();
    pane.ShowFile(path);
    while (first < 0 || !pane.page().isComplete())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.fullMs = msSince(t);
    run.firstMs = first;
    run.pauseMs = std::max(longestGap, msSince(sinceTick));
    const QSize size = pane.page().size();
    run.peakFrames = (statusKb("VmHWM:") - base) * 1024.0 / (double(size.width()) * size.height() * 4);
    return run;
}

// Runs one measurement in a fresh copy of this program and reads its result line.
QList<double> inChild(const QStringList& arguments, const QString& cacheHome)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", cacheHome);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("measurement %s failed", qPrintable(arguments.join(' ')));
    QList<double> values;
    for (const QByteArray& v : child.readAllStandardOutput().trimmed().split(' '))
        values << v.toDouble();
    return values;
}

// --- Reports ------------------------------------------------------------------------------------

struct JpegFigures {
    double qtWarm = 0, libjpeg = 0, libjpeg8 = 0, first = 0, cached = 0, full = 0, peak = 0, pause = 0;
};

JpegFigures benchJpeg(const QString& label, const QString& path, int runs, const QString& cacheRoot)
{
    QList<double> qt, lj, lj8, first, cached, full, peak, pause;
    for (int i = 0; i < runs; ++i) {
        // Each run starts without a cache, then opens the file again in a new process.
        const QString cache = QDir(cacheRoot).filePath(QString("%1-%2").arg(label).arg(i));
        QDir(cache).removeRecursively();
        qt << inChild({"--qt", path}, cache).value(0);
        const QList<double> l = inChild({"--libjpeg", path}, cache);
        lj << l.value(0);
        lj8 << l.value(1);
        const QList<double> p = inChild({"--pane", path}, cache);
        first << p.value(0);
        full << p.value(1);
        peak << p.value(2);
        pause << p.value(3);
        const QList<double> again = inChild({"--pane", path}, cache);
        cached << again.value(0);
        pause << again.value(3);
    }
    JpegFigures f{median(qt), median(lj), median(lj8), median(first), median(cached), median(full),
                  *std::max_element(peak.begin(), peak.end()), *std::max_element(pause.begin(), pause.end())};
    const double d = f.qtWarm;
    std::printf("\n%s JPEG  (%s, %.1f MB)\n", qPrintable(label), qPrintable(QFileInfo(path).fileName()),
                QFileInfo(path).size() / 1048576.0);
    std::printf("  warm Qt decode                   %7.0f ms\n", d);
    std::printf("  libjpeg-turbo streaming decode   %7.0f ms   %.2f x\n", f.libjpeg, f.libjpeg / d);
    std::printf("  libjpeg-turbo 1/8 decode         %7.0f ms   %.2f x\n", f.libjpeg8, f.libjpeg8 / d);
    std::printf("  first view painted               %7.0f ms   %.2f x\n", f.first, f.first / d);
    std::printf("  first view from the cache        %7.0f ms   %.3f x\n", f.cached, f.cached / d);
    std::printf("  whole page ready                 %7.0f ms   %.2f x\n", f.full, f.full / d);
    std::printf("  peak memory (largest run)        %7.2f frames\n", f.peak);
    std::printf("  longest window pause (largest)   %7.1f ms\n", f.pause);
    std::fflush(stdout);
    return f;
}

struct TiffFigures {
    double qtWarm = 0, first = 0, full = 0, peak = 0, pause = 0;
};

TiffFigures benchTiff(const QString& path, int runs, const QString& cacheRoot)
{
    QList<double> qt, first, full, peak, pause;
    for (int i = 0; i < runs; ++i) {
        const QString cache = QDir(cacheRoot).filePath(QString("tiff-%1").arg(i));
        qt << inChild({"--qt", path}, cache).value(0);
        const QList<double> p = inChild({"--pane", path}, cache);
        first << p.value(0);
        full << p.value(1);
        peak << p.value(2);
        pause << p.value(3);
    }
    TiffFigures f{median(qt), median(first), median(full), *std::max_element(peak.begin(), peak.end()),
                  *std::max_element(pause.begin(), pause.end())};
    const double d = f.qtWarm;
    std::printf("\nTIFF  (%s, LZW, %.1f MB)\n", qPrintable(QFileInfo(path).fileName()), QFileInfo(path).size() / 1048576.0);
    std::printf("  warm Qt decode                   %7.0f ms\n", d);
    std::printf("  whole sheet first painted        %7.0f ms   %.2f x\n", f.first, f.first / d);
    std::printf("  whole page ready                 %7.0f ms   %.2f x\n", f.full, f.full / d);
    std::printf("  peak memory (largest run)        %7.2f frames\n", f.peak);
    std::printf("  longest window pause (largest)   %7.1f ms\n", f.pause);
    std::fflush(stdout);
    return f;
}

void dropSizeGripNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains("propagateSizeHints"))
        qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropSizeGripNoise);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"megapixels", "Size of the generated scan.", "n", "70"});
    parser.addOption({"runs", "Runs of each measurement (medians are shown).", "n", "3"});
    parser.addOption({"keep", "Write the generated files into this folder and keep them.", "folder"});
    parser.addOption({"qt", "(child) a warm Qt decode of a file.", "file"});
    parser.addOption({"libjpeg", "(child) libjpeg-turbo's own decodes of a file.", "file"});
    parser.addOption({"pane", "(child) one showing of a file in the pane.", "file"});
    parser.process(app);
    QImageReader::setAllocationLimit(0);

    if (parser.isSet("qt")) {
        std::printf("%f\n", qtWarmDecode(parser.value("qt")));
        return 0;
    }
    if (parser.isSet("libjpeg")) {
        const QList<double> l = libjpegDecodes(parser.value("libjpeg"));
        std::printf("%f %f\n", l.value(0), l.value(1));
        return 0;
    }
    if (parser.isSet("pane")) {
        const QString file = parser.value("pane");
        const PaneRun r = paneRun(file, QFileInfo(file).absolutePath());
        std::printf("%f %f %f %f\n", r.firstMs, r.fullMs, r.peakFrames, r.pauseMs);
        return 0;
    }

    const double megapixels = parser.value("megapixels").toDouble();
    const int runs = std::max(1, parser.value("runs").toInt());
    QTemporaryDir temp;
    const QString folder = parser.isSet("keep") ? parser.value("keep") : temp.path();
    QDir().mkpath(folder);
    // A1 proportions: 7000 x 10000 at 70 megapixels.
    const int w = int(std::lround(std::sqrt(megapixels * 1e6 * 0.7)));
    const int h = int(std::lround(megapixels * 1e6 / w));
    const QString clean = QDir(folder).filePath("clean.jpg");
    const QString grainy = QDir(folder).filePath("grainy.jpg");
    const QString tiff = QDir(folder).filePath("clean.tif");
    for (const auto& [path, grain] : {std::pair{clean, 8}, std::pair{grainy, 24}, std::pair{tiff, 8}}) {
        if (QFile::exists(path) && QImageReader(path).size() == QSize(w, h))
            continue;
        std::printf("generating %s (%d x %d) ...\n", qPrintable(QFileInfo(path).fileName()), w, h);
        std::fflush(stdout);
        QImageWriter writer(path);
        writer.setQuality(85);
        writer.setCompression(1);   // TIFF: LZW
        if (!writer.write(makeScan(w, h, grain)))
            qFatal("cannot write %s", qPrintable(path));
    }
    std::printf("scan %d x %d; %u cores; %d runs of fresh processes, medians\n", w, h,
                std::thread::hardware_concurrency(), runs);

    const QString caches = QDir(temp.path()).filePath("caches");
    const JpegFigures c = benchJpeg("clean", clean, runs, caches);
    const JpegFigures g = benchJpeg("grainy", grainy, runs, caches);
    const TiffFigures t = benchTiff(tiff, runs, caches);
    // (Further formats: a bench function each, with its RESULT lines after these.)

    std::printf("\n");
    result("jpeg_first_view_clean", c.first / c.qtWarm, 0.65);
    result("jpeg_first_view_grainy", g.first / g.qtWarm, 0.75);
    result("jpeg_first_view_cached", std::max(c.cached / c.qtWarm, g.cached / g.qtWarm), 0.05);
    result("jpeg_full_page", std::max(c.full / c.qtWarm, g.full / g.qtWarm), 1.0);
    result("jpeg_peak_memory", std::max(c.peak, g.peak), 1.4);
    result("window_pause_jpeg", std::max(c.pause, g.pause), 50);
    result("window_pause_tiff", t.pause, 50);
    return 0;
}
