#pragma once
#include <QList>
#include <QStringList>

#include <functional>

// One row of a counting report as its grid shows it: the data rows, then the closing rows, which
// the grid writes in their own colours (a subtotal in blue, a total in red).
struct ReportRow {
    enum class Kind { Data, Subtotal, Total };
    QStringList cells;
    Kind kind = Kind::Data;
};

// The progress of a long report, 0 to 100.
using ReportProgress = std::function<void(int percent)>;

// Trunc(done * 100 / count), the progress a walk shows after each step.
inline int percentDone(qsizetype done, qsizetype count)
{
    return count > 0 ? int(done * 100 / count) : 100;
}
