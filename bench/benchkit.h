#pragma once
// What every benchmark reports the same way: medians of repeated runs, milliseconds, and the
// closing line per goal that scripts read ("RESULT <name> <value> <goal> met|missed").
#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace BenchKit {

template <class List>
double median(List values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

inline double msSince(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

enum class Goal { AtMost, Below, AtLeast };

// A figure that could not be taken is reported as "n/a" and missed.
inline void result(const QString& name, std::optional<double> value, double goal, Goal kind = Goal::AtMost)
{
    if (!value) {
        std::printf("RESULT %s n/a %g missed\n", qPrintable(name), goal);
        return;
    }
    const bool met = kind == Goal::AtMost ? *value <= goal : kind == Goal::Below ? *value < goal : *value >= goal;
    std::printf("RESULT %s %.4g %g %s\n", qPrintable(name), *value, goal, met ? "met" : "missed");
}

} // namespace BenchKit
