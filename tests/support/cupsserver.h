#pragma once
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: its configuration, spool and log folders in a temporary
// folder, on a free loopback port and a socket of its own, with two queues ("office", the
// default, and "other") whose device is a file that receives each job's document unchanged.
// start() points libcups and the lp tools of this process at it (CUPS_SERVER, CUPS_SERVERROOT,
// and HOME, where `lpoptions -d` keeps the user's default), so it must run before libcups is
// first used; one server per test program, started once.
class CupsServer {
public:
    CupsServer() = default;
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Empty when a scheduler can run here, otherwise why not.
    static QString missing();
    // Starts the scheduler and makes the queues; on failure returns why.
    QString start();
    // Ends the scheduler (a server that is not running) and starts it again on the same folders,
    // with the lines of extraConf added to its configuration until the next restart.
    void stop();
    QString restart(const QString& extraConf = QString());

    // Makes (or makes again) a raw PDF queue of that name, enabled and taking jobs.
    QString addQueue(const QString& queue) const;
    // Runs an lp tool (lpadmin, cupsdisable, lpoptions, ...) on this server; empty when it
    // succeeded, otherwise its output.
    QString run(const QString& tool, const QStringList& arguments) const;

    // The file the queue's device writes each job's document to.
    QString output(const QString& queue) const;

    // The document of a job as the scheduler received it (its spool file, kept after the job).
    QString document(int id) const;

    struct Job {
        int id = 0;
        QString queue, title, format;
        int state = 0;            // ipp_jstate_t
    };
    // Every job of the server, the completed and cancelled ones too.
    QList<Job> jobs() const;
    // Waits until the job has completed; false when it did not within the deadline.
    bool waitCompleted(int id) const;
    // The job's IPP attributes as CUPS reports them, by name.
    QMap<QString, QString> jobAttributes(int id) const;

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
    int m_port = 0;
    QString launch();
    bool schedulerRuns() const;
};

// Starts server in a QtTest function or initTestCase, which is skipped with the reason where a
// scheduler is not installed or does not start here.
#define START_CUPS_SERVER(server)                                                                   \
    if (const QString why = CupsServer::missing(); !why.isEmpty())                                  \
        QSKIP(qPrintable(why));                                                                     \
    if (const QString failure = (server).start(); !failure.isEmpty())                               \
        QSKIP(qPrintable("the CUPS scheduler does not start: " + failure))
