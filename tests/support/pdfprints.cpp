/*
 * Records the program's print and preview jobs as PDF files in a test folder, and reads PDFs back
 * for checks. PdfPrints, installed as the PrintOutput, writes each job through printToPdf and
 * keeps its kind, layout, file and size in jobs. failPrints makes print() throw, and
 * chosenPrinters answers choosePrinter in order. PdfCheck runs poppler's command-line tools and
 * parses their text, ending the test run when a tool fails. It also finds where pictures are drawn
 * by inflating the content streams and following their cm matrices.
 */
#include "pdfprints.h"

#include "platform/dberror.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <QFile>

#include <array>
#include <cmath>

#include <zlib.h>

PdfPrints* PdfPrints::install(const QString& folder)
{
    auto* p = new PdfPrints;
    p->m_folder = folder;
    // The folder is made before installing, so the first job can be written into it.
    QDir().mkpath(folder);
    PrintOutput::install(p);
    return p;
}

void PdfPrints::write(const QString& kind, const PrintLayout& layout, QSize size)
{
    // The job number is the count of earlier jobs, so names run job0-print.pdf, job1-preview.pdf
    // and so on; the PDF is written before its entry is appended.
    const QString pdf = QDir(m_folder).filePath(QString("job%1-%2.pdf").arg(jobs.size()).arg(kind));
    printToPdf(layout, pdf);
    jobs.append({kind, layout, pdf, size});
}

void PdfPrints::print(const PrintLayout& layout)
{
    // With failPrints set, print() throws an AppError instead, and neither a file nor a job entry
    // is made.
    if (failPrints)
        throw AppError("출력할 프린터 상태가 올바르지 않습니다!");
    write("print", layout, QSize());
}

void PdfPrints::preview(const PrintLayout& layout, QWidget* owner, QSize windowSize)
{
    // One entry per preview: true only when an owner was given and it was disabled while the
    // preview was made.
    ownerDisabledDuringPreview << (owner && !owner->isEnabled());
    write("preview", layout, windowSize);
}

QString PdfPrints::choosePrinter(QWidget*)
{
    // Choices are answered in the order the test queued them; an empty queue gives an empty name.
    return chosenPrinters.isEmpty() ? QString() : chosenPrinters.takeFirst();
}

namespace PdfCheck {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // A tool that fails to finish within 30 s or exits non-zero ends the whole test run with its
    // error output.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString text(const QString& pdf)
{
    // -layout keeps columns in place; simplified() then collapses every run of whitespace, so
    // comparisons ignore line breaks and spacing.
    return run("pdftotext", {"-layout", pdf, "-"}).simplified();
}

int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
    // 0 when pdfinfo prints no Pages line.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QSizeF pageSizePoints(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+)").match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QList<Image> images(const QString& pdf)
{
    QList<Image> out;
    const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n');
    // pdfimages -list prints two header lines, then one row per image: page, num, type, width,
    // height, color, comp, bpc, enc, interp, object, ID, x-ppi, y-ppi, size, ratio. Rows of other
    // types (smask, stencil) are skipped, as are rows too short to reach the y-ppi column.
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() < 6 || f[2] != "image")
            continue;
        if (f.size() < 14)
            continue;
        out.append({f[3].toInt(), f[4].toInt(), f[5], f[7].toInt(), f[8], f[12].toInt(), f[13].toInt(), f[6].toInt()});
    }
    return out;
}

QString differences(const QString& received, const QString& expected)
{
    QStringList out;
    // Each mismatch adds a phrase; an empty string means the page count, page size and picture
    // descriptions all agree.
    if (pageCount(received) != pageCount(expected))
        out << QString("pages %1, not %2").arg(pageCount(received)).arg(pageCount(expected));
    if (pageSizePoints(received) != pageSizePoints(expected))
        out << "another page size";
    const auto describe = [](const QList<Image>& images) {
        QStringList d;
        for (const Image& i : images)
            d << QString("%1x%2 %3 %4x%5ppi").arg(i.width).arg(i.height).arg(i.encoding).arg(i.ppiX).arg(i.ppiY);
        return d.join(", ");
    };
    const QString got = describe(images(received)), want = describe(images(expected));
    if (got != want)
        out << QString("pictures [%1], not [%2]").arg(got, want);
    return out.join("; ");
}

// pdftocairo, not pdftoppm: poppler's Splash renderer draws every picture one device pixel wider
// than its box and resamples it, so a picture placed pixel for pixel would not come back as it
// was stored.
QImage render(const QString& pdf, int dpi, bool grey)
{
    // Only the first page is rendered, to <pdf>.r<dpi>.png beside the PDF; -singlefile keeps
    // pdftocairo from adding a page number to the name.
    const QString base = pdf + QString(".r%1").arg(dpi);
    QStringList arguments{"-r", QString::number(dpi), "-singlefile", "-f", "1", "-l", "1", "-png"};
    if (grey)
        arguments << "-gray";
    arguments << pdf << base;
    run("pdftocairo", arguments);
    // A page at 600 dpi is larger than the reader takes by default.
    const int limit = QImageReader::allocationLimit();
    // A limit of 0 means none; the previous limit is restored right after this one read.
    QImageReader::setAllocationLimit(0);
    QImage page(base + ".png");
    QImageReader::setAllocationLimit(limit);
    if (page.isNull())
        qFatal("pdftocairo left no picture for %s", qPrintable(pdf));
    return page;
}

namespace {

// The content streams of the file, inflated (the file's other streams, fonts and pictures, do
// not inflate to text with drawing operators).
QList<QByteArray> contentStreams(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(pdf));
    const QByteArray bytes = file.readAll();
    QList<QByteArray> out;
    // A "stream" preceded by 'd' is the tail of "endstream". Data starts after an optional CR and
    // a required LF and runs to the next "endstream".
    for (qsizetype at = bytes.indexOf("stream"); at >= 0; at = bytes.indexOf("stream", at + 6)) {
        if (at > 0 && bytes[at - 1] == 'd')
            continue;   // endstream
        qsizetype from = at + 6;
        if (bytes.mid(from, 1) == "\r")
            ++from;
        if (bytes.mid(from, 1) != "\n")
            continue;
        ++from;
        const qsizetype to = bytes.indexOf("endstream", from);
        if (to < 0)
            continue;
        QByteArray inflated(1 << 20, Qt::Uninitialized);
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData() + from));
        z.avail_in = uInt(to - from);
        QByteArray text;
        int status = Z_OK;
        // Each pass refills the same 1 MiB buffer and appends what inflate wrote. Any status other
        // than Z_OK stops the loop, and only a stream that reached Z_STREAM_END is kept.
        while (status == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(inflated.data());
            z.avail_out = uInt(inflated.size());
            status = inflate(&z, Z_NO_FLUSH);
            text.append(inflated.constData(), inflated.size() - qsizetype(z.avail_out));
        }
        inflateEnd(&z);
        if (status == Z_STREAM_END && text.contains(" cm") && text.contains(" Do"))
            out << text;
    }
    return out;
}

// a then b, as PDF composes cm matrices [a b c d e f].
std::array<double, 6> times(const std::array<double, 6>& m, const std::array<double, 6>& n)
{
    // Row vector times matrix: the result maps a point by m first, then by n, so the identity
    // times n gives n.
    return {m[0] * n[0] + m[1] * n[2], m[0] * n[1] + m[1] * n[3], m[2] * n[0] + m[3] * n[2],
            m[2] * n[1] + m[3] * n[3], m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

} // namespace

QList<QRectF> picturePlaces(const QString& pdf, int dpi)
{
    const double pageHeight = pageSizePoints(pdf).height();
    // k turns points into pixels: at 300 dpi one point is 4.1667 pixels. y is flipped with
    // pageHeight because PDF counts upward from the page's bottom.
    const double k = dpi / 72.0;
    QList<QRectF> out;
    for (QByteArray stream : contentStreams(pdf)) {
        // Text objects hold strings with blanks in them and no pictures.
        stream.replace('\n', ' ').replace('\r', ' ');
        static const QRegularExpression textObjects("BT .*? ET");
        const QStringList tokens =
            QString::fromLatin1(stream).replace(textObjects, " ").split(' ', Qt::SkipEmptyParts);
        std::array<double, 6> ctm{1, 0, 0, 1, 0, 0};
        QList<std::array<double, 6>> saved;
        QList<double> operands;
        for (const QString& t : tokens) {
            bool number = false;
            const double v = t.toDouble(&number);
            // Numbers pile up as operands; any other token is an operator, after which the
            // operands are cleared.
            if (number) {
                operands << v;
                continue;
            }
            if (t == "q") {
                saved << ctm;
            } else if (t == "Q" && !saved.isEmpty()) {
                ctm = saved.takeLast();
            } else if (t == "cm" && operands.size() >= 6) {
                // The last six operands form the new matrix, applied before the current one, as
                // PDF concatenates cm.
                const qsizetype n = operands.size();
                ctm = times({operands[n - 6], operands[n - 5], operands[n - 4], operands[n - 3], operands[n - 2],
                             operands[n - 1]},
                            ctm);
            } else if (t == "Do") {
                // Do draws the unit square under the current matrix, so its corners (0,0) and
                // (1,1) give the box. Example: "100 0 0 50 72 720 cm" on an 842-point page at 72
                // dpi gives x 72 to 172 and y 72 to 122 from the top.
                const double x0 = ctm[4], y0 = ctm[5];
                const double x1 = ctm[0] + ctm[2] + ctm[4], y1 = ctm[1] + ctm[3] + ctm[5];
                out << QRectF(QPointF(std::min(x0, x1) * k, (pageHeight - std::max(y0, y1)) * k),
                              QPointF(std::max(x0, x1) * k, (pageHeight - std::min(y0, y1)) * k));
            }
            operands.clear();
        }
    }
    return out;
}

QList<Font> fonts(const QString& pdf)
{
    QList<Font> out;
    const QStringList lines = run("pdffonts", {pdf}).split('\n');
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() < 5)
            continue;
        // name type... encoding emb sub uni object ID: emb is the fifth field from the end.
        const QString name = f[0].contains('+') ? f[0].section('+', 1) : f[0];
        // A subset font's prefix, up to its '+', is dropped from the name. Emb is counted from the
        // end of the row, so a type of several words does not shift it.
        out.append({name, f[f.size() - 5] == "yes"});
    }
    return out;
}

double psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        qFatal("psnr of pictures of different sizes");
    // The pictures are compared in grey only when both are grey, otherwise in RGB, byte by byte
    // across the width, leaving out any row padding.
    const bool grey = a.isGrayscale() && b.isGrayscale();
    const QImage::Format format = grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    const QImage x = a.convertToFormat(format), y = b.convertToFormat(format);
    const int bytes = a.width() * (grey ? 1 : 3);
    double sum = 0;
    for (int row = 0; row < a.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < bytes; ++i)
            sum += double(p[i] - q[i]) * (p[i] - q[i]);
    }
    const double mse = sum / (double(bytes) * a.height());
    // PSNR = 10·log10(255²/MSE): a mean squared error of 1 gives about 48.1 dB, and identical
    // pictures, whose MSE is 0, get 99.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace PdfCheck
