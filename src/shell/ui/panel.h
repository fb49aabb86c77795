#pragma once
#include <QString>

// What every panel a window places answers, whether it is drawn as a framed group box, a tab's
// page or a plain column: the caption the window shows it under (its frame's title or its tab's
// label) and how it goes back to empty when the window starts over. A window places its panels
// and calls these; it never asks which panel it holds. A base beside the widget rather than a
// widget itself, because panels are group boxes and plain widgets alike.
class Panel {
public:
    virtual ~Panel() = default;
    virtual QString caption() const = 0;
    virtual void clear() = 0;
};
