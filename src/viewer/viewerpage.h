#pragma once
#include "viewer/pagecanvas.h"

#include <QColor>
#include <QObject>
#include <QSizeF>

#include <memory>
#include <vector>

// The page a viewer shows: its pixels, the downscaled copies that zoomed-out views are painted
// from, and the loading of large scans. A large JPEG first shows a reduced decode while the
// whole page is decoded in the background; other large pictures are decoded in the background
// while the view shows the wait picture. Every edit first waits for the whole page.
class ViewerPage : public QObject {
    Q_OBJECT
public:
    // Pictures of at least this many pixels are decoded in the background.
    static constexpr qint64 kBackgroundPixels = 12'000'000;

    explicit ViewerPage(QObject* parent = nullptr);
    ~ViewerPage() override;

    // Opens a picture file. Throws AppError when it cannot be read as a picture. A file whose
    // header is refused leaves the page shown before; a large page is dropped before the new
    // one is decoded, so a failure later on leaves the page empty.
    void load(const QString& path);
    // Shows a picture held in memory.
    void setImage(const QImage& image);
    // Takes new page pixels (the burn-in of layers).
    void setCanvas(PageCanvas canvas);
    // Empties the page (0 x 0).
    void clear();

    bool isEmpty() const { return m_size.isEmpty(); }
    QSize size() const { return m_size; }
    QString fileName() const { return m_path; }
    // The whole page has been decoded.
    bool isComplete() const { return !m_job; }
    void waitUntilComplete();

    // The page pixels (after waiting for them). Tell pixelsChanged() after painting into them.
    PageCanvas& canvas();
    QImage image();

    // What to paint the page from at a scale: the smallest copy that still has at least one
    // pixel per screen pixel, or the reduced first view while the page loads. factor is copy
    // pixels per page pixel; the image is null while nothing can be shown yet.
    struct Source {
        QImage image;
        QSizeF factor;
        bool wholePage = false;
    };
    Source paintSource(double scale) const;
    int levelCount() const { return int(m_levels.size()); }

    void rotate90();
    void rotate180();
    void adjustBrightness(int delta);
    void fill(QColor colour);
    // Rebuilds the downscaled copies and tells the views.
    void pixelsChanged();

signals:
    // The size or the pixels changed: repaint.
    void changed();
    // The whole page of the file last loaded is there.
    void completed();
    // A background decode failed; the page is empty again.
    void loadFailed(const QString& message);

private:
    struct Job;
    void startJob(const QString& path);
    void finishJob();
    void cancelJob();
    void rebuildLevels();

    QString m_path;
    QSize m_size;
    PageCanvas m_canvas;
    std::vector<PageCanvas> m_levels;
    QImage m_firstView;
    std::shared_ptr<Job> m_job;
};
