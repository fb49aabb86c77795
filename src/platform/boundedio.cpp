#include "platform/boundedio.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace BoundedIo {

namespace {

using Clock = std::chrono::steady_clock;

// A moment the clerk does not notice; past it the busy sign shows.
constexpr auto kBusySignAfter = std::chrono::milliseconds(300);
// How often the window's thread looks up from the wait to paint.
constexpr auto kPaintSlice = std::chrono::milliseconds(15);
// How long work asked to stop may stay quiet before the caller stops waiting for it: work that
// can still end does so at its next step.
constexpr auto kCancelGrace = std::chrono::milliseconds(100);

std::atomic<int> g_limitMs{kDefaultLimitMs};
std::atomic<int> g_stalled{0};
std::mutex g_signLock;
std::function<void(bool)> g_busySign;

struct Task {
    std::function<void()> work;
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool givenUp = false;
    std::exception_ptr error;
    std::atomic<Clock::rep> lastProgress{Clock::now().time_since_epoch().count()};
};

thread_local std::shared_ptr<Task> t_task;

void runTask(const std::shared_ptr<Task>& task)
{
    t_task = task;
    try {
        task->work();
    } catch (...) {
        task->error = std::current_exception();
    }
    // What the work held (a journal's lock among it) goes before the caller hears it has ended.
    task->work = nullptr;
    t_task = nullptr;
    std::lock_guard lock(task->lock);
    task->done = true;
    if (task->givenUp)
        --g_stalled;
    task->ended.notify_all();
}

// Workers that finished their work wait here for the next, so a call costs a wake-up, not a new
// thread. A worker is handed to one task at a time: a task never queues behind one that hangs.
struct Workers {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Task>> handed;
    int idle = 0;
};

Workers& workers()
{
    static auto* w = new Workers;   // outlives the program's end: detached workers may still wait on it
    return *w;
}

void serve(std::shared_ptr<Task> task)
{
    Workers& w = workers();
    for (;;) {
        runTask(task);
        task.reset();
        std::unique_lock lock(w.lock);
        ++w.idle;
        w.wake.wait(lock, [&] { return !w.handed.empty(); });
        task = std::move(w.handed.front());
        w.handed.pop_front();
    }
}

void start(const std::shared_ptr<Task>& task)
{
    Workers& w = workers();
    {
        std::lock_guard lock(w.lock);
        if (w.idle > 0) {
            --w.idle;
            w.handed.push_back(task);
            w.wake.notify_one();
            return;
        }
    }
    std::thread(serve, task).detach();
}

bool onWindowThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void showBusy(bool on)
{
    std::lock_guard lock(g_signLock);
    if (g_busySign)
        g_busySign(on);
}

// The clerk's input that reaches the window while it waits (delivered at once rather than queued)
// is dropped: a handler that ran now would start its work inside the work waited for.
class InputDrop : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }
};

// Held for the length of a wait on the window's thread; waits inside waits share one filter.
class InputDropped {
public:
    InputDropped()
    {
        if (s_depth++ == 0)
            QCoreApplication::instance()->installEventFilter(&filter());
    }
    ~InputDropped()
    {
        if (--s_depth == 0)
            QCoreApplication::instance()->removeEventFilter(&filter());
    }
    InputDropped(const InputDropped&) = delete;
    InputDropped& operator=(const InputDropped&) = delete;

private:
    static InputDrop& filter()
    {
        static InputDrop f;
        return f;
    }
    static inline int s_depth = 0;
};

} // namespace

void setTimeLimit(int ms)
{
    g_limitMs = ms;
}

int timeLimit()
{
    return g_limitMs;
}

void progress()
{
    if (t_task)
        t_task->lastProgress = Clock::now().time_since_epoch().count();
}

std::function<void()> progressOfThisWork()
{
    std::shared_ptr<Task> task = t_task;
    if (!task)
        return [] {};
    return [task] { task->lastProgress = Clock::now().time_since_epoch().count(); };
}

bool insideWork()
{
    return t_task != nullptr;
}

namespace {

void waitFor(std::function<void()> work, const QString* stalledMessage, const std::atomic<bool>* cancel = nullptr)
{
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    start(task);

    const bool painting = onWindowThread();
    std::optional<InputDropped> inputDropped;
    if (painting)
        inputDropped.emplace();
    const auto started = Clock::now();
    std::optional<Clock::time_point> cancelled;
    bool busy = false;
    // What waits for the window is served at once, not only once a wait has lasted.
    if (painting)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto slice = painting ? kPaintSlice : cancel ? std::chrono::milliseconds(10) : std::chrono::milliseconds(100);
    std::unique_lock lock(task->lock);
    for (;;) {
        if (task->ended.wait_for(lock, slice, [&] { return task->done; }))
            break;
        if (cancel && !cancelled && cancel->load())
            cancelled = Clock::now();
        // The limit counts from the last progress (or, once asked to stop, from the request).
        auto since = Clock::time_point(Clock::duration(task->lastProgress.load()));
        if (cancelled)
            since = std::max(since, *cancelled);
        const auto limit = cancelled ? std::chrono::milliseconds(kCancelGrace) : std::chrono::milliseconds(g_limitMs.load());
        if (stalledMessage && Clock::now() - since > limit) {
            task->givenUp = true;
            ++g_stalled;
            lock.unlock();
            if (busy)
                showBusy(false);
            throw Stalled(*stalledMessage);
        }
        if (painting) {
            lock.unlock();
            if (!busy && Clock::now() - started > kBusySignAfter) {
                busy = true;
                showBusy(true);
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
        }
    }
    lock.unlock();
    if (busy)
        showBusy(false);
    if (task->error)
        std::rethrow_exception(task->error);
}

} // namespace

void run(std::function<void()> work, const QString& stalledMessage)
{
    waitFor(std::move(work), &stalledMessage);
}

void run(std::function<void()> work, const QString& stalledMessage, const std::atomic<bool>* cancel)
{
    waitFor(std::move(work), &stalledMessage, cancel);
}

void runToEnd(std::function<void()> work)
{
    waitFor(std::move(work), nullptr);
}

int stillRunning()
{
    return g_stalled;
}

bool waitForStalled(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (g_stalled > 0 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return g_stalled == 0;
}

void setBusySign(std::function<void(bool on)> sign)
{
    std::lock_guard lock(g_signLock);
    g_busySign = std::move(sign);
}

} // namespace BoundedIo
