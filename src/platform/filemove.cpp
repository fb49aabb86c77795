#include "platform/filemove.h"

#include "platform/archiveroot.h"
#include "platform/beneath.h"
#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "platform/durable.h"
#include "platform/faultpoint.h"
#include "platform/fileidentity.h"
#include "platform/journalfile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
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

// Makes the target's folder: 0, or the cause. Below a guarded archive root each level must be a
// real folder, never a link (Beneath). A folder known to the operation is not looked at again.
int ensureFolder(const QString& target, KnownFolders* known = nullptr)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (known && known->contains(folder))
        return 0;
    const QString root = Beneath::rootOf(folder);
    int cause = 0;
    if (!root.isEmpty())
        cause = Beneath::makeFolders(root, folder);
    else if (!QDir().mkpath(folder))
        cause = QFileInfo(folder).exists() ? ENOTDIR : EACCES;
    struct stat st {};
    if (cause == 0 && known && ::stat(QFile::encodeName(folder).constData(), &st) == 0)
        known->insert(folder, quint64(st.st_dev));
    return cause;
}

// Whether a name is held by anything, a dangling link included (a move there would follow it).
bool nameHeld(const QByteArray& path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

const QString kPartialPrefix = QStringLiteral(".nuridoc-partial-");

} // namespace

bool KnownFolders::contains(const QString& folder) const
{
    QMutexLocker lock(&m_lock);
    return m_devices.contains(folder);
}

quint64 KnownFolders::deviceOf(const QString& folder) const
{
    QMutexLocker lock(&m_lock);
    return m_devices.value(folder);
}

void KnownFolders::insert(const QString& folder, quint64 device)
{
    QMutexLocker lock(&m_lock);
    m_devices.insert(folder, device);
}

// Stored names never start with a dot, so a copy cut short is never mistaken for an archive
// page; the pid tells recovery whose copy it is, so one desktop never removes another's.
QString partialName(const QString& target, qint64 pid, const QString& serial)
{
    const QFileInfo info(target);
    return info.absolutePath() + '/' + kPartialPrefix + QString("%1-%2-%3").arg(pid).arg(serial, info.fileName());
}

qint64 partialOwner(const QString& fileName)
{
    if (!fileName.startsWith(kPartialPrefix))
        return 0;
    return fileName.mid(kPartialPrefix.size()).section('-', 0, 0).toLongLong();
}

void removePartials(const QString& folder, qint64 pid, bool subfolders)
{
    const QString pattern = kPartialPrefix + QString("%1-*").arg(pid);
    QDirIterator it(folder, {pattern}, QDir::Files | QDir::Hidden | QDir::System,
                    subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext())
        QFile::remove(it.next());
}

namespace {
const QString kClaimPrefix = QStringLiteral(".nuridoc-claim-");
// A claim whose owner is not written in it was cut short by a program that wrote the owner after
// making the file; one of another desktop whose operation no journal names was left by an
// operation that is over. Neither is taken before these ages, so a claim being made or in use is
// never taken.
constexpr qint64 kEmptyClaimAge = 600;
constexpr qint64 kUnnamedClaimAge = 3600;
QString freshPartialName(const QString& target);
int publish(const QByteArray& partial, const QByteArray& target);
} // namespace

QString claimPath(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + '/' + kClaimPrefix + info.fileName();
}

bool isClaimName(const QString& fileName)
{
    return fileName.startsWith(kClaimPrefix);
}

QString claimOwner(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.read(512)).trimmed() : QString();
}

bool claim(const QString& target, const QString& owner, int* error, KnownFolders* known, bool lookAtName)
{
    if (const int cause = ensureFolder(target, known)) {
        fail(error, cause);
        return false;
    }
    // The claim appears with its owner in it, made like a copy under a private name and published
    // without replacing: an empty claim is never one being written.
    const QByteArray path = QFile::encodeName(claimPath(target));
    const QByteArray partial = QFile::encodeName(freshPartialName(claimPath(target)));
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(error, errno);
        return false;
    }
    const QByteArray text = owner.toUtf8() + '\n';
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    FaultPoint::reach("claim");
    const int cause = written ? publish(partial, path) : EIO;
    if (cause != 0) {
        ::unlink(partial.constData());
        fail(error, cause);
        return false;
    }
    if (lookAtName && nameHeld(QFile::encodeName(target))) {
        ::unlink(path.constData());
        fail(error, EEXIST);
        return false;
    }
    return true;
}

void dropClaim(const QString& target)
{
    ::unlink(QFile::encodeName(claimPath(target)).constData());
}

bool isLeftoverClaim(const QString& path)
{
    const QFileInfo info(path);
    const qint64 age = info.lastModified().secsTo(QDateTime::currentDateTime());
    const QString owner = claimOwner(path);
    if (owner.isEmpty())
        return age > kEmptyClaimAge;
    if (JournalFile::isOfThisHost(owner))
        return JournalFile::isGone(owner);
    return !JournalFile::isNamed(owner) && age > kUnnamedClaimAge;
}

int removeLeftoverClaims(const QString& folder, bool subfolders)
{
    int removed = 0;
    // Links are not followed: nothing outside the folder is looked at.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString path = it.next();
        BoundedIo::progress();   // a walk of a large archive on the share is slow, not stalled
        if (isClaimName(it.fileName()) && isLeftoverClaim(path) && QFile::remove(path))
            ++removed;
    }
    return removed;
}

namespace {

QString freshPartialName(const QString& target)
{
    static std::atomic<int> counter{0};
    return partialName(target, ::getpid(), QString::number(counter.fetch_add(1)));
}

// Gives the complete copy its stored name without ever replacing a file of that name.
int publish(const QByteArray& partial, const QByteArray& target)
{
    if (::renameat2(AT_FDCWD, partial.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // A FUSE share (gvfs) answers a name another machine made at the same moment with EINVAL
    // rather than EEXIST: a name that is there now is taken, and drawn again.
    if (errno == EINVAL && nameHeld(target))
        return EEXIST;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot rename without replacing: a hard link fails when the name is taken.
    if (::link(partial.constData(), target.constData()) != 0)
        return errno == EINVAL && nameHeld(target) ? EEXIST : errno;
    ::unlink(partial.constData());
    return 0;
}

int publishReplacing(const QByteArray& partial, const QByteArray& target)
{
    return ::rename(partial.constData(), target.constData()) == 0 ? 0 : errno;
}

// Where a sync does not reach the server (a FUSE share answers it at once), the published copy
// is read back through a fresh open, after its writer is closed, past any cache, as the server
// holds it: 0 when it is the bytes written, else why not. Asked for a byte more than was written,
// a copy as written comes in one read: on a share each read is a trip to the server.
int checkStoredCopy(const QString& target, const FileIdentity& written)
{
    Durable::readingBack(target);
    const QByteArray name = QFile::encodeName(target);
    int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_DIRECT);
    if (fd < 0 && errno == EINVAL)   // a file system without O_DIRECT
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? kCopyDiffers : errno;   // gone is not as written
    // Whole blocks into aligned memory, as O_DIRECT wants them.
    constexpr size_t kBlock = 4096;
    const size_t want = std::min<size_t>((size_t(written.size) + kBlock) / kBlock * kBlock, size_t(1) << 23);
    const std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::aligned_alloc(kBlock, want)), &std::free);
    FileIdentity stored = FileIdentity::start();
    int cause = buffer ? 0 : ENOMEM;
    while (cause == 0) {
        const ssize_t got = ::read(fd, buffer.get(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            cause = errno;
            break;
        }
        stored.add(buffer.get(), got);
        // A read that comes short ends the file.
        if (got == 0 || stored.size > written.size || (size_t(got) < want && stored.size == written.size))
            break;
        BoundedIo::progress();
    }
    ::close(fd);
    if (cause != 0)
        return cause;
    return stored == written ? 0 : kCopyDiffers;
}

// Copies into a private file beside the target, syncs it and its folder, then publishes it under
// the target name: a copy that fails or is cut short never shows under a stored name. published is
// told the moment it has the name, before it is read back: a copy that then proves bad goes again.
Result copyThroughPartial(const QString& source, const QString& target, int* error,
                          int (*publishAs)(const QByteArray&, const QByteArray&), bool syncFolder = true,
                          const std::function<void()>& published = {})
{
    const bool readBack = !Durable::syncReachesStorage(QFileInfo(target).absolutePath());
    FileIdentity written = FileIdentity::start();
    const QByteArray from = QFile::encodeName(source);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(error, errno);
    const QString partialPath = freshPartialName(target);
    const QByteArray partial = QFile::encodeName(partialPath);
    const int out = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const int cause = errno;
        ::close(in);
        return fail(error, cause == EEXIST ? EIO : cause);
    }
    int cause = 0;
    // A page in one write: on a share every write is a trip to the server.
    constexpr size_t kChunk = 1 << 21;
    const std::unique_ptr<char[]> chunk(new char[kChunk]);
    char* const buffer = chunk.get();
    for (;;) {
        const ssize_t got = ::read(in, buffer, kChunk);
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
        if (readBack)
            written.add(buffer, got);
        BoundedIo::progress();
        FaultPoint::reach("copy");
    }
    ::close(in);
    // Where a sync does not reach the server it is not asked for: the read-back stands for it.
    if (cause == 0 && !readBack && !Durable::syncFile(out, partialPath))
        cause = errno;
    if (::close(out) != 0 && cause == 0)
        cause = errno;
    if (cause == 0) {
        cause = publishAs(partial, QFile::encodeName(target));
        if (cause == 0)
            Durable::renamed(partialPath, target);
    }
    if (cause != 0) {
        ::unlink(partial.constData());
        return fail(error, cause);
    }
    if (published)
        published();
    // A copy the server does not hold as written goes at once; its source stays.
    if (readBack && (cause = checkStoredCopy(target, written)) != 0) {
        ::unlink(QFile::encodeName(target).constData());
        return fail(error, cause);
    }
    // Published under a name we claimed: if that name cannot be made to last, the copy goes.
    if (syncFolder && !Durable::syncFolderOf(target)) {
        cause = errno;
        if (publishAs == publish)
            ::unlink(QFile::encodeName(target).constData());
        return fail(error, cause);
    }
    return Result::Done;
}

// With known, the name is claimed: it is not looked at first, and *otherDevice tells whether the
// source lies on another device than the target's folder (a rename cannot be).
Result checkEnds(const QString& source, const QString& target, int* error, KnownFolders* known = nullptr,
                 bool* otherDevice = nullptr)
{
    // A file in an archive is moved out only by its own name, never through a link.
    const QString sourceRoot = Beneath::rootOf(source);
    if (!sourceRoot.isEmpty() && !Beneath::linkBelow(sourceRoot, source).isEmpty())
        return fail(error, ELOOP);
    struct stat st {};
    if (::stat(QFile::encodeName(source).constData(), &st) != 0)
        return fail(error, ENOENT);
    if (const int cause = ensureFolder(target, known))
        return fail(error, cause);
    if (known) {
        const quint64 device = known->deviceOf(QFileInfo(target).absolutePath());
        if (otherDevice)
            *otherDevice = device != 0 && device != quint64(st.st_dev);
        return Result::Done;
    }
    if (QFileInfo::exists(target))
        return fail(error, EEXIST);
    return Result::Done;
}

} // namespace

Result placeNoOverwrite(const QString& source, const QString& target, bool* copied, int* error,
                        const std::function<void()>& placed, KnownFolders* known)
{
    *copied = false;
    bool otherDevice = false;
    const Result ready = checkEnds(source, target, error, known, &otherDevice);
    if (ready != Result::Done)
        return ready;
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    if (!otherDevice) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
            Durable::renamed(source, target);
            if (placed)
                placed();
            return Result::Done;
        }
        if (errno == EINVAL && nameHeld(to))
            return fail(error, EEXIST);
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS)
            return fail(error, errno);
    }
    // Another file system (a mounted share), or one that cannot rename without replacing.
    const Result result = copyThroughPartial(source, target, error, publish, false, placed);
    if (result != Result::Done)
        return result;
    *copied = true;
    return Result::Done;
}

Result removeCopiedSource(const QString& source, const QString& target, int* error)
{
    FaultPoint::reach("copy-published");
    if (::unlink(QFile::encodeName(source).constData()) != 0) {
        const int cause = errno;
        ::unlink(QFile::encodeName(target).constData());
        return fail(error, cause);
    }
    return Result::Done;
}

Result moveNoOverwrite(const QString& source, const QString& target, int* error, const std::function<void()>& placed)
{
    bool copied = false;
    const Result result = placeNoOverwrite(source, target, &copied, error, placed);
    if (result != Result::Done || !copied)
        return result;
    // The copy's name must last before the source goes, or a power cut could lose both.
    if (!Durable::syncFolderOf(target)) {
        const int cause = errno;
        ::unlink(QFile::encodeName(target).constData());
        return fail(error, cause);
    }
    return removeCopiedSource(source, target, error);
}

Result copyNoOverwrite(const QString& source, const QString& target, int* error)
{
    const Result ready = checkEnds(source, target, error);
    if (ready != Result::Done)
        return ready;
    return copyThroughPartial(source, target, error, publish);
}

Result copyReplacing(const QString& source, const QString& target, int* error)
{
    if (!QFileInfo::exists(source))
        return fail(error, ENOENT);
    if (const int cause = ensureFolder(target))
        return fail(error, cause);
    return copyThroughPartial(source, target, error, publishReplacing);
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
    case ENAMETOOLONG:
        return "파일 이름이나 경로가 너무 깁니다.";
    case ENOTDIR:
    case EISDIR:
        return "폴더와 파일의 이름이 겹칩니다.";
    case ELOOP:
        return "보관 폴더 안의 폴더나 파일이 링크로 바뀌어 있어 그 링크를 거쳐서는 옮기지 않습니다. 파일 서버 관리자에게 "
               "알려 보관 폴더를 확인해 달라고 하십시오.";
    case EBUSY:
    case ETXTBSY:
        return "다른 프로그램이 파일을 쓰고 있습니다.";
    case ENOTCONN:
    case ESTALE:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ECONNABORTED:
    case ECONNRESET:
    case ETIMEDOUT:
        return "파일 서버와 연결이 끊어졌습니다.";
    case EIO:
        return "디스크나 파일 서버에서 읽기·쓰기 오류가 났습니다.";
    case kCopyDiffers:
        return "파일 서버에 저장된 사본이 원본과 다릅니다. 원본 파일은 그대로 두었습니다. 파일 서버의 상태를 확인한 뒤 "
               "다시 시도하십시오.";
    default:
        return QString("파일 시스템 오류가 났습니다 (오류 번호 %1).").arg(error);
    }
}

QString cannotMoveMessage(const QString& source, const QString& target, int error)
{
    return QString("파일을 옮길 수 없습니다. %1\n%2\n→ %3").arg(causeText(error), source, target);
}

} // namespace FileMove

namespace {

// The empty folders a move made below root on the local disk while the share was away.
void removeEmptyFoldersUpTo(const QString& folder, const QString& root)
{
    QDir dir(folder);
    const QString top = QDir::cleanPath(QDir(root).absolutePath());
    while (QDir::cleanPath(dir.absolutePath()).startsWith(top + '/') && dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString name = dir.dirName();
        if (!dir.cdUp() || !dir.rmdir(name))
            break;
    }
}

// The errno the attempt reports when the root lost its marker during the move.
constexpr int kRootGone = -1;

// The archive root either end of a move lies in that lost its marker: a share that went away
// makes its files read as missing, which is not what the clerk must hear.
QString goneRoot(const QStringList& roots, const QString& source, const QString& target)
{
    for (const QString& path : {source, target}) {
        const QString root = ArchiveRoot::rootOf(roots, path);
        if (!root.isEmpty() && !ArchiveRoot::isConnected(root))
            return root;
    }
    return {};
}

} // namespace

struct MoveJournal::Attempt {
    enum Outcome { Done, Taken, RootGone, Failed };
    Attempt(Outcome o = Failed, int e = 0) : outcome(o), error(e) {}

    Outcome outcome;
    int error;
    bool copied = false;       // placed as a copy whose source is still there
    QString source, target;    // of the move that failed

    // The same outcome, naming the move it came from.
    Attempt of(const QString& from, const QString& to) const
    {
        Attempt a = *this;
        a.source = from;
        a.target = to;
        return a;
    }
};

struct MoveJournal::Pending {
    QString source;
    QString target;
    QString root;
    std::function<QString()> drawName;   // empty for a move to a given name
    bool lookAtName;                     // whether the claim looks for a file holding the name
};

MoveJournal::MoveJournal() = default;

MoveJournal::~MoveJournal()
{
    // What its owner undid and told stays as it left it. Otherwise nobody is left to tell: a file
    // that cannot go back keeps its journal, which recovery names at the next start.
    if (m_undone)
        return;
    for (const QString& line : rollback())
        qWarning("%s", qPrintable(line));
}

void MoveJournal::keepDurably(const QString& noun)
{
    if (!JournalFile::folder().isEmpty())
        m_file = JournalFile::begin(noun);
    for (const QString& root : std::as_const(m_roots))
        if (m_file)
            m_file->recordRoot(root);
}

QString MoveJournal::durableId() const
{
    return m_file ? m_file->id() : QString();
}

void MoveJournal::guardRoot(const QString& root)
{
    if (root.isEmpty() || m_roots.contains(root))
        return;
    Beneath::guard(root);
    m_roots << root;
    if (m_file)
        m_file->recordRoot(root);
}

void MoveJournal::recordTransaction(const QString& xid)
{
    if (m_file && !xid.isEmpty())
        m_file->recordTransaction(xid);
}

void MoveJournal::releaseToRecovery()
{
    m_released = true;
    m_moves.clear();
    if (m_file) {
        m_file->release();
        m_file.reset();
    }
}

void MoveJournal::noteStall()
{
    // What was in flight may still happen: nothing may be moved back before it has.
    releaseToRecovery();
}

template <class R>
R MoveJournal::bounded(std::function<R()> work, const QString& stalledMessage)
{
    try {
        return BoundedIo::call<R>(std::move(work), stalledMessage);
    } catch (const BoundedIo::Stalled&) {
        noteStall();
        throw;
    }
}

void MoveJournal::commit()
{
    m_moves.clear();
    if (m_file) {
        m_file->remove();
        m_file.reset();
    }
}

MoveJournal::Attempt MoveJournal::reserve(const QString& source, const QString& target, const QString& root,
                                          bool checkRoot, bool lookAtName)
{
    // One trip to the worker for the whole reservation: on a busy desktop every trip waits for a core.
    return bounded<Attempt>(
        [source, target, root, checkRoot, lookAtName, keep = m_file, known = m_folders] {
            if (checkRoot && !ArchiveRoot::isConnected(root))
                return Attempt{Attempt::RootGone};
            // A name held by a file is found by the claim when it looks, else by the move,
            // which never replaces.
            // Written before the claim, so recovery finds a claim this operation made; made
            // durable only once the claims are won.
            if (keep) {
                keep->recordMove(source, target, FileIdentity::of(source));
                FaultPoint::reach("before-claim");
            }
            int error = 0;
            if (FileMove::claim(target, keep ? keep->id() : QString("pid-%1").arg(::getpid()), &error, known.get(),
                                lookAtName))
                return Attempt{Attempt::Done};
            // The line is annulled, or the done mark of the page that holds the name (of this
            // same operation, drawn earlier) would be read as this one's.
            if (keep)
                keep->recordLost(target);
            if (error == EEXIST)
                return Attempt{Attempt::Taken};
            // A share that went away is named as such, not by the error it gave.
            if (!root.isEmpty() && !ArchiveRoot::isConnected(root))
                return Attempt{Attempt::RootGone};
            return Attempt{Attempt::Failed, error};
        },
        ArchiveRoot::notAnsweringMessage(m_roots, source, target));
}

MoveJournal::Attempt MoveJournal::place(const Pending& p)
{
    // The journal travels with the work: its lock is held until a move given up on has ended,
    // and the move is marked done the moment the target holds the file.
    return bounded<Attempt>(
        [source = p.source, target = p.target, root = p.root, keep = m_file, known = m_folders] {
            Attempt a;
            const auto placed = [&keep, &target] {
                if (keep)
                    keep->markDone(target);
            };
            switch (FileMove::placeNoOverwrite(source, target, &a.copied, &a.error, placed, known.get())) {
            case FileMove::Result::Done:
                a.outcome = Attempt::Done;
                break;
            case FileMove::Result::TargetExists:
                a.outcome = Attempt::Taken;
                break;
            case FileMove::Result::Failed:
                a.outcome = Attempt::Failed;
                break;
            }
            FileMove::dropClaim(target);
            // Gone before the move: nothing was placed, not even a folder (a root is never made).
            // A move that went through is checked with the others of its group at the end.
            if (a.outcome == Attempt::Failed && !root.isEmpty() && !ArchiveRoot::isConnected(root)) {
                a.outcome = Attempt::RootGone;
                a.error = kRootGone;
            }
            return a;
        },
        ArchiveRoot::notAnsweringMessage(m_roots, p.source, p.target));
}

void MoveJournal::dropPendingClaims()
{
    m_rootsSeen.clear();
    const QList<Pending> pending = std::exchange(m_pending, {});
    if (pending.isEmpty() || m_released)
        return;
    try {
        // A claim on a share that went away stays with the journal, which recovery takes later.
        const bool left = BoundedIo::call<bool>(
            [pending] {
                bool left = false;
                for (const Pending& p : pending) {
                    if (!p.root.isEmpty() && !ArchiveRoot::isConnected(p.root))
                        left = true;
                    else
                        FileMove::dropClaim(p.target);
                }
                return left;
            },
            ArchiveRoot::notAnsweringMessage(pending.first().target));
        m_claimsLeft = m_claimsLeft || left;
    } catch (const BoundedIo::Stalled&) {
        // Recovery takes the claims of this operation once the share answers.
        noteStall();
    }
}

void MoveJournal::syncJournal()
{
    if (!m_file)
        return;
    try {
        m_file->sync();
    } catch (const AppError&) {
        dropPendingClaims();
        throw;
    }
    FaultPoint::reach("journal-entry");
}

QString MoveJournal::reserveName(const QString& source, const QString& folder, const std::function<QString()>& drawName,
                                 bool lookAtName)
{
    const QString root = ArchiveRoot::rootOf(m_roots, folder + '/');
    // The names carry a time stamp and random digits; a thousand taken names in a row means
    // something else is wrong.
    for (int tries = 0; tries < 1000; ++tries) {
        const QString target = QDir(folder).filePath(drawName());
        // The marker is looked at once a group, and again after its moves.
        const Attempt a = reserve(source, target, root, !root.isEmpty() && !m_rootsSeen.contains(root), lookAtName);
        if (!root.isEmpty() && a.outcome != Attempt::RootGone)
            m_rootsSeen.insert(root);
        switch (a.outcome) {
        case Attempt::Done:
            return target;
        case Attempt::Taken:
            continue;
        case Attempt::RootGone:
            dropPendingClaims();
            throw AppError(ArchiveRoot::notConnectedMessage(root));
        case Attempt::Failed:
            dropPendingClaims();
            throw AppError(FileMove::cannotMoveMessage(source, target, a.error));
        }
    }
    dropPendingClaims();
    throw AppError(QString("저장할 파일 이름을 정할 수 없습니다.\n%1").arg(folder));
}

QString MoveJournal::reserveFreshName(const QString& source, const QString& folder,
                                      const std::function<QString()>& drawName)
{
    return reserveFresh(source, folder, drawName, false);
}

QString MoveJournal::reserveFresh(const QString& source, const QString& folder, const std::function<QString()>& drawName,
                                  bool lookAtName)
{
    const QString target = reserveName(source, folder, drawName, lookAtName);
    m_pending.append({source, target, ArchiveRoot::rootOf(m_roots, target), drawName, lookAtName});
    return QFileInfo(target).fileName();
}

MoveJournal::Attempt MoveJournal::placePending(QStringList& names, const std::function<void(int)>& moved)
{
    syncJournal();
    m_rootsSeen.clear();
    QList<QPair<QString, QString>> copies;
    QList<Pending> placed;
    for (int i = 0; i < m_pending.size(); ++i) {
        Pending& p = m_pending[i];
        const Attempt a = place(p);
        if (a.outcome == Attempt::Taken && p.drawName) {
            // Held by a file the claim did not look for, or taken by a program that does not
            // claim its names: the line is annulled as a lost claim's, and the name drawn again
            // and made durable again.
            if (m_file)
                m_file->recordLost(p.target);
            p.target = reserveName(p.source, QFileInfo(p.target).absolutePath(), p.drawName, p.lookAtName);
            syncJournal();
            --i;
            continue;
        }
        if (a.outcome != Attempt::Done) {
            const Attempt failed = a.of(p.source, p.target);   // before p goes with the pending moves
            m_pending.remove(0, i + 1);
            dropPendingClaims();
            const Attempt gone = checkRootsAfter(placed);
            return gone.outcome == Attempt::Done ? failed : gone;
        }
        keepMoved(p.source, p.target, a.copied);
        if (a.copied)
            copies.append({p.source, p.target});
        placed.append(p);
        names << QFileInfo(p.target).fileName();
        FaultPoint::reach("after-move");
        if (moved)
            moved(i + 1);
    }
    m_pending.clear();
    const Attempt gone = checkRootsAfter(placed);
    if (gone.outcome != Attempt::Done)
        return gone;
    return finishCopies(copies);
}

// The roots a group placed into must still carry their marker once its moves are done: a share
// that went away meanwhile fails the group before its sources go and before it commits. A page
// that went to the local disk under the mount point (the share gone while its folders were still
// there) comes back now; one placed on the share before it went goes back with the operation's
// undo, or with recovery once the share is there again.
MoveJournal::Attempt MoveJournal::checkRootsAfter(const QList<Pending>& placed)
{
    QStringList roots;
    for (const Pending& p : placed)
        if (!p.root.isEmpty() && !roots.contains(p.root))
            roots << p.root;
    if (roots.isEmpty())
        return {Attempt::Done, 0};
    const QString gone = bounded<QString>(
        [roots] {
            for (const QString& root : roots)
                if (!ArchiveRoot::isConnected(root))
                    return root;
            return QString();
        },
        ArchiveRoot::notAnsweringMessage(roots.first()));
    if (gone.isEmpty())
        return {Attempt::Done, 0};
    // The group's claims may be on the share that went away: the journal stays for recovery.
    m_claimsLeft = true;
    QList<Pending> away;
    for (const Pending& p : placed)
        if (p.root == gone)
            away << p;
    const auto back = bounded<QList<QPair<QString, QString>>>(
        [away, gone, kept = m_sourcesKept] {
            QList<QPair<QString, QString>> back;
            for (const Pending& p : away) {
                if (!FileMove::nameHeld(QFile::encodeName(p.target)))
                    continue;
                const bool done = kept.contains(p.target) ? QFile::remove(p.target)
                                                          : FileMove::moveNoOverwrite(p.target, p.source)
                                                                == FileMove::Result::Done;
                removeEmptyFoldersUpTo(QFileInfo(p.target).absolutePath(), gone);
                if (done)
                    back.append({p.source, p.target});
            }
            return back;
        },
        ArchiveRoot::notAnsweringMessage(gone));
    for (const auto& m : back) {
        m_moves.removeOne(m);
        m_sourcesKept.remove(m.second);
    }
    return Attempt{Attempt::RootGone, kRootGone}.of(away.last().source, away.last().target);
}

void MoveJournal::keepMoved(const QString& source, const QString& target, bool sourceKept)
{
    m_moves.append({source, target});
    if (sourceKept)
        m_sourcesKept.insert(target);
}

MoveJournal::Attempt MoveJournal::finishCopies(const QList<QPair<QString, QString>>& copies)
{
    if (copies.isEmpty())
        return {Attempt::Done, 0};
    // One sync of each folder makes the names of all its copies last; only then may their sources go.
    QSet<QString> folders;
    for (const auto& c : copies)
        folders.insert(QFileInfo(c.second).absolutePath());
    for (const QString& folder : std::as_const(folders)) {
        const int cause = bounded<int>([folder] { return Durable::syncFolder(folder) ? 0 : errno; },
                                      ArchiveRoot::notAnsweringMessage(folder));
        if (cause != 0)
            return Attempt{Attempt::Failed, cause}.of(copies.first().first, copies.first().second);
    }
    for (const auto& c : copies) {
        const int cause = bounded<int>(
            [c] {
                int error = 0;
                return FileMove::removeCopiedSource(c.first, c.second, &error) == FileMove::Result::Done ? 0 : error;
            },
            ArchiveRoot::notAnsweringMessage(m_roots, c.first, c.second));
        if (cause != 0) {
            // The copy went with the failure: nothing of this move is left to undo.
            m_moves.removeOne(c);
            m_sourcesKept.remove(c.second);
            return Attempt{Attempt::Failed, cause}.of(c.first, c.second);
        }
        m_sourcesKept.remove(c.second);
    }
    return {Attempt::Done, 0};
}

QStringList MoveJournal::moveReserved(const std::function<void(int)>& moved)
{
    QStringList names;
    const Attempt a = placePending(names, moved);
    switch (a.outcome) {
    case Attempt::Done:
        return names;
    case Attempt::RootGone:
        throw AppError(ArchiveRoot::notConnectedMessage(ArchiveRoot::rootOf(m_roots, a.target)));
    case Attempt::Taken:
    case Attempt::Failed:
        break;
    }
    const QString gone = bounded<QString>([roots = m_roots, a] { return goneRoot(roots, a.source, a.target); },
                                          ArchiveRoot::notAnsweringMessage(m_roots, a.source, a.target));
    if (!gone.isEmpty())
        throw AppError(ArchiveRoot::notConnectedMessage(gone));
    throw AppError(FileMove::cannotMoveMessage(a.source, a.target, a.error));
}

FileMove::Result MoveJournal::move(const QString& source, const QString& target)
{
    const QString root = ArchiveRoot::rootOf(m_roots, target);
    Attempt a = reserve(source, target, root, !root.isEmpty(), true);
    if (a.outcome == Attempt::Done) {
        m_pending.append({source, target, root, {}, true});
        QStringList names;
        a = placePending(names, {});
    }
    switch (a.outcome) {
    case Attempt::Done:
        return FileMove::Result::Done;
    case Attempt::Taken:
        return FileMove::Result::TargetExists;
    case Attempt::RootGone:
        throw AppError(ArchiveRoot::notConnectedMessage(root));
    case Attempt::Failed:
        break;
    }
    return FileMove::Result::Failed;
}

QString MoveJournal::moveToFreshName(const QString& source, const QString& folder,
                                     const std::function<QString()>& drawName)
{
    // A name drawn from a given one (a restored or corrected page's) is often held: it is looked at.
    reserveFresh(source, folder, drawName, true);
    return moveReserved().constFirst();
}

QStringList MoveJournal::rollback()
{
    m_undone = true;
    if (m_released)
        return {};
    dropPendingClaims();
    QStringList failed;
    QList<QPair<QString, QString>> kept;
    while (!m_moves.isEmpty()) {
        const auto m = m_moves.takeLast();
        // Both ends must be there: the file is read on one share and may be written to another.
        const QString sourceRoot = ArchiveRoot::rootOf(m_roots, m.first);
        const QString targetRoot = ArchiveRoot::rootOf(m_roots, m.second);
        const QString root = !sourceRoot.isEmpty() && !ArchiveRoot::isConnected(sourceRoot) ? sourceRoot : targetRoot;
        // A copy whose source is still there is undone by taking the copy away.
        const bool sourceKept = m_sourcesKept.contains(m.second);
        int error = 0;
        try {
            error = BoundedIo::call<int>(
                [m, root, sourceKept, keep = m_file] {
                    if (!root.isEmpty() && !ArchiveRoot::isConnected(root))
                        return kRootGone;
                    if (sourceKept)
                        return ::unlink(QFile::encodeName(m.second).constData()) == 0 || errno == ENOENT ? 0 : errno;
                    int cause = 0;
                    return FileMove::moveNoOverwrite(m.second, m.first, &cause) == FileMove::Result::Done ? 0 : cause;
                },
                ArchiveRoot::notAnsweringMessage(m_roots, m.first, m.second));
        } catch (const BoundedIo::Stalled& e) {
            // The moves not yet back stay in the journal, which recovery takes once the share answers.
            failed << e.message();
            noteStall();
            return failed;
        }
        if (error == kRootGone) {
            failed << QString("파일을 되돌려 놓을 수 없습니다. %1").arg(ArchiveRoot::notConnectedMessage(root));
            kept.prepend(m);
        } else if (error != 0) {
            failed << QString("파일을 되돌려 놓을 수 없습니다. %1\n%2\n→ %3").arg(FileMove::causeText(error), m.second, m.first);
            kept.prepend(m);
        } else {
            m_sourcesKept.remove(m.second);
        }
    }
    m_moves = kept;
    if (m_file && kept.isEmpty() && !m_claimsLeft) {
        m_file->remove();
        m_file.reset();
    }
    return failed;
}
