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
        if (sizeOk && crcOk && size >= 0) {
            id.size = size;
            id.crc = crc;
        }
    }
    return id;
}

FileIdentity FileIdentity::of(const QString& path, int* error)
{
    FileIdentity id;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return id;
    }
    uLong crc = ::crc32(0L, Z_NULL, 0);
    qint64 size = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (error)
                *error = errno;
            ::close(fd);
            return id;
        }
        if (got == 0)
            break;
        crc = ::crc32(crc, reinterpret_cast<const Bytef*>(buffer), uInt(got));
        size += got;
        BoundedIo::progress();
    }
    ::close(fd);
    id.size = size;
    id.crc = quint32(crc);
    return id;
}
