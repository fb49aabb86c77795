// Viewer benchmark: generates large scans (70 megapixels, an A1 drawing at 300 dpi) as a clean
// and as a grainy JPEG, a 140-megapixel JPEG, and grey and colour LZW TIFFs, and measures in the
// same run, interleaved (yardstick, figure, yardstick, ...):
//   - the yardstick: a warm Qt decode (QImageReader::read into a QImage whose memory was written
//     before) of the same file; libjpeg-turbo's own streaming and 1/8 decodes are shown beside;
//   - through the viewer pane, in a fresh process (the first page the program opens, its page
//     storage prepared as the program prepares it once the main window is up): the time
//     from asking the pane to show the file until the whole sheet is first painted zoomed out
//     (the first view), until the whole page is ready, the peak memory, the longest pause of the
//     window's event loop (a 1 ms timer records the largest gap between its ticks) and the bytes
//     the process read while the page opened; then a later page in the same process (the other
//     scan), and the first page again in a new process, its first view from the cache; the clean
//     scan also as the first page with no storage prepared;
//   - the same first view of a 70 MP scan on a real SMB share: a Samba server the benchmark starts,
//     mounted through the desktop's gvfs as the program mounts the archive share, against a warm
//     Qt decode of the same file read over the share.
// Ratios are against the warm Qt decode of the same file. The machine's cost of a first store into
// fresh memory is printed beside the figures: the first page pays it where nothing was prepared.
//
//   bench_viewer [--megapixels 70] [--runs 3] [--busy 4] [--keep FOLDER] [--no-share]
// --busy N keeps N cores busy (a spinning process each) while figures and yardsticks are taken.
// Peak memory is VmHWM of /proc/self/status less the resident size just before the file is read,
// with the page storage prepared for the first page counted in, in frames: the page's own pixels
// (width x height x 4 bytes for colour, x 1 for grey).
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerpage.h"
#include "platform/sharemount.h"
#include "sambashare.h"

#include "benchkit.h"
#include "preparedblock.h"
#include "windowviewer.h"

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

#include <memory>
#include <optional>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

using BenchKit::largest;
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

// Bytes this process has asked the system to read so far.
qint64 bytesRead()
{
    QFile f("/proc/self/io");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

struct PaneOpen {
    double firstMs = 0;       // the whole sheet painted (first view or whole page)
    double fullMs = 0;        // the whole page decoded
    double peakFrames = 0;
    double pauseMs = 0;       // longest gap between ticks of a 1 ms timer
    double readShare = 0;     // bytes read while it opened, per byte of the file
};

// The pane of a viewing window in a process that has opened nothing yet; opens files one after
// the other and measures each opening.
class PaneBench {
public:
    explicit PaneBench(const QString& appDir)
    {
        ViewerHostConfig config = viewerOfWindow("Tck_view");
        config.appDir = appDir;
        config.viewerScale = 1;   // "10%": the whole sheet in the window
        m_pane = std::make_unique<ImageViewerPane>(config);
        m_pane->resize(1280, 900);
        m_pane->show();
        QApplication::processEvents();
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longestGap = std::max(m_longestGap, msSince(m_sinceTick));
            m_sinceTick.restart();
        });
        m_ticker.start();
        m_sinceTick.start();
        QObject::connect(m_pane->view(), &ImageView::pagePainted, m_pane.get(), [this](bool) {
            if (m_first < 0)
                m_first = msSince(m_clock);
        });
    }

    // preparedKb: memory set aside before the page for it (the page storage prepared), which
    // counts in its peak.
    PaneOpen open(const QString& path, long preparedKb = 0)
    {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_longestGap = 0;
        PaneOpen run;
        const long base = statusKb("VmRSS:") - preparedKb;
        const qint64 readBefore = bytesRead();
        m_first = -1;
        m_clock.start();
        m_pane->ShowFile(path);
        while (m_first < 0 || !m_pane->page().isComplete())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        run.fullMs = msSince(m_clock);
        run.firstMs = m_first;
        run.pauseMs = std::max(m_longestGap, msSince(m_sinceTick));
        run.readShare = double(bytesRead() - readBefore) / double(QFileInfo(path).size());
        const PageCanvas& page = m_pane->page().canvas();
        run.peakFrames = (statusKb("VmHWM:") - base) * 1024.0
                       / (double(page.width()) * page.height() * page.bytesPerPixel());
        return run;
    }

private:
    std::unique_ptr<ImageViewerPane> m_pane;
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    QElapsedTimer m_clock;
    double m_longestGap = 0;
    double m_first = -1;
};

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

PaneOpen paneOpenOf(const QList<double>& v, int at)
{
    return {v.value(at), v.value(at + 1), v.value(at + 2), v.value(at + 3), v.value(at + 4)};
}

// --- Reports ------------------------------------------------------------------------------------

// Medians of the times and of the bytes read, the largest peak and pause.
struct Figures {
    double first = 0, full = 0, peak = 0, pause = 0, reads = 0;
};

Figures summary(const QList<PaneOpen>& runs)
{
    QList<double> first, full, peak, pause, reads;
    for (const PaneOpen& r : runs) {
        first << r.firstMs;
        full << r.fullMs;
        peak << r.peakFrames;
        pause << r.pauseMs;
        reads << r.readShare;
    }
    return {median(first), median(full), largest(peak), largest(pause), median(reads)};
}

void printOpen(const char* what, const Figures& f, double yardstick)
{
    std::printf("  %-34s first view %6.0f ms %5.2f x   whole %6.0f ms %5.2f x   pause %5.1f ms   peak %4.2f frames"
                "   read %4.2f x the file\n",
                what, f.first, f.first / yardstick, f.full, f.full / yardstick, f.pause, f.peak, f.reads);
}

struct ScanFigures {
    double qtWarm = 0;
    Figures first, later, cached, unprepared;
};

// Per round, in fresh processes: the yardstick, the file as the first page with the other file
// as the later page, libjpeg-turbo's decodes, and the file again from the cache.
ScanFigures benchScan(const QString& label, const QString& path, const QString& other, int runs,
                      const QString& cacheRoot, bool libjpeg, bool unprepared = false)
{
    QList<double> qt, lj, lj8;
    QList<PaneOpen> first, later, cached, bare;
    for (int i = 0; i < runs; ++i) {
        const QString cache = QDir(cacheRoot).filePath(QString("%1-%2").arg(label).arg(i));
        QDir(cache).removeRecursively();
        qt << inChild({"--qt", path}, cache).value(0);
        QStringList pane{"--pane", path, "--prepared"};
        if (!other.isEmpty())
            pane << "--then" << other;
        const QList<double> p = inChild(pane, cache);
        first << paneOpenOf(p, 0);
        if (!other.isEmpty())
            later << paneOpenOf(p, 5);
        if (libjpeg) {
            const QList<double> l = inChild({"--libjpeg", path}, cache);
            lj << l.value(0);
            lj8 << l.value(1);
            cached << paneOpenOf(inChild({"--pane", path, "--prepared"}, cache), 0);
        }
        if (unprepared) {
            QDir(cache).removeRecursively();
            bare << paneOpenOf(inChild({"--pane", path}, cache), 0);
        }
    }
    ScanFigures f{median(qt), summary(first), summary(later), summary(cached), summary(bare)};
    const double d = f.qtWarm;
    std::printf("\n%s  (%s, %.1f MB)\n", qPrintable(label), qPrintable(QFileInfo(path).fileName()),
                QFileInfo(path).size() / 1048576.0);
    std::printf("  warm Qt decode (the yardstick)     %6.0f ms\n", d);
    if (libjpeg) {
        std::printf("  libjpeg-turbo streaming decode     %6.0f ms %5.2f x\n", median(lj), median(lj) / d);
        std::printf("  libjpeg-turbo 1/8 decode           %6.0f ms %5.2f x\n", median(lj8), median(lj8) / d);
    }
    printOpen("first page after start", f.first, d);
    if (!other.isEmpty())
        printOpen("later page (the other scan)", f.later, d);
    if (libjpeg)
        printOpen("first page again, new process", f.cached, d);
    if (unprepared)
        printOpen("first page, no storage prepared", f.unprepared, d);
    BenchKit::printLoad("after");
    return f;
}

// The archive share as the office has it: Samba on this machine, mounted through gvfs as the
// program mounts it. Empty with the reason when this machine cannot.
struct Share {
    std::unique_ptr<DesktopSession> desktop;
    std::unique_ptr<SambaServer> samba;
    std::unique_ptr<SystemShareMount> mount;
    QTemporaryDir home;
    QString point;

    QString start()
    {
        const QString why = shareTestsMissing();
        if (!why.isEmpty())
            return why;
        desktop = std::make_unique<DesktopSession>();
        if (const QString e = desktop->start(); !e.isEmpty())
            return e;
        samba = std::make_unique<SambaServer>();
        if (const QString e = samba->start(); !e.isEmpty())
            return e;
        point = home.filePath("share");
        QDir().mkpath(point);
        mount = std::make_unique<SystemShareMount>();
        const ShareMount::Result r =
            mount->mount(ShareMount::shareOf(samba->serverDir()), point, {samba->user(), samba->password()});
        if (r != ShareMount::Result::Mounted && r != ShareMount::Result::AlreadyMounted)
            return QString("the share did not mount (%1)").arg(int(r));
        return QString();
    }
    ~Share()
    {
        if (mount)
            mount->release(point);
    }
};

void dropSizeGripNoise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains("propagateSizeHints") && !message.contains("XDG_RUNTIME_DIR"))
        qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    BenchKit::offscreenUnlessSet();
    qInstallMessageHandler(dropSizeGripNoise);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"megapixels", "Size of the generated scan.", "n", "70"});
    parser.addOption({"runs", "Runs of each measurement (medians are shown).", "n", "3"});
    parser.addOption({"keep", "Write the generated files into this folder and keep them.", "folder"});
    parser.addOption({"no-share", "Leave out the scan on a Samba share."});
    BenchKit::addBusyOption(parser);
    parser.addOption({"qt", "(child) a warm Qt decode of a file.", "file"});
    parser.addOption({"libjpeg", "(child) libjpeg-turbo's own decodes of a file.", "file"});
    parser.addOption({"pane", "(child) the first page shown in the pane.", "file"});
    parser.addOption({"then", "(child) a later page shown in the same pane.", "file"});
    parser.addOption({"prepared", "(child) the page storage prepared before the first page."});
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
        QTemporaryDir programFolder;
        long preparedKb = statusKb("VmRSS:");
        if (parser.isSet("prepared"))
            BenchKit::prepareBlockFor(file, programFolder.path());
        preparedKb = statusKb("VmRSS:") - preparedKb;
        PaneBench bench(QFileInfo(file).absolutePath());
        QStringList figures;
        for (const QString& f : {file, parser.value("then")}) {
            if (f.isEmpty())
                continue;
            const PaneOpen r = bench.open(f, std::exchange(preparedKb, 0));
            for (double v : {r.firstMs, r.fullMs, r.peakFrames, r.pauseMs, r.readShare})
                figures << QString::number(v, 'f', 4);
        }
        std::printf("%s\n", qPrintable(figures.join(' ')));
        return 0;
    }

    const double megapixels = parser.value("megapixels").toDouble();
    const int runs = std::max(1, parser.value("runs").toInt());
    QTemporaryDir temp;
    const QString folder = parser.isSet("keep") ? parser.value("keep") : temp.path();
    QDir().mkpath(folder);
    // A1 proportions: 7000 x 10000 at 70 megapixels.
    const auto sizeOf = [](double mp) {
        const int w = int(std::lround(std::sqrt(mp * 1e6 * 0.7)));
        return QSize(w, int(std::lround(mp * 1e6 / w)));
    };
    const QSize size = sizeOf(megapixels);
    const QString clean = QDir(folder).filePath("clean.jpg");
    const QString grainy = QDir(folder).filePath("grainy.jpg");
    const QString large = QDir(folder).filePath("large.jpg");
    const QString greyTiff = QDir(folder).filePath("grey.tif");
    const QString colourTiff = QDir(folder).filePath("colour.tif");
    struct Made {
        QString path;
        QSize size;
        int grain;
        bool grey;
    };
    for (const Made& m : {Made{clean, size, 8, false}, Made{grainy, size, 24, false},
                          Made{large, sizeOf(2 * megapixels), 8, false}, Made{greyTiff, size, 8, true},
                          Made{colourTiff, size, 8, false}}) {
        if (QFile::exists(m.path) && QImageReader(m.path).size() == m.size)
            continue;
        std::printf("generating %s (%d x %d) ...\n", qPrintable(QFileInfo(m.path).fileName()), m.size.width(),
                    m.size.height());
        std::fflush(stdout);
        QImageWriter writer(m.path);
        writer.setQuality(85);
        writer.setCompression(1);   // TIFF: LZW
        QImage scan = makeScan(m.size.width(), m.size.height(), m.grain);
        if (m.grey)
            scan = std::move(scan).convertToFormat(QImage::Format_Grayscale8);
        if (!writer.write(scan))
            qFatal("cannot write %s", qPrintable(m.path));
    }
    const int busyCores = parser.value("busy").toInt();
    const BenchKit::Busy busy(busyCores);
    std::printf("scan %d x %d; %u cores; %s; %d rounds of fresh processes, medians\n", size.width(), size.height(),
                std::thread::hardware_concurrency(), qPrintable(BenchKit::modeOf(busy.cores())), runs);
    BenchKit::printLoad("at the start");
    const double firstStore = BenchKit::firstStoreMicros();
    BenchKit::printFirstStore(firstStore);

    const QString caches = QDir(temp.path()).filePath("caches");
    const ScanFigures c = benchScan("clean JPEG", clean, grainy, runs, caches, true, true);
    const ScanFigures g = benchScan("grainy JPEG", grainy, clean, runs, caches, true);
    const ScanFigures l = benchScan("140 MP JPEG", large, QString(), runs, caches, false);
    const ScanFigures tg = benchScan("grey LZW TIFF", greyTiff, QString(), runs, caches, false);
    const ScanFigures tc = benchScan("colour LZW TIFF", colourTiff, QString(), runs, caches, false);

    // The clean scan again, on the share.
    std::optional<double> shareFirst, shareReads;
    if (!parser.isSet("no-share")) {
        Share share;
        const QString why = share.start();
        if (!why.isEmpty()) {
            std::printf("\nshare: not measured: %s\n", qPrintable(why));
        } else {
            const QString onShare = QDir(share.samba->folder()).filePath("clean.jpg");
            QFile::remove(onShare);
            if (!QFile::copy(clean, onShare))
                qFatal("cannot copy the scan onto the share");
            const ScanFigures s =
                benchScan("clean JPEG on the share", QDir(share.point).filePath("clean.jpg"), QString(), runs,
                          caches, false);
            shareFirst = s.first.first / s.qtWarm;
            shareReads = s.first.reads;
        }
    }

    std::printf("\n%s\n", qPrintable(BenchKit::modeOf(busy.cores())));
    BenchKit::printFirstStore(firstStore);
    result("first_page_first_view_clean", c.first.first / c.qtWarm, 0.8);
    result("first_page_first_view_grainy", g.first.first / g.qtWarm, 0.8);
    result("first_page_whole", std::max(c.first.full / c.qtWarm, g.first.full / g.qtWarm),
           busy.cores() > 0 ? 1.6 : 1.3);
    result("later_page_whole", std::max(c.later.full / g.qtWarm, g.later.full / c.qtWarm), 1.0);
    result("window_pause_first_page", std::max(c.first.pause, g.first.pause), 50);
    result("window_pause_later_page", std::max(c.later.pause, g.later.pause), 50);
    result("window_pause_tiff", std::max(tg.first.pause, tc.first.pause), 50);
    result("window_pause_140mp", l.first.pause, 50);
    result("cached_first_view", std::max(c.cached.first / c.qtWarm, g.cached.first / g.qtWarm), 0.05);
    result("jpeg_peak_memory", std::max(c.first.peak, g.first.peak), 1.4);
    result("tiff_first_view_grey", tg.first.first / tg.qtWarm, 0.45);
    result("tiff_first_view_colour", tc.first.first / tc.qtWarm, 0.45);
    result("tiff_peak_memory", std::max(tg.first.peak, tc.first.peak), 1.4);
    result("scan_read_once", std::max(c.first.reads, g.first.reads), 1.05);
    result("share_first_view", shareFirst, 0.65);
    result("share_scan_read_once", shareReads, 1.05);
    return 0;
}
