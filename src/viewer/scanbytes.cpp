/*
 * Reads a file into one buffer whose size comes from fstat at opening. The filled prefix grows on
 * demand: ensure returns at once when enough is in. Otherwise it reads 1 MiB parts under the mutex
 * and publishes each with a release store. That store pairs with the acquire loads, so every byte
 * below the published count is complete for any thread.
 */
#include "viewer/scanbytes.h"

#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "viewer/pagedecoder.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Large enough that a share answers at its pace, small enough that a decoder starts at once.
constexpr qint64 kReadBytes = 1 << 20;

} // namespace

ScanBytes::ScanBytes(const QString& path) : m_path(path), m_progress(BoundedIo::progressOfThisWork())
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        throw AppError(
            PageDecoder::unreadable(path, QFile::exists(path) ? "파일을 열 수 없습니다." : "파일이 없습니다."));
    }
    m_size = qint64(st.st_size);
    m_data.reset(new (std::nothrow) unsigned char[size_t(std::max<qint64>(m_size, 1))]);
    if (!m_data) {
        ::close(m_fd);
        throw AppError(QString("이미지를 담을 메모리가 부족합니다 (%1 MB).").arg(m_size >> 20));
    }
}

ScanBytes::~ScanBytes()
{
    ::close(m_fd);
}

qint64 ScanBytes::ensure(qint64 end)
{
    qint64 in = m_available.load(std::memory_order_acquire);
    if (in >= end)
        return in;
    std::lock_guard lock(m_reading);
    in = m_available.load(std::memory_order_relaxed);
    while (in < end && !m_ended) {
        const qint64 want = std::min(kReadBytes, m_size - in);
        // pread takes an explicit offset, so no shared file position is involved. want is 0 once
        // the file's stat size is reached, and that is taken as the end.
        const ssize_t got = want > 0 ? ::pread(m_fd, m_data.get() + in, size_t(want), off_t(in)) : 0;
        // A read broken by a signal is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Remembered so that later calls return what is in without reading again.
            m_ended = true;   // the end of the file, or one that fails to read (or shrank)
            break;
        }
        in += got;
        m_available.store(in, std::memory_order_release);
        m_progress();
    }
    return in;
}
