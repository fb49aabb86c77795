#pragma once
#include "platform/dberror.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// File operations on the archive share run here: on a thread of their own, while the caller
// waits with a time limit. A file server that stops answering makes a FUSE or SMB call hang for
// minutes; the window's thread must not hang with it, and the clerk must hear that the server
// does not answer, not a permission error minutes later. On the window's thread the wait keeps
// the events flowing (painting, timers; the clerk's input waits), with a busy sign after a moment.
// A click or key that reaches the window during the wait anyway is dropped: a second 등록 must
// never start inside the first.
//
// A call that hangs cannot be cancelled: the work is given up on and goes on in the background
// until the system answers. The work must therefore own everything it uses (capture by value).
namespace BoundedIo {

constexpr int kDefaultLimitMs = 15000;

// The time a file operation may go without progress. Tests shorten it.
void setTimeLimit(int ms);
int timeLimit();

// Thrown when the work showed no progress within the limit; its message is the caller's.
class Stalled : public AppError {
public:
    using AppError::AppError;
};

// Told by the work now and then (a block copied, a block read): the limit counts from here.
void progress();
// The same, for the threads the work starts itself: told from any thread, it counts for the work
// running on this thread (outside any work it does nothing).
std::function<void()> progressOfThisWork();
// Whether this thread runs work under a limit (the reads it makes are bounded already).
bool insideWork();

// Runs work and returns when it has ended, rethrowing what it threw. Throws Stalled with
// stalledMessage when it shows no progress within the limit.
void run(std::function<void()> work, const QString& stalledMessage);
// The same for a caller that may stop waiting: once *cancel is true the work is given up as soon
// as it stays quiet for a moment (it is asked to end by the same flag), and Stalled is thrown.
void run(std::function<void()> work, const QString& stalledMessage, const std::atomic<bool>* cancel);

// The same without a limit, for work that keeps time itself or ends for certain (the desktop's
// mount tool, a picture check): it may use what the caller owns.
void runToEnd(std::function<void()> work);

template <class R>
R call(std::function<R()> work, const QString& stalledMessage)
{
    auto result = std::make_shared<std::optional<R>>();
    run([work = std::move(work), result] { *result = work(); }, stalledMessage);
    return std::move(**result);
}

// Works given up on that have not ended yet; waitForStalled waits (at most ms) until none is left.
int stillRunning();
bool waitForStalled(int ms);

// What the program shows while a wait lasts (the busy cursor); set once at start.
void setBusySign(std::function<void(bool on)> sign);

} // namespace BoundedIo
