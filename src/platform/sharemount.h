#pragma once
#include <QDeadlineTimer>
#include <QHash>
#include <QString>

// The account the archive share is mounted with.
struct ShareAccount {
    QString user;
    QString password;   // never logged, never shown, never on a command line
};

// Puts the archive share (an SMB share, "//server/share") at a mount-point folder.
// Whatever this object did not mount itself it never releases, and it never releases by force:
// files that another program has open on the share stay usable.
class ShareMount {
public:
    enum class Result {
        Mounted,          // mounted by this object; release() undoes it
        AlreadyMounted,   // the system or the desktop had it there already
        Failed,
        Refused,          // the server refused the account (user name or password)
        TimedOut,         // the server did not answer within the time limit
    };

    virtual ~ShareMount() = default;

    virtual Result mount(const QString& share, const QString& mountPoint, const ShareAccount& account) = 0;
    // Releases a mount this object made at mountPoint; false when there was none or it is busy.
    virtual bool release(const QString& mountPoint) = 0;

    // The share named by the server-folder setting, written with or without the leading
    // separators and with either separator: "server\share" -> "//server/share".
    static QString shareOf(const QString& serverDir);
};

// The production layer. A share the system already mounts (fstab, automounter) is only checked in
// the mount table. Otherwise it is mounted with the desktop's own tools (gio, through gvfs) and
// the mount point (missing, a link, or an empty folder) becomes a link to where the desktop put
// it; the password is handed to gio on its standard input when it asks, never as an argument.
// The desktop is asked on a thread of its own: the calling thread keeps painting its windows
// (user input waits) and gets TimedOut when the server has not answered within the time limit.
class SystemShareMount : public ShareMount {
public:
    static constexpr int kDefaultTimeLimitMs = 15000;

    explicit SystemShareMount(QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                              QString gioProgram = QStringLiteral("gio"), int timeLimitMs = kDefaultTimeLimitMs);

    Result mount(const QString& share, const QString& mountPoint, const ShareAccount& account) override;
    bool release(const QString& mountPoint) override;

    // The source of the mount on top at mountPoint, empty when nothing is mounted there.
    QString mountedSource(const QString& mountPoint) const;

private:
    // These run on the worker thread and stop at the attempt's deadline.
    Result mountWithDesktop(const QString& uri, const QString& point, const ShareAccount& account,
                            const QDeadlineTimer& deadline) const;
    QString localPathOf(const QString& uri, const QDeadlineTimer& deadline) const;
    QString steadyLocalPath(const QString& uri, const QDeadlineTimer& deadline) const;
    Result gioMount(const QString& uri, const ShareAccount& account, const QDeadlineTimer& deadline) const;
    bool gioUnmount(const QString& uri) const;
    bool pointLinkAt(const QString& link, const QString& target) const;

    QString m_mountInfoPath;
    QString m_gio;
    int m_timeLimitMs;
    QHash<QString, QString> m_owned;   // the share's address by mount point
};
