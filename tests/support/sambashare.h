#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <csignal>

// What the share tests need of this machine, started by the test itself: a Samba server of its
// own on the loopback address and a desktop session bus of its own, through which the desktop's
// gvfs mounts the share and shows it as a FUSE folder. Nothing of the user's own desktop is used.

// A session bus in a temporary folder (its own runtime folder, so the gvfs FUSE folder is ours
// too), named in this process's environment while it lives.
class DesktopSession {
public:
    DesktopSession() = default;
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Empty when this machine can mount a share through gvfs, otherwise why not.
    static QString missing();
    // Starts the bus; on failure returns why.
    QString start();

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QByteArray m_oldBus, m_oldRuntime;
};

// smbd with its own configuration, one share "docs" of a temporary folder, one account.
class SambaServer {
public:
    SambaServer() = default;
    ~SambaServer();
    SambaServer(const SambaServer&) = delete;
    SambaServer& operator=(const SambaServer&) = delete;

    static QString missing();
    QString start();

    QString serverDir() const;              // as the settings keep it: "127.0.0.1:port/docs"
    QString user() const { return m_user; }
    QString password() const { return QStringLiteral("s3cret 암호"); }
    QString folder() const;                 // the shared folder on this machine

    // Stops (SIGSTOP) or lets go on (SIGCONT) smbd and every process it started: a file server
    // that takes requests and no longer answers them.
    bool pause() { return signalAll(SIGSTOP); }
    bool resume() { return signalAll(SIGCONT); }

private:
    bool signalAll(int signal);

    QTemporaryDir m_dir;
    QProcess m_smbd;
    QString m_user;
    int m_port = 0;
};

// A server that takes the connection and never answers: the kernel completes the handshake of
// the listening socket, and nobody ever reads or writes.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    QString serverDir() const;   // "127.0.0.1:port/docs"

private:
    int m_fd = -1;
    int m_port = 0;
};

// A free port on the loopback address (0 when there is none), for the servers the tests start.
int freeLoopbackPort();
// A program on PATH or in the system's program folders; empty when it is not installed.
QString systemProgram(const QString& name);

// Empty when both can run here; the tests QSKIP with this reason otherwise.
QString shareTestsMissing();
// Starts the session bus and then the server: empty when both run, otherwise why not.
QString startShareServices(DesktopSession& desktop, SambaServer& samba);

// What a share test starts with: a session bus, a Samba server and a gvfs configuration folder of
// its own (XDG_CONFIG_HOME while it lives). start() returns why one did not start, empty when all did.
struct ShareTestbed {
    DesktopSession desktop;
    SambaServer samba;
    QTemporaryDir home;
    QString start();
};

// Declares a started ShareTestbed named bed in a QtTest function, which is skipped where the share
// tests cannot run here and fails where the testbed does not start.
#define START_SHARE_TESTBED(bed)                                                                    \
    ShareTestbed bed;                                                                               \
    if (const QString why = shareTestsMissing(); !why.isEmpty())                                    \
        QSKIP(qPrintable(why));                                                                     \
    if (const QString failure = bed.start(); !failure.isEmpty())                                    \
        QFAIL(qPrintable(failure))
