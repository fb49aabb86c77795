#pragma once
#include <QString>

// Users' passwords are kept as Argon2id hashes; the clear text never reaches the database or a log.
namespace PasswordHash {

QString hash(const QString& password);
bool isHash(const QString& stored);
// True when the password matches what is stored: a hash, or (for a row written by an older
// desktop) the clear text itself, compared in constant time.
bool verify(const QString& stored, const QString& password);

} // namespace PasswordHash
