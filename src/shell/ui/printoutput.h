#pragma once
#include "shell/printlayout.h"
#include "shell/settings.h"

#include <QSize>
#include <QString>

class QPrinter;
class QWidget;

// Where a filled print layout goes: the user's default printer, or the print preview, from which
// the user may print. The program writes the page's PDF and hands it to CUPS, and previews through
// Qt's preview; the tests install a stand-in that writes each page to a PDF file instead, so that
// no dialog blocks and no paper is used. Printing windows reach it through PrintOutput::current().
class PrintOutput {
public:
    virtual ~PrintOutput() = default;

    // Prints the page on the default printer (the one `lpoptions -d` set for the user). Throws
    // AppError when there is no usable printer or the job fails; nothing is printed then.
    virtual void print(const PrintLayout& layout) = 0;
    // Shows the modal preview of the page (windowSize: the preview window's size, or the
    // default); the user prints from it or closes it.
    virtual void preview(const PrintLayout& layout, QWidget* owner, QSize windowSize = QSize()) = 0;
    // The printer picker of the printer choice: the name of the printer the user chose, or an
    // empty text when cancelled.
    virtual QString choosePrinter(QWidget* owner) = 0;

    // The active output; install() takes ownership and replaces the previous one.
    static PrintOutput& current();
    static void install(PrintOutput* output);
};

// Prints at the quality and in the colour the settings hold. A printer that fails is reported
// to the user and the action ends there, as a print is the last step of the windows that call it.
void printAsSet(PrintLayout layout, const Settings& settings);

// Readies a printer for a layout: the page without margins, the layout's colour option and
// print resolution.
void preparePrinter(QPrinter& printer, const PrintLayout& layout);

// Writes the page to a PDF file: the program's own PDF of the print (PdfPrint), which a print
// hands to the printer. Throws AppError when the file cannot be written.
void printToPdf(const PrintLayout& layout, const QString& path);

// The program's output: the page's PDF (printToPdf) sent to the default printer through CUPS,
// CUPS's printers in the picker, and QPrintPreviewDialog, whose print button sends the same PDF.
class QtPrintOutput : public PrintOutput {
public:
    void print(const PrintLayout& layout) override;
    void preview(const PrintLayout& layout, QWidget* owner, QSize windowSize) override;
    QString choosePrinter(QWidget* owner) override;
};
