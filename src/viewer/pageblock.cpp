#include "viewer/pageblock.h"

#include "shell/picturecheck.h"
#include "viewer/pagebuild.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr qsizetype kHugePage = qsizetype(2) << 20;
constexpr qsizetype kSystemPage = 4096;
// The file in the program folder, its first line and the sizes it may name: anything else was
// not written by this program and is passed over.
constexpr char kFileName[] = "pageblock.txt";
constexpr char kTag[] = "nuridoc page block";
constexpr qsizetype kSmallestBytes = qsizetype(1) << 20;
constexpr qsizetype kLargestBytes = PictureCheck::kMaxPixels * 6;

struct State {
    std::mutex mutex;
    std::condition_variable wake;
    QString appDir;
    qsizetype remembered = 0;
    bool started = false;
    bool leased = false;
    bool paused = false;
    unsigned char* base = nullptr;
    std::atomic<qsizetype> size{0};
    std::atomic<qsizetype> ready{0};
};

// Never destroyed: the writing thread may still run while the process ends.
State& state()
{
    static State* s = new State;
    return *s;
}

QString filePath(const QString& appDir)
{
    return QDir(appDir).filePath(kFileName);
}

// No more than a quarter of the machine's memory is kept back, whatever a page once needed.
qsizetype blockBytesFor(qsizetype wanted)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const qsizetype cap = pages > 0 ? qsizetype(pages) * sysconf(_SC_PAGESIZE) / 4 : wanted;
    return (std::min(wanted, cap) + kHugePage - 1) / kHugePage * kHugePage;
}

// 2 MiB aligned, so that the system can back it with whole large pages.
unsigned char* mapBlock(qsizetype bytes)
{
    const size_t mapped = size_t(bytes + kHugePage);
    void* p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = (start + uintptr_t(kHugePage) - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    const uintptr_t end = aligned + uintptr_t(bytes);
    if (start + mapped > end)
        munmap(reinterpret_cast<void*>(end), start + mapped - end);
    auto* block = reinterpret_cast<unsigned char*>(aligned);
    madvise(block, size_t(bytes), MADV_HUGEPAGE);
    return block;
}

void lowestPriority()
{
    sched_param none{};
    if (sched_setscheduler(0, SCHED_IDLE, &none) != 0)
        setpriority(PRIO_PROCESS, 0, 19);
}

// One store into each system page of the slice. A page may already be decoding into it: the
// store adds nothing to what is there, in one locked step, so no byte of the page is lost.
void writeSlice(unsigned char* from, qsizetype bytes)
{
    for (qsizetype at = 0; at < bytes; at += kSystemPage)
        __atomic_fetch_or(reinterpret_cast<std::uint64_t*>(from + at), std::uint64_t(0), __ATOMIC_RELAXED);
}

void writeBlock(State& s)
{
    lowestPriority();
    qsizetype wanted = 0;
    {
        std::lock_guard lock(s.mutex);
        wanted = s.remembered = PageBlock::rememberedBytes(s.appDir);
    }
    const qsizetype bytes = blockBytesFor(wanted);
    unsigned char* block = mapBlock(bytes);
    if (!block)
        return;   // pages take storage of their own, as without the block
    {
        std::lock_guard lock(s.mutex);
        s.base = block;
        s.size = bytes;
    }
    for (qsizetype at = 0; at < bytes; at += kHugePage) {
        {
            // A page holding the block writes the rest itself; the writing goes on once it is let go.
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&s] { return !s.leased && !s.paused; });
        }
        writeSlice(block + at, std::min(kHugePage, bytes - at));
        s.ready = std::min(bytes, at + kHugePage);
    }
}

void release()
{
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.leased = false;
    }
    s.wake.notify_all();
}

} // namespace

namespace PageBlock {

qsizetype defaultBytes()
{
    return PageBuild::storageFor(QSize(7016, 9933), QImage::Format_Grayscale8);
}

qsizetype rememberedBytes(const QString& appDir)
{
    QFile file(filePath(appDir));
    if (!file.open(QIODevice::ReadOnly))
        return defaultBytes();
    const QList<QByteArray> lines = file.read(256).split('\n');
    bool number = false;
    const qsizetype bytes = lines.size() >= 2 && lines[0] == kTag ? lines[1].trimmed().toLongLong(&number) : 0;
    if (!number || bytes < kSmallestBytes || bytes > kLargestBytes)
        return defaultBytes();
    return bytes;
}

void remember(const QString& appDir, qsizetype bytes)
{
    if (appDir.isEmpty() || bytes > kLargestBytes || bytes <= rememberedBytes(appDir))
        return;
    QSaveFile file(filePath(appDir));
    if (!file.open(QIODevice::WriteOnly))
        return;   // the next run prepares the size it knows
    file.write(QByteArray(kTag) + '\n' + QByteArray::number(bytes) + '\n');
    file.commit();
}

void prepare(const QString& appDir)
{
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.started)
            return;
        s.started = true;
        s.appDir = appDir;
    }
    std::thread([&s] { writeBlock(s); }).detach();
}

qsizetype size()
{
    return state().size.load();
}

qsizetype readyBytes()
{
    return state().ready.load();
}

void pauseWriting(bool paused)
{
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.paused = paused;
    }
    s.wake.notify_all();
}

std::shared_ptr<unsigned char> take(qsizetype bytes)
{
    State& s = state();
    QString rememberIn;
    std::shared_ptr<unsigned char> block;
    {
        std::lock_guard lock(s.mutex);
        if (s.started && bytes > s.remembered) {
            s.remembered = bytes;
            rememberIn = s.appDir;
        }
        if (s.base && !s.leased && bytes <= s.size.load()) {
            s.leased = true;
            block = std::shared_ptr<unsigned char>(s.base, [](unsigned char*) { release(); });
        }
    }
    if (!rememberIn.isEmpty())
        remember(rememberIn, bytes);
    return block;
}

bool holds(const void* address)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    const auto* p = static_cast<const unsigned char*>(address);
    return s.base && p >= s.base && p < s.base + s.size.load();
}

} // namespace PageBlock
