#include "viewer/viewerpage.h"

#include "platform/dberror.h"
#include "viewer/pagedecoder.h"
#include "viewer/pixelops.h"

#include <QMetaObject>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Copies are made down to this size of the longer side.
constexpr int kSmallestLevel = 256;

std::vector<PageCanvas> buildLevels(const PageCanvas& page)
{
    std::vector<PageCanvas> levels;
    const PageCanvas* from = &page;
    while (std::max(from->width(), from->height()) > kSmallestLevel && std::min(from->width(), from->height()) > 1) {
        levels.push_back(PixelOps::halfSize(*from));
        from = &levels.back();
    }
    return levels;
}

} // namespace

struct ViewerPage::Job {
    std::atomic<bool> cancel{false};
    std::thread thread;
    // Written by the thread before it ends, read after it has been joined.
    PageCanvas page;
    std::vector<PageCanvas> levels;
    QString error;
};

ViewerPage::ViewerPage(QObject* parent) : QObject(parent) {}

ViewerPage::~ViewerPage()
{
    cancelJob();
}

void ViewerPage::load(const QString& path)
{
    const PageDecoder::Header header = PageDecoder::readHeader(path);
    if (m_job)
        clear();   // a page still loading has nothing whole to fall back to
    PageDecoder::ensureAllocationLimit(header.size, path);
    const qint64 pixels = header.size.isValid() ? qint64(header.size.width()) * header.size.height() : 0;
    if (pixels < kBackgroundPixels) {
        PageCanvas page = PageDecoder::decode(path);
        m_path = path;
        setCanvas(std::move(page));
        emit completed();
        return;
    }

    // The page shown goes before the new one is decoded, so two large scans are never held at once.
    m_path = path;
    m_size = header.size;
    m_canvas = PageCanvas();
    m_levels.clear();
    m_firstView = QImage();
    startJob(path);
    if (header.type == "jpeg") {
        try {
            m_firstView = PageDecoder::decodeReduced(path, 8);
        } catch (...) {
            clear();
            throw;
        }
    }
    emit changed();
}

void ViewerPage::startJob(const QString& path)
{
    auto job = std::make_shared<Job>();
    m_job = job;
    job->thread = std::thread([this, job, path] {
        try {
            job->page = PageDecoder::decode(path, &job->cancel);
            if (!job->cancel.load())
                job->levels = buildLevels(job->page);
        } catch (const AppError& e) {
            job->error = e.message();
        } catch (const std::exception& e) {
            job->error = QString::fromLocal8Bit(e.what());
        }
        if (!job->cancel.load())
            QMetaObject::invokeMethod(this, [this] { finishJob(); }, Qt::QueuedConnection);
    });
}

void ViewerPage::finishJob()
{
    if (!m_job)
        return;
    std::shared_ptr<Job> job = std::move(m_job);
    job->thread.join();
    if (!job->error.isEmpty() || job->page.isNull()) {
        const QString error = job->error.isEmpty() ? QString("이미지 파일을 읽을 수 없습니다: %1").arg(m_path) : job->error;
        clear();
        emit loadFailed(error);
        return;
    }
    m_canvas = std::move(job->page);
    m_levels = std::move(job->levels);
    m_size = m_canvas.size();
    m_firstView = QImage();
    emit changed();
    emit completed();
}

void ViewerPage::cancelJob()
{
    if (!m_job)
        return;
    m_job->cancel = true;
    m_job->thread.join();
    m_job.reset();
}

void ViewerPage::waitUntilComplete()
{
    finishJob();
}

void ViewerPage::setImage(const QImage& image)
{
    cancelJob();
    setCanvas(PageCanvas::adopt(image));
}

void ViewerPage::setCanvas(PageCanvas canvas)
{
    cancelJob();
    m_canvas = std::move(canvas);
    m_size = m_canvas.size();
    m_firstView = QImage();
    rebuildLevels();
    emit changed();
}

void ViewerPage::clear()
{
    cancelJob();
    m_path.clear();
    m_size = QSize();
    m_canvas = PageCanvas();
    m_levels.clear();
    m_firstView = QImage();
    emit changed();
}

PageCanvas& ViewerPage::canvas()
{
    waitUntilComplete();
    return m_canvas;
}

QImage ViewerPage::image()
{
    return canvas().image();
}

ViewerPage::Source ViewerPage::paintSource(double scale) const
{
    Source s;
    if (m_size.isEmpty())
        return s;
    const auto factorOf = [this](QSize copy) {
        return QSizeF(double(copy.width()) / m_size.width(), double(copy.height()) / m_size.height());
    };
    if (m_job) {
        if (!m_firstView.isNull()) {
            s.image = m_firstView;
            s.factor = factorOf(m_firstView.size());
        }
        return s;
    }
    int level = scale > 0 ? int(std::floor(std::log2(1.0 / scale) + 1e-9)) : 0;
    level = std::clamp(level, 0, int(m_levels.size()));
    const PageCanvas& from = level == 0 ? m_canvas : m_levels[size_t(level - 1)];
    s.image = from.image();
    s.factor = factorOf(from.size());
    s.wholePage = true;
    return s;
}

void ViewerPage::rebuildLevels()
{
    m_levels = buildLevels(m_canvas);
}

void ViewerPage::pixelsChanged()
{
    rebuildLevels();
    emit changed();
}

void ViewerPage::rotate90()
{
    canvas().rotate90();
    for (PageCanvas& level : m_levels)
        level.rotate90();
    m_size = m_canvas.size();
    emit changed();
}

void ViewerPage::rotate180()
{
    canvas().rotate180();
    for (PageCanvas& level : m_levels)
        level.rotate180();
    emit changed();
}

void ViewerPage::adjustBrightness(int delta)
{
    PixelOps::adjustBrightness(canvas(), delta);
    pixelsChanged();
}

void ViewerPage::fill(QColor colour)
{
    PixelOps::fill(canvas(), colour);
    for (PageCanvas& level : m_levels)
        PixelOps::fill(level, colour);
    emit changed();
}
