#include "pdfprints.h"

#include "platform/dberror.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>

PdfPrints* PdfPrints::install(const QString& folder)
{
    auto* p = new PdfPrints;
    p->m_folder = folder;
    QDir().mkpath(folder);
    PrintOutput::install(p);
    return p;
}

void PdfPrints::write(const QString& kind, const PrintLayout& layout, QSize size)
{
    const QString pdf = QDir(m_folder).filePath(QString("job%1-%2.pdf").arg(jobs.size()).arg(kind));
    printToPdf(layout, pdf);
    jobs.append({kind, layout, pdf, size});
}

void PdfPrints::print(const PrintLayout& layout)
{
    if (failPrints)
        throw AppError("출력할 프린터 상태가 올바르지 않습니다!");
    write("print", layout, QSize());
}

void PdfPrints::preview(const PrintLayout& layout, QWidget* owner, QSize windowSize)
{
    ownerDisabledDuringPreview << (owner && !owner->isEnabled());
    write("preview", layout, windowSize);
}

QString PdfPrints::choosePrinter(QWidget*)
{
    return chosenPrinters.isEmpty() ? QString() : chosenPrinters.takeFirst();
}

namespace PdfCheck {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString text(const QString& pdf)
{
    return run("pdftotext", {"-layout", pdf, "-"}).simplified();
}

int pageCount(const QString& pdf)
{
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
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
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() < 6 || f[2] != "image")
            continue;
        if (f.size() < 14)
            continue;
        out.append({f[3].toInt(), f[4].toInt(), f[5], f[7].toInt(), f[8], f[12].toInt(), f[13].toInt()});
    }
    return out;
}

QString differences(const QString& received, const QString& expected)
{
    QStringList out;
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

QImage render(const QString& pdf, int dpi, bool grey)
{
    const QString base = pdf + QString(".r%1").arg(dpi);
    QStringList arguments{"-r", QString::number(dpi), "-singlefile", "-f", "1", "-l", "1"};
    arguments << (grey ? "-gray" : "-png") << pdf << base;
    run("pdftoppm", arguments);
    QImage page(base + (grey ? ".pgm" : ".png"));
    if (page.isNull())
        qFatal("pdftoppm left no picture for %s", qPrintable(pdf));
    return page;
}

double psnr(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        qFatal("psnr of pictures of different sizes");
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
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace PdfCheck
