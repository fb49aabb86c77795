#pragma once
#include <QString>

// What tells one archive file from another wherever it lies: its size and a checksum of its
// bytes, taken before a move. A rename keeps both, and so does a copy to another file system or a
// share, where device and inode numbers do not survive. Recovery after a crash moves a file back
// only when it is still the file the operation moved.
struct FileIdentity {
    qint64 size = -1;
    quint32 crc = 0;

    bool isValid() const { return size >= 0; }
    bool operator==(const FileIdentity&) const = default;

    // "size:crc" in the journal; an invalid identity is an empty text.
    QString toText() const;
    static FileIdentity fromText(const QString& text);

    // The identity of the file at path; invalid when it cannot be read (error: its errno).
    static FileIdentity of(const QString& path, int* error = nullptr);

    // The identity of bytes as they go by (a copy being written): start() and add() them in order.
    static FileIdentity start();
    void add(const char* data, qint64 count);
};
