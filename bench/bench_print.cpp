// Print benchmark: a certified copy of a large scan to PDF through the program's own print path
// (the stored file read for the print, the certified-copy layout with its footer, the PDF
// printer), for a grey and a colour JPEG page and a 1-bit page, each in fresh processes.
//
//   bench_print [--runs 5]
// The yardstick is a whole decode of the same file by Qt's reader, also in fresh processes.
#include "shell/certifiedfooter.h"
#include "shell/printlayout.h"
#include "shell/ui/printoutput.h"
#include "viewer/pagedecoder.h"
#include "viewer/printpicture.h"

#include "benchkit.h"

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

namespace {

using BenchKit::median;
using BenchKit::msSince;
using BenchKit::result;
using BenchKit::Goal;

constexpr QSize kScan(7000, 10000);
constexpr int kDpi = 300;
constexpr double kGoalSeconds = 1.0;   // a page
constexpr double kGoalMb = 2.0;

// A register page as a scanner leaves it: paper grain, a tinted band, ruled boxes and rows of
// writing.
QImage scanLike(bool colour)
{
    QImage page(kScan, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < page.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
        const int shade = 228 + 16 * y / page.height();
        for (int x = 0; x < page.width(); ++x) {
            const int v = shade + int(random.bounded(25u)) - 12;
            line[x] = colour ? qRgb(v, v - 6, v - 18) : qRgb(v, v, v);
        }
    }
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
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

void generate(const QString& dir)
{
    const QImage colour = scanLike(true);
    QImageWriter c(dir + "/colour.jpg", "jpeg");
    c.setQuality(85);
    c.write(colour);
    const QImage grey = scanLike(false).convertToFormat(QImage::Format_Grayscale8);
    QImageWriter g(dir + "/grey.jpg", "jpeg");
    g.setQuality(85);
    g.write(grey);
    grey.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).save(dir + "/bw.bmp", "BMP");
}

// One certified copy, as the land-register window makes it; seconds.
double certifiedCopy(const QString& file, bool colour, const QString& pdf)
{
    QElapsedTimer t;
    t.start();
    const PrintPicture page = PrintPicture::load(file, kDpi);
    PrintLayout layout(PrintLayout::forImage(page.ownSize, true));
    CertifiedCopyFooter(layout, "토지", FooterSettings{true, "한울도 나래군수", true},
                        [] { return StaffContact{"홍길동", "031-000-0000"}; });
    layout.colorOption = colour ? PrintLayout::kColour : PrintLayout::kMonochrome;
    layout.pictureDpi = kDpi;
    layout.setPicture(page.image, page.ownSize);
    layout.setImageBox(PageFit(page.ownSize, layout.imageBox()));
    printToPdf(layout, pdf);
    return t.nsecsElapsed() / 1e9;
}

double wholeDecode(const QString& file)
{
    QElapsedTimer t;
    t.start();
    const QImage image = PageDecoder::decodeImage(file);
    return image.isNull() ? -1 : t.nsecsElapsed() / 1e9;
}

double child(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(arguments.join(' ')), p.readAllStandardError().constData());
    return p.readAllStandardOutput().trimmed().toDouble();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"runs", "fresh processes per figure", "n", "5"},
                       {"copy", "one certified copy (child)", "file"},
                       {"colour", "the copy in colour (child)"},
                       {"pdf", "output of the copy (child)", "file"},
                       {"decode", "one whole decode (child)", "file"}});
    parser.process(app);
    if (parser.isSet("copy")) {
        std::printf("%.6f\n", certifiedCopy(parser.value("copy"), parser.isSet("colour"), parser.value("pdf")));
        return 0;
    }
    if (parser.isSet("decode")) {
        std::printf("%.6f\n", wholeDecode(parser.value("decode")));
        return 0;
    }

    const int runs = std::max(1, parser.value("runs").toInt());
    QTemporaryDir dir;
    std::printf("generating %dx%d scans...\n", kScan.width(), kScan.height());
    std::fflush(stdout);
    generate(dir.path());

    struct Case {
        const char* name;
        QString file;
        bool colour;
    };
    const QList<Case> cases = {{"grey", dir.path() + "/grey.jpg", false},
                               {"colour", dir.path() + "/colour.jpg", true},
                               {"bw", dir.path() + "/bw.bmp", false}};
    const QString self = QCoreApplication::applicationFilePath();
    QList<QPair<QString, double>> seconds, sizes;
    for (const Case& c : cases) {
        QList<double> copy, decode;
        const QString pdf = dir.path() + QString("/%1.pdf").arg(c.name);
        for (int i = 0; i < runs; ++i) {
            QStringList args{"--copy", c.file, "--pdf", pdf};
            if (c.colour)
                args << "--colour";
            copy << child(self, args);
            decode << child(self, {"--decode", c.file});
        }
        QStringList each;
        for (double v : copy)
            each << QString::number(v, 'f', 3);
        QProcess images;
        images.start("pdfimages", {"-list", pdf});
        images.waitForFinished();
        const double mb = QFileInfo(pdf).size() / 1e6;
        std::printf("%s: scan %.1f MB; certified copy %.3f s (runs %s), PDF %.2f MB; yardstick: whole decode of "
                    "the scan %.3f s\n%s",
                    c.name, QFileInfo(c.file).size() / 1e6, median(copy), qPrintable(each.join(' ')), mb,
                    median(decode), images.readAllStandardOutput().constData());
        std::fflush(stdout);
        seconds.append({QString("print_%1_seconds").arg(c.name), median(copy)});
        sizes.append({QString("print_%1_mb").arg(c.name), mb});
    }
    for (const auto& [name, value] : seconds)
        result(name, value, kGoalSeconds, Goal::Below);
    for (const auto& [name, value] : sizes)
        result(name, value, kGoalMb, Goal::Below);
    return 0;
}
