/*
 * Builds the registration window as a splitter, with the image viewer on the left. On the right
 * sit the tab pages, the run panel and the print row. The front page is always present. The
 * attachment and index-sheet pages are added only when the description has those panels, and they
 * reach the view through callbacks assigned here. With Markers the viewer is wrapped with the
 * loading bar, and the print row gets a capture checkbox.
 */
#include "drawings/ui/drawing_insertu.h"

#include "drawings/ui/attachmentlistpanel.h"
#include "drawings/ui/drawingfrontpanel.h"
#include "drawings/ui/indexsheetentrypanel.h"
#include "drawings/ui/pageloading.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/verticalscroll.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"
#include "viewer/viewerhost.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

// The form of the registration windows: the panels, the run buttons and the print row.

using FormKit::button;

void DrawingInsert::buildWindow()
{
    resize(1280, 900);
    // The same viewer is kept in m_view.viewer and passed to ViewFormOutput, so viewing and
    // printing act on one pane.
    ImageViewerPane* viewer = m_view.viewer = new ImageViewerPane(viewerBehaviour(), this);
    m_output = new ViewFormOutput(this, viewer, ViewFormOutput::Config{});
    connect(viewer, &ImageViewerPane::capturePrintRequested, this, guard([this] { CapturePrint(); }));

    sel = new QTabWidget(this);
    sel->setObjectName("sel");
    // The front panel must exist before buildBackPanels, which assigns its attachmentsListed and
    // drawingShownAgain callbacks.
    m_front = new DrawingFrontPanel(m_view, sel);
    // The lot entry is dense: on a short screen it scrolls, and the run panel stays in sight below.
    sel->addTab(new VerticalScroll(m_front, sel), "앞면");
    buildBackPanels();

    m_runPanel = new QGroupBox("실행", this);
    m_runPanel->setObjectName("Panel_run");
    auto* registerButton = button("suiButton1", "등록", m_runPanel);
    auto* restart = button("suiButton2", "신규", m_runPanel);
    auto* closeButton = FormKit::closeButton("closeButton", this, m_runPanel);
    connect(registerButton, &QPushButton::clicked, this, guard([this] { RegisterBundle(); }));
    connect(restart, &QPushButton::clicked, this, guard([this] { suiButton2Click(); }));
    auto* runRow = new QHBoxLayout(m_runPanel);
    runRow->addWidget(registerButton);
    runRow->addWidget(restart);
    runRow->addWidget(closeButton);
    // Tab index 2 exists only when both back pages are added, and it is then the index-sheet page.
    // The run panel is hidden there and shown on every other page.
    connect(sel, &QTabWidget::currentChanged, this, [this](int page) { m_runPanel->setVisible(page != 2); });

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(sel, 1);
    rightColumn->addWidget(m_runPanel);
    rightColumn->addLayout(buildPrintRow());
    auto* split = new QSplitter(this);
    // Only kinds with Markers get the viewer wrapped with m_view.bar; the others put the bare
    // viewer in the splitter.
    split->addWidget(m_desc.has(DrawingPanel::Markers) ? PageLoading::viewWithBar(viewer, m_view.bar, this) : viewer);
    split->addWidget(right);
    // Extra width goes to the viewer side.
    split->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

// The tabs behind the front, each where the kind has it.
void DrawingInsert::buildBackPanels()
{
    if (m_desc.has(DrawingPanel::Attachments)) {
        m_attachments = new AttachmentListPanel(sel);
        m_attachments->pickFile = [this] { return m_view.pickFile(); };
        // A listed attachment is shown at 100% with the bar starting at 60; a newly picked file
        // keeps the zoom the clerk had.
        m_attachments->showFile = [this](const QString& file, bool listed) {
            return listed ? m_view.show(file, RegistrationView::ZoomAfter::HundredPercent, 60)
                          : m_view.show(file, RegistrationView::ZoomAfter::Kept);
        };
        m_attachments->lotsListed = [this] { return m_front->hasLots(); };
        m_attachments->pickedDrawing = [this] { return m_view.pickedDrawing; };
        m_attachments->attachmentShown = [this] { m_view.attachmentShown = true; };
        // The link runs both ways. The front asks whether attachments are listed, and showing the
        // drawing again clears the attachment pick.
        m_front->attachmentsListed = [this] { return !m_attachments->isEmpty(); };
        m_front->drawingShownAgain = [this] { m_attachments->clearPick(); };
        sel->addTab(m_attachments, "뒷면, 첨부서류");
    }
    if (m_desc.has(DrawingPanel::IndexSheets)) {
        // The index-sheet page gets the module, the description, the archive root and the viewer,
        // and picks and shows files through the callbacks set below.
        m_indexSheets = new IndexSheetEntryPanel(module(), m_desc, m_archiveRoot, m_view.viewer, sel);
        m_indexSheets->pickFile = [this] { return m_view.pickFile(); };
        m_indexSheets->showPicked = [this](const QString& file) {
            return m_view.show(file, RegistrationView::ZoomAfter::Kept);
        };
        sel->addTab(m_indexSheets, "색인표");
    }
}

// "출력": the drawing window prints the captured view while " 캡쳐출력" is ticked, otherwise the page.
QLayout* DrawingInsert::buildPrintRow()
{
    // The row is returned without a parent; buildWindow's addLayout takes ownership.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (m_desc.has(DrawingPanel::Markers)) {
        // capck exists only for Markers kinds; CapturePrint uses a null capck to choose the plain
        // capture print.
        capck = new QCheckBox(" 캡쳐출력", this);
        capck->setObjectName("capck");
        row->addWidget(capck);
    }
    auto* print = button("suiButton3", "출력", this);
    connect(print, &QPushButton::clicked, this, guard([this] { CapturePrint(); }));
    row->addWidget(print);
    return row;
}
