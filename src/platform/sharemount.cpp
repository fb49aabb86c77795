#include "platform/sharemount.h"

#include "platform/boundedio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>

namespace {

constexpr int kAskTimeoutMs = 10000;
constexpr int kMountTimeoutMs = 60000;
// Right after a mount the desktop's FUSE folder can answer the first look with an I/O error.
constexpr int kLookTries = 20;
constexpr int kLookPauseMs = 100;
constexpr int kSteadyLooks = 3;

// Mount points in the mount table escape blanks and a few more characters as octal ("\040").
QString unescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

// The kernel's cifs names its source without the port (an option of the mount): "//srv/docs" is
// the share of the setting "srv:4450/docs" too.
QString withoutPort(const QString& share)
{
    static const QRegularExpression port("^(//[^/:]+):\\d+(/|$)");
    return QString(share).replace(port, "\\1\\2");
}

bool sameShare(const QString& a, const QString& b)
{
    return withoutPort(ShareMount::shareOf(a)).compare(withoutPort(ShareMount::shareOf(b)), Qt::CaseInsensitive) == 0;
}

// "//server/share/sub" -> "smb://server/share/sub", "//server:4450/share" with that port; empty
// when it names no server and share.
QString smbUri(const QString& share)
{
    const QString rest = share.mid(2);
    const int slash = rest.indexOf('/');
    if (slash <= 0 || slash == rest.size() - 1)
        return {};
    QUrl url;
    url.setScheme("smb");
    QString host = rest.left(slash);
    const int colon = host.lastIndexOf(':');
    if (colon > 0) {
        bool ok = false;
        const int port = host.mid(colon + 1).toInt(&ok);
        if (!ok || port <= 0 || port > 65535)
            return {};
        url.setPort(port);
        host.truncate(colon);
    }
    url.setHost(host);
    url.setPath(rest.mid(slash));
    return url.isValid() && !url.host().isEmpty() ? url.toString(QUrl::FullyEncoded) : QString();
}

// gio in untranslated messages, so its prompts can be recognised.
QProcessEnvironment gioEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    env.remove("LANGUAGE");
    return env;
}

// A step's own limit, cut short by the whole attempt's.
QDeadlineTimer stepLimit(int stepMs, const QDeadlineTimer& attempt)
{
    return std::min(QDeadlineTimer(stepMs), attempt);
}

// Waits for p to end; past the limit it is killed.
bool finishedWell(QProcess& p, const QDeadlineTimer& limit)
{
    if (!p.waitForFinished(int(limit.remainingTime()))) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A folder the link may take the place of: missing, a link, or a folder with nothing in it.
bool mayBecomeLink(const QFileInfo& info)
{
    if (!info.exists() || info.isSymLink())
        return true;
    return info.isDir()
           && QDir(info.absoluteFilePath()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Whether the folder can be read. A look at the folder alone is not enough: right after a mount
// the kernel can still answer it from its cache while the desktop's FUSE folder fails every read.
bool answersReads(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    errno = 0;
    const bool read = ::readdir(dir) != nullptr || errno == 0;
    ::closedir(dir);
    return read;
}

} // namespace

QString ShareMount::shareOf(const QString& serverDir)
{
    QString s = serverDir.trimmed();
    s.replace('\\', '/');
    while (s.startsWith('/'))
        s.remove(0, 1);
    while (s.endsWith('/'))
        s.chop(1);
    return "//" + s;
}

SystemShareMount::SystemShareMount(QString mountInfoPath, QString gioProgram, int timeLimitMs)
    : m_mountInfoPath(std::move(mountInfoPath)), m_gio(std::move(gioProgram)), m_timeLimitMs(timeLimitMs)
{
}

QString SystemShareMount::mountedSource(const QString& mountPoint) const
{
    const QString canonical = QFileInfo(mountPoint).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    QFile f(m_mountInfoPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString source;
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const int dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 2 >= fields.size())
            continue;
        if (unescapeMountField(fields[4]) == canonical)
            source = unescapeMountField(fields[dash + 2]);   // a later line is mounted on top
    }
    return source;
}

ShareMount::Result SystemShareMount::mount(const QString& share, const QString& mountPoint,
                                           const ShareAccount& account)
{
    if (!QDir::isAbsolutePath(mountPoint))
        return Result::Failed;
    const QString point = QDir::cleanPath(mountPoint);
    const QString source = mountedSource(point);
    if (!source.isEmpty())
        return sameShare(source, share) ? Result::AlreadyMounted : Result::Failed;
    // A folder with something in it is left as it is: the link would hide what it holds.
    if (!mayBecomeLink(QFileInfo(point)))
        return Result::Failed;
    const QString uri = smbUri(shareOf(share));
    if (uri.isEmpty())
        return Result::Failed;

    // Every step of the worker stops at the deadline, so the worker ends soon after it.
    const QDeadlineTimer deadline(m_timeLimitMs);
    Result result = Result::Failed;
    BoundedIo::runToEnd([&] { result = mountWithDesktop(uri, point, account, deadline); });
    if (result == Result::Mounted)
        m_owned.insert(point, uri);
    return result;
}

ShareMount::Result SystemShareMount::mountWithDesktop(const QString& uri, const QString& point,
                                                      const ShareAccount& account,
                                                      const QDeadlineTimer& deadline) const
{
    const bool mountNow = localPathOf(uri, deadline).isEmpty();
    if (mountNow) {
        const Result asked = gioMount(uri, account, deadline);
        if (asked != Result::Mounted)
            return asked;
    }
    const QString local = steadyLocalPath(uri, deadline);
    // Past the time limit nothing is linked or owned.
    if (deadline.hasExpired())
        return Result::TimedOut;
    if (local.isEmpty() || !pointLinkAt(point, local)) {
        if (mountNow)
            gioUnmount(uri);
        return Result::Failed;
    }
    return mountNow ? Result::Mounted : Result::AlreadyMounted;
}

bool SystemShareMount::release(const QString& mountPoint)
{
    const auto it = m_owned.constFind(QDir::cleanPath(mountPoint));
    if (it == m_owned.constEnd() || !gioUnmount(*it))
        return false;
    // The link stays: it points nowhere now and is pointed again at the next mount.
    m_owned.erase(it);
    return true;
}

QString SystemShareMount::localPathOf(const QString& uri, const QDeadlineTimer& deadline) const
{
    QProcess p;
    p.setProcessEnvironment(gioEnvironment());
    p.start(m_gio, {"info", "-a", "standard::type", uri});
    if (!finishedWell(p, stepLimit(kAskTimeoutMs, deadline)))
        return {};
    const QString prefix = "local path: ";
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(prefix)) {
            const QString path = line.mid(prefix.size()).trimmed();
            return QFileInfo(path).isDir() ? path : QString();
        }
    return {};
}

QString SystemShareMount::steadyLocalPath(const QString& uri, const QDeadlineTimer& deadline) const
{
    // Right after a mount, and after a release of the same share a moment before, the desktop's
    // folder can answer and then fail again: only looks that succeed in a row count.
    int inRow = 0;
    for (int i = 0; i < kLookTries && !deadline.hasExpired(); ++i) {
        if (i > 0)
            QThread::msleep(kLookPauseMs);
        const QString local = localPathOf(uri, deadline);
        inRow = local.isEmpty() || !answersReads(local) ? 0 : inRow + 1;
        if (inRow == kSteadyLooks)
            return local;
    }
    return {};
}

ShareMount::Result SystemShareMount::gioMount(const QString& uri, const ShareAccount& account,
                                              const QDeadlineTimer& deadline) const
{
    QProcess p;
    p.setProcessEnvironment(gioEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(m_gio, {"mount", uri});
    if (!p.waitForStarted(kAskTimeoutMs))
        return Result::Failed;

    // gio asks for what the server wants, one prompt a line; each is answered once, so a refused
    // password ends the attempt instead of asking again and again. Asked again after the
    // password: the server refused the account.
    const QList<QPair<QByteArray, QByteArray>> answers = {
        {"User", account.user.toUtf8()}, {"Domain", QByteArray()}, {"Password", account.password.toUtf8()}};
    QList<QByteArray> asked;
    QByteArray pending;
    QByteArray said;
    bool refused = false;
    const QDeadlineTimer limit = stepLimit(kMountTimeoutMs, deadline);
    while (p.state() != QProcess::NotRunning && !limit.hasExpired()) {
        p.waitForReadyRead(100);
        const QByteArray more = p.readAll();
        said += more;
        pending += more;
        const QByteArray prompt = pending.mid(pending.lastIndexOf('\n') + 1);
        if (!prompt.endsWith(": "))
            continue;
        bool answered = false;
        for (const auto& [name, answer] : answers)
            if (prompt.startsWith(name) && !asked.contains(name)) {
                asked << name;
                p.write(answer + '\n');
                answered = true;
                break;
            }
        if (!answered) {
            refused = asked.contains("Password");
            break;
        }
        pending.clear();
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        if (deadline.hasExpired())
            return Result::TimedOut;
        return refused ? Result::Refused : Result::Failed;
    }
    said += p.readAll();
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return Result::Mounted;
    // Some servers end the talk instead of asking again.
    const bool deniedAfterPassword = asked.contains("Password") && said.contains("Permission denied");
    return deniedAfterPassword ? Result::Refused : Result::Failed;
}

bool SystemShareMount::gioUnmount(const QString& uri) const
{
    QProcess p;
    p.setProcessEnvironment(gioEnvironment());
    p.start(m_gio, {"mount", "-u", uri});
    return finishedWell(p, QDeadlineTimer(kMountTimeoutMs));
}

bool SystemShareMount::pointLinkAt(const QString& link, const QString& target) const
{
    const QFileInfo info(link);
    if (info.isSymLink()) {
        if (info.symLinkTarget() == QFileInfo(target).absoluteFilePath())
            return true;
        // Only a link that points nowhere or to another share of the desktop is pointed anew.
        const QString desktopMounts = QFileInfo(target).absolutePath() + '/';
        if (info.exists() && !info.symLinkTarget().startsWith(desktopMounts))
            return false;
        if (!QFile::remove(link))
            return false;
    } else if (info.exists() && !QDir().rmdir(link)) {
        return false;   // anything but an empty folder stays
    }
    QDir().mkpath(info.absolutePath());
    return QFile::link(target, link);
}
