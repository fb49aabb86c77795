// TIFF benchmark: generates a 70-megapixel scan (7000 x 10000, an A1 sheet at 300 dpi) as an LZW
// TIFF in grey and in colour, stored in strips of about 8 KB as libtiff writes them by default,
// and measures on each, in the same process,
//   - Qt's decode (QImageReader into a picture already written once: the warm yardstick),
//   - the time from asking for the page until its first band of rows is written,
//   - the whole page on 4 threads and on 1 thread (into a page already written once),
//   - the first view: the page opened in the viewer's page (ViewerPage) until it is whole with
//     its zoomed-out copies, in a fresh process whose page storage was prepared as the program
//     prepares it once its window is up, and opened again (into the same storage); beside them
//     the machine's cost of a first store into fresh memory, which the storage prepared spares.
// Every set of measurements runs in a fresh process (the benchmark starts itself again); the
// figures are medians over the runs.
//
//   bench_tiff [--runs 5] [--keep FOLDER]
// Ends with one line per goal: RESULT <name> <ratio to Qt's decode> <goal> met|missed, the worse
// of the two scans; the first view goal is taken on the first opening.
#include "platform/dberror.h"
#include "viewer/pagecanvas.h"
#include "viewer/tiffpages.h"
#include "viewer/viewerpage.h"

#include "benchkit.h"
#include "preparedblock.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using BenchKit::median;
using BenchKit::msSince;
using BenchKit::result;
using BenchKit::Goal;

constexpr int kWidth = 7000;
constexpr int kHeight = 10000;

// Paper with grain, a grid, lines of writing and a stamp: compresses like a scan.
void scanRow(int y, int samples, uchar* out, quint32& seed)
{
    const bool gridRow = y % 250 < 2;
    const bool writingRow = y % 700 >= 250 && y % 700 < 310;
    for (int x = 0; x < kWidth; ++x) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const int grain = int(seed & 7) - 4;
        int r = 244 + grain, g = 240 + grain, b = 228 + grain;
        if (gridRow || x % 250 < 2) {
            r = 120;
            g = 150;
            b = 190;
        }
        if (writingRow && x % 1800 >= 200 && x % 1800 < 1500 && (x / 7 + y / 9) % 5 == 0) {
            r = 30;
            g = 30;
            b = 40;
        }
        const int dx = x - (kWidth - 900), dy = y - (kHeight - 900);
        const int d2 = dx * dx + dy * dy;
        if (d2 > 390 * 390 && d2 < 410 * 410) {
            r = 200;
            g = 30;
            b = 30;
        }
        if (samples == 1) {
            out[x] = uchar((r * 11 + g * 16 + b * 5) / 32);
        } else {
            out[3 * x] = uchar(r);
            out[3 * x + 1] = uchar(g);
            out[3 * x + 2] = uchar(b);
        }
    }
}

void writeScan(const QString& path, int samples)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        qFatal("cannot write %s", qPrintable(path));
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    std::vector<uchar> row(size_t(kWidth) * size_t(samples));
    quint32 seed = 2463534242u;
    for (int y = 0; y < kHeight; ++y) {
        scanRow(y, samples, row.data(), seed);
        if (TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) != 1)
            qFatal("cannot write %s", qPrintable(path));
    }
    TIFFClose(tif);
}

struct Figures {
    double qtMs = 0;
    double firstBandMs = 0;
    double whole4Ms = 0;
    double whole1Ms = 0;
    double firstViewMs = 0;
    double againViewMs = 0;
};

// From asking the viewer's page for the file until it is whole with its zoomed-out copies.
double openInViewer(ViewerPage& viewer, const QString& path)
{
    QEventLoop loop;
    const auto done = QObject::connect(&viewer, &ViewerPage::completed, &loop, &QEventLoop::quit);
    const auto failed = QObject::connect(&viewer, &ViewerPage::loadFailed, &loop, [](const QString& message) {
        qFatal("%s", qPrintable(message));
    });
    QElapsedTimer t;
    t.start();
    viewer.load(path);
    if (!viewer.isComplete())
        loop.exec();
    const double ms = msSince(t);
    QObject::disconnect(done);
    QObject::disconnect(failed);
    return ms;
}

// One set of measurements (in a child process).
Figures measure(const QString& path)
{
    Figures f;
    QImageReader::setAllocationLimit(0);
    QImage qt;
    for (int pass = 0; pass < 2; ++pass) {   // the first pass writes the picture's memory
        QImageReader reader(path);
        QElapsedTimer t;
        t.start();
        if (!reader.read(&qt))
            qFatal("Qt cannot read %s: %s", qPrintable(path), qPrintable(reader.errorString()));
        f.qtMs = msSince(t);
    }
    qt = QImage();

    {
        QTemporaryDir programFolder;
        BenchKit::prepareBlockFor(path, programFolder.path());
        ViewerPage viewer;
        f.firstViewMs = openInViewer(viewer, path);
        f.againViewMs = openInViewer(viewer, path);
    }

    const TiffPages::Info info = TiffPages::readInfo(path);
    PageCanvas page = PageCanvas::allocate(info.size, info.format);
    TiffPages::decodeInto(path, page, 4, nullptr, nullptr);   // writes the page's memory
    for (int threads : {4, 1}) {
        std::atomic<qint64> firstBand{-1};
        QElapsedTimer t;
        t.start();
        TiffPages::decodeInto(path, page, threads, [&](int, int) {
            qint64 none = -1;
            firstBand.compare_exchange_strong(none, t.nsecsElapsed());
        }, nullptr);
        const double whole = msSince(t);
        if (threads == 4) {
            f.whole4Ms = whole;
            f.firstBandMs = firstBand / 1e6;
        } else {
            f.whole1Ms = whole;
        }
    }
    return f;
}

Figures inChild(const QString& path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--measure", path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("measuring %s failed", qPrintable(path));
    const QList<QByteArray> v = child.readAllStandardOutput().trimmed().split(' ');
    return Figures{v.value(0).toDouble(), v.value(1).toDouble(), v.value(2).toDouble(),
                   v.value(3).toDouble(), v.value(4).toDouble(), v.value(5).toDouble()};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"runs", "Fresh processes measured (medians are shown).", "n", "5"});
    parser.addOption({"keep", "Write the generated scans into this folder and keep them.", "folder"});
    parser.addOption({"measure", "(child) one set of measurements of a file.", "file"});
    parser.process(app);

    if (parser.isSet("measure")) {
        try {
            const Figures f = measure(parser.value("measure"));
            std::printf("%f %f %f %f %f %f\n", f.qtMs, f.firstBandMs, f.whole4Ms, f.whole1Ms, f.firstViewMs,
                        f.againViewMs);
        } catch (const AppError& e) {
            qFatal("%s", qPrintable(e.message()));
        }
        return 0;
    }

    const int runs = std::max(1, parser.value("runs").toInt());
    QTemporaryDir temp;
    const QString folder = parser.isSet("keep") ? parser.value("keep") : temp.path();
    QDir().mkpath(folder);
    const QString grey = QDir(folder).filePath("scan-grey.tif");
    const QString colour = QDir(folder).filePath("scan-rgb.tif");
    for (const auto& [path, samples] : {std::pair{grey, 1}, std::pair{colour, 3}}) {
        if (!QFile::exists(path) || QImageReader(path).size() != QSize(kWidth, kHeight)) {
            std::printf("generating %s ...\n", qPrintable(QFileInfo(path).fileName()));
            std::fflush(stdout);
            writeScan(path, samples);
        }
    }
    std::printf("scans %d x %d, LZW, strips of about 8 KB; grey %.1f MB, colour %.1f MB; %u cores; %d runs, medians\n",
                kWidth, kHeight, QFileInfo(grey).size() / 1048576.0, QFileInfo(colour).size() / 1048576.0,
                std::thread::hardware_concurrency(), runs);

    const double firstStore = BenchKit::firstStoreMicros();
    BenchKit::printFirstStore(firstStore);
    BenchKit::printLoad("at the start");

    double worstFirstBand = 0, worstFirstView = 0;
    for (const QString& path : {grey, colour}) {
        std::vector<double> qt, first, whole4, whole1, view, again;
        for (int i = 0; i < runs; ++i) {
            const Figures f = inChild(path);
            qt.push_back(f.qtMs);
            first.push_back(f.firstBandMs);
            whole4.push_back(f.whole4Ms);
            whole1.push_back(f.whole1Ms);
            view.push_back(f.firstViewMs);
            again.push_back(f.againViewMs);
        }
        const double d = median(qt);
        std::printf("\n%s  (Qt's decode, warm: %.0f ms)\n", qPrintable(QFileInfo(path).fileName()), d);
        std::printf("  first band written          %7.1f ms   %.3f x Qt\n", median(first), median(first) / d);
        std::printf("  whole page, 4 threads       %7.1f ms   %.3f x Qt\n", median(whole4), median(whole4) / d);
        std::printf("  whole page, 1 thread        %7.1f ms   %.3f x Qt\n", median(whole1), median(whole1) / d);
        std::printf("  first view (page and copies)%7.1f ms   %.3f x Qt   (storage prepared; a first store into fresh"
                    " memory costs %.2f us per 4 KiB page)\n", median(view), median(view) / d, firstStore);
        std::printf("  opened again                %7.1f ms   %.3f x Qt\n", median(again), median(again) / d);
        worstFirstBand = std::max(worstFirstBand, median(first) / d);
        worstFirstView = std::max(worstFirstView, median(view) / d);
    }
    std::printf("\n");
    BenchKit::printLoad("at the end");
    result("tiff_first_band", worstFirstBand, 0.05);
    result("tiff_first_view", worstFirstView, 0.45);
    return 0;
}
