/*
 * Lays out a right-aligned row with a print button and, only for a kind with marker panels, a
 * capture checkbox. print chooses between the output's CapturePrint, its printCapture and a
 * drawing print of the viewer, depending on whether the checkbox exists and whether it is ticked.
 */
#include "drawings/ui/registration/registrationprint.h"

#include "drawings/drawingkind.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "viewer/ui/drawingprintui.h"
#include "viewer/ui/viewformoutput.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

RegistrationPrint::RegistrationPrint(const DrawingDescription& kind, ViewFormOutput* output, ImageViewerPane* viewer,
                                     QWidget* parent)
    : QWidget(parent), m_output(output), m_viewer(viewer)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    if (kind.has(DrawingPanel::Markers)) {
        capck = new QCheckBox(" 캡쳐출력", this);
        capck->setObjectName("capck");
        row->addWidget(capck);
    }
    auto* button = FormKit::button("suiButton3", "출력", this);
    connect(button, &QPushButton::clicked, this, guard([this] { print(); }));
    row->addWidget(button);
}

void RegistrationPrint::print()
{
    // capck is null exactly when the kind lacks markers, so no box means CapturePrint. A ticked
    // box runs printCapture(false); an unticked box prints the viewer's drawing.
    if (!capck)
        m_output->CapturePrint();
    else if (capck->isChecked())
        m_output->printCapture(false);
    else
        PrintDrawingClick(m_viewer, {});
}
