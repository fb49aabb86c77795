// The program keeps working across a restart of its PostgreSQL server: a server of the test's
// own (a throwaway cluster on a free port) is stopped and started again under a live connection.
#include "platform/dberror.h"
#include "shell/setup.h"
#include "shell/tmodule.h"

#include "refusalof.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString kPgBin = "/usr/lib/postgresql/15/bin/";

// A loopback port nothing listens on now (the system hands out a free one).
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

class OwnServer {
public:
    OwnServer()
    {
        m_port = freePort();
        if (!m_port || !m_dir.isValid() || !QFile::exists(kPgBin + "initdb"))
            return;
        if (::geteuid() == 0)
            QProcess::execute("chown", {"postgres:postgres", m_dir.path()});
        m_ok = pg({kPgBin + "initdb", "-D", data(), "-U", "postgres", "-E", "UTF8", "--locale=C.UTF-8", "--auth=trust"})
            && start();
    }
    ~OwnServer()
    {
        if (m_ok)
            pg({kPgBin + "pg_ctl", "-D", data(), "-m", "immediate", "stop"});
    }
    bool ok() const { return m_ok; }
    int port() const { return m_port; }
    bool start()
    {
        return pg({kPgBin + "pg_ctl", "-D", data(), "-l", m_dir.filePath("server.log"), "-w", "-o",
                   QString("-h 127.0.0.1 -p %1 -k %2 -c fsync=off").arg(m_port).arg(m_dir.path()), "start"});
    }
    bool stop() { return pg({kPgBin + "pg_ctl", "-D", data(), "-m", "fast", "-w", "stop"}); }

private:
    QString data() const { return m_dir.filePath("data"); }
    static bool pg(QStringList command)
    {
        if (::geteuid() == 0)
            command = QStringList{"-u", "postgres", "--"} + command;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(::geteuid() == 0 ? "runuser" : command.takeFirst(), command);
        return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_ok = false;
};

} // namespace

class TestReconnect : public QObject {
    Q_OBJECT

private slots:
    void workGoesOnAfterServerRestart()
    {
        OwnServer server;
        if (!server.ok())
            QSKIP("no PostgreSQL 15 server binaries to start a server of the test's own");
        DbConfig config;
        config.engine = DbConfig::Engine::Postgresql;
        config.host = "127.0.0.1";
        config.port = server.port();
        config.name = "postgres";
        config.user = "postgres";
        config.password = QString();
        Tmodule module;
        QVERIFY2(module.openDatabase(config), qPrintable(module.lastError()));
        QVERIFY(!Setup::hasOfficer(module));

        // Restarted between two operations: the next one opens the connection again and succeeds.
        QVERIFY(server.stop());
        QVERIFY(server.start());
        QVERIFY(Setup::createOfficer(module, "admin", "담당자", "secret-1"));
        QVERIFY(Setup::hasOfficer(module));

        // While the server is away the user is told so, in place of a driver's text; a
        // transaction cannot begin either.
        QVERIFY(server.stop());
        const QString away = refusalOf([&] { Setup::hasOfficer(module); });
        QVERIFY2(away.startsWith("데이터베이스 서버와 연결할 수 없습니다."), qPrintable(away));
        const QString awayWriting = refusalOf([&] { Setup::addDemoReferenceData(module); });
        QVERIFY2(awayWriting.startsWith("데이터베이스 서버와 연결할 수 없습니다."), qPrintable(awayWriting));

        // Back again: both kinds of work go on without a restart of the program.
        QVERIFY(server.start());
        QVERIFY(Setup::hasOfficer(module));
        QCOMPARE(refusalOf([&] { Setup::addDemoReferenceData(module); }), QString());
        QVERIFY(module.isConnected());

        // Lost in the middle of a transaction: the statement is not run again on the new
        // connection (it would land outside the transaction); the work is refused whole.
        const QString cut = refusalOf([&] {
            DbTransaction tx(module);
            DbQuery insert(module, "ExeQuery");
            insert.setSql({"insert into c_umgu (umguname) values (:aa)"});
            insert.bind(":aa", QString("끊긴읍"));
            insert.execute();
            QVERIFY(server.stop());
            QVERIFY(server.start());
            insert.bind(":aa", QString("끊긴면"));
            insert.execute();
            tx.commit();
        });
        QVERIFY2(cut.startsWith("데이터베이스 서버와 연결이 끊어져 작업을 마치지 못했습니다."), qPrintable(cut));
        DbQuery count(module, "FuncQuery");
        count.setSql({"select count(xcode) as n from c_umgu where umguname in (:aa, :bb)"});
        count.bind(":aa", QString("끊긴읍"));
        count.bind(":bb", QString("끊긴면"));
        count.open();
        QCOMPARE(count.integer("n"), 0);
        QCOMPARE(module.openTransactions(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
