#pragma once
#include "platform/dberror.h"
#include "platform/usernotices.h"
#include "shell/dialogs.h"

#include <QApplication>
#include <QStringList>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// What the outermost guarded handler on this thread has still to tell the clerk (events served
// while an operation waits on the share run inside its handler); null while none runs.
inline thread_local QStringList* t_handlerNotices = nullptr;

// The value of an operation that saved; its notices are said once the outermost handler is over
// (never a box in the middle of a batch), or with the error that ends the handler.
template <class T>
T told(Saved<T> saved)
{
    if (t_handlerNotices)
        *t_handlerNotices += saved.notices;
    else if (!saved.notices.isEmpty())
        Dialogs::current().message(saved.notices.join("\n\n"));
    if constexpr (!std::is_void_v<T>)
        return std::move(saved.value);
}

// Runs a window handler; an error that ends it (a failed statement, an unreadable file, a text
// that does not convert) is shown in the error box instead of leaving the event loop.
template <class F>
void guarded(F&& handler)
{
    QStringList notices;
    QStringList* const outer = t_handlerNotices;
    QStringList& pending = outer ? *outer : notices;
    std::optional<QString> error;
    {
        // Handlers inside this one keep their notices in the outermost one's list; the boxes
        // below come once this handler is over, when an outer one or none runs again.
        struct Inside {
            QStringList* outer;
            ~Inside() { t_handlerNotices = outer; }
        } inside{outer};
        t_handlerNotices = &pending;
        try {
            std::forward<F>(handler)();
        } catch (const AppError& e) {
            // The system's own words go to the log; the box speaks to the clerk.
            if (!e.detail().isEmpty())
                qWarning("%s | %s", qPrintable(e.message()), qPrintable(e.detail()));
            // Files that could not be put back while the failed work was undone are named with its
            // error, and so is what was saved before it.
            const QStringList more = e.notes() + std::exchange(pending, {});
            error = more.isEmpty() ? e.message() : e.message() + "\n\n" + more.join("\n\n");
        } catch (const std::exception& e) {
            // What was saved before it is still said, with this error.
            const QStringList more = std::exchange(pending, {});
            error = QString::fromLocal8Bit(e.what());
            if (!more.isEmpty())
                *error += "\n\n" + more.join("\n\n");
        }
    }
    if (error) {
        Dialogs::current().error(*error);
        return;
    }
    // Said although the work ended well, once the outermost handler is over: never a box in the
    // middle of a batch.
    if (!outer && !notices.isEmpty())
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
