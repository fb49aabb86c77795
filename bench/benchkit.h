#pragma once
// What every benchmark reports the same way: medians of repeated runs, milliseconds, the load of
// the machine beside the figures, a busy machine on request, and the closing line per goal that
// scripts read ("RESULT <name> <value> <goal> met|missed load=<1-minute load average>").
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <vector>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchKit {

template <class List>
double median(List values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <class List>
double largest(const List& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// The benchmarks run without a display unless one is named.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// The 1-, 5- and 15-minute load averages as /proc/loadavg gives them ("2.10 1.84 1.20").
inline QString loadAverages()
{
    QFile f("/proc/loadavg");
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

inline double loadAverage()
{
    return loadAverages().section(' ', 0, 0).toDouble();
}

// Printed beside each block of figures.
inline void printLoad(const char* when)
{
    std::printf("  load average %s: %s\n", when, qPrintable(loadAverages()));
    std::fflush(stdout);
}

// CPU seconds this process has used (user and system, all threads).
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What this machine charges for the first store into a fresh 4 KiB page of the process's memory,
// in microseconds (the median of three fresh 64 MiB regions).
inline double firstStoreMicros()
{
    constexpr size_t kBytes = size_t(64) << 20;
    constexpr size_t kPage = 4096;
    std::vector<double> each;
    for (int i = 0; i < 3; ++i) {
        void* p = mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return 0;
        auto* bytes = static_cast<volatile unsigned char*>(p);
        QElapsedTimer t;
        t.start();
        for (size_t at = 0; at < kBytes; at += kPage)
            bytes[at] = 1;
        each.push_back(t.nsecsElapsed() / 1e3 / double(kBytes / kPage));
        munmap(p, kBytes);
    }
    return median(each);
}

inline void printFirstStore(double micros)
{
    std::printf("  first store into fresh memory: %.2f us per 4 KiB page\n", micros);
    std::fflush(stdout);
}

// A busy desktop: one spinning child process per core asked for, for as long as this object
// lives (the children also end with this process, however it ends). Figures and yardsticks are
// both taken while they spin.
class Busy {
public:
    explicit Busy(int cores)
    {
        for (int i = 0; i < cores; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                m_children.push_back(pid);
        }
    }
    ~Busy()
    {
        for (pid_t pid : m_children)
            kill(pid, SIGKILL);
        for (pid_t pid : m_children)
            waitpid(pid, nullptr, 0);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    int cores() const { return int(m_children.size()); }

private:
    std::vector<pid_t> m_children;
};

inline void addBusyOption(QCommandLineParser& parser)
{
    parser.addOption({"busy", "Keep this many cores busy (a spinning process each) while measuring.", "n", "0"});
}

// The measurement's mode for the heading: "quiet" or "busy (4 spinning processes)".
inline QString modeOf(int busyCores)
{
    return busyCores > 0 ? QString("busy (%1 spinning processes)").arg(busyCores) : QStringLiteral("quiet");
}

enum class Goal { AtMost, Below, AtLeast };

// A figure that could not be taken is reported as "n/a" and missed.
inline void result(const QString& name, std::optional<double> value, double goal, Goal kind = Goal::AtMost)
{
    const QString load = QString::number(loadAverage(), 'f', 2);
    if (!value) {
        std::printf("RESULT %s n/a %g missed load=%s\n", qPrintable(name), goal, qPrintable(load));
        return;
    }
    const bool met = kind == Goal::AtMost ? *value <= goal : kind == Goal::Below ? *value < goal : *value >= goal;
    std::printf("RESULT %s %.4g %g %s load=%s\n", qPrintable(name), *value, goal, met ? "met" : "missed",
                qPrintable(load));
    std::fflush(stdout);
}

} // namespace BenchKit
