/*
 * Computes a file's identity as its byte count and CRC-32, and turns it into and back from journal
 * text. of() opens the path and hands the descriptor to identityOf(), which feeds 64 KiB reads
 * through start() and add().
 */
#include "platform/fileidentity.h"

#include "platform/boundedio.h"

#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

QString FileIdentity::toText() const
{
    // Eight zero-padded hex digits, so size 1234 with crc 0xab gives "1234:000000ab".
    return isValid() ? QString("%1:%2").arg(size).arg(crc, 8, 16, QChar('0')) : QString();
}

FileIdentity FileIdentity::fromText(const QString& text)
{
    const QStringList parts = text.split(':');
    FileIdentity id;
    bool sizeOk = false, crcOk = false;
    if (parts.size() == 2) {
        const qint64 size = parts.at(0).toLongLong(&sizeOk);
        const quint32 crc = parts.at(1).toUInt(&crcOk, 16);
        // Empty text, a count of parts other than two, a bad number or a negative size leaves size
        // at -1, which is invalid.
        if (sizeOk && crcOk && size >= 0) {
            id.size = size;
            id.crc = crc;
        }
    }
    return id;
}

FileIdentity FileIdentity::start()
{
    FileIdentity id;
    id.size = 0;
    // zlib returns the CRC's starting value when given no buffer.
    id.crc = quint32(::crc32(0L, Z_NULL, 0));
    return id;
}

void FileIdentity::add(const char* data, qint64 count)
{
    // Each call chains on the last CRC, so bytes must arrive in file order.
    crc = quint32(::crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(count)));
    size += count;
}

namespace {

FileIdentity identityOf(int fd, int* error)
{
    FileIdentity id = FileIdentity::start();
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // identityOf owns fd and closes it on every path.
            if (error)
                *error = errno;
            ::close(fd);
            return {};
        }
        if (got == 0)
            break;
        id.add(buffer, got);
        BoundedIo::progress();
    }
    ::close(fd);
    return id;
}

} // namespace

FileIdentity FileIdentity::of(const QString& path, int* error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return {};
    }
    return identityOf(fd, error);
}
