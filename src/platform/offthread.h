#pragma once
#include <functional>

// Runs work on a thread of its own and returns when it is done, rethrowing what it threw. On the
// window's thread the wait keeps the windows painting and their timers running, but takes no
// clicks or keys, so a handler that waits is never entered a second time.
void runOffThisThread(const std::function<void()>& work);
