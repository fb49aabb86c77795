#include "platform/filemove.h"

#include "platform/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace FileMove {

namespace {

bool ensureFolder(const QString& target)
{
    return QDir().mkpath(QFileInfo(target).absolutePath());
}

// Copies into a file created exclusively (O_EXCL), so a file that appears meanwhile is never overwritten.
Result copyExclusive(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result::Failed;
    const QByteArray native = QFile::encodeName(target);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno == EEXIST ? Result::TargetExists : Result::Failed;
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(native.constData());
        return Result::Failed;
    }
    bool ok = true;
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush() && ::fsync(out.handle()) == 0;
    out.close();
    if (!ok) {
        ::unlink(native.constData());
        return Result::Failed;
    }
    return Result::Done;
}

} // namespace

Result moveNoOverwrite(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source))
        return Result::Failed;
    if (QFileInfo::exists(target))
        return Result::TargetExists;
    if (!ensureFolder(target))
        return Result::Failed;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Result::Done;
    if (errno == EEXIST)
        return Result::TargetExists;
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS)
        return Result::Failed;
    // Another file system (a mounted share), or one that cannot rename without replacing.
    const Result copied = copyExclusive(source, target);
    if (copied != Result::Done)
        return copied;
    if (!QFile::remove(source)) {
        QFile::remove(target);
        return Result::Failed;
    }
    return Result::Done;
}

Result copyNoOverwrite(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source))
        return Result::Failed;
    if (QFileInfo::exists(target))
        return Result::TargetExists;
    if (!ensureFolder(target))
        return Result::Failed;
    return copyExclusive(source, target);
}

} // namespace FileMove

MoveJournal::~MoveJournal()
{
    rollback();
}

FileMove::Result MoveJournal::move(const QString& source, const QString& target)
{
    const FileMove::Result r = FileMove::moveNoOverwrite(source, target);
    if (r == FileMove::Result::Done)
        m_moves.append({source, target});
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
        switch (move(source, target)) {
        case FileMove::Result::Done:
            return name;
        case FileMove::Result::TargetExists:
            continue;
        case FileMove::Result::Failed:
            throw AppError(QString("파일을 옮길 수 없습니다.\n%1\n→ %2").arg(source, target));
        }
    }
    throw AppError(QString("저장할 파일 이름을 정할 수 없습니다.\n%1").arg(folder));
}

void MoveJournal::rollback()
{
    while (!m_moves.isEmpty()) {
        const auto m = m_moves.takeLast();
        FileMove::moveNoOverwrite(m.second, m.first);
    }
}
