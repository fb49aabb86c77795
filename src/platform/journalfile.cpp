#include "platform/journalfile.h"

#include "platform/dberror.h"
#include "platform/durable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char* const kSuffix = ".journal";
// A journal is made under this name and locked before it takes its own, so recovery never sees
// a journal its owner has not locked yet.
const char* const kOpeningSuffix = ".opening";

QMutex g_folderLock;
QString g_folder;

QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const QChar c = text[++i];
        out += c == 't' ? QChar('\t') : c == 'n' ? QChar('\n') : c == 'r' ? QChar('\r') : c;
    }
    return out;
}

// The start time of a process in clock ticks since boot: with the pid it names one process,
// even after the pid has been given to another.
QString startTimeOf(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

// Host names may hold '-'; the pid, start time and sequence after it never do.
QString hostName()
{
    QString host = QSysInfo::machineHostName();
    host.replace('/', '_');
    return host.isEmpty() ? QString("host") : host;
}

struct Owner {
    QString host;
    int pid = 0;
    QString started;
    bool valid() const { return pid > 0; }
    bool isThisProcess() const { return host == hostName() && pid == int(::getpid()) && startTimeOf(pid) == started; }
    // Known to be gone: a process of this host that no longer runs under that pid and start time.
    bool isGone() const { return host == hostName() && startTimeOf(pid) != started; }
};

Owner ownerOf(const QString& id)
{
    const QStringList parts = id.split('-');
    Owner o;
    if (parts.size() < 4)
        return o;
    o.host = parts.mid(0, parts.size() - 3).join('-');
    o.pid = parts.at(parts.size() - 3).toInt();
    o.started = parts.at(parts.size() - 2);
    return o;
}

// The latest move to target was made (an earlier one to the same name was a lost draw).
void markDoneIn(QList<JournalFile::Move>& moves, const QString& target)
{
    for (auto m = moves.rbegin(); m != moves.rend(); ++m) {
        if (m->target == target) {
            m->done = true;
            return;
        }
    }
}

// The latest move to target that was not made was never tried: its claim was lost.
void dropLostIn(QList<JournalFile::Move>& moves, const QString& target)
{
    for (qsizetype i = moves.size() - 1; i >= 0; --i) {
        if (moves.at(i).target == target && !moves.at(i).done) {
            moves.removeAt(i);
            return;
        }
    }
}

[[noreturn]] void cannotWrite(const QString& path)
{
    throw AppError(QString("작업 기록을 남길 수 없습니다. 파일을 옮기지 않았습니다.\n프로그램 폴더에 쓸 수 있는지, 디스크 공간이 "
                           "남아 있는지 확인하십시오.\n%1")
                       .arg(path));
}

} // namespace

void JournalFile::setFolder(const QString& folder)
{
    QMutexLocker lock(&g_folderLock);
    g_folder = folder;
}

QString JournalFile::folder()
{
    QMutexLocker lock(&g_folderLock);
    return g_folder;
}

JournalFile::JournalFile(int fd, const QString& path)
    : m_fd(fd), m_path(path), m_id(QFileInfo(path).fileName().chopped(int(qstrlen(kSuffix))))
{
}

JournalFile::~JournalFile()
{
    if (m_fd >= 0)
        ::close(m_fd);   // releases the lock
}

std::unique_ptr<JournalFile> JournalFile::begin(const QString& noun)
{
    static std::atomic<int> sequence{0};
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        cannotWrite(dir);
    const qint64 pid = ::getpid();
    const QString id =
        QString("%1-%2-%3-%4").arg(hostName()).arg(pid).arg(startTimeOf(pid)).arg(sequence.fetch_add(1));
    const QString path = QDir(dir).filePath(id + kSuffix);
    const QByteArray opening = QFile::encodeName(QDir(dir).filePath(id + kOpeningSuffix));
    const int fd = ::open(opening.constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        cannotWrite(path);
    std::unique_ptr<JournalFile> journal(new JournalFile(fd, path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::unlink(opening.constData());
        cannotWrite(path);
    }
    journal->m_pid = int(pid);
    journal->m_noun = noun;
    journal->append("begin\t" + escaped(noun).toUtf8() + '\n', false);
    if (::rename(opening.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(opening.constData());
        cannotWrite(path);
    }
    Durable::renamed(QString::fromLocal8Bit(opening), path);
    return journal;
}

void JournalFile::sync()
{
    append(QByteArray(), true);
}

void JournalFile::append(const QByteArray& line, bool sync)
{
    QMutexLocker lock(&m_lock);
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t put = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            cannotWrite(m_path);
        done += put;
    }
    if (!line.isEmpty())
        Durable::journalWritten(m_path);
    if (!sync)
        return;
    if (!Durable::syncData(m_fd, m_path))
        cannotWrite(m_path);
    // The journal's name is made durable with its first synced line: before that it named nothing
    // that recovery would have to act on.
    if (!m_nameSynced) {
        if (!Durable::syncFolderOf(m_path))
            cannotWrite(m_path);
        m_nameSynced = true;
    }
}

void JournalFile::recordRoot(const QString& root)
{
    append("root\t" + escaped(root).toUtf8() + '\n', false);
    m_roots << root;
}

void JournalFile::recordMove(const QString& source, const QString& target, const FileIdentity& identity)
{
    append("move\t" + escaped(source).toUtf8() + '\t' + escaped(target).toUtf8() + '\t' + identity.toText().toUtf8() + '\n',
           false);
    QMutexLocker lock(&m_lock);
    m_moves.append({source, target, identity, false});
}

void JournalFile::recordLost(const QString& target)
{
    append("lost\t" + escaped(target).toUtf8() + '\n', false);
    QMutexLocker lock(&m_lock);
    dropLostIn(m_moves, target);
}

void JournalFile::markDone(const QString& target)
{
    append("done\t" + escaped(target).toUtf8() + '\n', false);
    QMutexLocker lock(&m_lock);
    markDoneIn(m_moves, target);
}

void JournalFile::recordScratch(const QString& folder)
{
    append("scratch\t" + escaped(folder).toUtf8() + '\n', true);
    m_scratch << folder;
}

void JournalFile::recordTransaction(const QString& xid)
{
    append("xact\t" + escaped(xid).toUtf8() + '\n', false);
    m_transaction = xid;
}

void JournalFile::release()
{
    if (m_released)
        return;
    append("released\n", false);
    m_released = true;
}

void JournalFile::remove()
{
    ::unlink(QFile::encodeName(m_path).constData());
    Durable::syncFolderOf(m_path);
}

QStringList JournalFile::present()
{
    const QDir dir(folder());
    QStringList out;
    for (const QFileInfo& f : dir.entryInfoList({QString("*") + kSuffix}, QDir::Files, QDir::Time | QDir::Reversed))
        out << f.absoluteFilePath();
    return out;
}

bool JournalFile::ownerMayRun(const QString& id)
{
    const Owner owner = ownerOf(id);
    return owner.valid() && !owner.isGone();
}

bool JournalFile::isOfThisHost(const QString& id)
{
    const Owner owner = ownerOf(id);
    return owner.valid() && owner.host == hostName();
}

bool JournalFile::isGone(const QString& id)
{
    const Owner owner = ownerOf(id);
    return owner.valid() && owner.isGone();
}

bool JournalFile::isNamed(const QString& id)
{
    const QDir dir(folder());
    return !id.isEmpty() && !folder().isEmpty()
        && (dir.exists(id + kSuffix) || dir.exists(id + kOpeningSuffix));
}

void JournalFile::removeUnopened()
{
    const QDir dir(folder());
    for (const QFileInfo& f : dir.entryInfoList({QString("*") + kOpeningSuffix}, QDir::Files | QDir::Hidden)) {
        const Owner owner = ownerOf(f.fileName().chopped(int(qstrlen(kOpeningSuffix))));
        // Another desktop's is taken only once it is plainly abandoned.
        const bool abandoned = owner.isGone()
            || (owner.host != hostName() && f.lastModified().secsTo(QDateTime::currentDateTime()) > 600);
        if (abandoned)
            QFile::remove(f.absoluteFilePath());
    }
}

std::unique_ptr<JournalFile> JournalFile::claim(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<JournalFile> journal(new JournalFile(fd, path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return nullptr;
    const Owner owner = ownerOf(journal->m_id);
    if (!owner.valid())
        return nullptr;
    journal->m_pid = owner.pid;
    journal->m_nameSynced = true;
    // Content is read after the lock is held: its owner appends only while it holds the lock.
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return nullptr;
    const QList<QByteArray> lines = in.readAll().split('\n');
    // The last piece follows the last line break: empty, or a line torn by the crash.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QStringList fields = QString::fromUtf8(lines.at(i)).split('\t');
        const QString& kind = fields.first();
        if (kind == "begin" && fields.size() == 2)
            journal->m_noun = unescaped(fields.at(1));
        else if (kind == "root" && fields.size() == 2)
            journal->m_roots << unescaped(fields.at(1));
        else if (kind == "move" && (fields.size() == 3 || fields.size() == 4))
            journal->m_moves.append({unescaped(fields.at(1)), unescaped(fields.at(2)),
                                     FileIdentity::fromText(fields.value(3)), false});
        else if (kind == "lost" && fields.size() == 2)
            dropLostIn(journal->m_moves, unescaped(fields.at(1)));
        else if (kind == "done" && fields.size() == 2)
            markDoneIn(journal->m_moves, unescaped(fields.at(1)));
        else if (kind == "done" && !journal->m_moves.isEmpty())
            journal->m_moves.last().done = true;
        else if (kind == "scratch" && fields.size() == 2)
            journal->m_scratch << unescaped(fields.at(1));
        else if (kind == "released")
            journal->m_released = true;
        else if (kind == "xact" && fields.size() == 2)
            journal->m_transaction = unescaped(fields.at(1));
    }
    // A live process of this host still owns its journal unless it released it: a share may not
    // carry locks. This process's own journals are held by their operation's lock alone.
    if (owner.host == hostName() && !owner.isGone() && !owner.isThisProcess() && !journal->m_released)
        return nullptr;
    return journal;
}
