#include "platform/journalfile.h"

#include "platform/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char* const kSuffix = ".journal";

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

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

[[noreturn]] void cannotWrite(const QString& path)
{
    throw AppError(QString("작업 기록을 남길 수 없습니다. 파일을 옮기지 않았습니다.\n%1").arg(path));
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
    const QString path = QDir(dir).filePath(QString("%1-%2-%3-%4%5")
                                                .arg(hostName())
                                                .arg(pid)
                                                .arg(startTimeOf(pid))
                                                .arg(sequence.fetch_add(1))
                                                .arg(kSuffix));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        cannotWrite(path);
    std::unique_ptr<JournalFile> journal(new JournalFile(fd, path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::unlink(QFile::encodeName(path).constData());
        cannotWrite(path);
    }
    journal->m_pid = int(pid);
    journal->m_noun = noun;
    journal->append("begin\t" + escaped(noun).toUtf8() + '\n');
    if (!syncFolder(dir))
        cannotWrite(path);
    return journal;
}

void JournalFile::append(const QByteArray& line)
{
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t put = ::write(m_fd, line.constData() + done, size_t(line.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            cannotWrite(m_path);
        done += put;
    }
    if (::fdatasync(m_fd) != 0)
        cannotWrite(m_path);
}

void JournalFile::recordMove(const QString& source, const QString& target)
{
    append("move\t" + escaped(source).toUtf8() + '\t' + escaped(target).toUtf8() + '\n');
    m_moves.append({source, target});
}

void JournalFile::remove()
{
    ::unlink(QFile::encodeName(m_path).constData());
    syncFolder(QFileInfo(m_path).absolutePath());
}

QStringList JournalFile::present()
{
    const QDir dir(folder());
    QStringList out;
    for (const QFileInfo& f : dir.entryInfoList({QString("*") + kSuffix}, QDir::Files, QDir::Time | QDir::Reversed))
        out << f.absoluteFilePath();
    return out;
}

std::unique_ptr<JournalFile> JournalFile::claim(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    std::unique_ptr<JournalFile> journal(new JournalFile(fd, path));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return nullptr;
    // The same process may hold the journal through another descriptor, and a share may not
    // carry locks: a live process of this host with the recorded start time still owns it.
    const QStringList parts = journal->m_id.split('-');
    if (parts.size() < 4)
        return nullptr;
    const QString host = parts.mid(0, parts.size() - 3).join('-');
    journal->m_pid = parts.at(parts.size() - 3).toInt();
    const QString started = parts.at(parts.size() - 2);
    if (host == hostName() && journal->m_pid > 0 && startTimeOf(journal->m_pid) == started)
        return nullptr;
    // Content is read after the lock is held: a file just renamed into place is whole.
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return nullptr;
    const QByteArray text = in.readAll();
    const QList<QByteArray> lines = text.split('\n');
    // The last piece follows the last line break: empty, or a line torn by the crash.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QStringList fields = QString::fromUtf8(lines.at(i)).split('\t');
        if (fields.first() == "begin" && fields.size() == 2)
            journal->m_noun = unescaped(fields.at(1));
        else if (fields.first() == "move" && fields.size() == 3)
            journal->m_moves.append({unescaped(fields.at(1)), unescaped(fields.at(2))});
    }
    return journal;
}
