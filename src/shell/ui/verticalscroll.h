#pragma once
#include <QScrollArea>

// A dense panel that keeps its width and scrolls up and down when the screen is too short for
// it, so that every control in it stays within reach, and brings a control that takes the focus
// into sight; on a tall enough screen it shows whole and no scroll bar appears.
class VerticalScroll : public QScrollArea {
    Q_OBJECT
public:
    explicit VerticalScroll(QWidget* panel, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

private:
    int sideRoom() const;
};
