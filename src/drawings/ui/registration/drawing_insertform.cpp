/*
 * Lays out a registration window. A splitter holds the viewer's page view on the left and a right
 * column on the right. The right column stacks the tab widget, the run buttons and the print row.
 * The front panel sits in a vertical scroll as the first tab, and DrawingTabs adds the other tabs
 * for the kind. The viewer's capture-print request and the run buttons call the window's handlers
 * through guard.
 */
#include "drawings/ui/registration/drawing_insertu.h"

#include "drawings/ui/registration/drawingfrontpanel.h"
#include "drawings/ui/drawingtabs.h"
#include "drawings/ui/pageloading.h"
#include "drawings/ui/registration/registrationprint.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/verticalscroll.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"
#include "viewer/viewerhost.h"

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
    // The viewer goes into the shared view before the front panel is made, because the panel's
    // marker tool and its clear and show steps work on m_view.viewer.
    ImageViewerPane* viewer = m_view.viewer = new ImageViewerPane(viewerBehaviour(), this);
    auto* output = new ViewFormOutput(this, viewer, ViewFormOutput::Config{});
    connect(viewer, &ImageViewerPane::capturePrintRequested, this, guard([this] { CapturePrint(); }));

    sel = new QTabWidget(this);
    sel->setObjectName("sel");
    m_front = new DrawingFrontPanel(m_view, sel);
    // The lot entry is dense: on a short screen it scrolls, and the run panel stays in sight below.
    m_frontPage = new VerticalScroll(m_front, sel);
    sel->addTab(m_frontPage, m_front->caption());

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
    DrawingTabs::place(sel, DrawingTabs::registrationTabs(m_view, m_archiveRoot, sel), m_runPanel, true);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(sel, 1);
    rightColumn->addWidget(m_runPanel);
    // The print row works over the same output and viewer that the view's capture-print request
    // leads to through CapturePrint.
    m_print = new RegistrationPrint(m_desc, output, viewer, right);
    rightColumn->addWidget(m_print);
    auto* split = new QSplitter(this);
    split->addWidget(PageLoading::viewFor(m_desc, viewer, m_view.bar, this));
    split->addWidget(right);
    // Only the viewer side has a stretch factor, so widening the window widens the image and
    // leaves the right column at its own width.
    split->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}
