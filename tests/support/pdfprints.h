#pragma once
#include "shell/printlayout.h"
#include "shell/ui/printoutput.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// The tests' stand-in for the printer and the preview: each page sent to the printer or shown in
// the preview is written to a PDF file of its own by printToPdf, the program's own PDF of a
// print, and kept with its layout. Nothing blocks and no paper is used.
class PdfPrints : public PrintOutput {
public:
    struct Job {
        QString kind;          // "print" or "preview"
        PrintLayout layout;
        QString pdf;
        QSize previewSize;
    };

    // Installs a fresh stand-in writing into folder; returns it (owned by the PrintOutput slot).
    static PdfPrints* install(const QString& folder);

    QList<Job> jobs;
    bool failPrints = false;               // print() throws as a printer without paper does
    QStringList chosenPrinters;            // answers of the printer picker; none left: cancelled

    void print(const PrintLayout& layout) override;
    void preview(const PrintLayout& layout, QWidget* owner, QSize windowSize) override;
    QString choosePrinter(QWidget* owner) override;

    // Whether the owner window was disabled while the preview was up (the capture print).
    QList<bool> ownerDisabledDuringPreview;

private:
    QString m_folder;
    void write(const QString& kind, const PrintLayout& layout, QSize size);
};

// What the poppler tools read from a PDF file.
namespace PdfCheck {

QString text(const QString& pdf);              // pdftotext -layout, whitespace runs made single blanks
int pageCount(const QString& pdf);
QSizeF pageSizePoints(const QString& pdf);     // of the first page

struct Image {
    int width = 0;
    int height = 0;
    QString color;      // "rgb", "gray", ...
    int bitsPerComponent = 0;
    QString encoding;   // "jpeg", "image" (flate or none), ...
    int ppiX = 0;       // pixels per inch on the page
    int ppiY = 0;
    int channels = 0;   // 1 for grey, 3 for colour
};
QList<Image> images(const QString& pdf);      // pdfimages -list

// How received differs from expected in what a printer makes of it: the pages, their size, and
// each picture's pixels, encoding and pixels per inch. Empty when they agree.
QString differences(const QString& received, const QString& expected);

// The first page as poppler draws it at dpi with cairo (pdftocairo), grey or in colour.
QImage render(const QString& pdf, int dpi, bool grey);

// Where the first page's content stream draws its pictures: each picture's unit square as the
// page's transformations place it, in pixels at dpi from the page's top-left corner.
QList<QRectF> picturePlaces(const QString& pdf, int dpi);

struct Font {
    QString name;       // without the subset tag
    bool embedded = false;
};
QList<Font> fonts(const QString& pdf);         // pdffonts

// Peak signal-to-noise ratio of two pictures of one size, over their grey or RGB values, in dB.
double psnr(const QImage& a, const QImage& b);

} // namespace PdfCheck
