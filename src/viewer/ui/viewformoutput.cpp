/*
 * Builds one action and one text-only tool button for each configured output, and wires each
 * action through guard() to its handler. Every handler except the printer choice is gated on the
 * login role and on its action still being enabled. The capture handlers first call Capture(),
 * which renders the view into an image and writes it to the scratch bitmap. The save, Word and ODT
 * steps then read that scratch file by path, so Capture must run before them. Page exports instead
 * take the stored file of the selected row, and the capture print previews through PrintOutput
 * with the window disabled meanwhile.
 */
#include "viewer/ui/viewformoutput.h"

#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "shell/dialogs.h"
#include "shell/printlayout.h"
#include "shell/toolsfile.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/guard.h"
#include "shell/ui/printoutput.h"
#include "viewer/docexport.h"
#include "viewer/printerchoice.h"
#include "viewer/scratchimage.h"
#include "viewer/storedread.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

using Op = ViewFormOutput::Op;

// Gives the default caption for each operation. ChangePrinter gives an empty string because its
// caption comes from Config::printerCaption. The save dialogs use these defaults as their titles,
// whatever caption a window sets for its button.
QString captionOf(Op op)
{
    switch (op) {
    case Op::CapturePrint: return "화면 캡쳐 출력";
    case Op::CaptureSave: return "화면 캡쳐 저장";
    case Op::CaptureToWord: return "화면 캡쳐 MicroSoft Word로 보내기";
    case Op::ImageToWord: return "MicroSoft Word로 보내기";
    case Op::ImageToHwp: return "한글로 저장";
    case Op::CaptureToHwp: return "화면 캡쳐 한글로 저장";
    case Op::SaveImageAs: return "파일 저장";
    case Op::ChangePrinter: break;
    }
    return {};
}

// A chosen name keeps the dialog's extension when the user typed none.
QString withSuffix(const QString& path, const QString& suffix)
{
    // For example, "scan" becomes "scan.bmp" while "scan.png" is kept as typed, so an extension
    // the user typed wins over the dialog's.
    return QFileInfo(path).suffix().isEmpty() ? path + "." + suffix : path;
}

const QString kHwpFilter = "한글문서 (*.odt)";

// Looks for a non-separator item whose data holds the CapturePrint command value; a pane with no
// pop-up menu has none.
bool hasCapturePrintItem(const ImageViewerPane* pane)
{
    if (!pane->PopupMenu)
        return false;
    for (const QAction* item : pane->PopupMenu->actions())
        if (!item->isSeparator() && item->data().toInt() == int(ViewerCommand::CapturePrint))
            return true;
    return false;
}

} // namespace

// Without a main state to name the settings file, the print falls back to black and white.
bool printInColour(const QWidget* w)
{
    const MainState* main = ChildWindow::stateOf(w);
    if (!main)
        return false;
    return RunSettings(main->IniFileName).settings.color();
}

ViewFormOutput::ViewFormOutput(QWidget* window, ImageViewerPane* pane, Config config)
    : QObject(window), m_window(window), m_pane(pane), m_config(std::move(config))
{
    // A role given in the config wins, then the main window's role; with neither, the member keeps
    // its default of 2, the most restricted.
    if (m_config.loginPower)
        m_loginPower = *m_config.loginPower;
    else if (const MainState* main = ChildWindow::stateOf(window))
        m_loginPower = main->LoginPower;

    for (const auto& [op, name] : m_config.buttons) {
        // A window's own caption overrides the default; the printer choice ignores both and takes
        // printerCaption below.
        const QString caption = m_config.captions.value(op, captionOf(op));
        switch (op) {
        case Op::CapturePrint: addOperation(op, name, caption, [this] { CapturePrint(); }); break;
        case Op::CaptureSave: addOperation(op, name, caption, [this] { CaptureSave(); }); break;
        case Op::CaptureToWord: addOperation(op, name, caption, [this] { CaptureToWord(); }); break;
        case Op::ImageToWord: addOperation(op, name, caption, [this] { ImageToWord(); }); break;
        case Op::ImageToHwp: addOperation(op, name, caption, [this] { ImageToHwp(); }); break;
        case Op::CaptureToHwp: addOperation(op, name, caption, [this] { CaptureToHwp(); }); break;
        case Op::SaveImageAs: addOperation(op, name, caption, [this] { SaveImageAs(); }); break;
        case Op::ChangePrinter:
            addOperation(op, name, m_config.printerCaption, [this] { ChangeDefaultPrinter(); });
            break;
        }
    }

    // The view's pop-up item of the capture print stays the menu's own: a role above 1 loses the
    // capture button but keeps the item, which prints for it as for everyone.
    if (action(Op::CapturePrint) && hasCapturePrintItem(m_pane))
        connect(m_pane, &ImageViewerPane::capturePrintRequested, this,
                guard([this] { printCapture(printInColour(m_window)); }));
}

QAction* ViewFormOutput::addOperation(Op op, const QString& objectName, const QString& caption,
                                      std::function<void()> run)
{
    // The action and its button are both parented to the window, so they live as long as it does.
    auto* a = new QAction(caption, m_window);
    a->setObjectName(objectName + "Action");
    a->setIconText(caption);
    a->setToolTip(caption);
    // The same guarded handler runs from the button, from the action's key and from any direct
    // trigger.
    connect(a, &QAction::triggered, this, guard(std::move(run)));
    // The window holds the action, so that a key given to it works wherever the focus is.
    m_window->addAction(a);
    m_actions.insert(op, a);

    // A tool button shows its action's text and state but not whether it is hidden.
    auto* b = new QToolButton(m_window);
    // The changed signal fires on setVisible as on other action changes, which is how
    // HideOutputButtons also hides the buttons.
    connect(a, &QAction::changed, b, [a, b] { b->setVisible(a->isVisible()); });
    b->setObjectName(objectName);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setDefaultAction(a);
    b->setAccessibleName(caption);
    m_buttons.insert(op, b);
    return a;
}

// Buttons come back in Config::buttons order rather than the map's Op order, so the host lays them
// out as configured.
QList<QToolButton*> ViewFormOutput::buttons() const
{
    QList<QToolButton*> out;
    for (const auto& [op, name] : m_config.buttons)
        out << m_buttons.value(op);
    return out;
}

void ViewFormOutput::HideOutputButtons()
{
    // Roles 0 and 1 keep everything; any other role loses every gated action, and through the
    // changed hook its button too.
    if (permitted(m_loginPower))
        return;
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        if (!gated(it.key()))
            continue;
        it.value()->setVisible(false);
        it.value()->setEnabled(false);
    }
}

bool ViewFormOutput::allowed(Op op) const
{
    // The printer choice is always allowed. A gated operation needs a permitted role and, if it
    // has an action, an enabled one; an operation with no action depends on the role alone.
    if (!gated(op))
        return true;
    const QAction* a = action(op);
    return permitted(m_loginPower) && (!a || a->isEnabled());
}

QImage ViewFormOutput::Capture()
{
    ImageView* view = m_pane->view();
    // For example, an 817 x 617 view gives an 800 x 600 shot; a view 17 pixels or smaller in a
    // side still gets a 1-pixel side through expandedTo.
    const QSize size((view->width() - 17), (view->height() - 17));
    QImage shot(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The fill uses the view's background, so areas the viewport does not cover match the view.
    shot.fill(view->background());
    {
        QPainter p(&shot);
        // The render is drawn at the viewport's offset inside the view and clipped to the shot's
        // size. The painter is scoped so it ends before the image is saved.
        p.drawImage(view->viewport()->geometry().topLeft(), view->render());
    }
    // This scratch bitmap is what CaptureSave and the capture Word and ODT exports read back by
    // path.
    ScratchImage::saveBitmap(shot, m_pane->appDir());
    return shot;
}

void ViewFormOutput::CapturePrint()
{
    if (allowed(Op::CapturePrint))
        printCapture(printInColour(m_window));
}

void ViewFormOutput::printCapture(bool colour)
{
    // When the pane is empty, nothing is captured or previewed and capturePrinted is not emitted.
    if (m_pane->isEmpty())
        return;
    const QImage shot = Capture();
    PrintLayout layout(PrintLayout::Kind::Tprint_w);
    layout.setPicture(shot);
    layout.stretch = false;
    layout.jobTitle = "화면 캡쳐 출력";
    layout.colorOption = colour ? PrintLayout::kColour : PrintLayout::kMonochrome;
    // The window is disabled for the preview and re-enabled on both paths. On an AppError it is
    // re-enabled before rethrowing, so a window without reportPreviewFailure is not left disabled.
    m_window->setEnabled(false);
    try {
        PrintOutput::current().preview(layout, m_window, QSize(800, 600));
    } catch (const AppError&) {
        m_window->setEnabled(true);
        if (!m_config.reportPreviewFailure)
            throw;
        Dialogs::current().message("출력할 프린터 상태가 올바르지 않습니다!");
    }
    m_window->setEnabled(true);
    // This signal is also emitted after a reported failure, since the catch falls through to here.
    emit capturePrinted();
}

void ViewFormOutput::CaptureSave()
{
    if (!allowed(Op::CaptureSave) || m_pane->isEmpty())
        return;
    // The returned image is unused; the scratch file Capture writes is what gets copied.
    Capture();
    const QString chosen = Dialogs::current().saveFile(captionOf(Op::CaptureSave), QString(), "Bitmaps (*.bmp)");
    if (chosen.isEmpty())
        return;
    const QString target = withSuffix(chosen, "bmp");
    // An existing target is removed first because QFile::copy does not overwrite. A failure to
    // remove or to copy raises AppError with the path.
    if (QFile::exists(target) && !QFile::remove(target))
        throw AppError(QString("파일을 덮어쓸 수 없습니다: %1").arg(target));
    if (!QFile::copy(m_pane->scratchImagePath(), target))
        throw AppError(QString("파일을 저장할 수 없습니다: %1").arg(target));
}

void ViewFormOutput::sendScratchToWord()
{
    const QString document = newToolsFile(m_pane->appDir(), "doc", "docx");
    DocExport::writeDocx(m_pane->scratchImagePath(), document);
    // When no program opens the new document, the user is told, with the document's path.
    if (!DocExport::openDocument(document))
        tellNoProgramOpened("MicroSoft Word가 설치되어 있지 않습니다!", document);
}

QString ViewFormOutput::storedFileOrSay(const QString& message) const
{
    const QString file = m_config.storedFile ? m_config.storedFile() : QString();
    // An unset provider, an empty name or a path that is not a file all show the message and
    // return an empty string, which callers treat as stop.
    if (file.isEmpty() || !StoredRead::call<bool>(file, [file] { return QFileInfo(file).isFile(); })) {
        Dialogs::current().message(message);
        return {};
    }
    return file;
}

void ViewFormOutput::CaptureToWord()
{
    if (!allowed(Op::CaptureToWord) || m_pane->isEmpty())
        return;
    if (!Dialogs::current().question("캡쳐된 이미지를 MicroSoft Word의 새로운 문서로 연결하겠습니까?", "확인"))
        return;
    // repaint() paints the viewport synchronously, so the render taken next reflects its current
    // state.
    m_pane->view()->viewport()->repaint();
    Capture();
    sendScratchToWord();
}

void ViewFormOutput::ImageToWord()
{
    if (!allowed(Op::ImageToWord) || m_pane->isEmpty())
        return;
    if (!Dialogs::current().question("선택한 이미지를 MicroSoft Word의 새로운 문서로 연결하겠습니까?", "확인"))
        return;
    const QString stored = storedFileOrSay(m_config.notFoundMessage);
    if (stored.isEmpty())
        return;
    // With modified output on, the page as edited goes to the scratch file; otherwise the stored
    // file is copied as it is.
    if (m_pane->modifiedOutput())
        m_pane->SavePageToScratch();
    else
        m_pane->CopyFileToScratch(stored);
    sendScratchToWord();
}

void ViewFormOutput::saveOdt(const QString& picture, QSizeF sizeMm)
{
    // Cancelling the dialog writes nothing. The title is the ImageToHwp caption for the capture
    // export too.
    const QString chosen = Dialogs::current().saveFile(captionOf(Op::ImageToHwp), QString(), kHwpFilter);
    if (chosen.isEmpty())
        return;
    DocExport::writeOdt(picture, withSuffix(chosen, "odt"), sizeMm);
}

void ViewFormOutput::ImageToHwp()
{
    if (!allowed(Op::ImageToHwp) || m_pane->isEmpty())
        return;
    if (!Dialogs::current().question("선택한 이미지를 한글 문서로 저장하겠습니까?", "확인"))
        return;
    const QString stored = storedFileOrSay("내보낼 서류를 찾을 수 없습니다! 담당자에게 문의하십시오.");
    if (stored.isEmpty())
        return;
    // Sized from the page as the view shows it (a turned page swaps the sides), a tenth of a
    // millimetre a pixel; the document shrinks a page larger than its text area into it.
    const QSize page = m_pane->page().size();
    // For example, 2480 x 3508 pixels gives 248 x 350 mm; the integer division drops the
    // remainder.
    saveOdt(stored, QSizeF(page.width() / 10, page.height() / 10));
}

void ViewFormOutput::CaptureToHwp()
{
    if (!allowed(Op::CaptureToHwp) || m_pane->isEmpty())
        return;
    if (!Dialogs::current().question("캡쳐된 이미지를 한글 문서로 저장하겠습니까?", "확인"))
        return;
    Capture();
    saveOdt(m_pane->scratchImagePath(), QSizeF());
}

void ViewFormOutput::SaveImageAs()
{
    if (!allowed(Op::SaveImageAs) || m_pane->isEmpty())
        return;
    const QString chosen = Dialogs::current().saveFile(captionOf(Op::SaveImageAs), QString(), "JPEG (*.jpg)");
    if (chosen.isEmpty())
        return;
    const QString target = withSuffix(chosen, "jpg");
    // This writes the pane's current page, not a capture, and the writer's error text is added to
    // the AppError.
    QImageWriter writer(target, "jpeg");
    writer.setQuality(90);
    if (!writer.write(m_pane->currentPage()))
        throw AppError(QString("파일을 저장할 수 없습니다: %1\n%2").arg(target, writer.errorString()));
}

void ViewFormOutput::ChangeDefaultPrinter()
{
    const QString printer = PrintOutput::current().choosePrinter(m_window);
    // An empty name means the choice was cancelled, and the default is left unchanged.
    if (printer.isEmpty())
        return;
    PrinterChoice::makeDefault(printer);
}
