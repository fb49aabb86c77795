/*
 * Starts, for the share tests, a private D-Bus session bus and a private smbd on a loopback port,
 * after checking that this machine has what they need. startShareServices starts the bus before
 * the server, and ShareTestbed then points XDG_CONFIG_HOME at its own folder. DesktopSession puts
 * its bus address and runtime folder into this process's environment and puts back the old values
 * when it goes. SambaServer writes a configuration confined to its temporary folder, adds the
 * current user with smbpasswd, and waits until smbd accepts connections. SilentServer only
 * listens, so the kernel completes each connection and nothing serves it.
 */
#include "sambashare.h"

#include "processtable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Searched after PATH, so programs in sbin folders are found even when PATH leaves them out.
const QStringList kSystemBins = {"/usr/sbin", "/sbin", "/usr/bin", "/bin"};

QString program(const QString& name)
{
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? QStandardPaths::findExecutable(name, kSystemBins) : onPath;
}

// Looks for the folder between blanks anywhere in this process's mount table, where each mount
// point is a blank-separated field.
bool mountedAt(const QString& folder)
{
    QFile f("/proc/self/mountinfo");
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray needle = ' ' + folder.toUtf8() + ' ';
    return f.readAll().contains(needle);
}

sockaddr_in loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// A listening socket on the loopback address; its port is written to *port.
int listening(int* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    socklen_t size = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

// The socket is closed at once, so the port is only known to have been free a moment ago; 0 when
// no socket could be made.
int freePort()
{
    int port = 0;
    const int fd = listening(&port);
    if (fd < 0)
        return 0;
    ::close(fd);
    return port;
}

// Tries a fresh connection every 100 ms until one succeeds or waitMs has passed, so a wait of
// 10000 allows about 100 tries.
bool answersOn(int port, int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < waitMs) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = loopback(port);
        const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
        if (fd >= 0)
            ::close(fd);
        if (ok)
            return true;
        QThread::msleep(100);
    }
    return false;
}

// SIGTERM first with 5 seconds to finish, then SIGKILL and an unbounded wait.
void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
}

} // namespace

int freeLoopbackPort()
{
    return freePort();
}

QString systemProgram(const QString& name)
{
    return program(name);
}

// Returns the first missing piece in this order: gio and dbus-daemon, the gvfs SMB and FUSE
// daemons, a usable /dev/fuse, then fusermount3 or fusermount.
QString DesktopSession::missing()
{
    for (const char* name : {"gio", "dbus-daemon"})
        if (program(name).isEmpty())
            return QString("%1 is not installed").arg(name);
    for (const char* daemon : {"/usr/libexec/gvfsd-smb", "/usr/libexec/gvfsd-fuse"})
        if (!QFileInfo(daemon).isExecutable())
            return QString("%1 is not installed (gvfs-backends, gvfs-fuse)").arg(daemon);
    // Opening /dev/fuse read-write is the check that this user can use FUSE; the descriptor is
    // closed straight away.
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0)
        return "no FUSE here (/dev/fuse cannot be opened)";
    ::close(fuse);
    if (program("fusermount3").isEmpty() && program("fusermount").isEmpty())
        return "fusermount is not installed";
    return {};
}

QString DesktopSession::start()
{
    const QString runtime = m_dir.filePath("run");
    if (!QDir().mkpath(runtime) || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return "cannot make a runtime folder";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime);
    // The daemon, and what it starts, gets the new runtime folder and no address of another
    // session bus.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    m_bus.setProcessEnvironment(env);
    m_bus.setProcessChannelMode(QProcess::SeparateChannels);
    // --print-address=1 writes the bus address, ended by a newline, to standard output.
    m_bus.start(program("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1",
                                         "--address=unix:path=" + m_dir.filePath("bus")});
    if (!m_bus.waitForStarted(5000))
        return "dbus-daemon does not start";
    QByteArray address;
    QElapsedTimer clock;
    clock.start();
    // Reads until that newline, giving up after 5 seconds or when the daemon exits.
    while (!address.contains('\n') && clock.elapsed() < 5000 && m_bus.state() == QProcess::Running) {
        m_bus.waitForReadyRead(200);
        address += m_bus.readAllStandardOutput();
    }
    if (!address.contains('\n'))
        return "dbus-daemon gives no address: " + QString::fromUtf8(m_bus.readAllStandardError());
    // The old values are kept, null when unset, so the destructor can put them back or unset the
    // variables.
    m_oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    return {};
}

// When the bus is not running there is nothing to stop or restore.
DesktopSession::~DesktopSession()
{
    if (m_bus.state() == QProcess::NotRunning)
        return;
    stop(m_bus);
    // gvfs leaves with its bus; its FUSE folder must be gone before the temporary folder is removed.
    const QString fuse = m_dir.filePath("run/gvfs");
    QElapsedTimer clock;
    clock.start();
    // Waits up to 5 seconds for the FUSE folder to go as gvfs exits, then tries a lazy unmount
    // (-z). If it is still mounted, the temporary folder is kept rather than removed through the
    // mount.
    while (mountedAt(fuse) && clock.elapsed() < 5000)
        QThread::msleep(100);
    if (mountedAt(fuse)) {
        const QString fusermount = program("fusermount3").isEmpty() ? program("fusermount") : program("fusermount3");
        QProcess::execute(fusermount, {"-u", "-z", fuse});
    }
    if (mountedAt(fuse))
        m_dir.setAutoRemove(false);
    m_oldBus.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", m_oldBus);
    m_oldRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

// Needs smbd, smbpasswd and an effective user id of 0.
QString SambaServer::missing()
{
    for (const char* name : {"smbd", "smbpasswd"})
        if (program(name).isEmpty())
            return QString("%1 is not installed (samba)").arg(name);
    if (::geteuid() != 0)
        return "smbd runs only as root here";
    return {};
}

QString SambaServer::start()
{
    const passwd* pw = ::getpwuid(::geteuid());
    if (!pw)
        return "no name for this user";
    m_user = QString::fromLocal8Bit(pw->pw_name);
    for (const char* sub : {"docs", "private", "lock", "state", "cache", "pid", "ncalrpc"})
        if (!QDir().mkpath(m_dir.filePath(sub)))
            return "cannot make the server's folders";
    // The port goes into smb.conf as smb ports; smbd binds it only later.
    m_port = freePort();
    if (!m_port)
        return "no free port";
    const QString conf = m_dir.filePath("smb.conf");
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly))
        return "cannot write smb.conf";
    const QString d = m_dir.path();
    f.write(QString("[global]\n"
                    "  netbios name = NURITEST\n  workgroup = WORKGROUP\n  server role = standalone server\n"
                    "  interfaces = 127.0.0.1\n  bind interfaces only = yes\n  smb ports = %1\n"
                    "  disable netbios = yes\n  load printers = no\n  printcap name = /dev/null\n"
                    "  disable spoolss = yes\n  map to guest = never\n"
                    "  passdb backend = tdbsam:%2/private/passdb.tdb\n  private dir = %2/private\n"
                    "  lock directory = %2/lock\n  state directory = %2/state\n  cache directory = %2/cache\n"
                    "  pid directory = %2/pid\n  ncalrpc dir = %2/ncalrpc\n  log file = %2/log.%m\n"
                    "[docs]\n  path = %2/docs\n  read only = no\n  guest ok = no\n")
                .arg(m_port)
                .arg(d)
                .toUtf8());
    f.close();

    QProcess passwd;
    // With -s the password is read twice from standard input, as written below, and -a adds the
    // user to this configuration's passdb; it must exit with 0 within 10 seconds.
    passwd.start(program("smbpasswd"), {"-c", conf, "-s", "-a", m_user});
    passwd.write((password() + '\n' + password() + '\n').toUtf8());
    passwd.closeWriteChannel();
    if (!passwd.waitForFinished(10000) || passwd.exitCode() != 0)
        return "smbpasswd: " + QString::fromUtf8(passwd.readAllStandardError());

    m_smbd.setProcessChannelMode(QProcess::MergedChannels);
    m_smbd.setStandardOutputFile(m_dir.filePath("smbd.out"));
    // In a process group of its own: smbd ends its whole group when it stops.
    m_smbd.start(program("smbd"), {"-F", "-s", conf, "--debug-stdout"});
    // Started means answering: a connection to m_port must succeed within 10 seconds.
    if (!m_smbd.waitForStarted(5000) || !answersOn(m_port, 10000))
        return "smbd does not answer";
    return {};
}

SambaServer::~SambaServer()
{
    stop(m_smbd);
}

QString SambaServer::serverDir() const
{
    return QString("127.0.0.1:%1/docs").arg(m_port);
}

QString SambaServer::folder() const
{
    return m_dir.filePath("docs");
}

// Signals smbd, then each process whose parent chain reaches smbd's id. With smbd as 500, a child
// 510 and a grandchild 520 of 510, the chain of 520 runs 510, then 500, and it is signalled. True
// only if every kill succeeded.
bool SambaServer::signalAll(int signal)
{
    const qint64 top = m_smbd.processId();
    if (top <= 0)
        return false;
    // The parent of every process; smbd's descendants are those whose chain reaches it.
    QHash<qint64, qint64> parentOf;
    const QHash<qint64, ProcessEntry> table = processTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        parentOf[it.key()] = it.value().parent();
    bool all = ::kill(pid_t(top), signal) == 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        // parentOf.value gives 0 for a process not in the table, which ends the walk, as pid 1
        // does.
        for (qint64 p = it.value(); p > 1; p = parentOf.value(p)) {
            if (p == top) {
                all = ::kill(pid_t(it.key()), signal) == 0 && all;
                break;
            }
        }
    }
    return all;
}

SilentServer::SilentServer()
{
    // On failure m_fd is -1 and m_port stays 0.
    m_fd = listening(&m_port);
}

SilentServer::~SilentServer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString SilentServer::serverDir() const
{
    return QString("127.0.0.1:%1/docs").arg(m_port);
}

QString shareTestsMissing()
{
    const QString desktop = DesktopSession::missing();
    // The desktop's reason, when there is one, comes before Samba's.
    return desktop.isEmpty() ? SambaServer::missing() : desktop;
}

QString startShareServices(DesktopSession& desktop, SambaServer& samba)
{
    const QString bus = desktop.start();
    // The server is not started when the bus fails.
    return bus.isEmpty() ? samba.start() : bus;
}

QString ShareTestbed::start()
{
    const QString failure = startShareServices(desktop, samba);
    // XDG_CONFIG_HOME is set whether or not the services started.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    return failure;
}
