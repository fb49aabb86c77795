/*
 * Turns a PrintLayout into a printed page with cairo. write produces a PDF, page paints the same
 * page into a QImage for the preview, and submit writes the PDF into a temporary folder and hands
 * it to CupsJob. write and page both go through drawPage, which works in user units of one pixel
 * at the print's picture dpi. drawPage paints the picture first, then frames and labels scaled by
 * scalePercent. In the PDF the picture is a 1x1 surface carrying JPEG or CCITT G4 bytes; in the
 * preview it is real pixels at the print dpi, scaled to the preview dpi.
 */
#include "shell/pdfprint.h"

#include "platform/cupsjob.h"
#include "platform/dberror.h"
#include "shell/pictureencoding.h"
#include "shell/printlayout.h"
#include "shell/printpixels.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using CairoPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

bool monochromePrint(const PrintLayout& layout)
{
    // Any option but kColour prints monochrome.
    return layout.colorOption != PrintLayout::kColour;
}

// The picture as the page carries it: at most the pixels of its box at the print's resolution
// (never enlarged: a smaller scan keeps its own pixels), grey for a monochrome print, 1-bit
// pages 1-bit.
QImage printedPixels(const PrintLayout& layout, QRect at)
{
    return PrintPixels::forPaper(layout.picture(), at.size(), monochromePrint(layout));
}

// Lines of a label within width: broken between words, as a word-wrapped label does.
QStringList wrappedLines(cairo_t* cr, const QString& text, double width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(' ')) {
        const QString candidate = line.isEmpty() ? word : line + ' ' + word;
        cairo_text_extents_t te;
        cairo_text_extents(cr, candidate.toUtf8().constData(), &te);
        // A word alone on a line is never broken, even when it is wider than width. Empty text
        // gives one empty line.
        if (!line.isEmpty() && te.x_advance > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    lines << line;
    return lines;
}

void drawLabel(cairo_t* cr, const PrintLayout::Part& part, const QRectF& r, double pixelsPerPoint)
{
    // QFontInfo gives the family Qt actually matched for the label font, so cairo asks for that
    // face by name.
    const QByteArray family = QFontInfo(PrintLayout::labelFont(part.pointSize, part.bold)).family().toUtf8();
    cairo_select_font_face(cr, family.constData(), CAIRO_FONT_SLANT_NORMAL,
                           part.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The size is in device units: a 10-point label at 300 dpi is 10*300/72, about 41.7 units.
    cairo_set_font_size(cr, part.pointSize * pixelsPerPoint);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // The first baseline sits one ascent below the top, and each following line moves down by the
    // font's height.
    double baseline = r.top() + fe.ascent;
    for (const QString& line : wrappedLines(cr, part.text, r.width())) {
        const QByteArray utf8 = line.toUtf8();
        cairo_text_extents_t te;
        cairo_text_extents(cr, utf8.constData(), &te);
        double x = r.left();
        if (part.alignment & Qt::AlignHCenter)
            x += (r.width() - te.x_advance) / 2;
        else if (part.alignment & Qt::AlignRight)
            x = r.right() - te.x_advance;
        cairo_move_to(cr, x, baseline);
        cairo_show_text(cr, utf8.constData());
        baseline += fe.height;
    }
}

// The page in user units of one pixel at dpi, from the paper's top-left corner. picture: the
// picture's source, sourceSize large (1 x 1 for the stand-in of an encoded picture), which is
// stretched onto the picture's pixel box; pixels: the size of the picture it stands for.
void drawPage(cairo_t* cr, const PrintLayout& layout, int dpi, cairo_surface_t* picture, QSize sourceSize,
              QSize pixels)
{
    if (picture) {
        // When the picture is not stretched, drawing is clipped to the image box, so any part of
        // the picture outside that box is not painted.
        const QRect at = layout.pixelBox(layout.pictureRectMm(), dpi);
        cairo_save(cr);
        if (!layout.stretch) {
            const QRect box = layout.pixelBox(layout.imageBoxMm(), dpi);
            cairo_rectangle(cr, box.x(), box.y(), box.width(), box.height());
            cairo_clip(cr);
        }
        cairo_translate(cr, at.x(), at.y());
        cairo_scale(cr, double(at.width()) / sourceSize.width(), double(at.height()) / sourceSize.height());
        cairo_set_source_surface(cr, picture, 0, 0);
        // One picture pixel on one device pixel needs no smoothing; anything else does.
        cairo_pattern_set_filter(cairo_get_source(cr),
                                 pixels == at.size() ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // Outlines as the font draws them, unhinted, as PDF renderers draw the embedded font: the
    // preview then shows the labels as the print does.
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> fonts(cairo_font_options_create(),
                                                                                     cairo_font_options_destroy);
    cairo_font_options_set_hint_style(fonts.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fonts.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, fonts.get());
    // Frames and labels are scaled from the paper's corner. The picture was drawn before this save
    // and is not scaled. At 300 dpi, pixelsPerMm is about 11.81.
    const double s = layout.scalePercent / 100.0;
    const double pixelsPerMm = dpi / 25.4;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const PrintLayout::Part& part : layout.parts()) {
        if (!part.enabled)
            continue;
        const QRectF mm = layout.rectMm(part.design);
        const QRectF r(mm.topLeft() * pixelsPerMm, mm.size() * pixelsPerMm);
        if (part.kind == PrintLayout::PartKind::Frame) {
            cairo_set_line_width(cr, PrintLayout::mmOfDesign(PrintLayout::kFramePen) * pixelsPerMm);
            cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
            cairo_stroke(cr);
        } else {
            drawLabel(cr, part, r, dpi / 72.0);
        }
    }
    cairo_restore(cr);
}

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length)
{
    auto* file = static_cast<QFile*>(closure);
    // A short write returns a write error, which cairo keeps as the surface status that write
    // checks after finish.
    return file->write(reinterpret_cast<const char*>(data), length) == qint64(length) ? CAIRO_STATUS_SUCCESS
                                                                                      : CAIRO_STATUS_WRITE_ERROR;
}

void freeBytes(void* bytes)
{
    delete static_cast<QByteArray*>(bytes);
}

// A 1x1 stand-in that carries the encoded picture: cairo embeds the encoded data unchanged and
// keeps no pixels of its own.
SurfacePtr encodedPicture(const QImage& pixels)
{
    SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1), cairo_surface_destroy);
    auto attach = [&s](const char* mime, QByteArray bytes) {
        // The bytes move to the heap so they outlive this call. Cairo owns them from here on and
        // frees them through freeBytes.
        auto* held = new QByteArray(std::move(bytes));
        cairo_surface_set_mime_data(s.get(), mime, reinterpret_cast<const unsigned char*>(held->constData()),
                                    (unsigned long)held->size(), freeBytes, held);
    };
    // 1-bit pictures go as CCITT fax data: K=-1 selects Group 4 coding, and Columns and Rows give
    // the picture's size.
    if (pixels.depth() == 1) {
        attach(CAIRO_MIME_TYPE_CCITT_FAX, PictureEncoding::ccittG4(pixels));
        attach(CAIRO_MIME_TYPE_CCITT_FAX_PARAMS, QString("Columns=%1 Rows=%2 K=-1")
                                                     .arg(pixels.width())
                                                     .arg(pixels.height())
                                                     .toLatin1());
    } else {
        attach(CAIRO_MIME_TYPE_JPEG, PictureEncoding::jpeg(pixels));
    }
    return s;
}

QSize paperPixels(const PrintLayout& layout, int dpi)
{
    // A4 width, 210 mm at 300 dpi, is 2480.31 pixels and becomes 2481. The 1e-6 stops a whole
    // value with a rounding error, such as 2480.0000001, from going up by one.
    const QSizeF mm = layout.paperMm();
    // Whole pixels that cover the paper, as PDF renderers make them.
    return QSize(int(std::ceil(mm.width() / 25.4 * dpi - 1e-6)), int(std::ceil(mm.height() / 25.4 * dpi - 1e-6)));
}

} // namespace

namespace PdfPrint {

void write(const PrintLayout& layout, const QString& path)
{
    const QString failed = QString("출력 파일 %1을(를) 쓸 수 없습니다. 폴더와 디스크 공간을 확인하십시오.").arg(path);
    // One PDF unit is one pixel at this dpi. The picture's pixel box uses the same dpi, so a
    // picture that fills its box exactly is drawn with nearest-neighbour filtering.
    const int dpi = layout.printedPictureDpi();
    SurfacePtr picture(nullptr, cairo_surface_destroy);
    QSize pixelSize;
    if (!layout.picture().isNull()) {
        const QImage pixels = printedPixels(layout, layout.pixelBox(layout.pictureRectMm(), dpi));
        picture = encodedPicture(pixels);
        pixelSize = pixels.size();
    }
    // file is declared before surface, so it is destroyed after it; the stream callback writes
    // through &file until the surface is finished.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(failed);
    // 210 mm is 210/25.4*72, about 595.3 points.
    const QSizeF points = layout.paperMm() / 25.4 * 72;
    SurfacePtr surface(cairo_pdf_surface_create_for_stream(writeToFile, &file, points.width(), points.height()),
                       cairo_surface_destroy);
    {
        // cr lives in its own scope, so it is destroyed before cairo_surface_finish, and its
        // status is checked while it still exists.
        CairoPtr cr(cairo_create(surface.get()), cairo_destroy);
        cairo_scale(cr.get(), 72.0 / dpi, 72.0 / dpi);
        drawPage(cr.get(), layout, dpi, picture.get(), QSize(1, 1), pixelSize);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw AppError(failed);
    }
    // finish writes the rest of the PDF through writeToFile. The surface status then covers every
    // write, and file.error() catches a failure when close flushes.
    cairo_surface_finish(surface.get());
    const bool ok = cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
    file.close();
    if (!ok || file.error() != QFileDevice::NoError)
        throw AppError(failed);
}

QImage page(const PrintLayout& layout, int dpi)
{
    const int printDpi = layout.printedPictureDpi();
    // Format_RGB32 has cairo's RGB24 layout, so cairo draws straight into out's memory. The white
    // fill gives the paper, because cairo paints only what the page draws.
    QImage out(paperPixels(layout, dpi), QImage::Format_RGB32);
    if (out.isNull())
        throw AppError("미리보기 화면을 만들 메모리가 모자랍니다. 다른 프로그램을 닫고 다시 하십시오.");
    out.fill(Qt::white);
    SurfacePtr surface(cairo_image_surface_create_for_data(out.bits(), CAIRO_FORMAT_RGB24, out.width(), out.height(),
                                                           int(out.bytesPerLine())),
                       cairo_surface_destroy);
    QImage pixels;
    SurfacePtr picture(nullptr, cairo_surface_destroy);
    if (!layout.picture().isNull()) {
        // The picture is prepared at the print dpi, as in the PDF, then converted to RGB32 so
        // cairo can read its bits in place. pixels is declared before picture, so its memory
        // outlives that surface.
        pixels = printedPixels(layout, layout.pixelBox(layout.pictureRectMm(), printDpi))
                     .convertToFormat(QImage::Format_RGB32);
        picture.reset(cairo_image_surface_create_for_data(pixels.bits(), CAIRO_FORMAT_RGB24, pixels.width(),
                                                          pixels.height(), int(pixels.bytesPerLine())));
    }
    {
        CairoPtr cr(cairo_create(surface.get()), cairo_destroy);
        // Printing at 300 dpi and previewing at 100 dpi gives a scale of 1/3.
        cairo_scale(cr.get(), double(dpi) / printDpi, double(dpi) / printDpi);
        drawPage(cr.get(), layout, printDpi, picture.get(), pixels.size(), pixels.size());
    }
    // Makes cairo finish its drawing into out's memory before out is returned.
    cairo_surface_flush(surface.get());
    return out;
}

void submit(const PrintLayout& layout)
{
    // The folder and print.pdf are removed when folder goes out of scope, after submitPdf returns.
    QTemporaryDir folder(QDir(QDir::tempPath()).filePath("nuridoc-print-XXXXXX"));
    if (!folder.isValid())
        throw AppError(QString("출력할 문서를 만들 임시 폴더를 만들 수 없습니다: %1\n"
                               "디스크의 빈 공간을 확인한 뒤 다시 출력하십시오.")
                           .arg(QDir::tempPath()),
                       folder.errorString());
    const QString pdf = folder.filePath("print.pdf");
    write(layout, pdf);
    const CupsJob::Options options{layout.landscape(), layout.colorOption == PrintLayout::kColour, layout.quality};
    CupsJob::submitPdf(QString(), pdf, layout.title(), options);
}

} // namespace PdfPrint
