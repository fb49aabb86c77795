#pragma once
#include <QString>
#include <QStringList>
#include <stdexcept>

// A failure the running handler cannot go on from: a statement the server refused, a file that
// cannot be read, a text that does not convert. The window guard shows it in the error box.
// The message is the clerk's: a Korean sentence with the cause and what to do. The detail is the
// system's or the server's own text, for the log, never for the box. The notes are added on the
// way out by the work the error ends: the files its undo could not put back, what a batch saved
// before it and must still tell; the box shows them below the message.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message, const QString& detail = QString())
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail) {}
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }
    const QStringList& notes() const { return m_notes; }
    void addNotes(const QStringList& lines) { m_notes += lines; }

private:
    QString m_message;
    QString m_detail;
    QStringList m_notes;
};

class DbError : public AppError {
public:
    using AppError::AppError;
};

// The commit was sent and the connection broke before its answer came: the server may or may not
// have committed. The operation settles it by its marker row once it is connected again.
class DbCommitLost : public DbError {
public:
    using DbError::DbError;
};
