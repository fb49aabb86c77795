#pragma once
#include <QString>

#include <functional>

// The calls that make what was written survive a crash or a power cut, in one place: every sync
// the program asks of a disk is counted here (the office benchmark reports syncs per page), and a
// test can follow the order in which journal lines, syncs and renames reach the disk.
namespace Durable {

// fdatasync of an open file.
bool syncData(int fd, const QString& path);
// fsync of an open file (its size and times too).
bool syncFile(int fd, const QString& path);
// fsync of a folder, so that a name made, renamed or removed in it stays; a file system that
// cannot sync a folder (some shares) counts as done.
bool syncFolder(const QString& folder);
bool syncFolderOf(const QString& path);

// What a sync is worth in a folder, from the file system it lies on (statfs).
enum class Storage {
    Local,         // a disk of this machine: a sync reaches it
    KernelShare,   // a share the kernel mounts (cifs, nfs): a sync makes the server write it down
    Fuse,          // a FUSE folder such as the desktop's gvfs: its daemon answers a sync at once
    Unknown,       // a file system not known here, or a folder that cannot be looked at
};
// The storage of folder; name, when given, gets the file system's short name ("cifs", "fuse").
Storage storageOf(const QString& folder, QString* name = nullptr);
// Whether a sync in folder reaches the storage that keeps the file. Where it does not, a copy is
// read back through a fresh open and compared with its source before the source may go.
bool syncReachesStorage(const QString& folder);

// A copy is read back: told to the trace only.
void readingBack(const QString& path);
// A rename was made: told to the trace only.
void renamed(const QString& from, const QString& to);
// A line was written to a journal: told to the trace only.
void journalWritten(const QString& path);

quint64 syncCount();

// Every event above, in order: what ("sync", "rename", "journal-write", "read-back") and the path.
// Tests only.
using Trace = std::function<void(const char* what, const QString& path)>;
void setTrace(Trace trace);

} // namespace Durable
