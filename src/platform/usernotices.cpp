#include "platform/usernotices.h"

#include <QMutex>

#include <atomic>
#include <utility>

namespace UserNotices {

namespace {
QMutex g_lock;
QStringList g_notices;
std::atomic<bool> g_any{false};   // looked at after every event: no lock while there is nothing
} // namespace

void add(const QString& text)
{
    QMutexLocker lock(&g_lock);
    g_notices << text;
    g_any = true;
}

QStringList take()
{
    if (!g_any)
        return {};
    QMutexLocker lock(&g_lock);
    g_any = false;
    return std::exchange(g_notices, {});
}

} // namespace UserNotices
