// Land-register benchmark, run with no arguments. On SQLite (a file in a temporary folder) and on
// PostgreSQL (the server NURIDOC_TEST_PG names, else a throwaway server this program starts and
// stops itself), c_cardfile grows to 10,000, 100,000 and 1,000,000 pages; at each size the lot
// search of the correction window and a lot step up and down are timed through the program's own
// code on lots never looked up before, beside the same statements run bare on the driver (prepared
// once, rows read and dropped) and an empty round trip, interleaved.
// Then pages are registered through the program's registration, journal and file moves
// included, into a temporary archive. Every figure is the median of many repetitions.
#include "land_registers/cardpages.h"
#include "lots/lotstep.h"
#include "platform/archiveroot.h"
#include "platform/durable.h"
#include "platform/journalfile.h"
#include "shell/tmodule.h"

#include "benchkit.h"
#include "benchpg.h"
#include "databasesyncs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

using BenchKit::median;
using BenchKit::msSince;
using BenchKit::result;
using BenchKit::Goal;
using BenchPg::dropDatabase;
using BenchPg::makeDatabase;
using BenchPg::Server;
using BenchPg::startServer;
using BenchPg::stopServer;

constexpr int kVillages = 1000;
constexpr int kLookups = 2000;
constexpr int kRegistrations = 400;
constexpr int kBatch = 40;
const QList<int> kSizes = {10'000, 100'000, 1'000'000};

using Binds = QList<QPair<QString, QVariant>>;

QString villageCode(int v)
{
    return QString::number(10000 + v);
}

template <class F>
double millis(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

void must(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        qFatal("%s\n%s", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
}

// Pages from..to-1: page i lies in village i % 1000, lots 1, 1-1, 1-2, 2, ... with both sides, so
// every size spreads its pages over the same villages, as a register grows.
void fill(const QSqlDatabase& db, DbConfig::Engine engine, int from, int to)
{
    QSqlQuery q(db);
    const QString body =
        "select cast(10000 + (i % 1000) as varchar(5)), 3, "
        "cast((i / 1000) / 3 + 1 as varchar(4)), "
        "case when (i / 1000) % 3 = 0 then '' else cast((i / 1000) % 3 as varchar(4)) end, '', (i / 1000) % 2, "
        "cast(10000 + (i % 1000) as varchar(5)) || '\\3\\', 'p' || cast(i as varchar(12)) || '.jpg' ";
    const QString insert = "insert into c_cardfile (xcode, gubun, juso1, juso2, juso3, frck, path, name) ";
    const QString a = QString::number(from), b = QString::number(to - 1);
    if (engine == DbConfig::Engine::Postgresql) {
        must(q, insert + body + "from generate_series(" + a + ", " + b + ") as g(i)");
        // What the server's autovacuum does soon after so many inserts: without it the visibility
        // map is empty and every index-only lookup also visits the table, which no register that
        // has stood for a while does.
        must(q, "vacuum analyze c_cardfile");
    } else {
        must(q, "begin");
        must(q, "with recursive n(i) as (select " + a + " union all select i + 1 from n where i < " + b + ") " +
                    insert + body + "from n");
        must(q, "commit");
        must(q, "analyze");
    }
}

struct Lot3 {
    QString xcode, main, sub;
};

Lot3 randomLot(int pages)
{
    const int perVillage = pages / kVillages;
    const int k = QRandomGenerator::global()->bounded(perVillage);
    return {villageCode(QRandomGenerator::global()->bounded(kVillages)), QString::number(k / 3 + 1),
            k % 3 == 0 ? QString() : QString::number(k % 3)};
}

// The same statements the program ran, on the bare driver: each prepared once, then bound,
// run and its rows read.
class Bare {
public:
    explicit Bare(QSqlDatabase db) : m_db(std::move(db)) {}
    void run(const QList<QPair<QString, Binds>>& statements)
    {
        for (const auto& [sql, binds] : statements) {
            auto& q = m_kept[sql];
            if (!q) {
                q = std::make_unique<QSqlQuery>(m_db);
                q->setForwardOnly(true);
                if (!q->prepare(sql))
                    qFatal("%s", qPrintable(q->lastError().text()));
            }
            for (const auto& [name, value] : binds)
                q->bindValue(name, value);
            if (!q->exec())
                qFatal("%s", qPrintable(q->lastError().text()));
            const int columns = q->record().count();
            while (q->next())
                for (int i = 0; i < columns; ++i)
                    q->value(i);
            q->finish();
        }
    }

private:
    QSqlDatabase m_db;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_kept;
};

struct Timing {
    double ours = 0, bare = 0;
    double trip = 0;   // the floor under every lookup: a prepared statement that reads nothing
};

// Times one operation over random lots, each lot met for the first time (no warm-up: a clerk
// looks up a lot nobody asked for a moment ago): the program's call, then the same statements
// bare on the same lot (now warm), then an empty round trip, interleaved. The statements are
// seen through the module's watcher during the timed call; it only appends to a list.
template <class F>
Timing timeLookups(Tmodule& module, Bare& bare, int pages, F&& call)
{
    QList<double> ours, bares, trips;
    QList<QPair<QString, Binds>> ran;
    const auto watch = [&](const QString& sql, const Binds& binds) { ran.append({sql, binds}); };
    for (int i = 0; i < kLookups; ++i) {
        const Lot3 lot = randomLot(pages);
        ran.clear();
        module.setStatementWatcher(watch);
        const double o = millis([&] { call(lot); });
        module.setStatementWatcher({});
        const double b = millis([&] { bare.run(ran); });
        // Taken beside each lookup, as the load of a shared machine comes and goes.
        const double t = millis([&] { bare.run({{"select 1", {}}}); });
        ours << o;
        bares << b;
        trips << t;
    }
    return {median(ours), median(bares), median(trips)};
}

struct Figures {
    std::map<int, Timing> search, up, down;
    double pagesPerSecond = 0;
    double syncsPerPage = 0;
};

Figures measure(const DbConfig& config, QTemporaryDir& dir)
{
    Figures out;
    Tmodule module;
    if (!module.openDatabase(config))
        qFatal("database: %s", qPrintable(module.lastError()));
    QSqlDatabase db = module.ParzDB();
    Bare bare(db);
    const LotSource source = CardPages::lotSource(QString());
    int filled = 0;
    for (const int size : kSizes) {
        const double fillMs = millis([&] { fill(db, config.engine, filled, size); });
        filled = size;
        std::printf("  %9d pages (filled in %.1f s; load %s)\n", size, fillMs / 1000, qPrintable(BenchKit::loadAverages()));
        const auto show = [](const char* what, const Timing& t) {
            std::printf("    %-12s %8.4f ms   bare, warm %8.4f ms (ratio %4.2f)   empty round trip %8.4f ms\n", what,
                        t.ours, t.bare, t.bare > 0 ? t.ours / t.bare : 0.0, t.trip);
        };
        out.search[size] = timeLookups(module, bare, size, [&](const Lot3& l) {
            CardPages::pagesOfLot(module, l.xcode, l.main, l.sub, QString());
        });
        show("lot search", out.search[size]);
        out.up[size] = timeLookups(module, bare, size, [&](const Lot3& l) {
            LotStep::higher(module, source, l.xcode, l.main, l.sub.isEmpty() ? "0" : l.sub);
        });
        show("step up", out.up[size]);
        out.down[size] = timeLookups(module, bare, size, [&](const Lot3& l) {
            LotStep::lower(module, source, l.xcode, l.main, l.sub.isEmpty() ? "0" : l.sub);
        });
        show("step down", out.down[size]);
        std::fflush(stdout);
    }

    // Registration into a register of a million pages: staged scans moved into the archive under
    // fresh names, each with its row, its journal and the journal's marker.
    const QString scans = dir.filePath("scans-" + DbConfig::engineName(config.engine));
    const QString archive = dir.filePath("archive-" + DbConfig::engineName(config.engine)) + '/';
    JournalFile::setFolder(dir.filePath("journal") + '/');
    QDir().mkpath(scans);
    QDir().mkpath(archive);
    ArchiveRoot::adopt(archive);
    QImage page(1200, 1700, QImage::Format_Grayscale8);
    page.fill(200);
    page.save(scans + "/template.jpg", "JPG", 85);
    for (int i = 0; i < kRegistrations; ++i)
        QFile::copy(scans + "/template.jpg", QString("%1/%2.jpg").arg(scans).arg(i));
    // A registration is bound by the disk's syncs (the journal's, the database's, the folders'):
    // the time of one small write made durable, taken beside each batch, is its yardstick. The
    // pages go as the registration window sends them, in batches of a clerk's size.
    const QByteArray syncFile = QFile::encodeName(dir.filePath("sync-probe"));
    const int probe = ::open(syncFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const QByteArray block(4096, 'x');
    QList<double> each, syncs;
    const quint64 ownBefore = Durable::syncCount();
    const quint64 databaseBefore = DatabaseSyncs::count(module);
    for (int first = 0; first < kRegistrations; first += kBatch) {
        QList<CardPages::Staged> batch;
        for (int i = first; i < first + kBatch; ++i)
            batch.append({CardPages::Fields{villageCode(i % kVillages), 3, "9999", "", "", 0},
                          QString("%1/%2.jpg").arg(scans).arg(i)});
        each << millis([&] { CardPages::registerPages(module, archive, batch, {}); }) / kBatch;
        syncs << millis([&] {
            if (::pwrite(probe, block.constData(), block.size(), 0) != block.size() || ::fdatasync(probe) != 0)
                qFatal("the sync probe cannot write");
        });
    }
    ::close(probe);
    const quint64 own = Durable::syncCount() - ownBefore;
    const quint64 database = DatabaseSyncs::count(module) - databaseBefore;
    out.syncsPerPage = double(own + database) / kRegistrations;
    out.pagesPerSecond = 1000.0 / median(each);
    std::printf("    registration %8.1f pages/s (batches of %d, median %.3f ms a page; one small sync %.3f ms)\n"
                "    disk syncs   %8.2f a page (%llu the program's, %llu the database's, for %d pages)\n",
                out.pagesPerSecond, kBatch, median(each), median(syncs), out.syncsPerPage,
                static_cast<unsigned long long>(own), static_cast<unsigned long long>(database), kRegistrations);
    return out;
}

// ---------------------------------------------------------------- PostgreSQL

// ---------------------------------------------------------------- results

// SQLite answers in-process: a lookup there has a fixed limit. A server's lookup is held to its
// own empty round trip (measured beside it) plus a fixed margin for the lookup itself.
void results(const QString& engine, const std::optional<Figures>& f, bool server)
{
    const int big = kSizes.last(), small = kSizes.first();
    std::optional<double> search, step, growth;
    double searchGoal = 0.1, stepGoal = 0.1;
    if (f) {
        search = f->search.at(big).ours;
        step = std::max(f->up.at(big).ours, f->down.at(big).ours);
        growth = std::max({f->search.at(big).ours / f->search.at(small).ours,
                           f->up.at(big).ours / f->up.at(small).ours, f->down.at(big).ours / f->down.at(small).ours});
        if (server) {
            searchGoal = f->search.at(big).trip + 0.05;
            stepGoal = (f->up.at(big).ours >= f->down.at(big).ours ? f->up : f->down).at(big).trip + 0.05;
        }
        // What grows with the register, the lookup above its round trip: a server's round trip on
        // a shared machine jumps between levels for seconds at a time, and can land on one size
        // and not the other.
        const auto growthAbove = [&](const std::map<int, Timing>& m) {
            return std::max(m.at(big).ours - m.at(big).trip, 1e-6) / std::max(m.at(small).ours - m.at(small).trip, 1e-6);
        };
        std::printf("%s: growth above the round trip: search %.2f, up %.2f, down %.2f\n", qPrintable(engine),
                    growthAbove(f->search), growthAbove(f->up), growthAbove(f->down));
    }
    result("lot_search_1m_" + engine, search, searchGoal);
    result("lot_step_1m_" + engine, step, stepGoal);
    result("lot_growth_" + engine, growth, 1.5);
    result("registration_syncs_per_page_" + engine, f ? std::optional<double>(f->syncsPerPage) : std::nullopt, 2);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!DatabaseSyncs::countSqlite())
        qFatal("SQLite's syncs cannot be counted");

    BenchKit::printLoad("at the start");
    std::printf("SQLite\n");
    DbConfig sqlite;
    sqlite.file = dir.filePath("bench.db");
    const std::optional<Figures> onSqlite = measure(sqlite, dir);

    std::optional<Figures> onPostgres;
    Server server = startServer();
    QString why = server.why;
    if (why.isEmpty()) {
        DbConfig pg = server.config;
        if (makeDatabase(pg, why)) {
            onPostgres = measure(pg, dir);
            dropDatabase(pg);
        }
    }
    stopServer(server);
    if (!onPostgres)
        std::printf("PostgreSQL not measured: %s\n", qPrintable(why));

    std::printf("\n");
    BenchKit::printLoad("at the end");
    results("sqlite", onSqlite, false);
    results("postgresql", onPostgres, true);
    std::optional<double> registration = onSqlite->pagesPerSecond;
    if (onPostgres)
        registration = std::min(*registration, onPostgres->pagesPerSecond);
    result("registration_pages_per_s", registration, 200, Goal::AtLeast);
    return 0;
}
