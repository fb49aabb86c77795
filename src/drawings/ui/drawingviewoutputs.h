#pragma once
#include "shell/ui/panel.h"

#include <QGroupBox>

#include <functional>

class ImageViewerPane;
class QCheckBox;
class QPushButton;
class ViewFormOutput;
struct DrawingDescription;

// "출력" of the viewing windows: the drawing print (at the screen's proportions where the kind
// offers it), the capture and export buttons by the kind's own names, and the CAD link, or
// minimising the program and "닫기".
class DrawingViewOutputs : public QGroupBox, public Panel {
    Q_OBJECT
public:
    // storedFile: the drawing of the selected result, as the exports take it.
    DrawingViewOutputs(const DrawingDescription& kind, ImageViewerPane* viewer, QWidget* window,
                       std::function<QString()> storedFile);

    QString caption() const override { return title(); }
    void clear() override {}   // its buttons keep nothing to empty

    ViewFormOutput* output() const { return m_output; }
    bool printsToScreenRatio() const;

signals:
    void printAsked();       // suiButton13
    void sendToCadAsked();   // suiButton2

private:
    ViewFormOutput* m_output = nullptr;
    QCheckBox* scprnck = nullptr;
};

// "최소화": the title-bar button that minimises the whole program, every window of it.
QPushButton* minimiseProgramButton(QWidget* parent);
