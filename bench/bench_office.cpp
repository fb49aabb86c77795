// An office of desktops registering land-register pages at once: 1 and then 10 processes, each
// with a program folder (and journal) of its own as a desktop has, against one PostgreSQL server
// and one archive folder; then the same with the archive on a real Samba share this program
// starts and mounts through the desktop's gvfs, as the share tests do. Afterwards the archive is
// checked as `nuridoc-setup --check` does, and every scan must be found exactly once.
//
// RESULT lines: total pages/s of 10 processes over 1 (goal at least 5 on 8 cores), pages
// overwritten or lost (0), files without rows and rows without files (0), and the disk syncs the
// program asks for per page (counted in the platform layer; goal at most 2).
//
// Run with no arguments. --pages N sets the pages each process registers (default 40).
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
#include "sambashare.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>

namespace {

using BenchKit::Goal;
using BenchKit::result;

constexpr int kDesktops = 10;

// ---------------------------------------------------------------- one desktop (a child process)

// A clock every process of the machine shares.
qint64 monotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Registers every scan of its folder as one batch, as the registration window sends a clerk's
// staged pages, and tells the parent how many pages and disk syncs that took.
int runDesktop(const QString& appDir, const QString& archive, const QString& scans)
{
    IniFile ini(appDir + "zovizez.ini");
    JournalFile::setFolder(appDir + "journal/");
    Tmodule module;
    if (!module.openDatabase(DbConfig::fromIni(ini, appDir))) {
        std::fprintf(stderr, "desktop: %s\n", qPrintable(module.lastError()));
        return 2;
    }
    const quint64 syncsBefore = Durable::syncCount();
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
    int pages = 0;
    try {
        CardPages::registerPages(module, archive, batch, [&](int stored) { pages += stored; });
    } catch (const AppError& e) {
        std::fprintf(stderr, "desktop: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("PAGES %d SYNCS %llu END %lld\n", pages, static_cast<unsigned long long>(Durable::syncCount() - syncsBefore),
                static_cast<long long>(monotonicNs()));
    return 0;
}

// ---------------------------------------------------------------- the office

struct Round {
    double pagesPerSecond = 0;
    int pages = 0;
    quint64 syncs = 0;
    bool ok = true;
};

struct Place {
    QString name;      // "local" or "share"
    QString archive;   // the archive root every desktop registers into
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

// firstDesktop numbers the desktops of this round, so no two rounds write the same scans.
Round registerAtOnce(const QString& base, int firstDesktop, int desktops, int pages, const DbConfig& db,
                     const Place& place, QList<QByteArray>& sums)
{
    QList<QProcess*> running;
    QList<QStringList> args;
    for (int d = 0; d < desktops; ++d) {
        const QString appDir = prepareDesktop(base, d, db, place.archive);
        const QString scans = appDir + "scans";
        writeScans(scans, firstDesktop + d, pages, sums);
        args << QStringList{"--desktop", appDir, place.archive, scans};
    }
    for (const QStringList& a : args) {
        auto* p = new QProcess;
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QCoreApplication::applicationFilePath(), a);
        running << p;
    }
    // The time counts from go to the last desktop's end: starting a program is not registering.
    for (QProcess* p : running)
        while (!p->canReadLine() && p->state() != QProcess::NotRunning)
            p->waitForReadyRead(1000);
    for (QProcess* p : running)
        p->readLine();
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
        end = std::max(end, out.section(' ', 5, 5).trimmed().toLongLong());
        delete p;
    }
    r.pagesPerSecond = r.pages / (std::max<qint64>(end - start, 1) / 1e9);
    return r;
}

struct Check {
    int orphans = 0;
    int dangling = 0;
    int leftovers = 0;
    int missing = 0;   // scans found nowhere (overwritten or lost)
};

Check checkArchive(Tmodule& module, const QString& base, const DbConfig& db, const Place& place,
                   const QList<QByteArray>& sums)
{
    Check c;
    const QString appDir = prepareDesktop(base, 0, db, place.archive);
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
    QMultiHash<QByteArray, QString> stored;
    QDirIterator it(place.archive, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        stored.insert(Scans::checksum(file), file);
    }
    for (const QByteArray& sum : sums)
        if (stored.count(sum) != 1)
            ++c.missing;
    return c;
}

void runPlace(const Place& place, const DbConfig& server, int pages)
{
    std::printf("\n%s: %s\n", qPrintable(place.name), qPrintable(place.archive));
    DbConfig db = server;
    QString why;
    if (!BenchPg::makeDatabase(db, why)) {
        std::printf("  no database: %s\n", qPrintable(why));
        return;
    }
    QTemporaryDir base;
    QList<QByteArray> sums;
    std::optional<Round> one, ten;
    {
        Tmodule module;   // makes the tables before the desktops start
        module.openDatabase(db);
    }
    BenchKit::printLoad("before");
    one = registerAtOnce(base.filePath("one"), 0, 1, pages, db, place, sums);
    std::printf("  1 desktop:   %7.1f pages/s (%d pages, %.1f syncs a page)\n", one->pagesPerSecond, one->pages,
                double(one->syncs) / std::max(1, one->pages));
    ten = registerAtOnce(base.filePath("ten"), 1, kDesktops, pages, db, place, sums);
    std::printf("  %d desktops: %7.1f pages/s (%d pages, %.1f syncs a page)\n", kDesktops, ten->pagesPerSecond,
                ten->pages, double(ten->syncs) / std::max(1, ten->pages));
    BenchKit::printLoad("after");

    Check c;
    {
        Tmodule module;
        module.openDatabase(db);
        c = checkArchive(module, base.filePath("check"), db, place, sums);
    }
    BenchPg::dropDatabase(db);
    JournalFile::setFolder(QString());

    const bool ran = one->ok && ten->ok && one->pagesPerSecond > 0;
    const QString n = place.name;
    result("office_" + n + "_10_over_1", ran ? std::optional(ten->pagesPerSecond / one->pagesPerSecond) : std::nullopt, 5,
           Goal::AtLeast);
    result("office_" + n + "_overwritten_or_lost", c.missing, 0);
    result("office_" + n + "_orphan_files", c.orphans, 0);
    result("office_" + n + "_dangling_rows", c.dangling, 0);
    result("office_" + n + "_leftovers", c.leftovers, 0);
    result("office_" + n + "_syncs_per_page", double(one->syncs + ten->syncs) / std::max(1, one->pages + ten->pages), 2);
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

    QTemporaryDir local;
    const QString localArchive = local.filePath("archive/card/");
    QDir().mkpath(localArchive);
    ArchiveRoot::adopt(localArchive);
    runPlace({"local", localArchive}, server.config, pages);

    // The same archive on a real file server, reached through the desktop's mount of the share.
    const QString missing = shareTestsMissing();
    if (!missing.isEmpty()) {
        std::printf("\nshare: not measured (%s)\n", qPrintable(missing));
    } else {
        DesktopSession desktop;
        SambaServer samba;
        QTemporaryDir work;
        const QString mountPoint = work.filePath("share");
        QDir().mkpath(mountPoint);
        SystemShareMount share;
        const QString failed = desktop.start() + samba.start();
        if (!failed.isEmpty()) {
            std::printf("\nshare: not measured (%s)\n", qPrintable(failed));
        } else if (const auto mounted = share.mount(ShareMount::shareOf(samba.serverDir()), mountPoint,
                                                    {samba.user(), samba.password()});
                   mounted != ShareMount::Result::Mounted && mounted != ShareMount::Result::AlreadyMounted) {
            std::printf("\nshare: not measured (the share did not mount)\n");
        } else {
            const QString shareArchive = mountPoint + "/card/";
            QDir().mkpath(shareArchive);
            ArchiveRoot::adopt(shareArchive);
            runPlace({"share", shareArchive}, server.config, pages);
            share.release(mountPoint);
        }
    }
    BenchPg::stopServer(server);
    return 0;
}
