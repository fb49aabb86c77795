/*
 * Keeps one process-wide print output, created on first use and replaceable by install, and
 * implements the program's default output. Printing goes to PdfPrint::submit, both directly and
 * from the preview, whose print button is rewired to that same call. Preview renders the layout
 * through Qt's preview dialog, and choosePrinter lists the CUPS printers. printAsSet fills in
 * quality and colour from the settings before printing, and turns a failed print into a message.
 */
#include "shell/ui/printoutput.h"

#include "platform/cupsjob.h"
#include "platform/dberror.h"
#include "shell/dialogs.h"
#include "shell/pdfprint.h"
#include "shell/ui/guard.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPrinter>
#include <QVBoxLayout>

#include <memory>

namespace {

std::unique_ptr<PrintOutput>& slot()
{
    // The owned output lives in a function-local static and is made on the first call.
    static std::unique_ptr<PrintOutput> output;
    return output;
}

// The preview's print button prints the program's PDF of the page on the default printer, as a
// print does, instead of Qt's own rendering through its print dialog.
void printFromPreview(QPrintPreviewDialog& dialog, const PrintLayout& layout)
{
    const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    // The print action is found among the dialog's children by its translated caption.
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() != caption)
            continue;
        // Its connections to the dialog are cut, so Qt's own print path no longer runs.
        QObject::disconnect(action, nullptr, &dialog, nullptr);
        // The captured references hold because preview keeps the dialog and the layout alive while
        // exec runs.
        QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &layout] {
            bool printed = false;
            guarded([&layout, &printed] {
                PdfPrint::submit(layout);
                printed = true;
            });
            // printed is set only after submit returns, so a job that does not finish leaves the
            // preview open.
            if (printed)
                dialog.accept();
        });
    }
}

} // namespace

PrintOutput& PrintOutput::current()
{
    // Creates the default output only when nothing was installed.
    if (!slot())
        slot() = std::make_unique<QtPrintOutput>();
    return *slot();
}

void PrintOutput::install(PrintOutput* output)
{
    // reset deletes the previous output, so a reference taken from current() earlier must not be
    // kept across an install.
    slot().reset(output);
}

void preparePrinter(QPrinter& printer, const PrintLayout& layout)
{
    // Positions are measured from the paper's corner: the printer must not move them inwards.
    printer.setFullPage(true);
    printer.setPageOrientation(layout.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(layout.colorOption == PrintLayout::kColour ? QPrinter::Color : QPrinter::GrayScale);
    // A quality of 0 or less keeps the printer's own resolution.
    if (layout.quality > 0)
        printer.setResolution(layout.quality);
}

void printToPdf(const PrintLayout& layout, const QString& path)
{
    PdfPrint::write(layout, path);
}

void printAsSet(PrintLayout layout, const Settings& settings)
{
    // The layout is a copy, so these settings never reach the caller's layout; pictures get the
    // same resolution as the print.
    layout.quality = settings.prnQrt();
    layout.pictureDpi = layout.quality;
    layout.colorOption = settings.color() ? PrintLayout::kColour : PrintLayout::kMonochrome;
    try {
        PrintOutput::current().print(layout);
    } catch (const AppError&) {
        Dialogs::current().message("출력할 프린터 상태가 올바르지 않습니다!");
    }
}

void QtPrintOutput::print(const PrintLayout& layout)
{
    PdfPrint::submit(layout);
}

void QtPrintOutput::preview(const PrintLayout& layout, QWidget* owner, QSize windowSize)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, layout);
    QPrintPreviewDialog dialog(&printer, owner);
    if (windowSize.isValid())
        dialog.resize(windowSize);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&layout](QPrinter* target) {
        // The preview paints with Qt's painter on the high-resolution printer, while an actual
        // print sends the PDF.
        guarded([&] { layout.render(*target); });
    });
    printFromPreview(dialog, layout);
    dialog.exec();
}

QString QtPrintOutput::choosePrinter(QWidget* owner)
{
    // A server that does not answer lists no printer; the picker says why instead.
    CupsJob::Printers printers;
    QString unreachable;
    try {
        printers = CupsJob::printers();
    } catch (const AppError& e) {
        // The error text is kept and shown in the dialog, so the picker still opens.
        unreachable = e.message();
    }
    QDialog dialog(owner);
    dialog.setWindowTitle("프린터 설정");
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QComboBox(&dialog);
    list->addItems(printers.names);
    // The default printer is preselected when it is among the names.
    list->setCurrentText(printers.defaultName);
    auto* caption = new QLabel("프린터 :", &dialog);
    caption->setBuddy(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(caption);
    layout->addWidget(list);
    if (!unreachable.isEmpty())
        layout->addWidget(new QLabel(unreachable, &dialog));
    layout->addWidget(buttons);
    // With no printers, OK is disabled, so only Cancel can close the picker, and it returns an
    // empty text.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!printers.names.isEmpty());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return list->currentText();
}
