#include "platform/filemove.h"

#include "platform/dberror.h"
#include "platform/faultpoint.h"
#include "platform/journalfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <utility>

namespace FileMove {

namespace {

Result fail(int* error, int cause)
{
    if (error)
        *error = cause;
    return cause == EEXIST ? Result::TargetExists : Result::Failed;
}

bool ensureFolder(const QString& target)
{
    return QDir().mkpath(QFileInfo(target).absolutePath());
}

} // namespace

// Stored names never start with a dot, so a copy cut short is never mistaken for an archive
// page; the pid tells recovery whose copy it is, so one desktop never removes another's.
QString partialName(const QString& target, qint64 pid, const QString& serial)
{
    const QFileInfo info(target);
    return info.absolutePath() + QString("/.nuridoc-partial-%1-%2-%3").arg(pid).arg(serial, info.fileName());
}

namespace {

QString freshPartialName(const QString& target)
{
    static std::atomic<int> counter{0};
    return partialName(target, ::getpid(), QString::number(counter.fetch_add(1)));
}

bool syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;   // some shares cannot sync a folder
    ::close(fd);
    return ok;
}

// Gives the complete copy its stored name without ever replacing a file of that name.
int publish(const QByteArray& partial, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, partial.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: a hard link fails when the name is taken.
    if (::link(partial.constData(), target.constData()) != 0)
        return errno;
    ::unlink(partial.constData());
    return 0;
}

// Copies into a private file beside the target, syncs it and its folder, then publishes it under
// the target name: a copy that fails or is cut short never shows under a stored name.
Result copyExclusive(const QString& source, const QString& target, int* error)
{
    const QByteArray from = QFile::encodeName(source);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(error, errno);
    const QByteArray partial = QFile::encodeName(freshPartialName(target));
    const int out = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int cause = errno;
        ::close(in);
        return fail(error, cause == EEXIST ? EIO : cause);
    }
    int cause = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            cause = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; done < got && cause == 0;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno != EINTR)
                cause = errno;
            else if (put > 0)
                done += put;
        }
        if (cause)
            break;
        FaultPoint::reach("copy");
    }
    ::close(in);
    if (cause == 0 && ::fsync(out) != 0)
        cause = errno;
    if (::close(out) != 0 && cause == 0)
        cause = errno;
    if (cause == 0)
        cause = publish(partial, QFile::encodeName(target));
    if (cause == 0 && !syncFolderOf(target))
        cause = errno;
    if (cause != 0) {
        ::unlink(partial.constData());
        return fail(error, cause);
    }
    return Result::Done;
}

Result checkEnds(const QString& source, const QString& target, int* error)
{
    if (!QFileInfo::exists(source))
        return fail(error, ENOENT);
    if (QFileInfo::exists(target))
        return fail(error, EEXIST);
    if (!ensureFolder(target))
        return fail(error, QFileInfo(QFileInfo(target).absolutePath()).exists() ? ENOTDIR : EACCES);
    return Result::Done;
}

} // namespace

Result moveNoOverwrite(const QString& source, const QString& target, int* error)
{
    const Result ready = checkEnds(source, target, error);
    if (ready != Result::Done)
        return ready;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Result::Done;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS)
        return fail(error, errno);
    // Another file system (a mounted share), or one that cannot rename without replacing.
    const Result copied = copyExclusive(source, target, error);
    if (copied != Result::Done)
        return copied;
    if (::unlink(from.constData()) != 0) {
        const int cause = errno;
        ::unlink(to.constData());
        return fail(error, cause);
    }
    return Result::Done;
}

Result copyNoOverwrite(const QString& source, const QString& target, int* error)
{
    const Result ready = checkEnds(source, target, error);
    if (ready != Result::Done)
        return ready;
    return copyExclusive(source, target, error);
}

QString causeText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "디스크 공간이 부족합니다.";
    case EACCES:
    case EPERM:
    case EROFS:
        return "권한이 없습니다.";
    case ENOENT:
        return "원본 파일이 없습니다.";
    case EEXIST:
    case ENOTEMPTY:
        return "같은 이름의 파일이 이미 있습니다.";
    default:
        return QString("%1 (%2)").arg(QString::fromLocal8Bit(::strerror(error))).arg(error);
    }
}

QString cannotMoveMessage(const QString& source, const QString& target, int error)
{
    return QString("파일을 옮길 수 없습니다. %1\n%2\n→ %3").arg(causeText(error), source, target);
}

} // namespace FileMove

namespace {
QMutex g_undoFailuresLock;
QStringList g_undoFailures;
}

MoveJournal::MoveJournal() = default;

MoveJournal::~MoveJournal()
{
    const QStringList failed = rollback();
    if (failed.isEmpty())
        return;
    QMutexLocker lock(&g_undoFailuresLock);
    g_undoFailures += failed;
}

QStringList MoveJournal::takeUndoFailures()
{
    QMutexLocker lock(&g_undoFailuresLock);
    return std::exchange(g_undoFailures, {});
}

void MoveJournal::keepDurably(const QString& noun)
{
    if (!JournalFile::folder().isEmpty())
        m_file = JournalFile::begin(noun);
}

QString MoveJournal::durableId() const
{
    return m_file ? m_file->id() : QString();
}

// Recovery takes a recorded target that exists for the file this operation moved there, so a
// name already held by another file is never recorded: undoing it would move that file away.
bool MoveJournal::isTaken(const QString& target)
{
    const QFileInfo info(target);
    return info.exists() || info.isSymLink();
}

void MoveJournal::record(const QString& source, const QString& target)
{
    if (!m_file)
        return;
    m_file->recordMove(source, target);
    FaultPoint::reach("journal-entry");
}

void MoveJournal::commit()
{
    m_moves.clear();
    if (m_file) {
        m_file->remove();
        m_file.reset();
    }
}

FileMove::Result MoveJournal::move(const QString& source, const QString& target)
{
    if (isTaken(target))
        return FileMove::Result::TargetExists;
    record(source, target);
    const FileMove::Result r = FileMove::moveNoOverwrite(source, target);
    if (r == FileMove::Result::Done) {
        m_moves.append({source, target});
        FaultPoint::reach("after-move");
    }
    return r;
}

QString MoveJournal::moveToFreshName(const QString& source, const QString& folder,
                                     const std::function<QString()>& drawName)
{
    // The names carry a time stamp and random digits; a thousand taken names in a row means
    // something else is wrong.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString name = drawName();
        const QString target = QDir(folder).filePath(name);
        if (isTaken(target))
            continue;
        int error = 0;
        record(source, target);
        switch (FileMove::moveNoOverwrite(source, target, &error)) {
        case FileMove::Result::Done:
            m_moves.append({source, target});
            FaultPoint::reach("after-move");
            return name;
        case FileMove::Result::TargetExists:
            continue;
        case FileMove::Result::Failed:
            throw AppError(FileMove::cannotMoveMessage(source, target, error));
        }
    }
    throw AppError(QString("저장할 파일 이름을 정할 수 없습니다.\n%1").arg(folder));
}

QStringList MoveJournal::rollback()
{
    QStringList failed;
    QList<QPair<QString, QString>> kept;
    while (!m_moves.isEmpty()) {
        const auto m = m_moves.takeLast();
        int error = 0;
        if (FileMove::moveNoOverwrite(m.second, m.first, &error) != FileMove::Result::Done) {
            failed << QString("파일을 되돌려 놓을 수 없습니다. %1\n%2\n→ %3")
                          .arg(FileMove::causeText(error), m.second, m.first);
            kept.prepend(m);
        }
    }
    m_moves = kept;
    if (m_file && kept.isEmpty()) {
        m_file->remove();
        m_file.reset();
    }
    return failed;
}
