#pragma once
#include <QImage>
#include <QString>

class PrintLayout;

// The one drawing of a print layout, with cairo: the PDF every print of the system is made of, and
// the same page drawn into a picture for the preview. The page is laid out on the pixel grid of
// the print's resolution (the layout's picture dpi): the picture is reduced once to exactly the
// pixels of its box there, encoded once (JPEG, one channel for grey; CCITT group 4 for 1-bit
// pages) and embedded unchanged on whole pixels; frames and labels are vector drawing and text in
// the label font, embedded in the PDF.
namespace PdfPrint {

// Writes the page as a one-page A4 PDF. Throws AppError when the file cannot be written.
void write(const PrintLayout& layout, const QString& path);

// Prints the page on the default printer (read now, so a choice made a moment ago applies): its
// PDF, written to a temporary folder that goes either way, handed to CUPS as it is. Throws
// AppError when the PDF cannot be made or CUPS refuses the job.
void submit(const PrintLayout& layout);

// The page drawn at dpi on white paper (RGB32, the paper's size at dpi).
QImage page(const PrintLayout& layout, int dpi);

} // namespace PdfPrint
