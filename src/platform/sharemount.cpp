#include "platform/sharemount.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUrl>

namespace {

constexpr int kAskTimeoutMs = 10000;
constexpr int kMountTimeoutMs = 60000;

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

bool sameShare(const QString& a, const QString& b)
{
    return ShareMount::shareOf(a).compare(ShareMount::shareOf(b), Qt::CaseInsensitive) == 0;
}

// "//server/share/sub" -> "smb://server/share/sub"; empty when it names no server and share.
QString smbUri(const QString& share)
{
    const QString rest = share.mid(2);
    const int slash = rest.indexOf('/');
    if (slash <= 0 || slash == rest.size() - 1)
        return {};
    QUrl url;
    url.setScheme("smb");
    url.setHost(rest.left(slash));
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

bool finishedWell(QProcess& p, int timeoutMs)
{
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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

SystemShareMount::SystemShareMount(QString mountInfoPath, QString gioProgram)
    : m_mountInfoPath(std::move(mountInfoPath)), m_gio(std::move(gioProgram))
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

    // A real folder with nothing mounted on it is left as it is: only a link can be pointed.
    const QFileInfo info(point);
    if (info.exists() && !info.isSymLink())
        return Result::Failed;
    const QString uri = smbUri(shareOf(share));
    if (uri.isEmpty())
        return Result::Failed;

    QString local = localPathOf(uri);
    const bool mountNow = local.isEmpty();
    if (mountNow) {
        if (!gioMount(uri, account))
            return Result::Failed;
        local = localPathOf(uri);
    }
    if (local.isEmpty() || !pointLinkAt(point, local)) {
        if (mountNow)
            gioUnmount(uri);
        return Result::Failed;
    }
    if (!mountNow)
        return Result::AlreadyMounted;
    m_owned.insert(point, uri);
    return Result::Mounted;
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

QString SystemShareMount::localPathOf(const QString& uri) const
{
    QProcess p;
    p.setProcessEnvironment(gioEnvironment());
    p.start(m_gio, {"info", "-a", "standard::type", uri});
    if (!finishedWell(p, kAskTimeoutMs))
        return {};
    const QString prefix = "local path: ";
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(prefix)) {
            const QString path = line.mid(prefix.size()).trimmed();
            return QFileInfo(path).isDir() ? path : QString();
        }
    return {};
}

bool SystemShareMount::gioMount(const QString& uri, const ShareAccount& account) const
{
    QProcess p;
    p.setProcessEnvironment(gioEnvironment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(m_gio, {"mount", uri});
    if (!p.waitForStarted(kAskTimeoutMs))
        return false;

    // gio asks for what the server wants, one prompt a line; each is answered once, so a refused
    // password ends the attempt instead of asking again and again.
    const QList<QPair<QByteArray, QByteArray>> answers = {
        {"User", account.user.toUtf8()}, {"Domain", QByteArray()}, {"Password", account.password.toUtf8()}};
    QList<QByteArray> asked;
    QByteArray pending;
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && clock.elapsed() < kMountTimeoutMs) {
        p.waitForReadyRead(200);
        pending += p.readAll();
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
        if (!answered)
            break;
        pending.clear();
    }
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool SystemShareMount::gioUnmount(const QString& uri) const
{
    QProcess p;
    p.setProcessEnvironment(gioEnvironment());
    p.start(m_gio, {"mount", "-u", uri});
    return finishedWell(p, kMountTimeoutMs);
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
    } else if (info.exists()) {
        return false;
    }
    QDir().mkpath(info.absolutePath());
    return QFile::link(target, link);
}
