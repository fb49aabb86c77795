#pragma once
#include <QString>
#include <stdexcept>

// A failure the running handler cannot go on from: a statement the server refused, a file that
// cannot be read, a text that does not convert. The window guard shows it in the error box.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class DbError : public AppError {
public:
    using AppError::AppError;
};
