/*
 * Hashes passwords into libsodium's Argon2id string form and checks candidates against either such
 * a string or the clear text kept in older rows. Each entry first initialises libsodium, throwing
 * AppError when that fails.
 */
#include "platform/passwordhash.h"

#include "platform/dberror.h"

#include <sodium.h>

namespace PasswordHash {

namespace {
void ensureSodium()
{
    if (sodium_init() < 0)
        throw AppError("암호 모듈을 초기화할 수 없습니다.");
}
}

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw AppError("비밀번호를 암호화할 수 없습니다.");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    return stored.startsWith("$argon2id$");
}

bool verify(const QString& stored, const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    if (isHash(stored)) {
        const QByteArray h = stored.toLatin1();
        return crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
    }
    const QByteArray clear = stored.toUtf8();
    // Sizes are compared first because sodium_memcmp only compares equal lengths; a length
    // mismatch returns at once, so only the content comparison takes constant time.
    return clear.size() == pw.size() && sodium_memcmp(clear.constData(), pw.constData(), pw.size()) == 0;
}

} // namespace PasswordHash
