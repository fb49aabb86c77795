// Viewer benchmark: generates a large scan (70 megapixels by default, an A1 drawing at 300 dpi)
// as a JPEG and as an LZW TIFF, and measures through the viewer pane
//   - the time from asking the pane to show the file until the first zoomed-out page is painted,
//   - the time until the full-resolution page is ready,
//   - a turn by 90 degrees (with the repaint),
//   - the peak memory while showing and turning the page,
// each beside a plain full decode of the same file with QImageReader (time and peak memory),
// printed as ratios. Targets: first page in at most half the plain decode time; peak memory at
// most 1.5 times one decoded frame.
//
//   bench_viewer [--megapixels 70] [--runs 3] [--keep FOLDER]
// Every measurement runs in a fresh process (the benchmark starts itself again), so that memory
// freed by one run cannot hide the next run's peak; peak memory is VmHWM of /proc/self/status
// less the resident size just before the file is read.
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

namespace {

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

// The resident size a measurement starts from, in kB.
long startPeakWindow()
{
    return statusKb("VmRSS:");
}

double peakMbSince(long baseKb)
{
    return (statusKb("VmHWM:") - baseKb) / 1024.0;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Off-white paper with grain, a grid, lines, text and a red stamp: compresses like a scan.
QImage makeScan(int w, int h)
{
    QImage scan(w, h, QImage::Format_RGB32);
    quint32 seed = 2463534242u;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < w; ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const int grain = int(seed & 7) - 4;
            line[x] = qRgb(244 + grain, 240 + grain, 228 + grain);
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

struct Plain {
    double ms = 0;
    double peakMb = 0;
    double frameMb = 0;
};

// One plain decode (in a child process).
Plain plainDecode(const QString& path)
{
    Plain result;
    const long base = startPeakWindow();
    QElapsedTimer t;
    t.start();
    QImageReader reader(path);
    const QImage image = reader.read();
    result.ms = t.nsecsElapsed() / 1e6;
    if (image.isNull())
        qFatal("plain decode failed: %s", qPrintable(reader.errorString()));
    result.frameMb = image.sizeInBytes() / 1048576.0;
    result.peakMb = peakMbSince(base);
    return result;
}

struct PaneRun {
    double firstMs = 0;
    double fullMs = 0;
    double rotateMs = 0;
    double peakMb = 0;
    bool firstWasReduced = false;
};

PaneRun paneRun(const QString& path, const QString& appDir)
{
    ViewerHostConfig config = viewerHostConfig(ViewerHost::Tck_view);
    config.appDir = appDir;
    config.viewerScale = 1;   // "10%": the whole sheet in the window
    PaneRun run;
    {
        ImageViewerPane pane(config);
        pane.resize(1280, 900);
        pane.show();
        QApplication::processEvents();
        const long base = startPeakWindow();
        QElapsedTimer t;
        double first = -1, wholePainted = -1;
        QObject::connect(pane.view(), &ImageView::pagePainted, &pane, [&](bool whole) {
            if (first < 0) {
                first = t.nsecsElapsed() / 1e6;
                run.firstWasReduced = !whole;
            }
            if (whole && wholePainted < 0)
                wholePainted = t.nsecsElapsed() / 1e6;
        });
        t.start();
        pane.ShowFile(path);
        while (first < 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (!pane.page().isComplete())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        run.fullMs = t.nsecsElapsed() / 1e6;
        while (wholePainted < 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        run.firstMs = first;

        QElapsedTimer r;
        r.start();
        pane.Rotate90();
        pane.view()->viewport()->repaint();
        run.rotateMs = r.nsecsElapsed() / 1e6;
        run.peakMb = peakMbSince(base);
    }
    return run;
}

void report(const QString& name, const QList<Plain>& plains, const QList<PaneRun>& runs)
{
    Plain plain;
    QList<double> decodes;
    for (const Plain& p : plains) {
        decodes << p.ms;
        plain.peakMb = std::max(plain.peakMb, p.peakMb);
        plain.frameMb = p.frameMb;
    }
    plain.ms = median(decodes);
    QList<double> first, full, rotate;
    double peak = 0;
    bool reduced = true;
    for (const PaneRun& r : runs) {
        first << r.firstMs;
        full << r.fullMs;
        rotate << r.rotateMs;
        peak = std::max(peak, r.peakMb);
        reduced = reduced && r.firstWasReduced;
    }
    const double d = plain.ms;
    std::printf("\n%s  (plain decode %.0f ms, peak %.0f MB, one decoded frame %.0f MB)\n", qPrintable(name), d,
                plain.peakMb, plain.frameMb);
    std::printf("  first zoomed-out page painted  %7.0f ms   %.2f x plain decode%s\n", median(first), median(first) / d,
                reduced ? "  (reduced first view)" : "  (whole page)");
    std::printf("  full-resolution page ready     %7.0f ms   %.2f x plain decode\n", median(full), median(full) / d);
    std::printf("  turn by 90 degrees             %7.0f ms   %.2f x plain decode\n", median(rotate), median(rotate) / d);
    std::printf("  peak memory, show and turn     %7.0f MB   %.2f x one decoded frame (plain decode: %.2f x)\n", peak,
                peak / plain.frameMb, plain.peakMb / plain.frameMb);
    std::printf("  targets: first page <= 0.50 x decode: %s; peak <= 1.50 x frame: %s\n",
                median(first) / d <= 0.5 ? "met" : "NOT met", peak / plain.frameMb <= 1.5 ? "met" : "NOT met");
}

// Runs one measurement in a fresh copy of this program and reads its result line.
QList<double> inChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("measurement %s failed", qPrintable(arguments.join(' ')));
    QList<double> values;
    for (const QByteArray& v : child.readAllStandardOutput().trimmed().split(' '))
        values << v.toDouble();
    return values;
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
    parser.addOption({"plain", "(child) one plain decode of a file.", "file"});
    parser.addOption({"pane", "(child) one showing of a file in the pane.", "file"});
    parser.process(app);
    QImageReader::setAllocationLimit(0);

    if (parser.isSet("plain")) {
        const Plain p = plainDecode(parser.value("plain"));
        std::printf("%f %f %f\n", p.ms, p.peakMb, p.frameMb);
        return 0;
    }
    if (parser.isSet("pane")) {
        const QString file = parser.value("pane");
        const PaneRun r = paneRun(file, QFileInfo(file).absolutePath());
        std::printf("%f %f %f %f %d\n", r.firstMs, r.fullMs, r.rotateMs, r.peakMb, r.firstWasReduced ? 1 : 0);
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
    const QString jpeg = QDir(folder).filePath("scan.jpg");
    const QString tiff = QDir(folder).filePath("scan.tif");
    if (!QFile::exists(jpeg) || !QFile::exists(tiff) || QImageReader(jpeg).size() != QSize(w, h)) {
        std::printf("generating a %d x %d scan ...\n", w, h);
        std::fflush(stdout);
        const QImage scan = makeScan(w, h);
        QImageWriter j(jpeg, "jpeg");
        j.setQuality(85);
        QImageWriter t(tiff, "tiff");
        t.setCompression(1);
        if (!j.write(scan) || !t.write(scan))
            qFatal("cannot write the scans into %s", qPrintable(folder));
    }
    std::printf("scan %d x %d; JPEG %.1f MB, TIFF (LZW) %.1f MB; %u cores; %d runs, medians\n", w, h,
                QFileInfo(jpeg).size() / 1048576.0, QFileInfo(tiff).size() / 1048576.0,
                std::thread::hardware_concurrency(), runs);

    for (const QString& path : {jpeg, tiff}) {
        QList<Plain> plains;
        QList<PaneRun> paneRuns;
        for (int i = 0; i < runs; ++i) {
            const QList<double> p = inChild({"--plain", path});
            plains << Plain{p.value(0), p.value(1), p.value(2)};
            const QList<double> r = inChild({"--pane", path});
            paneRuns << PaneRun{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4) != 0};
        }
        report(QFileInfo(path).fileName(), plains, paneRuns);
    }
    return 0;
}
