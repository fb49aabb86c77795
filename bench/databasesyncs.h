/*
 * Counts the disk syncs behind a benchmark run. For SQLite, a VFS registered as the default wraps
 * each file the base VFS opens and bumps one process-wide atomic counter on every xSync, and on
 * every xDelete asked to sync its folder. For PostgreSQL, it reads the server's cumulative
 * wal_sync statistic. countSqlite() has to run before the connections to be counted are opened,
 * since only files opened through the new default VFS pass through the wrapper. count() picks the
 * source by the module's engine; both sources only grow, so the syncs of a stretch of work are the
 * difference between two readings.
 */
#pragma once
// The disk syncs a database makes, counted where they happen: SQLite's through a file layer laid
// over its own (every xSync, and every deletion that syncs its folder), PostgreSQL's from the
// server's own count of WAL syncs. With Durable::syncCount() they give a registration's syncs
// a page, counted rather than estimated.
#include "shell/dbconfig.h"
#include "shell/tmodule.h"

#include <QSqlQuery>

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace DatabaseSyncs {

namespace detail {

// Shared by every wrapped file on every thread, hence atomic; nothing here ever resets it.
inline std::atomic<quint64> g_sqliteSyncs{0};
// The VFS that was the default when countSqlite() ran; null until then, so a non-null value also
// marks the layer as installed.
inline sqlite3_vfs* g_base = nullptr;

// The counting file: the base file's own structure follows this header in the same block.
struct File {
    // Must come first: SQLite treats the block as a plain sqlite3_file and reads only pMethods
    // from it, which vfsOpen points at kMethods once the base open succeeds.
    sqlite3_file head;
    // this + 1 is the first byte after the header; countSqlite() sizes each block as sizeof(File)
    // plus the base's szOsFile, so the base structure fits there.
    sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// Every forwarding method below recovers the base file this way from the pointer SQLite hands
// back.
inline sqlite3_file* baseOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->base(); }

inline int fileClose(sqlite3_file* f)
{
    sqlite3_file* b = baseOf(f);
    // Skips the base close when the base holds no methods, which vfsOpen's memset leaves null
    // unless the base open filled them in.
    return b->pMethods ? b->pMethods->xClose(b) : SQLITE_OK;
}
inline int fileRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return baseOf(f)->pMethods->xRead(baseOf(f), p, n, o); }
inline int fileWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    return baseOf(f)->pMethods->xWrite(baseOf(f), p, n, o);
}
inline int fileTruncate(sqlite3_file* f, sqlite3_int64 n) { return baseOf(f)->pMethods->xTruncate(baseOf(f), n); }
inline int fileSync(sqlite3_file* f, int flags)
{
    // The only counting step for files; it runs before forwarding, so a sync that fails is counted
    // too.
    ++g_sqliteSyncs;
    return baseOf(f)->pMethods->xSync(baseOf(f), flags);
}
inline int fileSize(sqlite3_file* f, sqlite3_int64* n) { return baseOf(f)->pMethods->xFileSize(baseOf(f), n); }
inline int fileLock(sqlite3_file* f, int l) { return baseOf(f)->pMethods->xLock(baseOf(f), l); }
inline int fileUnlock(sqlite3_file* f, int l) { return baseOf(f)->pMethods->xUnlock(baseOf(f), l); }
inline int fileCheckLock(sqlite3_file* f, int* r) { return baseOf(f)->pMethods->xCheckReservedLock(baseOf(f), r); }
inline int fileControl(sqlite3_file* f, int op, void* a) { return baseOf(f)->pMethods->xFileControl(baseOf(f), op, a); }
inline int fileSector(sqlite3_file* f) { return baseOf(f)->pMethods->xSectorSize(baseOf(f)); }
inline int fileDevice(sqlite3_file* f) { return baseOf(f)->pMethods->xDeviceCharacteristics(baseOf(f)); }
inline int fileShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p)
{
    return baseOf(f)->pMethods->xShmMap(baseOf(f), i, s, e, p);
}
inline int fileShmLock(sqlite3_file* f, int o, int n, int fl) { return baseOf(f)->pMethods->xShmLock(baseOf(f), o, n, fl); }
inline void fileShmBarrier(sqlite3_file* f) { baseOf(f)->pMethods->xShmBarrier(baseOf(f)); }
inline int fileShmUnmap(sqlite3_file* f, int d) { return baseOf(f)->pMethods->xShmUnmap(baseOf(f), d); }

// A version-2 table: the four shared-memory calls needed for WAL mode forward to the base, and the
// two version-3 fetch slots stay null.
inline const sqlite3_io_methods kMethods = {
    2,           fileClose,   fileRead,       fileWrite,      fileTruncate, fileSync,      fileSize,
    fileLock,    fileUnlock,  fileCheckLock,  fileControl,    fileSector,   fileDevice,    fileShmMap,
    fileShmLock, fileShmBarrier, fileShmUnmap, nullptr,       nullptr,
};

inline int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<File*>(f);
    // Zeroes the base part first, so its pMethods reads null unless the base open sets it.
    std::memset(file->base(), 0, size_t(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, file->base(), flags, outFlags);
    // The wrapper takes over only when the base open returned SQLITE_OK and installed methods;
    // otherwise head.pMethods stays null.
    file->head.pMethods = rc == SQLITE_OK && file->base()->pMethods ? &kMethods : nullptr;
    return rc;
}
inline int vfsDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    // A deletion with syncDir set makes the base sync the file's folder, so it counts as one sync,
    // whether or not it succeeds.
    if (syncDir)
        ++g_sqliteSyncs;
    return g_base->xDelete(g_base, name, syncDir);
}
// The remaining VFS calls forward unchanged to the base and ignore the counting VFS pointer they
// are given.
inline int vfsAccess(sqlite3_vfs*, const char* n, int f, int* r) { return g_base->xAccess(g_base, n, f, r); }
inline int vfsFullPath(sqlite3_vfs*, const char* n, int size, char* out) { return g_base->xFullPathname(g_base, n, size, out); }
inline void* vfsDlOpen(sqlite3_vfs*, const char* n) { return g_base->xDlOpen(g_base, n); }
inline void vfsDlError(sqlite3_vfs*, int n, char* m) { g_base->xDlError(g_base, n, m); }
inline void (*vfsDlSym(sqlite3_vfs*, void* h, const char* s))(void) { return g_base->xDlSym(g_base, h, s); }
inline void vfsDlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
inline int vfsRandomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
inline int vfsSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
inline int vfsCurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
inline int vfsLastError(sqlite3_vfs*, int n, char* m) { return g_base->xGetLastError(g_base, n, m); }
inline int vfsCurrentTime64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

} // namespace detail

// Lays the counting layer over SQLite's default one, for every connection opened after it.
inline bool countSqlite()
{
    using namespace detail;
    // A second call keeps the first layer instead of wrapping the counting VFS in itself.
    if (g_base)
        return true;
    // Initialises first so that sqlite3_vfs_find sees the built-in default VFS.
    sqlite3_initialize();
    g_base = sqlite3_vfs_find(nullptr);
    if (!g_base)
        return false;
    // Static because SQLite keeps the pointer after registration, so the structure must live as
    // long as the program.
    static sqlite3_vfs vfs{};
    // Version 2 covers every field set below, up to xCurrentTimeInt64; the version-3 system-call
    // hooks stay null.
    vfs.iVersion = 2;
    // Each open gets one block holding the header plus the base's own structure; with a base
    // szOsFile of 100, a block is sizeof(File) + 100 bytes.
    vfs.szOsFile = int(sizeof(File)) + g_base->szOsFile;
    vfs.mxPathname = g_base->mxPathname;
    vfs.zName = "counting";
    vfs.xOpen = vfsOpen;
    vfs.xDelete = vfsDelete;
    vfs.xAccess = vfsAccess;
    vfs.xFullPathname = vfsFullPath;
    vfs.xDlOpen = vfsDlOpen;
    vfs.xDlError = vfsDlError;
    vfs.xDlSym = vfsDlSym;
    vfs.xDlClose = vfsDlClose;
    vfs.xRandomness = vfsRandomness;
    vfs.xSleep = vfsSleep;
    vfs.xCurrentTime = vfsCurrentTime;
    vfs.xGetLastError = vfsLastError;
    vfs.xCurrentTimeInt64 = vfsCurrentTime64;
    // The 1 makes this the default VFS, so connections opened afterwards without naming a VFS go
    // through the counter.
    return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
}

// WAL syncs the PostgreSQL server made so far (every backend's, flushed to its statistics).
inline quint64 postgresWalSyncs(Tmodule& module)
{
    // Runs on the module's own connection, whose backend statistics are the ones being flushed.
    QSqlQuery q(module.ParzDB());
    // Asks this backend to flush its pending statistics; the trivial select gives it a chance to
    // report, and clearing the snapshot stops a cached view from hiding the new numbers.
    q.exec("select pg_stat_force_next_flush()");
    q.exec("select 1");
    q.exec("select pg_stat_clear_snapshot()");
    // A failed query or an empty result reads as 0 rather than an error; the figure is
    // cluster-wide and cumulative.
    return q.exec("select wal_sync from pg_stat_wal") && q.next() ? q.value(0).toULongLong() : 0;
}

// The syncs of the database behind module so far.
inline quint64 count(Tmodule& module)
{
    // The SQLite figure covers every wrapped database file in the process, not only this module's.
    return module.engine() == DbConfig::Engine::Postgresql ? postgresWalSyncs(module) : detail::g_sqliteSyncs.load();
}

} // namespace DatabaseSyncs
