#pragma once
#include "platform/filemove.h"
#include "platform/usernotices.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class DbTransaction;
class Tmodule;

// One operation that moves archive files and writes rows. Its moves are journalled on disk
// before each is tried; its commit writes a marker row in the operation's own transaction, so
// the database decides, atomically with the rows, whether recovery after a crash finishes the
// operation (marker present) or moves its files back (marker absent).
class ArchiveOperation {
public:
    // Runs one operation: work gets it and ends in its commit(). An error that ends the work
    // undoes the moves while it is in hand (after the work's transaction has rolled back) and
    // names in it the files that could not go back. Work that ends well gives back its value with
    // what the clerk must be told. noun names the operation in recovery messages ("토지대장 등록");
    // archiveRoot is the kind's storage folder, which must carry its marker before anything is
    // moved into it.
    template <class F>
    static auto run(Tmodule& module, const QString& noun, const QString& archiveRoot, F&& work)
    {
        ArchiveOperation op(module, noun, archiveRoot);
        return op.m_moves.undoOnError([&] { return savedFrom([&] { return work(op); }, op.m_notices); });
    }

    MoveJournal& moves() { return m_moves; }

    // Column and value pairs that name the row a correction was loaded from.
    using RowMatch = QList<QPair<QString, QVariant>>;
    // The row of a page keyed by xbun that names its stored file by path and name.
    static RowMatch storedFile(qint64 xbun, const QString& path, const QString& name);
    // Inside the operation's open transaction, before its first move: takes the write lock of the
    // rows of table that match (another desktop's correction of them waits for this one, and this
    // one for another's) and returns how many there are.
    int lockRows(const QString& table, const RowMatch& match);
    // The same for the one row the window loaded: when it no longer holds those values, another
    // desktop changed it meanwhile and the operation stops (AppError) before anything is moved;
    // with goneMessage, that is what a row no longer there (by the first pair, its key) is told.
    void requireRow(const QString& table, const RowMatch& match, const QString& goneMessage = {});
    static QString changedElsewhereMessage();
    // Marks the operation done inside tx, commits tx, then drops the journal and the marker.
    // When the commit's answer is lost, the outcome is read back from the marker once the
    // connection is open again: committed work is finished (and said so to the clerk), work
    // that did not commit is undone (DbError); with the server still away the files stay for
    // recovery (DbError). A commit still running on the server is waited for (a bounded time)
    // before the marker is read; one that outlasts the wait is left to recovery too. What the
    // clerk must be told comes back from run().
    void commit(DbTransaction& tx);
    // How long that wait may last. Tests shorten it.
    static void setSettleLimit(int ms);

private:
    ArchiveOperation(Tmodule& module, const QString& noun, const QString& archiveRoot);
    void settleLostCommit(const QString& id);

    Tmodule& m_module;
    QString m_noun;
    MoveJournal m_moves;
    QString m_xid;           // the server's id of the operation's transaction
    QStringList m_notices;   // what the clerk must be told although the operation saved
};

namespace ArchiveRecovery {

// Finishes or undoes every operation whose journal was left by a process that is gone (or
// released by one that could not settle it); the journals of operations still running are
// left alone. Returns a Korean line per kind of operation and outcome, one per file left where
// it is because it is not the file the operation moved, and one per operation that cannot be
// settled yet (its journal stays for a later run). Also removes marker rows that a process of
// this desktop left behind without their journal, and the name claims left in the folders it
// settles (see FileMove::isLeftoverClaim); sweptRoots are searched whole for such claims (the
// setup tool's repair: at login that would cost a walk of the archive on the share).
QStringList run(Tmodule& module, const QStringList& sweptRoots = {});

// What run() would act on, without acting: journals no running operation owns, marker rows left
// without their journal. A Korean line each.
QStringList leftovers(Tmodule& module);

} // namespace ArchiveRecovery
