#include "viewer/viewerpage.h"

#include "platform/dberror.h"
#include "viewer/firstviewcache.h"
#include "viewer/jpegpages.h"
#include "viewer/pagebuild.h"
#include "viewer/pagedecoder.h"
#include "viewer/pixelops.h"
#include "viewer/scanbytes.h"
#include "viewer/storedread.h"
#include "viewer/tiffpages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// The view is repainted at most this often while bands come in: each repaint costs the window
// a few milliseconds, and a band is 64 rows of a page of thousands.
constexpr int kRepaintMs = 40;

// The copy of a page that is 1/8 of its size, the size of a first view.
constexpr int kFirstViewLevel = 3;

// How long a first view from the cache holds the page's storage and decoders back, waiting for
// the view to paint it: making hundreds of megabytes of fresh storage and starting every decoder
// slows the window's own painting down, while the view from the cache is ready at once.
constexpr int kFirstViewPaintMs = 50;

// The copies of a whole page, in the storage of the copies before where it fits (each step of
// the brightness makes them again).
std::vector<PageCanvas> buildLevels(const PageCanvas& page, std::vector<PageCanvas> before)
{
    const std::vector<QSize> sizes = PageBuild::levelSizes(page.size());
    std::vector<PageCanvas> levels;
    levels.reserve(sizes.size());   // from points into it
    const PageCanvas* from = &page;
    for (size_t i = 0; i < sizes.size(); ++i) {
        PageCanvas spare = i < before.size() ? std::move(before[i]) : PageCanvas();
        levels.push_back(PageCanvas::allocate(sizes[i], page.format(), spare));
        PixelOps::forRows(sizes[i].height(), [&](int a, int b) { PixelOps::halveRows(*from, levels.back(), a, b); });
        from = &levels.back();
    }
    return levels;
}

// Bands reported by decoders (from any thread, in any order) are handed to one thread that
// makes the zoomed-out copies from them, so that the decoder goes straight on decoding.
class BandQueue {
public:
    explicit BandQueue(std::function<void(int, int)> take)
        : m_thread([this, take = std::move(take)] {
              for (std::pair<int, int> band; next(band);)
                  take(band.first, band.second);
          })
    {
    }
    ~BandQueue() { close(); }

    void push(int y0, int y1)
    {
        {
            std::lock_guard lock(m_mutex);
            m_bands.emplace_back(y0, y1);
        }
        m_wake.notify_one();
    }

    // Waits until every band pushed has been taken.
    void close()
    {
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    bool next(std::pair<int, int>& band)
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_closed || !m_bands.empty(); });
        if (m_bands.empty())
            return false;
        band = m_bands.front();
        m_bands.pop_front();
        return true;
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<int, int>> m_bands;
    bool m_closed = false;
    std::thread m_thread;   // last: started once the rest is set up
};

// A TIFF's strips are decoded on every core but one, which is left to the window and to the
// zoomed-out copies made from the strips; the decoding scales with the cores (a 70-megapixel grey
// LZW scan: 48 ms on 4 threads, 26 ms on 8).
int tiffThreads()
{
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 8);
}

// The layout of a TIFF libtiff reads for the page; empty when it cannot (samples in floating
// point, say, or a broken file), and then Qt's reader decodes it and tells what is wrong.
TiffPages::Info tiffInfo(const QString& path, QSize size)
{
    try {
        const TiffPages::Info info = TiffPages::readInfo(path);
        if (info.size == size)
            return info;
    } catch (const AppError&) {
    }
    return {};
}

QString failedMessage(const QString& path)
{
    return QString("이미지 파일을 읽을 수 없습니다: %1").arg(path);
}

} // namespace

struct ViewerPage::Job {
    // Who decodes the page: libjpeg-turbo and libtiff write into the page storage as it stands,
    // band by band; Qt's readers take the storage away and hand it back, so nothing else may
    // touch it meanwhile.
    enum class Reader { Jpeg, Tiff, Qt };

    Job(const QString& file, Reader r, QSize size, QImage::Format format, std::vector<PageCanvas> storage)
        : path(file), reader(r), build(size, format), spares(std::move(storage))
    {
    }

    const QString path;
    quint64 serial = 0;
    const Reader reader;
    PageBuild build;
    std::atomic<bool> cancel{false};
    std::thread thread;
    // The storage of pages before, for the page to take what fits; the rest is freed by the
    // worker, as giving back a large block costs the window's thread time.
    std::vector<PageCanvas> spares;
    // Set on the worker and waiting to be posted to the window.
    std::atomic<bool> progressPosted{false};
    std::function<void()> tellProgress;
    std::function<void()> tellFirstView;
    std::mutex firstViewMutex;
    QImage firstView;
    // Written by the worker before it ends, read after it has been joined.
    QString error;
    // Set by the job's thread when it stopped waiting for a worker that did not end (the file
    // server does not answer, or the page was given up on meanwhile): the worker may still write
    // into the page's storage, which therefore stays with it.
    bool abandoned = false;
    QString stalled;
    // The job's thread is through (it only has to be joined).
    std::atomic<bool> ended{false};

    // How far a first view from the cache has come on the window's side.
    enum class Shown { Handed, Taken, Painted, NoLongerAwaited };
    std::mutex shownMutex;
    std::condition_variable shownWake;
    Shown shown = Shown::Handed;

    bool decodesIntoStorage() const { return reader != Reader::Qt; }
    // From the window.
    void tellShown(Shown now)
    {
        {
            std::lock_guard lock(shownMutex);
            shown = std::max(shown, now);
        }
        shownWake.notify_all();
    }
    // From the worker: until the window has taken the first view, then until the view has painted
    // it, for at most paintMs (a page with no view on the screen is never painted).
    void waitUntilFirstViewPainted(int paintMs)
    {
        std::unique_lock lock(shownMutex);
        shownWake.wait(lock, [this] { return shown != Shown::Handed || cancel.load(); });
        shownWake.wait_for(lock, std::chrono::milliseconds(paintMs),
                           [this] { return shown >= Shown::Painted || cancel.load(); });
    }
    // From a worker: hands the first view to the window.
    void showFirstView(const QImage& view)
    {
        {
            std::lock_guard lock(firstViewMutex);
            firstView = view;
        }
        if (tellFirstView)
            tellFirstView();
    }
    bool wantsFirstView() const
    {
        const QSize size = build.size();
        return reader == Reader::Jpeg && qint64(size.width()) * size.height() >= kFirstViewPixels;
    }
};

ViewerPage::ViewerPage(QObject* parent) : QObject(parent)
{
    m_sinceRepaint.start();
}

ViewerPage::~ViewerPage()
{
    cancelJob();
}

std::vector<PageCanvas> ViewerPage::takeStorage()
{
    std::vector<PageCanvas> storage = cancelJob();
    storage.push_back(std::move(m_canvas));
    for (PageCanvas& level : m_levels)
        storage.push_back(std::move(level));
    m_levels.clear();
    return storage;
}

struct ViewerPage::Opening {
    PageDecoder::Header header;
    Job::Reader reader = Job::Reader::Qt;
    QImage::Format format = QImage::Format_Invalid;
    PageCanvas page;              // a picture that tells its size only once decoded
    std::shared_ptr<Job> small;   // a page small enough to be decoded at once
};

ViewerPage::Opening ViewerPage::open(const QString& path)
{
    Opening o;
    o.header = PageDecoder::readHeader(path);
    PageDecoder::ensureAllocationLimit(o.header.size, path);
    o.format = o.header.format;
    if (o.header.type == "jpeg") {
        const JpegPages::Info jpeg = JpegPages::readInfo(path);
        if (jpeg.direct) {
            o.reader = Job::Reader::Jpeg;
            o.format = jpeg.format;
        }
    } else if (o.header.type == "tiff" && o.header.size.isValid()) {
        const TiffPages::Info tiff = tiffInfo(path, o.header.size);
        if (tiff.size.isValid()) {
            o.reader = Job::Reader::Tiff;
            o.format = tiff.format;
        }
    }
    if (!o.header.size.isValid()) {
        // A format that tells its size only once decoded: rare, and never a scan.
        o.page = PageDecoder::decode(path);
        return o;
    }
    if (!isPageFormat(o.format))
        o.format = QImage::Format_RGB32;   // Qt's reader decides; the copies follow it
    if (qint64(o.header.size.width()) * o.header.size.height() < kBackgroundPixels) {
        // In storage of its own, so that a failure leaves the page shown before.
        o.small = std::make_shared<Job>(path, o.reader, o.header.size, o.format, std::vector<PageCanvas>());
        runJob(*o.small, false);
    }
    return o;
}

void ViewerPage::load(const QString& path)
{
    Opening o = StoredRead::call<Opening>(path, [path] { return open(path); });
    if (!o.header.size.isValid()) {
        if (m_job)
            clear();
        m_path = path;
        setCanvas(std::move(o.page));
        emit completed();
        return;
    }
    if (o.small) {
        if (m_job)
            clear();   // a page still loading has nothing whole to fall back to
        if (!o.small->error.isEmpty())
            throw AppError(o.small->error);
        m_path = path;
        showWhole(o.small->build);
        return;
    }

    // The page shown goes before the new one is decoded, into its storage when it fits, so two
    // large scans are never held at once.
    std::vector<PageCanvas> spares = takeStorage();
    m_path = path;
    m_size = o.header.size;
    m_firstView = QImage();
    auto job = std::make_shared<Job>(path, o.reader, o.header.size, o.format, std::move(spares));
    const quint64 serial = ++m_jobSerial;
    job->serial = serial;
    Job* raw = job.get();
    // Told from the job's threads, which may go on after the page was given up on (a file server
    // that answers late): the page is looked up on the window's thread, where it may have gone.
    const QPointer<ViewerPage> self(this);
    job->tellProgress = [self, raw, serial] {
        if (!raw->progressPosted.exchange(true))
            QMetaObject::invokeMethod(qApp, [self, serial] { if (self) self->showProgress(serial); }, Qt::QueuedConnection);
    };
    job->tellFirstView = [self, serial] {
        QMetaObject::invokeMethod(qApp, [self, serial] { if (self) self->showProgress(serial); }, Qt::QueuedConnection);
    };
    m_job = job;
    const QString notAnswering = StoredRead::notAnswering(path);
    job->thread = std::thread([this, job, serial, notAnswering] {
        try {
            BoundedIo::run([job] { runJob(*job, true); }, notAnswering, &job->cancel);
        } catch (const BoundedIo::Stalled& e) {
            job->abandoned = true;
            job->stalled = e.message();
        }
        if (!job->cancel.load())
            QMetaObject::invokeMethod(this, [this, serial] { finishJob(serial); }, Qt::QueuedConnection);
        job->ended = true;
        job->ended.notify_all();
    });
    emit changed();
}

void ViewerPage::runJob(Job& job, bool background)
{
    // Rows decoded are progress: the time limit counts from the last of them.
    const std::function<void()> tick = BoundedIo::progressOfThisWork();
    // A first view kept in the cache goes to the window before anything else is done for the
    // page, and the page's storage is made once the view has painted it.
    std::atomic<bool> firstViewKept{false};
    if (background && job.wantsFirstView()) {
        const QImage view = FirstViewCache::find(job.path, job.build.levelSize(kFirstViewLevel));
        if (!view.isNull()) {
            firstViewKept = true;
            job.showFirstView(view);
            job.waitUntilFirstViewPainted(kFirstViewPaintMs);
        }
    }
    if (job.cancel.load())
        return;
    try {
        // A small page decoded at once leaves the block to the large ones.
        job.build.allocate(job.spares, background);
    } catch (const AppError& e) {
        job.error = e.message();
        return;
    }
    job.spares.clear();
    // A JPEG is read once for the whole page and the first view beside it.
    std::unique_ptr<ScanBytes> scan;
    if (job.reader == Job::Reader::Jpeg) {
        try {
            scan = std::make_unique<ScanBytes>(job.path);
        } catch (const AppError& e) {
            job.error = e.message();
            return;
        }
    }
    // Beside the decoder: a large JPEG's first view not in the cache is decoded at 1/8, which
    // costs about half the whole decode (on the decoder's own thread it would hold the whole page
    // back as long), and the storage is mapped in ahead of the decoder. The mapping in waits for
    // the first view: it takes the kernel's time that the view, which the clerk waits for, needs.
    std::atomic<bool> decoded{false};
    std::atomic<bool> viewSettled{true};
    const auto settleView = [&viewSettled] {
        viewSettled = true;
        viewSettled.notify_all();
    };
    std::vector<std::thread> helpers;
    if (background && job.wantsFirstView() && !firstViewKept) {
        viewSettled = false;
        helpers.emplace_back([&job, &scan, &decoded, &firstViewKept, &settleView] {
            QImage view;
            try {
                view = JpegPages::decodeScaled(*scan, 8, &decoded);
            } catch (const AppError&) {
                settleView();
                return;   // the whole decode reports what is wrong with the file
            }
            if (!view.isNull() && !decoded.load())
                job.showFirstView(view);
            settleView();
            if (view.isNull())
                return;
            FirstViewCache::store(job.path, view);
            firstViewKept = true;
        });
    }
    if (background && job.decodesIntoStorage())
        helpers.emplace_back([&job, &viewSettled] {
            viewSettled.wait(false);
            job.build.prefault(&job.cancel);
        });
    const auto rowsIn = [&job](int y0, int y1) {
        job.build.rowsWritten(y0, y1);
        if (job.tellProgress)
            job.tellProgress();
    };
    // A TIFF's decoding threads make the copies of each unit of rows themselves, side by side; the
    // one JPEG decoder hands its bands on and goes straight on decoding.
    std::unique_ptr<BandQueue> bands;
    if (background && job.reader != Job::Reader::Tiff)
        bands = std::make_unique<BandQueue>(rowsIn);
    const std::function<void(int, int)> intake = [&bands, &tick, &rowsIn](int y0, int y1) {
        tick();
        if (bands)
            bands->push(y0, y1);
        else
            rowsIn(y0, y1);
    };
    // A decoder writes into job.build.page() and reports the rows written through intake, from
    // any of its threads and in any order.
    try {
        bool whole = false;
        if (job.reader == Job::Reader::Jpeg) {
            whole = JpegPages::decodeInto(*scan, job.build.page(), intake, &job.cancel,
                                          JpegPages::CutShort::ShowAsFarAsItGoes);
        } else if (job.reader == Job::Reader::Tiff) {
            whole = TiffPages::decodeInto(job.path, job.build.page(), tiffThreads(), intake, &job.cancel);
        } else {
            // Other pictures go through Qt's readers, into the page storage where the reader can.
            PageCanvas page = PageDecoder::decode(job.path, &job.cancel, job.build.takePage());
            whole = !page.isNull();
            if (whole) {
                if (page.size() != job.build.size())
                    throw AppError(failedMessage(job.path));
                job.build.replacePage(std::move(page));
                intake(0, job.build.size().height());
            }
        }
        if (!whole && !job.cancel.load())
            job.error = failedMessage(job.path);
    } catch (const AppError& e) {
        job.error = e.message();
    } catch (const std::exception& e) {
        job.error = QString::fromLocal8Bit(e.what());
    }
    decoded = true;
    settleView();
    if (bands)
        bands->close();
    for (std::thread& helper : helpers)
        helper.join();
    // The whole page came before the 1/8 decode (a page not much larger than a first view, or
    // a busy machine): its own copy of that size is kept instead.
    if (background && job.wantsFirstView() && !firstViewKept && job.error.isEmpty() && !job.cancel.load())
        FirstViewCache::store(job.path, job.build.readyImage(kFirstViewLevel).copy());
}

void ViewerPage::showProgress(quint64 serial)
{
    if (!m_job || m_job->serial != serial)
        return;
    Job& job = *m_job;
    QImage firstView;
    {
        std::lock_guard lock(job.firstViewMutex);
        std::swap(firstView, job.firstView);
    }
    if (!firstView.isNull()) {
        // The first view shows at once, whatever repaint is pending.
        m_firstView = std::move(firstView);
        m_sinceRepaint.restart();
        emit changed();
        if (!m_job || m_job->serial != serial)
            return;   // a slot opened another page
        job.tellShown(Job::Shown::Taken);
    }
    if (!job.progressPosted.load())
        return;
    // Rows that come in are gathered for a while; the worker posts no more until they are shown.
    const qint64 since = m_sinceRepaint.elapsed();
    if (since < kRepaintMs) {
        QTimer::singleShot(int(kRepaintMs - since), this, [this, serial] { showProgress(serial); });
        return;
    }
    job.progressPosted = false;
    m_sinceRepaint.restart();
    emit changed();
}

void ViewerPage::finishJob(quint64 serial)
{
    if (!m_job || m_job->serial != serial)
        return;
    std::shared_ptr<Job> job = std::move(m_job);
    job->tellShown(Job::Shown::NoLongerAwaited);   // whoever waits for the page waits no longer
    if (job->thread.joinable())
        job->thread.join();
    const QString error = job->abandoned ? job->stalled : job->error;
    if (!error.isEmpty()) {
        clear();
        emit loadFailed(error);
        return;
    }
    showWhole(job->build);
}

void ViewerPage::showWhole(PageBuild& build)
{
    m_canvas = build.takePage();
    m_levels = build.takeLevels();
    m_size = m_canvas.size();
    m_firstView = QImage();
    emit changed();
    emit completed();
}

std::vector<PageCanvas> ViewerPage::cancelJob()
{
    std::vector<PageCanvas> storage;
    if (!m_job)
        return storage;
    m_job->cancel = true;
    m_job->tellShown(Job::Shown::NoLongerAwaited);
    if (m_job->thread.joinable())
        m_job->thread.join();
    if (m_job->abandoned) {
        m_job.reset();
        return storage;
    }
    // What it decoded into, or would have taken before it began, can take the next page.
    storage.push_back(m_job->build.takePage());
    for (PageCanvas& level : m_job->build.takeLevels())
        storage.push_back(std::move(level));
    for (PageCanvas& spare : m_job->spares)
        storage.push_back(std::move(spare));
    m_job.reset();
    return storage;
}

void ViewerPage::firstViewShown()
{
    if (m_job && !m_firstView.isNull())
        m_job->tellShown(Job::Shown::Painted);
}

qsizetype ViewerPage::storageBytes() const
{
    if (m_job)
        return m_job->build.storageBytes();
    qsizetype bytes = m_canvas.isNull() ? 0 : m_canvas.storageBytes();
    for (const PageCanvas& level : m_levels)
        bytes += level.isNull() ? 0 : level.storageBytes();
    return bytes;
}

void ViewerPage::waitUntilComplete()
{
    if (!m_job)
        return;
    // The rest of the page may still be on its way from the file server: the window paints
    // meanwhile (the job's own limit ends the wait).
    std::shared_ptr<Job> job = m_job;
    BoundedIo::runToEnd([job] { job->ended.wait(false); });
    if (m_job == job)
        finishJob(job->serial);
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

int ViewerPage::levelFor(double scale) const
{
    const int level = scale > 0 ? int(std::floor(std::log2(1.0 / scale) + 1e-9)) : 0;
    return std::clamp(level, 0, levelCount());
}

int ViewerPage::levelCount() const
{
    return m_job ? m_job->build.levelCount() - 1 : int(m_levels.size());
}

ViewerPage::Source ViewerPage::paintSource(double scale) const
{
    Source s;
    if (m_size.isEmpty())
        return s;
    const auto factorOf = [this](QSize copy) {
        return QSizeF(double(copy.width()) / m_size.width(), double(copy.height()) / m_size.height());
    };
    const int level = levelFor(scale);
    if (m_job) {
        s.image = m_job->build.readyImage(level);
        s.factor = factorOf(m_job->build.levelSize(level));
        if (!m_firstView.isNull()) {
            s.backdrop = m_firstView;
            s.backdropFactor = factorOf(m_firstView.size());
        }
        return s;
    }
    const PageCanvas& from = level == 0 ? m_canvas : m_levels[size_t(level - 1)];
    s.image = from.image();
    s.factor = factorOf(from.size());
    s.wholePage = true;
    return s;
}

void ViewerPage::rebuildLevels()
{
    m_levels = buildLevels(m_canvas, std::move(m_levels));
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
