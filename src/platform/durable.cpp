/*
 * Wraps fsync and fdatasync so that each sync is counted and, when a trace is set, reported in
 * order with rename, read-back and journal events. storageOf classifies a folder's file system by
 * matching statfs's f_type against a fixed table. syncReachesStorage turns that into a yes or no,
 * cached per folder for a minute. The counter and the trace are shared by all threads; the trace
 * runs under its lock, so it must not call setTrace.
 */
#include "platform/durable.h"

#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/vfs.h>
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
    // The counter and the trace callback could change errno, so it is saved here and restored
    // before returning.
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
    // A folder that cannot be opened returns false, with open's errno, and is neither counted nor
    // traced.
    if (fd < 0)
        return false;
    // EINVAL means the file system cannot sync a folder, and that counts as done; errno is kept
    // across the close for the caller.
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

Storage storageOf(const QString& folder, QString* name)
{
    struct Known {
        quint32 magic;
        Storage storage;
        const char* name;
    };
    static const Known known[] = {
        {0xEF53, Storage::Local, "ext4"},           {0x58465342, Storage::Local, "xfs"},
        {0x9123683E, Storage::Local, "btrfs"},      {0x01021994, Storage::Local, "tmpfs"},
        {0xF2F52010, Storage::Local, "f2fs"},       {0x794C7630, Storage::Local, "overlay"},
        {0x2FC12FC1, Storage::Local, "zfs"},        {0xCA451A4E, Storage::Local, "bcachefs"},
        {0x4D44, Storage::Local, "vfat"},           {0x2011BAB0, Storage::Local, "exfat"},
        {0xFF534D42, Storage::KernelShare, "cifs"}, {0xFE534D42, Storage::KernelShare, "cifs"},
        {0x6969, Storage::KernelShare, "nfs"},      {0x65735546, Storage::Fuse, "fuse"},
    };
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return Storage::Unknown;
    for (const Known& k : known) {
        // A type missing from the table gets its f_type in hex as its name.
        if (quint32(fs.f_type) == k.magic) {
            if (name)
                *name = QString::fromLatin1(k.name);
            return k.storage;
        }
    }
    if (name)
        *name = "0x" + QString::number(quint32(fs.f_type), 16);
    return Storage::Unknown;
}

bool syncReachesStorage(const QString& folder)
{
    // Looked at once a minute for each folder: a statfs on a share is a trip to the server.
    struct Seen {
        bool reaches;
        QDeadlineTimer until;
    };
    static QMutex lock;
    static QHash<QString, Seen> seen;
    {
        QMutexLocker locked(&lock);
        const auto it = seen.constFind(folder);
        if (it != seen.constEnd() && !it->until.hasExpired())
            return it->reaches;
    }
    const Storage storage = storageOf(folder);
    // Fuse and Unknown both give false, so the caller reads the copy back.
    const bool reaches = storage == Storage::Local || storage == Storage::KernelShare;
    // Unknown is not cached, so a failed statfs is tried again next time. The lock is not held
    // during statfs, so a slow share does not stall lookups of other folders.
    if (storage != Storage::Unknown) {
        QMutexLocker locked(&lock);
        // Past 4096 folders the whole cache is dropped instead of single entries.
        if (seen.size() > 4096)
            seen.clear();
        seen.insert(folder, {reaches, QDeadlineTimer(60000)});
    }
    return reaches;
}

void readingBack(const QString& path)
{
    tell("read-back", path);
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
