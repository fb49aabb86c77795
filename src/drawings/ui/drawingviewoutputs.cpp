/*
 * Builds the "출력" group of the viewing windows. The first row holds the print button and, where
 * the kind offers it, the screen-ratio checkbox. The ViewFormOutput's buttons follow two per row.
 * The last row holds either the CAD button or the minimise and close buttons. outputsOf lets the
 * kind choose which export operations exist and the object names they carry. The print and CAD
 * buttons only emit signals; the window owning the group does the actual work.
 */
#include "drawings/ui/drawingviewoutputs.h"

#include "drawings/drawingkind.h"
#include "shell/ui/formkit.h"
#include "viewer/ui/viewformoutput.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

// The output buttons of the view, by the kind's own component names.
ViewFormOutput::Config outputsOf(const DrawingDescription& kind)
{
    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config outputs;
    // Kinds that send to CAD get SaveImageAs and no not-found message. Other kinds get ImageToWord
    // and a message built from the kind's noun. The same operation carries a different object name
    // per branch, for example CapturePrint is suiButton3 in one and suiButton7 in the other.
    if (kind.sendsToCad) {
        outputs.buttons = {{Op::CapturePrint, "suiButton3"}, {Op::CaptureSave, "suiButton10"},
                           {Op::CaptureToWord, "suiButton7"}, {Op::SaveImageAs, "suiButton1"},
                           {Op::ChangePrinter, "suiButton15"}};
    } else {
        outputs.buttons = {{Op::CapturePrint, "suiButton7"}, {Op::CaptureSave, "suiButton12"},
                           {Op::CaptureToWord, "suiButton10"}, {Op::ImageToWord, "suiButton11"},
                           {Op::ChangePrinter, "suiButton15"}};
        outputs.notFoundMessage = kind.noun + "를 찾을 수 없습니다! 담당자에게 문의하십시오.";
    }
    return outputs;
}

} // namespace

QPushButton* minimiseProgramButton(QWidget* parent)
{
    auto* minimise = new QPushButton("최소화", parent);
    minimise->setObjectName("minimiseApplication");
    // Minimises each top-level widget that is visible at the moment of the click; hidden ones are
    // left untouched.
    QObject::connect(minimise, &QPushButton::clicked, minimise, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->showMinimized();
    });
    return minimise;
}

DrawingViewOutputs::DrawingViewOutputs(const DrawingDescription& kind, ImageViewerPane* viewer, QWidget* window,
                                       std::function<QString()> storedFile)
    : QGroupBox("출력", window)
{
    auto* grid = new QGridLayout(this);
    auto* printButton = new QPushButton(kind.printCaption, this);
    printButton->setObjectName("suiButton13");
    connect(printButton, &QPushButton::clicked, this, &DrawingViewOutputs::printAsked);
    grid->addWidget(printButton, 0, 0);
    if (kind.printsToScreenRatio) {
        scprnck = new QCheckBox("□출력", this);
        scprnck->setObjectName("scprnck");
        scprnck->setToolTip("화면비율에 맞게 출력");
        grid->addWidget(scprnck, 0, 1);
    }
    ViewFormOutput::Config outputs = outputsOf(kind);
    outputs.storedFile = std::move(storedFile);
    // The ViewFormOutput is created against window rather than this group; only its buttons are
    // laid into this group's grid below.
    m_output = new ViewFormOutput(window, viewer, outputs);
    const QList<QToolButton*> buttons = m_output->buttons();
    // Buttons fill two columns starting at row 1. Five buttons land at (1,0), (1,1), (2,0), (2,1)
    // and (3,0).
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons[i], 1 + i / 2, i % 2);
    // With five buttons, next = 2 + 5/2 = 4, the row just after the last button row.
    const int next = 2 + int(buttons.size()) / 2;
    if (kind.sendsToCad) {
        auto* cad = new QPushButton("MicroStation", this);
        cad->setObjectName("suiButton2");
        cad->setToolTip("MicroStation으로 보내기");
        connect(cad, &QPushButton::clicked, this, &DrawingViewOutputs::sendToCadAsked);
        grid->addWidget(cad, next, 0);
    } else {
        auto* minimise = minimiseProgramButton(this);
        auto* closeButton = FormKit::closeButton("suiButton1", window, this);
        grid->addWidget(minimise, next, 0);
        grid->addWidget(closeButton, next, 1);
    }
}

bool DrawingViewOutputs::printsToScreenRatio() const
{
    // Stays false for kinds without the checkbox, because scprnck is then never created and
    // remains null.
    return scprnck && scprnck->isChecked();
}
