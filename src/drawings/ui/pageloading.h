#pragma once
#include <QString>

class ImageViewerPane;
class QProgressBar;
class QWidget;
struct DrawingDescription;

// A page put into the viewer the way the drawing windows do it: the zoom shown is remembered, the
// wait picture stands at 100% while the file is read, and the progress bar, where the window has
// one, shows how far the load has come. The bar is hidden again when the loading ends, however it
// ends, so a refused file never leaves it standing.
class PageLoading {
public:
    PageLoading(ImageViewerPane& viewer, QProgressBar* bar);
    ~PageLoading();
    PageLoading(const PageLoading&) = delete;
    PageLoading& operator=(const PageLoading&) = delete;

    void step(int percent);
    // Shows the file once it has passed the picture check; when not, the zoom shown before comes
    // back and AppError gives the reason.
    void load(const QString& file);
    // Back to the zoom shown before the loading began, a typed zoom that is no item of the list
    // included: a clerk who chose a zoom keeps it from file to file.
    void restoreZoom();
    // An item of the zoom list, applied.
    void zoomItem(int index);

    // The view, with the bar under it (hidden until a page loads) where the kind marks its lots on
    // its large drawings; bar receives it, and stays null for another kind.
    static QWidget* viewFor(const DrawingDescription& kind, ImageViewerPane* viewer, QProgressBar*& bar,
                            QWidget* parent);

private:
    ImageViewerPane& m_viewer;
    QProgressBar* m_bar;
    QString m_zoom;
};
