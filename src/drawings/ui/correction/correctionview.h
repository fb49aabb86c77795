#pragma once
#include <QString>

class ImageViewerPane;
class OpenDrawing;
class PageLoading;
class QProgressBar;

// The viewer of a correction window as its panels share it: the open drawing is shown there, or
// another image of it (an attachment, an index sheet, a picked file) in its place.
struct CorrectionView {
    OpenDrawing& drawing;
    ImageViewerPane* viewer = nullptr;
    QProgressBar* bar = nullptr;   // under the view while a drawing of the kind loads; null where none
    // The load of the drawing being opened, while it opens: a panel reading its part steps the bar on.
    PageLoading* loading = nullptr;

    // A drawing open and its picture shown: what every change of it asks first.
    bool drawingShown() const;

    enum class ZoomAfter { Kept, Default, PickedFile };
    // Another image shown in the drawing's place behind the wait picture; afterwards the zoom the
    // clerk had, the default zoom, or 60% for a picked file, the box saying so. Whether it loads
    // or not, the drawing is no longer shown.
    void showOther(const QString& file, int barFrom, ZoomAfter zoom) const;
};
