#pragma once
#include "platform/fileidentity.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

// The durable record of one operation's file moves: a file in the journal folder, written and
// synced before each move it names, so that a crash at any instant leaves enough on disk to
// finish or undo the operation. The owner holds an exclusive lock on it while the operation
// runs; the file is removed once the operation is over (committed or undone).
//
// Lines: "begin<TAB>noun" (the operation's Korean noun for messages); "root<TAB>folder" per archive
// root the operation writes into; per move about to be tried "move<TAB>source<TAB>target<TAB>identity"
// (the source file's size and checksum); "lost<TAB>target" when the claim on that name was lost, so
// the move was never tried and a later move to the same name (another page's draw) is not taken
// for it; "done<TAB>target" once the move to target was made (a bare "done", of older programs,
// marks the move before it); "scratch<TAB>folder"
// for a folder where the operation leaves private copies while it runs; "released" when its owner,
// still running, gave it up to recovery; "xact<TAB>id" the database transaction about to commit it.
// Tabs, line breaks and backslashes in paths are escaped; a
// torn last line was never acted on.
class JournalFile {
public:
    struct Move {
        QString source;
        QString target;
        FileIdentity identity;   // invalid in journals of older programs
        bool done = false;       // the move was made (a mark that survives the process, not a power cut)
    };

    // The folder journals are written to, set once at start-up; empty keeps moves in memory only.
    static void setFolder(const QString& folder);
    static QString folder();

    // A new journal of this process, locked before it can be seen under its name; throws
    // AppError when it cannot be written.
    static std::unique_ptr<JournalFile> begin(const QString& noun);
    // A journal no running operation owns, locked for recovery; null while its owner still runs
    // (its lock is held, or its process of this host is alive and has not released it) or when it
    // cannot be read.
    static std::unique_ptr<JournalFile> claim(const QString& path);
    // The journal files in the folder, oldest first.
    static QStringList present();
    // Whether the operation of this id (a marker row's) may still be running: its process lives.
    static bool ownerMayRun(const QString& id);
    // Removes journals that a process died opening (never named, never acted on).
    static void removeUnopened();
    // Whether an operation id names a process of this desktop, and whether that process is known to
    // be gone; whether a journal of that id, open or being opened, lies in the folder.
    static bool isOfThisHost(const QString& id);
    static bool isGone(const QString& id);
    static bool isNamed(const QString& id);

    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // The operation's id: the file's name without its suffix (host, pid, start time, sequence).
    QString id() const { return m_id; }
    QString path() const { return m_path; }
    QString noun() const { return m_noun; }
    int pid() const { return m_pid; }
    const QList<Move>& moves() const { return m_moves; }
    const QStringList& roots() const { return m_roots; }
    const QStringList& scratchFolders() const { return m_scratch; }
    bool released() const { return m_released; }
    // The database server's id of the transaction that commits the operation; empty when none
    // was recorded (a file database, or an older program).
    QString transaction() const { return m_transaction; }

    // Written before the first move and synced with it.
    void recordRoot(const QString& root);
    // Appends the move; throws AppError when it cannot. The line is made durable by sync(), which
    // must come before the move is tried: a name lost to another desktop costs no sync.
    void recordMove(const QString& source, const QString& target, const FileIdentity& identity);
    void sync();
    // The claim on target was lost after its move was recorded: that move was never tried.
    void recordLost(const QString& target);
    // The last recorded move was made: its target holds the file. Not synced: it tells recovery
    // after a killed process; after a power cut that lost it, the file stays where it was put.
    // May be called from the thread that made the move.
    void markDone(const QString& target);
    // A folder where private copies of this process may be left; synced.
    void recordScratch(const QString& folder);
    // The transaction that is about to commit the operation, so that recovery can wait for a
    // commit still running on the server instead of taking a marker not there yet for none.
    // Not synced: it must survive the process, and the commit is sent right after.
    void recordTransaction(const QString& xid);
    // The owner gives the operation up to recovery while it still runs (its outcome is unknown).
    void release();
    // Removes the file: the operation is over.
    void remove();

private:
    JournalFile(int fd, const QString& path);
    void append(const QByteArray& line, bool sync);

    mutable QMutex m_lock;   // appends from the thread that moves and the one that gives up waiting
    int m_fd = -1;
    int m_pid = 0;
    bool m_nameSynced = false;
    bool m_released = false;
    QString m_transaction;
    QString m_path;
    QString m_id;
    QString m_noun;
    QList<Move> m_moves;
    QStringList m_roots;
    QStringList m_scratch;
};
