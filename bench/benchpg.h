#pragma once
// A PostgreSQL server for the benchmarks: the one NURIDOC_TEST_PG names, or a throwaway one this
// program starts (as the postgres user when it runs as root) and stops again; a database of its own
// on it for each run.
#include "shell/dbconfig.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace BenchPg {

struct Server {
    DbConfig config;                  // host, port and user of a server to make databases on
    std::unique_ptr<QTemporaryDir> own;   // the throwaway server's folder, when this program started it
    QString pgctl;
    QString why;                      // why there is none
};

inline int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0)
        ::close(s);
    return port;
}

// Runs a server program, as the postgres user when this process is root (the server refuses root).
inline bool runPg(const QString& program, const QStringList& args, QString& output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (::getuid() == 0)
        p.start("runuser", QStringList{"-u", "postgres", "--", program} + args);
    else
        p.start(program, args);
    const bool ok = p.waitForFinished(120'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    output = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (!ok && output.isEmpty())
        output = p.errorString();
    return ok;
}

inline Server startServer()
{
    Server s;
    s.config.engine = DbConfig::Engine::Postgresql;
    const QString given = qEnvironmentVariable("NURIDOC_TEST_PG");
    if (!given.isEmpty()) {
        for (const QString& kv : given.split(' ', Qt::SkipEmptyParts)) {
            const QString k = kv.section('=', 0, 0), v = kv.section('=', 1);
            if (k == "host") s.config.host = v;
            if (k == "port") s.config.port = v.toInt();
            if (k == "user") s.config.user = v;
            if (k == "password") s.config.password = v;
        }
        std::printf("PostgreSQL: the server NURIDOC_TEST_PG names (%s)\n", qPrintable(given));
        return s;
    }
    const QString bin = "/usr/lib/postgresql/15/bin/";
    if (!QFile::exists(bin + "initdb") || !QFile::exists(bin + "pg_ctl")) {
        s.why = "no NURIDOC_TEST_PG and no " + bin + "initdb or pg_ctl";
        return s;
    }
    s.own = std::make_unique<QTemporaryDir>();
    if (::getuid() == 0) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw || ::chown(QFile::encodeName(s.own->path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            s.why = "running as root without a postgres user to run the server as";
            s.own.reset();
            return s;
        }
    }
    const QString data = s.own->filePath("data");
    QString output;
    if (!runPg(bin + "initdb", {"-D", data, "-U", "postgres", "-E", "UTF8", "--locale=C.UTF-8", "--auth=trust"}, output)) {
        s.why = "initdb failed: " + output.right(300);
        s.own.reset();
        return s;
    }
    const int port = freePort();
    s.pgctl = bin + "pg_ctl";
    // The server keeps its defaults (fsync and synchronous commit on), as an office's server does.
    if (!runPg(s.pgctl, {"-D", data, "-l", s.own->filePath("server.log"), "-w", "-o",
                         QString("-h 127.0.0.1 -p %1 -k %2").arg(port).arg(s.own->path()), "start"},
               output)) {
        s.why = "the server did not start: " + output.right(300);
        s.own.reset();
        return s;
    }
    s.config.host = "127.0.0.1";
    s.config.port = port;
    s.config.user = "postgres";
    std::printf("PostgreSQL: a throwaway server on port %d in %s\n", port, qPrintable(s.own->path()));
    return s;
}

inline void stopServer(Server& s)
{
    if (!s.own)
        return;
    QString output;
    runPg(s.pgctl, {"-D", s.own->filePath("data"), "-m", "fast", "-w", "stop"}, output);
    s.own.reset();
}

// A database of its own on the server, dropped again by dropDatabase().
inline bool makeDatabase(DbConfig& config, QString& why)
{
    config.name = "nuri_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
    QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "admin");
    admin.setHostName(config.host);
    admin.setPort(config.port);
    admin.setUserName(config.user);
    admin.setPassword(config.password);
    admin.setDatabaseName("postgres");
    QSqlQuery q(admin);
    if (!admin.open() || !q.exec("create database " + config.name + " encoding 'UTF8' template template0")) {
        why = admin.lastError().text() + q.lastError().text();
        return false;
    }
    return true;
}

inline void dropDatabase(const DbConfig& config)
{
    {
        QSqlQuery q(QSqlDatabase::database("admin"));
        q.exec("drop database " + config.name + " with (force)");
    }
    QSqlDatabase::database("admin").close();
    QSqlDatabase::removeDatabase("admin");
}

} // namespace BenchPg
