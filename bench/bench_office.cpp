// An office of desktops registering land-register pages at once: 1 and then 10 processes, each
// with a program folder (and journal) of its own as a desktop has, against one PostgreSQL server
// and one archive folder. The archive is a local folder, then a real Samba share this program
// starts, reached by each desktop through a gvfs mount of its own (its own session bus, gvfs
// daemons and SMB connection, as ten machines have), then through a kernel cifs mount each where
// the machine allows one. Afterwards the archive is checked as `nuridoc-setup --check` does, and
// every scan must be found exactly once: stored, or left in its scan folder when its desktop was
// refused. One more desktop then registers under strace, which counts the file-system calls on
// the archive a page.
//
// RESULT lines per place: total pages/s of 10 processes over 1 (goal at least 5 on 8 cores),
// pages overwritten or lost (0), files without rows and rows without files (0), the disk syncs the
// program asks for per page (counted in the platform layer; goal at most 2) and the calls on the
// archive per page (goal at most 10). Printed beside them: the CPU seconds a page of the program,
// of smbd, of PostgreSQL (when this bench started the server) and of the gvfs daemons.
//
// Run with no arguments (and without NURIDOC_TEST_PG, so that PostgreSQL's CPU is the bench's
// alone). --pages N sets the pages each process registers.
#include "land_registers/cardpages.h"
#include "platform/archiveroot.h"
#include "platform/dberror.h"
#include "platform/durable.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "platform/sharemount.h"
#include "shell/archivecheck.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "benchkit.h"
#include "benchpg.h"
#include "processtable.h"
#include "sambashare.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

using BenchKit::Goal;
using BenchKit::result;

constexpr int kDesktops = 10;
// Pages the desktop under strace registers: enough that the calls made once a batch wash out.
constexpr int kCountedPages = 40;

// ---------------------------------------------------------------- one desktop (a child process)

// A clock every process of the machine shares.
qint64 monotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Registers every scan of its folder as one batch, as the registration window sends a clerk's
// staged pages, and tells the parent how many pages, disk syncs and CPU seconds that took.
int runDesktop(const QString& appDir, const QString& archive, const QString& scans)
{
    IniFile ini(appDir + "zovizez.ini");
    JournalFile::setFolder(appDir + "journal/");
    Tmodule module;
    if (!module.openDatabase(DbConfig::fromIni(ini, appDir))) {
        std::fprintf(stderr, "desktop: %s\n", qPrintable(module.lastError()));
        return 2;
    }
    QList<CardPages::Staged> batch;
    for (const QString& name : QDir(scans).entryList(QDir::Files, QDir::Name)) {
        CardPages::Fields lot;
        lot.xcode = "41001";
        lot.gubun = 3;
        lot.juso1 = QString::number(1 + batch.size() % 50);
        batch.append({lot, QDir(scans).filePath(name)});
    }
    // Started, connected and staged: the office waits until every desktop is, then says go.
    std::printf("READY\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    const quint64 syncsBefore = Durable::syncCount();
    const double cpuBefore = BenchKit::cpuSeconds();
    int pages = 0;
    try {
        CardPages::registerPages(module, archive, batch, [&](int stored) { pages += stored; });
    } catch (const AppError& e) {
        std::fprintf(stderr, "desktop: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("PAGES %d SYNCS %llu END %lld CPU %.4f\n", pages,
                static_cast<unsigned long long>(Durable::syncCount() - syncsBefore),
                static_cast<long long>(monotonicNs()), BenchKit::cpuSeconds() - cpuBefore);
    return 0;
}

// ---------------------------------------------------------------- CPU of the servers, from /proc

struct Process {
    qint64 parent = 0;
    QByteArray name;
    double cpu = 0;   // its threads and the children it has waited for, in seconds
    QByteArray bus;   // of a gvfs daemon: the session bus that started it
};

QHash<qint64, Process> processes()
{
    static const double tick = double(::sysconf(_SC_CLK_TCK));
    QHash<qint64, Process> all;
    const QHash<qint64, ProcessEntry> table = processTable();
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QList<QByteArray>& f = it.value().fields;
        if (f.size() < 15)
            continue;
        Process p;
        p.parent = it.value().parent();
        p.name = it.value().name;
        p.cpu = (f[11].toDouble() + f[12].toDouble() + f[13].toDouble() + f[14].toDouble()) / tick;
        QFile environ(QString("/proc/%1/environ").arg(it.key()));
        if (p.name.startsWith("gvfs") && environ.open(QIODevice::ReadOnly)) {
            for (const QByteArray& variable : environ.readAll().split('\0'))
                if (variable.startsWith("DBUS_SESSION_BUS_ADDRESS="))
                    p.bus = variable.mid(variable.indexOf('=') + 1);
        }
        all.insert(it.key(), p);
    }
    return all;
}

// The CPU seconds of root's processes (root among them) that are, or descend from, one whose name
// starts with one of prefixes (every one for no prefixes).
double cpuUnder(const QHash<qint64, Process>& all, qint64 root, const QByteArrayList& prefixes)
{
    double sum = 0;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        bool named = prefixes.isEmpty();
        for (qint64 p = it.key(); p > 0 && all.contains(p); p = all[p].parent) {
            for (const QByteArray& prefix : prefixes)
                named = named || all[p].name.startsWith(prefix);
            if (p == root) {
                if (named)
                    sum += it.value().cpu;
                break;
            }
        }
    }
    return sum;
}

// The servers' CPU seconds so far; PostgreSQL's only when this bench started it (postmaster > 0).
// The gvfs daemons leave their parent when started: they are known by the session bus they serve.
struct ServerCpu {
    double smbd = 0, postgres = 0, gvfs = 0;
};

ServerCpu serverCpu(qint64 postmaster, const QByteArrayList& buses)
{
    const QHash<qint64, Process> all = processes();
    ServerCpu cpu{cpuUnder(all, ::getpid(), {"smbd", "samba"}), postmaster > 0 ? cpuUnder(all, postmaster, {}) : 0, 0};
    for (const Process& p : all)
        if (!p.bus.isEmpty() && buses.contains(p.bus))
            cpu.gvfs += p.cpu;
    return cpu;
}

// The server's first process, from the pid file in its data folder; 0 for a server the bench did
// not start (its CPU is other programs' too).
qint64 postmasterOf(const BenchPg::Server& server)
{
    if (!server.own)
        return 0;
    QFile pidFile(server.own->filePath("data/postmaster.pid"));
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readLine().trimmed().toLongLong() : 0;
}

// ---------------------------------------------------------------- the office

struct Round {
    double pagesPerSecond = 0;
    int pages = 0;
    quint64 syncs = 0;
    double programCpu = 0;
    ServerCpu servers;   // used in the round
    bool ok = true;
};

struct Place {
    QString name;           // "local", "gvfs", "cifs"
    QStringList archives;   // the archive root as each desktop reaches it: one for all, or one each
    QByteArrayList buses;   // the desktops' session buses, whose gvfs serves their mounts
    QString archive(int desktop) const { return archives[desktop % archives.size()]; }
};

// A scan of its own for each page: a ruled A4 page at 150 dpi, a little different each time.
void writeScans(const QString& folder, int desktop, int pages, QList<QByteArray>& sums)
{
    QDir().mkpath(folder);
    for (int n = 0; n < pages; ++n) {
        QImage page(1240, 1754, QImage::Format_Grayscale8);
        page.fill(245 - (n % 7));
        QPainter p(&page);
        p.setPen(QPen(QColor(40, 40, 40), 3));
        for (int y = 120 + n % 40; y < 1700; y += 60)
            p.drawLine(60, y, 1180, y);
        // The desktop and page as a row of marks: no two scans are alike.
        const int mark = desktop * 1000 + n;
        for (int bit = 0; bit < 16; ++bit)
            if (mark & (1 << bit))
                p.fillRect(100 + bit * 40, 60, 30, 30, QColor(20, 20, 20));
        p.end();
        const QString file = QString("%1/%2.jpg").arg(folder).arg(n, 4, 10, QChar('0'));
        page.save(file, "JPG", 80);
        sums << Scans::checksum(file);
    }
}

// Writes each desktop's program folder: the database section and the card archive.
QString prepareDesktop(const QString& base, int desktop, const DbConfig& db, const QString& archive)
{
    const QString appDir = QString("%1/desktop%2/").arg(base).arg(desktop);
    QDir().mkpath(appDir);
    IniFile ini(appDir + "zovizez.ini");
    db.writeTo(ini);
    ini.writeString("database", "password", db.password);
    Settings(ini).setSaveDir(DocKind::Card, archive);
    return appDir;
}

// firstDesktop numbers the desktops of this round, so no two rounds write the same scans. Each
// desktop is started through wrapper (a tracer) when one is given.
Round registerAtOnce(const QString& base, int firstDesktop, int desktops, int pages, const DbConfig& db,
                     const Place& place, qint64 postmaster, QList<QByteArray>& sums, const QStringList& wrapper = {})
{
    QList<QProcess*> running;
    QList<QStringList> args;
    for (int d = 0; d < desktops; ++d) {
        const QString appDir = prepareDesktop(base, d, db, place.archive(d));
        const QString scans = appDir + "scans";
        writeScans(scans, firstDesktop + d, pages, sums);
        args << wrapper + QStringList{QCoreApplication::applicationFilePath(), "--desktop", appDir, place.archive(d), scans};
    }
    for (const QStringList& a : args) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(a.first(), a.mid(1));
        running << p;
    }
    // The time counts from go to the last desktop's end: starting a program is not registering.
    for (QProcess* p : running)
        while (!p->canReadLine() && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(1000);
    for (QProcess* p : running)
        p->readLine();
    const ServerCpu before = serverCpu(postmaster, place.buses);
    const qint64 start = monotonicNs();
    qint64 end = start;
    for (QProcess* p : running) {
        p->write("go\n");
        p->waitForBytesWritten(1000);
    }
    Round r;
    for (QProcess* p : running) {
        p->waitForFinished(-1);
        const QString out = QString::fromLatin1(p->readAllStandardOutput());
        if (p->exitCode() != 0 || !out.startsWith("PAGES")) {
            r.ok = false;
            std::fprintf(stderr, "%s", p->readAllStandardError().constData());
        }
        r.pages += out.section(' ', 1, 1).toInt();
        r.syncs += out.section(' ', 3, 3).toULongLong();
        end = std::max(end, out.section(' ', 5, 5).toLongLong());
        r.programCpu += out.section(' ', 7, 7).trimmed().toDouble();
        delete p;
    }
    const ServerCpu after = serverCpu(postmaster, place.buses);
    r.servers = {after.smbd - before.smbd, after.postgres - before.postgres, after.gvfs - before.gvfs};
    r.pagesPerSecond = r.pages / (std::max<qint64>(end - start, 1) / 1e9);
    return r;
}

void printRound(const char* what, const Round& r, bool postgresMeasured)
{
    const double pages = std::max(1, r.pages);
    std::printf("  %-11s %7.1f pages/s (%d pages, %.1f syncs a page); CPU s a page: program %.4f, smbd %.4f, "
                "PostgreSQL %s, gvfs %.4f\n",
                what, r.pagesPerSecond, r.pages, double(r.syncs) / pages, r.programCpu / pages, r.servers.smbd / pages,
                postgresMeasured ? qPrintable(QString::number(r.servers.postgres / pages, 'f', 4)) : "n/a",
                r.servers.gvfs / pages);
    std::fflush(stdout);
}

// ---------------------------------------------------------------- calls on the archive

struct Calls {
    int total = 0;
    QMap<QString, QPair<int, int>> byName;   // calls, of which failed
};

// Reads strace's record (-f -y): a call counts when it names a path under one of roots, or an
// open file there. A call cut in two by another thread ("<unfinished ...>", then "<... resumed>")
// counts once.
Calls callsOn(const QString& traceFile, const QStringList& roots)
{
    Calls c;
    QFile f(traceFile);
    if (!f.open(QIODevice::ReadOnly))
        return c;
    const auto onArchive = [&roots](const QString& text) {
        return std::any_of(roots.begin(), roots.end(), [&text](const QString& r) { return text.contains(r); });
    };
    QHash<QString, QPair<QString, bool>> unfinished;   // by thread: the call and whether it counts
    const auto tally = [&c](const QString& name, bool failed) {
        ++c.total;
        ++c.byName[name].first;
        if (failed)
            ++c.byName[name].second;
    };
    while (!f.atEnd()) {
        // "1234  openat(...) = 5</path>": the thread, padded, then the call.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const QString thread = line.section(' ', 0, 0);
        const QString rest = line.mid(thread.size()).trimmed();
        const bool failed = rest.contains(" = -1 E");
        if (rest.startsWith("<... ")) {
            const auto call = unfinished.take(thread);
            if (!call.first.isEmpty() && (call.second || onArchive(rest)))
                tally(call.first, failed);
            continue;
        }
        const qsizetype paren = rest.indexOf('(');
        if (paren <= 0 || rest.startsWith("---") || rest.startsWith("+++"))
            continue;
        const QString name = rest.left(paren);
        if (rest.endsWith("<unfinished ...>"))
            unfinished.insert(thread, {name, onArchive(rest)});
        else if (onArchive(rest))
            tally(name, failed);
    }
    return c;
}

// One more desktop registers under strace; its calls on the archive a page, and which they are.
std::optional<double> countCalls(const QString& base, int desktop, const DbConfig& db, const Place& place,
                                 qint64 postmaster, QList<QByteArray>& sums)
{
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) {
        std::printf("  calls on the archive: not counted (strace is not installed)\n");
        return std::nullopt;
    }
    const QString trace = base + "/strace.txt";
    QDir().mkpath(base);
    const Round r = registerAtOnce(base, desktop, 1, kCountedPages, db, place, postmaster, sums,
                                   {strace, "-f", "-qq", "-y", "-e", "trace=file,desc", "-o", trace});
    const QString root = QDir::cleanPath(place.archive(0));
    const Calls c = callsOn(trace, {root, QFileInfo(root).canonicalFilePath()});
    if (!r.ok || r.pages == 0) {
        std::printf("  calls on the archive: not counted (the traced desktop failed)\n");
        return std::nullopt;
    }
    QList<QPair<int, QString>> ranked;
    for (auto it = c.byName.cbegin(); it != c.byName.cend(); ++it)
        ranked.append({it.value().first, it.key()});
    std::sort(ranked.begin(), ranked.end(), std::greater<>());
    QStringList parts;
    for (const auto& [count, name] : ranked)
        parts << QString("%1 %2 (%3 failed)").arg(name).arg(double(count) / r.pages, 0, 'f', 1).arg(
                     double(c.byName[name].second) / r.pages, 0, 'f', 1);
    std::printf("  calls on the archive: %.1f a page (%d pages under strace): %s\n", double(c.total) / r.pages, r.pages,
                qPrintable(parts.join(", ")));
    return double(c.total) / r.pages;
}

struct Check {
    int orphans = 0;
    int dangling = 0;
    int leftovers = 0;
    int missing = 0;   // scans stored twice, or neither stored nor left in their scan folder
    int refused = 0;   // scans left in their scan folder: the desktop was told why
};

// Every scan of the round, in the archive or still in the scan folders under scanBase, as a
// stored page or a page refused: never both, never twice.
Check checkArchive(Tmodule& module, const QString& scanBase, const DbConfig& db, const QString& archive,
                   const QList<QByteArray>& sums)
{
    Check c;
    const QString appDir = prepareDesktop(scanBase + "/check", 0, db, archive);
    IniFile ini(appDir + "zovizez.ini");
    JournalFile::setFolder(appDir + "journal/");
    for (const QString& line : ArchiveCheck::problems(module, ini)) {
        if (line.startsWith("행이 없는 파일"))
            ++c.orphans;
        else if (line.startsWith("파일이 없는 행"))
            ++c.dangling;
        else
            ++c.leftovers;
        std::printf("    check: %s\n", qPrintable(line));
    }
    const auto sumsUnder = [](const QString& folder, const QStringList& names) {
        QMultiHash<QByteArray, QString> found;
        QDirIterator it(folder, names, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            found.insert(Scans::checksum(file), file);
        }
        return found;
    };
    const QMultiHash<QByteArray, QString> stored = sumsUnder(archive, {});
    const QMultiHash<QByteArray, QString> left = sumsUnder(scanBase, {"*.jpg"});
    for (const QByteArray& sum : sums) {
        c.refused += left.count(sum) == 1 && stored.count(sum) == 0;
        c.missing += stored.count(sum) + left.count(sum) != 1;
    }
    return c;
}

void runPlace(const Place& place, const DbConfig& server, qint64 postmaster, int pages)
{
    const QString more = QString(" (and %1 more mounts, one a desktop)").arg(place.archives.size() - 1);
    std::printf("\n%s: %s%s\n", qPrintable(place.name), qPrintable(place.archive(0)),
                place.archives.size() > 1 ? qPrintable(more) : "");
    DbConfig db = server;
    QString why;
    if (!BenchPg::makeDatabase(db, why)) {
        std::printf("  no database: %s\n", qPrintable(why));
        return;
    }
    QTemporaryDir base;
    QList<QByteArray> sums;
    {
        Tmodule module;   // makes the tables before the desktops start
        module.openDatabase(db);
    }
    BenchKit::printLoad("before");
    const Round one = registerAtOnce(base.filePath("one"), 0, 1, pages, db, place, postmaster, sums);
    printRound("1 desktop:", one, postmaster > 0);
    const Round ten = registerAtOnce(base.filePath("ten"), 1, kDesktops, pages, db, place, postmaster, sums);
    printRound(qPrintable(QString("%1 desktops:").arg(kDesktops)), ten, postmaster > 0);
    BenchKit::printLoad("after");
    const std::optional<double> calls = countCalls(base.filePath("count"), 1 + kDesktops, db, place, postmaster, sums);

    Check c;
    {
        Tmodule module;
        module.openDatabase(db);
        c = checkArchive(module, base.path(), db, place.archive(0), sums);
    }
    BenchPg::dropDatabase(db);
    JournalFile::setFolder(QString());

    const bool ran = one.ok && ten.ok && one.pagesPerSecond > 0;
    const QString n = place.name;
    result("office_" + n + "_10_over_1", ran ? std::optional(ten.pagesPerSecond / one.pagesPerSecond) : std::nullopt, 5,
           Goal::AtLeast);
    if (c.refused)
        std::printf("  pages refused (their scans left in the scan folders): %d\n", c.refused);
    result("office_" + n + "_overwritten_or_lost", c.missing, 0);
    result("office_" + n + "_orphan_files", c.orphans, 0);
    result("office_" + n + "_dangling_rows", c.dangling, 0);
    result("office_" + n + "_leftovers", c.leftovers, 0);
    result("office_" + n + "_syncs_per_page", double(one.syncs + ten.syncs) / std::max(1, one.pages + ten.pages), 2);
    result("office_" + n + "_calls_per_page", calls, 10);
}

// ---------------------------------------------------------------- the share, mounted a desktop each

// The folder of this place on the share, made and marked through the first desktop's mount.
QStringList archivesOn(const QStringList& mountPoints, const QString& place)
{
    QStringList archives;
    for (const QString& point : mountPoints)
        archives << QString("%1/%2/card/").arg(point, place);
    QDir().mkpath(archives.first());
    ArchiveRoot::adopt(archives.first());
    return archives;
}

// Each desktop its own session bus and gvfs: ten gvfsd-fuse and ten SMB connections.
void runGvfs(const SambaServer& samba, const QString& work, const DbConfig& server, qint64 postmaster, int pages)
{
    // Each session names itself in this process's environment while it lives (gio finds its bus
    // there): they are ended in the reverse order, which gives every one's predecessor back.
    std::vector<std::unique_ptr<DesktopSession>> sessions;
    std::vector<std::unique_ptr<SystemShareMount>> mounts;
    QStringList points;
    QByteArrayList buses;
    QString failed;
    for (int d = 0; d < kDesktops && failed.isEmpty(); ++d) {
        sessions.push_back(std::make_unique<DesktopSession>());
        mounts.push_back(std::make_unique<SystemShareMount>());
        const QString point = QString("%1/gvfs%2").arg(work).arg(d);
        QDir().mkpath(point);
        failed = sessions.back()->start();
        if (!failed.isEmpty())
            break;
        buses << qgetenv("DBUS_SESSION_BUS_ADDRESS");
        const auto mounted = mounts.back()->mount(ShareMount::shareOf(samba.serverDir()), point,
                                                  {samba.user(), samba.password()});
        if (mounted != ShareMount::Result::Mounted && mounted != ShareMount::Result::AlreadyMounted)
            failed = QString("desktop %1's gvfs mount failed").arg(d);
        points << point;
    }
    if (failed.isEmpty())
        runPlace({"gvfs", archivesOn(points, "gvfs"), buses}, server, postmaster, pages);
    else
        std::printf("\ngvfs: not measured (%s)\n", qPrintable(failed));
    mounts.clear();   // gvfs leaves with its bus
    while (!sessions.empty())
        sessions.pop_back();
}

// The kernel's SMB client, as an administrator mounts the share for a desktop: a mount and a
// connection (nosharesock) a desktop. Empty when mounted, otherwise what the machine said.
QString mountCifs(const SambaServer& samba, const QString& point)
{
    const QString port = samba.serverDir().section(':', 1).section('/', 0, 0);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("mount", {"-t", "cifs", "//127.0.0.1/docs", point, "-o",
                      QString("ip=127.0.0.1,port=%1,username=%2,password=%3,nosharesock,uid=0,gid=0")
                          .arg(port, samba.user(), samba.password())});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAll()).trimmed().replace('\n', ' ');
    return {};
}

void runCifs(const SambaServer& samba, const QString& work, const DbConfig& server, qint64 postmaster, int pages)
{
    QStringList points;
    QString failed;
    for (int d = 0; d < kDesktops && failed.isEmpty(); ++d) {
        const QString point = QString("%1/cifs%2").arg(work).arg(d);
        QDir().mkpath(point);
        failed = mountCifs(samba, point);
        if (failed.isEmpty())
            points << point;
    }
    if (failed.isEmpty())
        runPlace({"cifs", archivesOn(points, "cifs"), {}}, server, postmaster, pages);
    else
        std::printf("\ncifs: skipped, the machine refuses a kernel cifs mount (mount -t cifs: %s)\n", qPrintable(failed));
    for (const QString& point : points)
        QProcess::execute("umount", {point});
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == "--desktop") {
        const QStringList a = app.arguments();
        return runDesktop(a.value(2), a.value(3), a.value(4));
    }
    QCommandLineParser parser;
    QCommandLineOption pagesOpt("pages", "Pages each desktop registers.", "n", "200");
    parser.addOption(pagesOpt);
    parser.process(app);
    const int pages = std::max(1, parser.value(pagesOpt).toInt());

    std::printf("bench_office: %d pages per desktop, 1 and %d desktops, load average %s\n", pages, kDesktops,
                qPrintable(BenchKit::loadAverages()));
    BenchPg::Server server = BenchPg::startServer();
    if (server.config.host.isEmpty()) {
        std::printf("no PostgreSQL server: %s\n", qPrintable(server.why));
        return 1;
    }
    const qint64 postmaster = postmasterOf(server);

    QTemporaryDir local;
    const QString localArchive = local.filePath("archive/card/");
    QDir().mkpath(localArchive);
    ArchiveRoot::adopt(localArchive);
    runPlace({"local", {localArchive}, {}}, server.config, postmaster, pages);

    // The same archive on a real file server.
    const QString missing = shareTestsMissing();
    SambaServer samba;
    const QString failed = missing.isEmpty() ? samba.start() : missing;
    if (!failed.isEmpty()) {
        std::printf("\nshare: not measured (%s)\n", qPrintable(failed));
    } else {
        QTemporaryDir work;
        runGvfs(samba, work.path(), server.config, postmaster, pages);
        runCifs(samba, work.path(), server.config, postmaster, pages);
    }
    BenchPg::stopServer(server);
    return 0;
}
