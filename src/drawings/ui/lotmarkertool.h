#pragma once
#include <QObject>
#include <QPoint>
#include <QString>

class ImageViewerPane;
class QLineEdit;
class QPushButton;
class QWidget;

// The marker of a lot placed on the drawing by hand, in the windows of a kind that has markers:
// "마커" puts a pending marker at the centre of the view, the clerk drags it onto the lot and its
// centre in image pixels shows in the two boxes until it is burnt into the shown picture or
// cancelled (a cancelled tool of the view ends it too). The owner decides what a marker is for
// and places the buttons and boxes; the tool keeps the marker's state.
class LotMarkerTool : public QObject {
    Q_OBJECT
public:
    struct Names {
        QString start;   // "마커"
        QString apply;   // "적용"
    };
    LotMarkerTool(ImageViewerPane* viewer, const Names& names, QWidget* parent);

    QPushButton* startButton() const { return m_start; }
    QPushButton* applyButton() const { return m_apply; }
    QLineEdit* xBox() const { return vx; }
    QLineEdit* yBox() const { return vy; }

    bool isPending() const { return m_pending; }
    // The pending marker has been placed: both boxes hold its centre.
    bool isPlaced() const;
    // A pending marker labelled with the lot, at the centre of the view; the view stops panning.
    void start(const QString& label);
    // Burns the pending marker into the shown picture and answers its centre in image pixels; it
    // is no longer pending, its centre stays in the boxes until end().
    QPoint burnIn();
    // No marker pending; the boxes emptied.
    void end();

private:
    ImageViewerPane* m_viewer;
    bool m_pending = false;
    QPushButton* m_start = nullptr;
    QPushButton* m_apply = nullptr;
    QLineEdit* vx = nullptr;
    QLineEdit* vy = nullptr;
};
