#pragma once
#include "viewer/pagecanvas.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QSizeF>

#include <memory>
#include <vector>

class PageBuild;

// The page a viewer shows: its pixels, the downscaled copies that zoomed-out views are painted
// from, and the loading of pages. The window's thread only reads the header; the page is
// decoded on a worker straight into the page storage (the process's page block, or else kept
// from the page before when it fits), band by band (a TIFF's strips on several threads, which
// also make the zoomed-out copies of their rows), and the view shows the rows decoded so far.
// A large JPEG also shows a reduced first view of the whole sheet, from the per-user cache when
// the file was opened before; such a view is painted before the page's storage is made.
// Every edit first waits for the whole page. Every read of the file is bounded (StoredRead): a
// file server that stops answering ends the opening with its message.
class ViewerPage : public QObject {
    Q_OBJECT
public:
    // Pictures of at least this many pixels are decoded in the background; smaller ones take a
    // few milliseconds (a grainy PNG of this size about 13 ms here) and are there as soon as
    // load returns.
    static constexpr qint64 kBackgroundPixels = 500'000;
    // From this size on a JPEG shows a reduced first view (1/8) while the page is decoded.
    static constexpr qint64 kFirstViewPixels = 12'000'000;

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
    // The view has painted the first view of a page still loading: the page's storage is made
    // and its decoders start only then (or after a moment when no view paints).
    void firstViewShown();
    // Bytes of storage held for the page and its zoomed-out copies, a page still loading included.
    qsizetype storageBytes() const;

    // The page pixels (after waiting for them). Tell pixelsChanged() after painting into them.
    PageCanvas& canvas();
    QImage image();

    // What to paint the page from at a scale: the smallest copy that still has at least one
    // pixel per screen pixel. While the page loads, image holds only the rows of that copy
    // decoded so far (or is null), over the reduced first view as backdrop when there is one.
    // factor is copy pixels per page pixel (of the whole copy, whatever rows image holds).
    struct Source {
        QImage image;
        QSizeF factor;
        bool wholePage = false;
        QImage backdrop;
        QSizeF backdropFactor;
        // The paint covers the whole sheet: the whole page, or the first view beneath.
        bool coversSheet() const { return wholePage || !backdrop.isNull(); }
    };
    Source paintSource(double scale) const;
    int levelCount() const;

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
    struct Opening;
    // What is read of a page before it is shown: its header, and a small page whole.
    static Opening open(const QString& path);
    static void runJob(Job& job, bool background);
    void finishJob(quint64 serial);
    // Takes the decoded page and its copies in and tells the views.
    void showWhole(PageBuild& build);
    // Stops a page still loading; hands back the storage it was decoding into.
    std::vector<PageCanvas> cancelJob();
    void showProgress(quint64 serial);
    int levelFor(double scale) const;
    void rebuildLevels();
    // The storage of the page shown (and of a page still loading): to be decoded into again.
    std::vector<PageCanvas> takeStorage();

    QString m_path;
    QSize m_size;
    PageCanvas m_canvas;
    std::vector<PageCanvas> m_levels;
    QImage m_firstView;
    std::shared_ptr<Job> m_job;
    quint64 m_jobSerial = 0;
    QElapsedTimer m_sinceRepaint;
};
