#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

// Moves and copies that never overwrite: a target that exists is refused, so a caller that
// draws a new name and tries again can never destroy an archive file.
namespace FileMove {

enum class Result { Done, TargetExists, Failed };

// Renames in place when both lie on one file system, otherwise copies to a new file and
// removes the source only once the copy is complete. Creates the target's folder.
Result moveNoOverwrite(const QString& source, const QString& target);
Result copyNoOverwrite(const QString& source, const QString& target);

} // namespace FileMove

// The moves of one operation, undone in reverse order unless the operation commits:
// pair it with DbTransaction so that no row is left without its file and no file without its row.
class MoveJournal {
public:
    MoveJournal() = default;
    ~MoveJournal();
    MoveJournal(const MoveJournal&) = delete;
    MoveJournal& operator=(const MoveJournal&) = delete;

    FileMove::Result move(const QString& source, const QString& target);
    // Moves the source into the folder under a name drawn by drawName, drawing again while the
    // name is taken; returns the name. Throws AppError when the move fails.
    QString moveToFreshName(const QString& source, const QString& folder, const std::function<QString()>& drawName);
    void commit() { m_moves.clear(); }
    void rollback();

private:
    QList<QPair<QString, QString>> m_moves;   // source, target
};
