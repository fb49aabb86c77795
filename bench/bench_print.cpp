// Print benchmark: a certified copy of a scan to PDF through the program's own print path (the
// stored file read for the print, the certified-copy layout with its footer, the PDF writer),
// at 300 and at 600 dpi, for a dense 70 MP grey drawing, an A3 colour page and a 1-bit page, each
// in fresh processes: the CPU time of the copy, the PDF's size, how the picture is stored
// (pdfimages: size, channels, bits, encoding) and the PSNR of the printed page drawn at the print's
// resolution (pdftocairo) against the scan reduced to its place on such a page.
//
//   bench_print [--runs 5] [--busy 4]
// The yardstick beside it, interleaved: a whole decode of the same file by Qt's reader.
// Last, each copy at 300 dpi printed through a CUPS scheduler the bench starts (raw PDF queue):
// the job must arrive as the PDF printed to file.
#include "platform/dberror.h"
#include "shell/certifiedfooter.h"
#include "shell/printlayout.h"
#include "shell/printpixels.h"
#include "shell/ui/printoutput.h"
#include "viewer/pagedecoder.h"
#include "viewer/printpicture.h"

#include "benchkit.h"
#include "cupsserver.h"
#include "pdfprints.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using BenchKit::median;
using BenchKit::result;
using BenchKit::Goal;

constexpr QSize kDrawing(7000, 10000);   // an A1 drawing at 300 dpi, 70 MP
constexpr QSize kA3(3508, 4961);         // an A3 page at 300 dpi
constexpr double kGoalPsnr = 30;

// CPU seconds and PDF megabytes a copy may take: the dense grey drawing by the goals set for the
// cairo writer; the A3 colour and the 1-bit page no more than the print path before it (Qt's PDF
// engine) took on this machine, measured by this bench (one round, load average 11).
struct Goals {
    double cpu;
    double mb;
};

Goals goalsOf(const QString& name, int dpi)
{
    const bool fine = dpi >= 600;
    if (name == "a3_colour")
        return fine ? Goals{0.213, 6.224} : Goals{0.220, 2.206};
    if (name == "bw")
        return fine ? Goals{0.203, 0.142} : Goals{0.094, 0.0672};
    return fine ? Goals{2.0, 12.0} : Goals{1.0, 3.6};
}

// A register page as a scanner leaves it: paper grain, a tinted band, ruled boxes and rows of
// writing.
QImage scanLike(QSize size, bool colour)
{
    QImage page(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        const int shade = 228 + 16 * y / page.height();
        for (int x = 0; x < page.width(); ++x) {
            const int v = shade + int(random.bounded(25u)) - 12;
            line[x] = colour ? qRgb(v, v - 6, v - 18) : qRgb(v, v, v);
        }
    }
    const double k = size.width() / 7000.0;
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(k, k);
    p.fillRect(QRect(400, 400, 6200, 900), colour ? QColor(210, 225, 245) : QColor(215, 215, 215));
    p.setPen(QPen(Qt::black, 6));
    for (int y = 1500; y < 9600; y += 400)
        p.drawLine(400, y, 6600, y);
    for (int x = 400; x <= 6600; x += 1550)
        p.drawLine(x, 1500, x, 9200);
    QFont font;
    font.setPixelSize(150);
    p.setFont(font);
    p.setPen(colour ? QColor(30, 40, 120) : QColor(25, 25, 25));
    for (int y = 1750; y < 9500; y += 400)
        p.drawText(480, y, QStringLiteral("토지대장 제%1호 地番 123-4 面積 567㎡ 소유자 홍길동").arg(y));
    p.end();
    return page;
}

// A dense survey drawing in grey: grain, a fine grid, thousands of parcel lines, hatching and
// lot numbers everywhere, which is what makes such a scan hard to compress.
QImage denseDrawing()
{
    QImage page(kDrawing, QImage::Format_Grayscale8);
    QRandomGenerator random(11);
    for (int y = 0; y < page.height(); ++y) {
        uchar* line = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            line[x] = uchar(236 + int(random.bounded(17u)) - 8);
    }
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 2));
    for (int x = 0; x < kDrawing.width(); x += 100)
        p.drawLine(x, 0, x, kDrawing.height());
    for (int y = 0; y < kDrawing.height(); y += 100)
        p.drawLine(0, y, kDrawing.width(), y);
    p.setPen(QPen(QColor(20, 20, 20), 4));
    for (int i = 0; i < 6000; ++i) {
        const int x = int(random.bounded(kDrawing.width())), y = int(random.bounded(kDrawing.height()));
        p.drawLine(x, y, x + int(random.bounded(900)) - 450, y + int(random.bounded(900)) - 450);
    }
    p.setPen(QPen(QColor(90, 90, 90), 2));
    for (int i = 0; i < 400; ++i) {
        const int x = int(random.bounded(kDrawing.width() - 400)), y = int(random.bounded(kDrawing.height() - 400));
        for (int d = 0; d < 400; d += 16)
            p.drawLine(x + d, y, x, y + d);
    }
    QFont font;
    font.setPixelSize(48);
    p.setFont(font);
    p.setPen(QColor(10, 10, 10));
    for (int y = 80; y < kDrawing.height(); y += 160)
        for (int x = 40 + (y / 160 % 3) * 90; x < kDrawing.width(); x += 420)
            p.drawText(x, y, QStringLiteral("%1-%2").arg(x / 7).arg(y / 11));
    p.end();
    return page;
}

void generate(const QString& dir)
{
    QImageWriter c(dir + "/a3colour.jpg", "jpeg");
    c.setQuality(85);
    c.write(scanLike(kA3, true));
    QImageWriter g(dir + "/drawing.jpg", "jpeg");
    g.setQuality(85);
    g.write(denseDrawing());
    scanLike(kDrawing, false)
        .convertToFormat(QImage::Format_Grayscale8)
        .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
        .save(dir + "/bw.bmp", "BMP");
}

// The certified copy of a scan, laid out as the land-register window lays it out.
PrintLayout copyLayout(const QString& file, bool colour, int dpi)
{
    const PrintPicture page = PrintPicture::load(file, dpi);
    PrintLayout layout(PrintLayout::forImage(page.ownSize, true));
    CertifiedCopyFooter(layout, "토지", FooterSettings{true, "한울도 나래군수", true},
                        [] { return StaffContact{"홍길동", "031-000-0000"}; });
    layout.colorOption = colour ? PrintLayout::kColour : PrintLayout::kMonochrome;
    layout.pictureDpi = dpi;
    layout.setPicture(page.image, page.ownSize);
    layout.setImageBox(PageFit(page.ownSize, layout.imageBox()));
    layout.jobTitle = "토지대장 등본 벤치";
    return layout;
}

// One certified copy, as the land-register window makes it. Prints the CPU seconds and wall
// seconds it took and the picture's box on the page in pixels at the print's resolution.
void certifiedCopy(const QString& file, bool colour, int dpi, const QString& pdf)
{
    QElapsedTimer t;
    t.start();
    const double cpu0 = BenchKit::cpuSeconds();
    const PrintLayout layout = copyLayout(file, colour, dpi);
    printToPdf(layout, pdf);
    const QRect at = layout.pixelBox(layout.pictureRectMm(), dpi);
    std::printf("%.6f %.6f %d %d %d %d\n", BenchKit::cpuSeconds() - cpu0, t.nsecsElapsed() / 1e9, at.x(), at.y(),
                at.width(), at.height());
}

double wholeDecode(const QString& file)
{
    QElapsedTimer t;
    t.start();
    const QImage image = PageDecoder::decodeImage(file);
    return image.isNull() ? -1 : t.nsecsElapsed() / 1e9;
}

QList<double> child(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(' ')), p.readAllStandardError().constData());
    QList<double> values;
    for (const QByteArray& v : p.readAllStandardOutput().trimmed().split(' '))
        values << v.toDouble();
    return values;
}

// The printed page drawn at the print's resolution against the scan reduced smoothly (every
// scan pixel counted) to the picture's box there, over the box (its edges aside). The renderer
// is pdftocairo, pixel for pixel: pdftoppm (poppler's Splash) draws every picture one device
// pixel wider than its box and resamples it, which measures the renderer more than the print.
// A 1-bit page is held against the scan reduced as the program reduces 1-bit pages (black
// wherever enough of a pixel is), so what is measured is its lossless storage and its place.
double psnrOnThePage(const QString& pdf, const QString& scanFile, QRect at, bool colour, bool oneBit, int dpi)
{
    const QImage printed = PdfCheck::render(pdf, dpi, !colour);
    const QImage scan(scanFile);
    const QImage expected = oneBit ? PrintPixels::blackPixels(scan, at.size())
                                   : scan.scaled(at.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect inner = QRect(QPoint(0, 0), at.size()).adjusted(3, 3, -3, -3);
    return PdfCheck::psnr(printed.copy(at).copy(inner), expected.convertToFormat(printed.format()).copy(inner));
}

} // namespace

int main(int argc, char** argv)
{
    BenchKit::offscreenUnlessSet();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"runs", "fresh processes per figure", "n", "5"},
                       {"copy", "one certified copy (child)", "file"},
                       {"colour", "the copy in colour (child)"},
                       {"dpi", "print quality of the copy (child)", "dpi", "300"},
                       {"pdf", "output of the copy (child)", "file"},
                       {"decode", "one whole decode (child)", "file"}});
    BenchKit::addBusyOption(parser);
    parser.process(app);
    QImageReader::setAllocationLimit(0);   // the scans and the pages drawn at 600 dpi are large
    if (parser.isSet("copy")) {
        certifiedCopy(parser.value("copy"), parser.isSet("colour"), parser.value("dpi").toInt(), parser.value("pdf"));
        return 0;
    }
    if (parser.isSet("decode")) {
        std::printf("%.6f\n", wholeDecode(parser.value("decode")));
        return 0;
    }

    const int runs = std::max(1, parser.value("runs").toInt());
    CupsServer cups;
    QTemporaryDir dir;
    std::printf("generating the scans...\n");
    std::fflush(stdout);
    generate(dir.path());
    const BenchKit::Busy busy(parser.value("busy").toInt());
    std::printf("%s; %d rounds of fresh processes, medians\n", qPrintable(BenchKit::modeOf(busy.cores())), runs);
    BenchKit::printLoad("at the start");

    struct Case {
        const char* name;
        QString file;
        bool colour;
        bool oneBit;
    };
    const QList<Case> cases = {{"grey_drawing", dir.path() + "/drawing.jpg", false, false},
                               {"a3_colour", dir.path() + "/a3colour.jpg", true, false},
                               {"bw", dir.path() + "/bw.bmp", false, true}};
    const QString self = QCoreApplication::applicationFilePath();
    struct Line {
        QString name;
        std::optional<double> value;
        double goal;
        Goal kind;
    };
    QList<Line> lines;
    bool greyOneChannel = true;
    bool oneBitStays = true;
    for (const Case& c : cases) {
        for (int dpi : {300, 600}) {
            QList<double> cpu, wall, decode;
            QList<double> last;
            const QString pdf = dir.path() + QString("/%1-%2.pdf").arg(c.name).arg(dpi);
            for (int i = 0; i < runs; ++i) {
                decode << child(self, {"--decode", c.file}).value(0);
                QStringList args{"--copy", c.file, "--pdf", pdf, "--dpi", QString::number(dpi)};
                if (c.colour)
                    args << "--colour";
                last = child(self, args);
                cpu << last.value(0);
                wall << last.value(1);
            }
            const double mb = QFileInfo(pdf).size() / 1e6;
            const QList<PdfCheck::Image> images = PdfCheck::images(pdf);
            QStringList stored;
            for (const PdfCheck::Image& im : images) {
                stored << QString("%1x%2 %3 %4 channel(s) %5-bit %6 %7 ppi")
                              .arg(im.width)
                              .arg(im.height)
                              .arg(im.color)
                              .arg(im.channels)
                              .arg(im.bitsPerComponent)
                              .arg(im.encoding)
                              .arg(im.ppiX);
                if (!c.colour && !c.oneBit && im.channels != 1)
                    greyOneChannel = false;
                if (c.oneBit && im.bitsPerComponent != 1)
                    oneBitStays = false;
            }
            const QRect at(int(last.value(2)), int(last.value(3)), int(last.value(4)), int(last.value(5)));
            const double db = psnrOnThePage(pdf, c.file, at, c.colour, c.oneBit, dpi);
            std::printf("\n%s at %d dpi: scan %.1f MB; certified copy %.3f s CPU, %.3f s wall; PDF %.2f MB; "
                        "PSNR %.1f dB; stored: %s\n  yardstick: whole decode of the scan %.3f s\n",
                        c.name, dpi, QFileInfo(c.file).size() / 1e6, median(cpu), median(wall), mb, db,
                        qPrintable(stored.join("; ")), median(decode));
            BenchKit::printLoad("after");
            const QString name = QString("print_%1_%2dpi").arg(c.name).arg(dpi);
            const Goals goals = goalsOf(c.name, dpi);
            lines.append({name + "_cpu_seconds", median(cpu), goals.cpu, Goal::AtMost});
            lines.append({name + "_mb", mb, goals.mb, Goal::AtMost});
            lines.append({name + "_psnr", db, kGoalPsnr, Goal::AtLeast});
        }
    }
    // The same copies printed through a real CUPS queue: the job must arrive as the PDF printed
    // to file, pages and pictures alike.
    if (const QString why = CupsServer::missing(); !why.isEmpty()) {
        std::printf("\nCUPS: skipped, %s\n", qPrintable(why));
    } else if (const QString failure = cups.start(); !failure.isEmpty()) {
        std::printf("\nCUPS: the scheduler did not start: %s\n", qPrintable(failure));
    } else {
        QtPrintOutput output;
        for (const Case& c : cases) {
            const QString file = dir.path() + QString("/%1-300.pdf").arg(c.name);
            const QString name = QString("print_cups_%1_as_printed_to_file").arg(c.name);
            QElapsedTimer t;
            t.start();
            std::optional<double> same;
            try {
                output.print(copyLayout(c.file, c.colour, 300));
                const double handOff = t.nsecsElapsed() / 1e9;
                QList<CupsServer::Job> jobs = cups.jobs();
                const CupsServer::Job job = *std::max_element(
                    jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
                const bool done = cups.waitCompleted(job.id);
                const QString differences =
                    done ? PdfCheck::differences(cups.output(job.queue), file) : QString("the job did not complete");
                std::printf("\n%s through CUPS: hand-off %.3f s, job %d \"%s\" %s; %s\n", c.name, handOff, job.id,
                            qPrintable(job.title), qPrintable(job.format),
                            differences.isEmpty() ? "as printed to file" : qPrintable(differences));
                same = done && differences.isEmpty() && job.format == "application/pdf" ? 1 : 0;
            } catch (const AppError& e) {
                std::printf("\n%s through CUPS: %s\n", c.name, qPrintable(e.message()));
            }
            lines.append({name, same, 1, Goal::AtLeast});
        }
    }

    std::printf("\n%s\n", qPrintable(BenchKit::modeOf(busy.cores())));
    for (const Line& l : lines)
        result(l.name, l.value, l.goal, l.kind);
    result("print_grey_one_channel", greyOneChannel ? 1 : 0, 1, Goal::AtLeast);
    result("print_bw_one_bit", oneBitStays ? 1 : 0, 1, Goal::AtLeast);
    return 0;
}
