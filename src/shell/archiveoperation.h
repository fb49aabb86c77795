#pragma once
#include "platform/filemove.h"

#include <QString>

class DbTransaction;
class Tmodule;

// One operation that moves archive files and writes rows. Its moves are journalled on disk
// before each is tried; its commit writes a marker row in the operation's own transaction, so
// the database decides, atomically with the rows, whether recovery after a crash finishes the
// operation (marker present) or moves its files back (marker absent). Unless commit() is
// reached, the moves are undone when the scope ends.
class ArchiveOperation {
public:
    // noun names the operation in recovery messages ("토지대장 등록").
    ArchiveOperation(Tmodule& module, const QString& noun);

    MoveJournal& moves() { return m_moves; }
    // Marks the operation done inside tx, commits tx, then drops the journal and the marker.
    void commit(DbTransaction& tx);

private:
    Tmodule& m_module;
    MoveJournal m_moves;
};

namespace ArchiveRecovery {

// Finishes or undoes every operation whose journal was left by a process that is gone; the
// journals of operations still running (in this or another process) are left alone. Returns a
// Korean line per kind of operation and outcome, and one per file that could not be moved back
// (its journal stays for a later run).
QStringList run(Tmodule& module);

} // namespace ArchiveRecovery
