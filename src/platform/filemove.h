#pragma once
#include "platform/dberror.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

class JournalFile;

// Moves and copies that never overwrite: a target that exists is refused, so a caller that
// draws a new name and tries again can never destroy an archive file.
namespace FileMove {

enum class Result { Done, TargetExists, Failed };

// The folders one operation has made or found below the archive (each level a real folder, never
// a link) and the device each lies on: every folder is looked at once an operation, not once a
// page, since on a share each look is a trip to the server.
class KnownFolders {
public:
    bool contains(const QString& folder) const;
    // The device of a known folder; 0 when it is not known.
    quint64 deviceOf(const QString& folder) const;
    void insert(const QString& folder, quint64 device);

private:
    mutable QMutex m_lock;
    QHash<QString, quint64> m_devices;
};

// Renames in place when both lie on one file system, otherwise copies to a new file and
// removes the source only once the copy is complete. Creates the target's folder.
// A failure leaves its cause (an errno value) in *error when given. placed is told the moment
// the target holds the whole file, before a copied source is removed.
Result moveNoOverwrite(const QString& source, const QString& target, int* error = nullptr,
                       const std::function<void()>& placed = {});
// The first half of a move, for a batch that makes the names of many copies last with one sync
// of their folder: a rename (*copied false, the source is gone) or a complete copy published under
// target (*copied true) whose folder is not synced yet and whose source is still there. Once the
// folder is synced, removeCopiedSource ends the move; a source that cannot be removed takes the
// copy away again.
// With known (an operation that has claimed target): the folder is made once an operation, the
// name is not looked at first (the name is published without replacing all the same), and a move
// onto another device goes straight to the copy.
Result placeNoOverwrite(const QString& source, const QString& target, bool* copied, int* error = nullptr,
                        const std::function<void()>& placed = {}, KnownFolders* known = nullptr);
Result removeCopiedSource(const QString& source, const QString& target, int* error = nullptr);
Result copyNoOverwrite(const QString& source, const QString& target, int* error = nullptr);
// A copy that replaces an earlier copy at target only once it is complete (the batch copy).
Result copyReplacing(const QString& source, const QString& target, int* error = nullptr);

// The private name beside target under which process pid writes a copy before giving it the
// target's name; serial "*" makes the pattern that finds every such copy of that process.
QString partialName(const QString& target, qint64 pid, const QString& serial);
// Whether a file name is such a private copy, and the pid that wrote it (0 when it is not one).
qint64 partialOwner(const QString& fileName);
// Removes the private copies process pid left in folder and, with subfolders, below it.
void removePartials(const QString& folder, qint64 pid, bool subfolders);

// A claim on a stored name: a small hidden file beside target, made only if no other exists and
// holding its owner (an operation's id), so that desktops drawing the same name race for the claim,
// not for a journalled move. False when the name is claimed or taken (error EEXIST) or the claim
// cannot be made (its cause in error). known as for placeNoOverwrite. Without lookAtName a file
// holding the name is not looked for: the move there, which never replaces, finds it.
bool claim(const QString& target, const QString& owner, int* error, KnownFolders* known = nullptr,
           bool lookAtName = true);
void dropClaim(const QString& target);
// Whether the claim at path was left by an owner that is provably over: empty (cut short while
// made by an older program) and older than a bound; of an operation of this desktop whose process
// is gone; of another desktop's operation that no journal in the journal folder names, older than
// a bound. A claim of a live operation, of this desktop or another, is never one.
bool isLeftoverClaim(const QString& path);
// Removes such claims in folder (and, with subfolders, below it); returns how many.
int removeLeftoverClaims(const QString& folder, bool subfolders);
// The claim file of target, whether a file name is one, and who made the claim at path.
QString claimPath(const QString& target);
bool isClaimName(const QString& fileName);
QString claimOwner(const QString& path);

// The cause of a copy on a share that read back otherwise than it was written.
constexpr int kCopyDiffers = -2;

// The cause of a failed move in words for the user (disk full, no permission, ...).
QString causeText(int error);
// "파일을 옮길 수 없습니다." with its cause and both paths.
QString cannotMoveMessage(const QString& source, const QString& target, int error);

} // namespace FileMove

// The moves of one operation, undone in reverse order unless the operation commits:
// pair it with DbTransaction so that no row is left without its file and no file without its row.
//
// Every file operation runs under BoundedIo's time limit. A share that stops answering ends the
// operation with the server's message; what was in flight is left, with its journal, to recovery,
// which runs once the system has answered.
class MoveJournal {
public:
    MoveJournal();
    ~MoveJournal();
    MoveJournal(const MoveJournal&) = delete;
    MoveJournal& operator=(const MoveJournal&) = delete;

    FileMove::Result move(const QString& source, const QString& target);
    // Moves the source into the folder under a name drawn by drawName, drawing again while the
    // name is taken; returns the name. Throws AppError when the move fails.
    QString moveToFreshName(const QString& source, const QString& folder, const std::function<QString()>& drawName);

    // The same for many files at the disk's pace: each file's name is drawn and claimed and its
    // journal line written first; moveReserved() then makes the journal durable once and moves
    // them all (copies onto the share: one sync of each folder before their sources go). It
    // returns the names in the order reserved (a name held by a file, which the batch does not look
    // for since its names carry a time stamp and random digits, is drawn again) and tells moved how many are in place after each; it throws AppError
    // at the first failure, and the files already moved go back with the operation.
    QString reserveFreshName(const QString& source, const QString& folder, const std::function<QString()>& drawName);
    QStringList moveReserved(const std::function<void(int moved)>& moved = {});
    // The operation is over: its moves stay.
    void commit();
    // Moves every file back. A file that cannot go back stays where it is, and its move stays
    // recorded (moves() still lists it); the returned lines name both paths and the cause.
    QStringList rollback();
    const QList<QPair<QString, QString>>& moves() const { return m_moves; }

    // Runs the work of the operation that owns the journal. An AppError that ends it undoes the
    // moves while the error is in hand and adds to it the lines of the files that could not go
    // back, which the error box shows below its message.
    template <class F>
    decltype(auto) undoOnError(F&& work)
    {
        try {
            return std::forward<F>(work)();
        } catch (AppError& e) {
            e.addNotes(rollback());
            throw;
        }
    }

    // Records every move in a journal file before it is tried (when a journal folder is set), so
    // that recovery can finish or undo the operation after a crash; noun names it in messages.
    // A move that cannot go back keeps the journal for recovery.
    void keepDurably(const QString& noun);
    // The id of the journal file; empty while moves are kept in memory only.
    QString durableId() const;

    // An archive root the operation writes into: before a folder is made or a file is moved into
    // it, it must carry its marker (ArchiveRoot), so a share that is gone is an error, never a
    // write to the local disk under its mount point.
    void guardRoot(const QString& root);
    // The outcome cannot be known now (the database's answer or the share's was lost): the files
    // stay where they are and the journal is left to recovery; nothing is undone here.
    void releaseToRecovery();
    // The database transaction that will commit the operation (JournalFile::recordTransaction).
    void recordTransaction(const QString& xid);

private:
    struct Attempt;   // what trying one step of a move came to
    struct Pending;
    // Writes the journal line and claims the name (Done: claimed); the root's marker is looked at
    // first when checkRoot (once a group), and again when the claim fails.
    Attempt reserve(const QString& source, const QString& target, const QString& root, bool checkRoot, bool lookAtName);
    QString reserveName(const QString& source, const QString& folder, const std::function<QString()>& drawName,
                        bool lookAtName);
    QString reserveFresh(const QString& source, const QString& folder, const std::function<QString()>& drawName,
                         bool lookAtName);
    Attempt place(const Pending& pending);
    Attempt placePending(QStringList& names, const std::function<void(int)>& moved);
    Attempt finishCopies(const QList<QPair<QString, QString>>& copies);
    Attempt checkRootsAfter(const QList<Pending>& placed);
    void keepMoved(const QString& source, const QString& target, bool sourceKept);
    void syncJournal();
    void dropPendingClaims();
    void noteStall();
    // BoundedIo::call, giving the journal up to recovery when the work stalls.
    template <class R>
    R bounded(std::function<R()> work, const QString& stalledMessage);

    std::shared_ptr<JournalFile> m_file;
    QStringList m_roots;
    bool m_released = false;
    bool m_undone = false;                    // rolled back by its owner, who has the lines
    bool m_claimsLeft = false;                // claims on a share that went away: the journal stays
    QList<QPair<QString, QString>> m_moves;   // source, target
    QSet<QString> m_sourcesKept;              // targets of copies whose source is not removed yet
    QList<Pending> m_pending;                 // reserved, not moved yet
    QSet<QString> m_rootsSeen;                // roots whose marker this group has seen
    std::shared_ptr<FileMove::KnownFolders> m_folders = std::make_shared<FileMove::KnownFolders>();
};
