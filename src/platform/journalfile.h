#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The durable record of one operation's file moves: a file in the journal folder, written and
// synced (file and folder) before each move it names, so that a crash at any instant leaves
// enough on disk to finish or undo the operation. The owner holds an exclusive lock on it while
// the operation runs; the file is removed once the operation is over (committed or undone).
//
// Lines: "begin<TAB>noun" (the operation's Korean noun for messages), then one
// "move<TAB>source<TAB>target" per move about to be tried. Tabs, line breaks and backslashes in
// paths are escaped; a torn last line is a move never tried.
class JournalFile {
public:
    using Move = QPair<QString, QString>;   // source, target

    // The folder journals are written to, set once at start-up; empty keeps moves in memory only.
    static void setFolder(const QString& folder);
    static QString folder();

    // A new journal of this process, locked; throws AppError when it cannot be written.
    static std::unique_ptr<JournalFile> begin(const QString& noun);
    // A journal whose process is gone, locked for recovery; null while its owner still runs
    // (its lock is held, or its process of this host is alive) or when it cannot be read.
    static std::unique_ptr<JournalFile> claim(const QString& path);
    // The journal files in the folder, oldest first.
    static QStringList present();

    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    // The operation's id: the file's name without its suffix (host, pid, start time, sequence).
    QString id() const { return m_id; }
    QString noun() const { return m_noun; }
    int pid() const { return m_pid; }
    const QList<Move>& moves() const { return m_moves; }

    // Appends the move and syncs before returning; throws AppError when it cannot.
    void recordMove(const QString& source, const QString& target);
    // Removes the file: the operation is over.
    void remove();

private:
    JournalFile(int fd, const QString& path);
    void append(const QByteArray& line);

    int m_fd = -1;
    int m_pid = 0;
    QString m_path;
    QString m_id;
    QString m_noun;
    QList<Move> m_moves;
};
