/*
 * Handles a viewing window's print button and names the settings file its output actions read.
 * PrintDrawingClick takes the rule from the pane's config and stops on an empty page, or on an
 * empty list when the rule needs rows. It may ask the large-print question, then lays out either
 * the stored file or the pane's page saved to scratch, and prints it. Only errors thrown by the
 * print itself can become a message.
 */
#include "viewer/ui/drawingprintui.h"

#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "shell/dialogs.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/printoutput.h"
#include "viewer/ui/imageviewerpane.h"

#include <QComboBox>
#include <QWidget>

namespace {

// An attachment kind, when set, overrides the rule: only the back-side kind asks.
bool asks(const DrawingPrint::Rule& rule, const DrawingPrintClick& click)
{
    // An attachment other than the back of the drawing prints without the question.
    if (click.attachmentKind)
        return *click.attachmentKind == DrawingPrint::kBackSide;
    return rule.asks;
}

QString fileToPrint(ImageViewerPane* pane, const DrawingPrint::Rule& rule, const DrawingPrintClick& click)
{
    using Source = DrawingPrint::Rule::Source;
    // The viewed page is saved to scratch and printed when the rule says so, or when the rule
    // prefers an edited page and the pane has one.
    const bool viewed = rule.source == Source::ViewedPage
                        || (rule.source == Source::EditedOrStored && pane->modifiedOutput());
    if (!viewed)
        return click.file;
    pane->SavePageToScratch();
    return pane->scratchImagePath();
}

} // namespace

// With no main state found for the pane, the file in the pane's program folder is used; appDir
// always ends in a slash.
QString viewerSettingsFile(const ImageViewerPane* pane)
{
    if (const MainState* main = ChildWindow::stateOf(pane))
        return main->IniFileName;
    return pane->appDir() + "zovizez.ini";
}

void PrintDrawing(const QString& file, QSize pageSize, const DrawingPrint::Options& options)
{
    PrintOutput::current().print(DrawingPrint::layoutFile(file, pageSize, options));
}

void PrintDrawingClick(ImageViewerPane* pane, const DrawingPrintClick& click, const QString& title)
{
    const DrawingPrint::Rule rule = DrawingPrint::Rule::of(pane->config());
    if (pane->isEmpty() || (rule.needsListRows && !click.listHasRows))
        return;
    DrawingPrint::Options options =
        DrawingPrint::optionsFor(rule, RunSettings(viewerSettingsFile(pane)).settings, click.documentKind);
    if (asks(rule, click) && !Dialogs::current().question(DrawingPrint::kLargePrintQuestion, "확인"))
        return;
    const QString file = fileToPrint(pane, rule, click);
    if (file.isEmpty())
        return;
    if (rule.ratioOption && click.ratioTicked && pane->ScaleCombo)
        options.scalePercent = DrawingPrint::ratioPercent(pane->ScaleCombo->currentText());
    // Laying out runs outside the try, so an unreadable file always reaches the caller, even under
    // a rule that reports printer failures.
    PrintLayout layout = DrawingPrint::layoutFile(file, pane->page().size(), options);
    layout.jobTitle = !title.isEmpty() ? title : pane->window()->windowTitle() + " 도면 출력";
    try {
        PrintOutput::current().print(layout);
    } catch (const AppError&) {
        if (!rule.reportsPrinterFailure)
            throw;
        Dialogs::current().message(DrawingPrint::kPrinterFailure);
    }
}
