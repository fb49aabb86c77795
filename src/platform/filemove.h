#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class JournalFile;

// Moves and copies that never overwrite: a target that exists is refused, so a caller that
// draws a new name and tries again can never destroy an archive file.
namespace FileMove {

enum class Result { Done, TargetExists, Failed };

// Renames in place when both lie on one file system, otherwise copies to a new file and
// removes the source only once the copy is complete. Creates the target's folder.
// A failure leaves its cause (an errno value) in *error when given.
Result moveNoOverwrite(const QString& source, const QString& target, int* error = nullptr);
Result copyNoOverwrite(const QString& source, const QString& target, int* error = nullptr);

// The private name beside target under which process pid writes a copy before giving it the
// target's name; serial "*" makes the pattern that finds every such copy of that process.
QString partialName(const QString& target, qint64 pid, const QString& serial);

// The cause of a failed move in words for the user (disk full, no permission, ...).
QString causeText(int error);
// "파일을 옮길 수 없습니다." with its cause and both paths.
QString cannotMoveMessage(const QString& source, const QString& target, int error);

} // namespace FileMove

// The moves of one operation, undone in reverse order unless the operation commits:
// pair it with DbTransaction so that no row is left without its file and no file without its row.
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
    // The operation is over: its moves stay.
    void commit();
    // Moves every file back. A file that cannot go back stays where it is, and its move stays
    // recorded (moves() still lists it); the returned lines name both paths and the cause.
    QStringList rollback();
    const QList<QPair<QString, QString>>& moves() const { return m_moves; }

    // The move-backs that failed while an operation was being undone after its error (the
    // journal's owner is gone by then); the window that shows the error shows these with it.
    static QStringList takeUndoFailures();

    // Records every move in a journal file before it is tried (when a journal folder is set), so
    // that recovery can finish or undo the operation after a crash; noun names it in messages.
    // A move that cannot go back keeps the journal for recovery.
    void keepDurably(const QString& noun);
    // The id of the journal file; empty while moves are kept in memory only.
    QString durableId() const;

private:
    static bool isTaken(const QString& target);
    void record(const QString& source, const QString& target);

    std::unique_ptr<JournalFile> m_file;
    QList<QPair<QString, QString>> m_moves;   // source, target
};
