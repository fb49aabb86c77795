#pragma once
#include "platform/dberror.h"
#include "platform/filemove.h"
#include "platform/usernotices.h"
#include "shell/dialogs.h"

#include <QApplication>

#include <exception>
#include <utility>

// Runs a window handler; an error that ends it (a failed statement, an unreadable file, a text
// that does not convert) is shown in the error box instead of leaving the event loop.
// How many guarded handlers run on this thread, one inside another (events served while an
// operation waits on the share run inside its handler).
inline thread_local int t_guardDepth = 0;

template <class F>
void guarded(F&& handler)
{
    struct Depth {
        Depth() { ++t_guardDepth; }
        ~Depth() { --t_guardDepth; }
    };
    try {
        Depth inside;
        std::forward<F>(handler)();
    } catch (const AppError& e) {
        // The system's own words go to the log; the box speaks to the clerk.
        if (!e.detail().isEmpty())
            qWarning("%s | %s", qPrintable(e.message()), qPrintable(e.detail()));
        // Files that could not be put back while the failed work was undone are named with its error.
        const QStringList more = MoveJournal::takeUndoFailures() + UserNotices::take();
        Dialogs::current().error(more.isEmpty() ? e.message() : e.message() + "\n\n" + more.join("\n\n"));
        return;
    } catch (const std::exception& e) {
        Dialogs::current().error(QString::fromLocal8Bit(e.what()));
        return;
    }
    // Said although the work ended well (an operation saved after the database's answer was lost),
    // once the outermost handler is over: never a box in the middle of a batch.
    if (t_guardDepth > 0)
        return;
    const QStringList notices = UserNotices::take();
    if (!notices.isEmpty())
        Dialogs::current().message(notices.join("\n\n"));
}

// The same as a slot: connect(button, &QPushButton::clicked, this, guard([this] { ... })).
template <class F>
auto guard(F handler)
{
    return [handler = std::move(handler)](auto&&...) mutable { guarded(handler); };
}

// The last line of defence: an error that a handler did not guard still ends in the error box.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
