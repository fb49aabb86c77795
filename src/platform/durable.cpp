#include "platform/durable.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Durable {

namespace {

std::atomic<quint64> g_syncs{0};
QMutex g_traceLock;
Trace g_trace;

void tell(const char* what, const QString& path)
{
    QMutexLocker lock(&g_traceLock);
    if (g_trace)
        g_trace(what, path);
}

bool counted(bool ok, const QString& path)
{
    const int cause = errno;   // the caller reads why a sync failed
    ++g_syncs;
    tell("sync", path);
    errno = cause;
    return ok;
}

} // namespace

bool syncData(int fd, const QString& path)
{
    return counted(::fdatasync(fd) == 0, path);
}

bool syncFile(int fd, const QString& path)
{
    return counted(::fsync(fd) == 0, path);
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return counted(ok, folder);
}

bool syncFolderOf(const QString& path)
{
    return syncFolder(QFileInfo(path).absolutePath());
}

void renamed(const QString& from, const QString& to)
{
    tell("rename", from + " -> " + to);
}

void journalWritten(const QString& path)
{
    tell("journal-write", path);
}

quint64 syncCount()
{
    return g_syncs.load();
}

void setTrace(Trace trace)
{
    QMutexLocker lock(&g_traceLock);
    g_trace = std::move(trace);
}

} // namespace Durable
