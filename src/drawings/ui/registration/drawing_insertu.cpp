/*
 * Runs the registration window for one drawing kind. The constructor reads the kind's archive
 * folders and preview setting, builds the window, and resets the front panel to a new series. Most
 * lot and marker handlers forward to the front panel. RegisterBundle checks what the front holds,
 * asks for confirmation, and stores the record, lots, picked drawing and the draft's attachments
 * under the registrant's member code. Closing keeps the last picked folder and the panel's
 * settings.
 */
#include "drawings/ui/registration/drawing_insertu.h"

#include "drawings/drawingentry.h"
#include "drawings/ui/registration/drawingfrontpanel.h"
#include "drawings/ui/registration/registrationprint.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"
#include "shell/ui/refuseentry.h"
#include "shell/ui/runsettings.h"
#include "viewer/ui/imageviewerpane.h"

#include <QCloseEvent>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>

using namespace DrawingRecords;

DrawingInsert::DrawingInsert(const WindowContext& context, DrawingKind kind)
    : ChildWindow(context, DrawingDescription::of(kind).shortName + "_insert",
                  DrawingDescription::of(kind).noun + " 등록"),
      m_desc(DrawingDescription::of(kind))
{
    RunSettings run(this);
    Settings& settings = run.settings;
    const DocKind doc = m_desc.archive;
    // The folder scans are picked from, the archive folder they are stored under, and the preview
    // choice are all read per archive kind, so each kind keeps its own.
    m_view.sourceFolder = settings.openDir(doc);
    m_archiveRoot = settings.saveDir(doc);
    m_view.previewDialog = settings.view(doc);
    // Everything below uses m_view.viewer and m_front, which exist only once the window is built.
    buildWindow();
    m_view.viewer->SelectZoomItem(RegistrationView::hundredPercentItem);
    m_front->restore(settings);
    // The window opens as after "신규": a fresh series, with the year and drawing number as the kind
    // starts them.
    ResetRegistration();
    // The township, survey kind and land category lists are read through the module, so this runs
    // guarded like the handlers.
    guarded([this] { m_front->fillChoosers(); });
    addFunctionKeys();
}

void DrawingInsert::addFunctionKeys()
{
    for (const DrawingFrontPanel::FunctionKey& key : m_front->functionKeys())
        addFunctionKey(key.first, key.second);
    // By the front panel's legend, F10 and F11 zoom the viewer in and out; they are added after
    // the panel's own keys.
    for (int key : {Qt::Key_F10, Qt::Key_F11})
        addFunctionKey(key, [this, key] { m_view.viewer->HandleFunctionKey(key); });
}

void DrawingInsert::firstShow()
{
    guarded([this] { m_front->startEntry(); });
}

void DrawingInsert::closeEvent(QCloseEvent* event)
{
    guarded([this] {
        RunSettings run(this);
        Settings& settings = run.settings;
        // The open folder is rewritten only when a file was picked in this window, so closing
        // without a pick keeps the stored one.
        if (!m_view.lastPickedFolder.isEmpty())
            settings.setOpenDir(m_desc.archive, m_view.lastPickedFolder);
        m_front->keep(settings);
    });
    // The base class gets the event after the settings step, outside the guarded block.
    ChildWindow::closeEvent(event);
}

RegionPicker* DrawingInsert::region() const
{
    return m_front->region();
}

CodeGrid* DrawingInsert::lotList() const
{
    return m_front->lotList();
}

CodeGrid* DrawingInsert::attachmentList() const
{
    // The attachment grid belongs to a tab that DrawingTabs adds, so it is looked up by its object
    // name; findChild gives null when no child is named "xgrid".
    return findChild<CodeGrid*>("xgrid");
}

bool DrawingInsert::markerPending() const
{
    return m_front->markerPending();
}

void DrawingInsert::PickDrawingFile()
{
    m_front->PickDrawingFile();
}

void DrawingInsert::AddLotToList()
{
    m_front->AddLotToList();
}

void DrawingInsert::RemoveLotFromList()
{
    m_front->RemoveLotFromList();
}

void DrawingInsert::StartLotMarker()
{
    m_front->StartLotMarker();
}

void DrawingInsert::ApplyLotMarker()
{
    m_front->ApplyLotMarker();
}

void DrawingInsert::CapturePrint()
{
    m_print->print();
}

void DrawingInsert::RegisterBundle()
{
    // The front page is shown first, so a refusal points at fields the clerk can see.
    sel->setCurrentWidget(m_frontPage);
    const DrawingEntry::Bundle b = m_front->bundle();
    // The current year is passed so the check can judge the entered year against it.
    if (const CheckResult refused = DrawingEntry::registerCheck(m_desc, b, QDate::currentDate().year())) {
        refuseEntry(this, *refused);
        return;
    }
    if (!Dialogs::current().question(m_desc.registerQuestion, "확인"))
        return;

    QList<AttachmentSource> attachments;
    for (const DrawingDraft::ListedAttachment& a : m_view.draft.attachments())
        attachments << AttachmentSource{a.kind, a.file()};
    Tmodule& module = this->module();
    const MainState* state = ChildWindow::stateOf(this);
    // The registrant is either the login code itself or the member code found for the login id;
    // without a main state these fall back to 0 and an empty id.
    const int member = m_desc.registrantIsLoginCode ? (state ? state->LoginCode : 0)
                                                    : P8_Lib::MemberCodeOfId(module, state ? state->LoginId : QString());
    told(Store(module, m_desc.kind, m_archiveRoot)
        .registerBundle(m_front->record(b), m_front->lots(), m_view.draft.pickedDrawing(), attachments, member));
    Dialogs::current().message("등록이 완료되었습니다.");
    // After a registration only the sheet is cleared. Unlike "신규", the year, drawing number and
    // volume number stay for the next sheet of the same series, except where the kind resets the
    // drawing number on every clear.
    ResetAfterRegistration();
    // The focus goes to the pick button ("도면선택"), the first step for the next sheet.
    part<QPushButton>("suiButton7")->setFocus();
}

void DrawingInsert::suiButton2Click()
{
    ResetRegistration();
    part<QPushButton>("suiButton7")->setFocus();
}

// Every reset shows the front again; emptying the front lets go of the draft, and the panels
// behind it follow the draft.
void DrawingInsert::ResetRegistration()
{
    sel->setCurrentWidget(m_frontPage);
    m_front->startNewSeries();
}

void DrawingInsert::ResetAfterRegistration()
{
    sel->setCurrentWidget(m_frontPage);
    m_front->clear();
}
