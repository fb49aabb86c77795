#include "shell/ui/printoutput.h"

#include "platform/dberror.h"
#include "shell/dialogs.h"
#include "shell/pdfprint.h"
#include "shell/ui/guard.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <memory>

namespace {

std::unique_ptr<PrintOutput>& slot()
{
    static std::unique_ptr<PrintOutput> output;
    return output;
}

// Qt's PDF writer, which every Linux printer goes through, stores the pictures of a grey print
// uncompressed; in colour it stores them as JPEG. The picture is neutral grey by then, so the
// printer's colour mode is switched for that one picture only.
void renderOnPrinter(const PrintLayout& layout, QPrinter& printer)
{
    const QPrinter::ColorMode mode = printer.colorMode();
    layout.render(printer, [&printer, mode](bool colour) {
        printer.printEngine()->setProperty(QPrintEngine::PPK_ColorMode, colour ? QPrinter::Color : mode);
    });
}

} // namespace

PrintOutput& PrintOutput::current()
{
    if (!slot())
        slot() = std::make_unique<QtPrintOutput>();
    return *slot();
}

void PrintOutput::install(PrintOutput* output)
{
    slot().reset(output);
}

void preparePrinter(QPrinter& printer, const PrintLayout& layout)
{
    // Positions are measured from the paper's corner: the printer must not move them inwards.
    printer.setFullPage(true);
    printer.setPageOrientation(layout.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setColorMode(layout.colorOption == PrintLayout::kColour ? QPrinter::Color : QPrinter::GrayScale);
    if (layout.quality > 0)
        printer.setResolution(layout.quality);
}

void printToPdf(const PrintLayout& layout, const QString& path)
{
    PdfPrint::write(layout, path);
}

void printAsSet(PrintLayout layout, const Settings& settings)
{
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
    // A printer made now takes the default printer as it stands, so a choice made a moment ago
    // applies.
    QPrinter printer(QPrinter::HighResolution);
    if (!printer.isValid() || printer.printerName().isEmpty())
        throw AppError("출력할 프린터 상태가 올바르지 않습니다!");
    preparePrinter(printer, layout);
    printer.setDocName(layout.name());
    renderOnPrinter(layout, printer);
}

void QtPrintOutput::preview(const PrintLayout& layout, QWidget* owner, QSize windowSize)
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, layout);
    QPrintPreviewDialog dialog(&printer, owner);
    if (windowSize.isValid())
        dialog.resize(windowSize);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&layout](QPrinter* target) {
        guarded([&] { layout.render(*target); });
    });
    dialog.exec();
}

QString QtPrintOutput::choosePrinter(QWidget* owner)
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    QDialog dialog(owner);
    dialog.setWindowTitle("프린터 설정");
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QComboBox(&dialog);
    list->addItems(printers);
    list->setCurrentText(QPrinterInfo::defaultPrinterName());
    auto* caption = new QLabel("프린터 :", &dialog);
    caption->setBuddy(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(caption);
    layout->addWidget(list);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!printers.isEmpty());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return list->currentText();
}
