// Land-register benchmark: fills c_cardfile with a county's worth of pages and measures, through
// the program's own code and through the same SQL run bare on the driver, the lot search of the
// correction window, a lot step up and down, and the registration of staged pages.
//
//   bench_cardpages [--engine sqlite|postgresql] [--pages 1000000] [--register 1000]
// PostgreSQL: NURIDOC_TEST_PG="host=... port=... user=..." names a server on which the benchmark
// makes (and drops) its own database.
#include "land_registers/cardpages.h"
#include "lots/lotstep.h"
#include "shell/dialect.h"
#include "shell/tmodule.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kVillages = 1000;

QString villageCode(int v)
{
    return QString::number(10000 + v);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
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
        qFatal("%s\n%s", qPrintable(sql), qPrintable(q.lastError().text()));
}

// Village v holds pages i with i % 1000 == v: lots 1, 1-1, 1-2, 2, ... with both sides.
void fill(const QSqlDatabase& db, DbConfig::Engine engine, int pages)
{
    QSqlQuery q(db);
    const QString rows = QString::number(pages);
    const QString body =
        "select cast(10000 + (i % 1000) as varchar(5)), 3, "
        "cast((i / 1000) / 3 + 1 as varchar(4)), "
        "case when (i / 1000) % 3 = 0 then '' else cast((i / 1000) % 3 as varchar(4)) end, '', (i / 1000) % 2, "
        "cast(10000 + (i % 1000) as varchar(5)) || '\\3\\', 'p' || cast(i as varchar(12)) || '.jpg' ";
    const QString insert = "insert into c_cardfile (xcode, gubun, juso1, juso2, juso3, frck, path, name) ";
    if (engine == DbConfig::Engine::Postgresql)
        must(q, insert + body + "from generate_series(0, " + rows + " - 1) as g(i)");
    else
        must(q, "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < " + rows + ") " +
                    insert + body + "from n");
    must(q, engine == DbConfig::Engine::Postgresql ? "analyze c_cardfile" : "analyze");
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

void row(const char* what, double ours, double bare, const char* unit)
{
    std::printf("%-34s %10.3f %s   bare %10.3f %s   ratio %5.2f\n", what, ours, unit, bare, unit,
                bare > 0 ? ours / bare : 0.0);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addOptions({{"engine", "sqlite or postgresql", "engine", "sqlite"},
                  {"pages", "pages to fill", "n", "1000000"},
                  {"register", "pages to register", "n", "1000"},
                  {"lookups", "searches and steps to time", "n", "300"}});
    p.process(app);
    const int pages = p.value("pages").toInt();
    const int toRegister = p.value("register").toInt();
    const int lookups = p.value("lookups").toInt();

    QTemporaryDir dir;
    DbConfig config;
    QString adminConnection;
    if (p.value("engine") == "postgresql") {
        config.engine = DbConfig::Engine::Postgresql;
        for (const QString& kv : qEnvironmentVariable("NURIDOC_TEST_PG").split(' ', Qt::SkipEmptyParts)) {
            const QString k = kv.section('=', 0, 0), v = kv.section('=', 1);
            if (k == "host") config.host = v;
            if (k == "port") config.port = v.toInt();
            if (k == "user") config.user = v;
            if (k == "password") config.password = v;
        }
        config.name = "nuri_bench_" + QUuid::createUuid().toString(QUuid::Id128).left(8);
        QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "admin");
        admin.setHostName(config.host);
        admin.setPort(config.port);
        admin.setUserName(config.user);
        admin.setPassword(config.password);
        admin.setDatabaseName("postgres");
        if (!admin.open())
            qFatal("PostgreSQL: %s", qPrintable(admin.lastError().text()));
        QSqlQuery(admin).exec("create database " + config.name + " encoding 'UTF8' template template0");
        adminConnection = "admin";
    } else {
        config.file = dir.filePath("bench.db");
    }

    {
        Tmodule module;
        if (!module.openDatabase(config))
            qFatal("database: %s", qPrintable(module.lastError()));
        QSqlDatabase db = module.ParzDB();
        QElapsedTimer t;
        t.start();
        fill(db, config.engine, pages);
        std::printf("engine %s, %d pages over %d villages, filled in %.1f s\n\n",
                    qPrintable(DbConfig::engineName(config.engine)), pages, kVillages, t.elapsed() / 1000.0);

        // Lot search of the correction window.
        QList<double> ours, bare;
        QSqlQuery direct(db);
        const QString searchSql = "select xbun, xcode, gubun, juso1, juso2, juso3, frck, path, name from c_cardfile "
                                  " where xcode = :aa and juso1 = :bb and juso2 = :cc order by gubun, frck, xbun";
        for (int i = 0; i < lookups; ++i) {
            const Lot3 l = randomLot(pages);
            ours << millis([&] { CardPages::pagesOfLot(module, l.xcode, l.main, l.sub, QString()); });
            bare << millis([&] {
                direct.prepare(searchSql);
                direct.bindValue(":aa", l.xcode);
                direct.bindValue(":bb", l.main);
                direct.bindValue(":cc", l.sub);
                direct.exec();
                while (direct.next()) {
                }
            });
        }
        row("lot search (median)", median(ours), median(bare), "ms");

        // Lot steps up and down.
        const LotSource source = CardPages::lotSource(QString());
        const QString m = Dialect::intOfText("juso1"), s = Dialect::intOfText("juso2");
        auto bareStep = [&](const QString& first, const QString& second, const Lot3& l) {
            for (const QString& sql : {first, second}) {
                direct.prepare(sql);
                direct.bindValue(":aa", l.xcode);
                direct.bindValue(":bb", sql == first && sql.contains("juso1 = :bb") ? QVariant(l.main)
                                                                                    : QVariant(l.main.toInt()));
                if (sql.contains(":cc"))
                    direct.bindValue(":cc", l.sub.toInt());
                direct.exec();
                if (direct.next())
                    return;
            }
        };
        for (const bool up : {true, false}) {
            ours.clear();
            bare.clear();
            const QString first = up ? "select juso1, juso2 from c_cardfile where xcode = :aa and juso1 = :bb and " + s +
                                           " > :cc order by " + s + " limit 1"
                                     : "select juso1, juso2 from c_cardfile where xcode = :aa and " + m + " = :bb and " +
                                           s + " < :cc order by " + s + " desc limit 1";
            const QString second = up ? "select juso1, juso2 from c_cardfile where xcode = :aa and " + m +
                                            " > :bb order by " + m + ", " + s + " limit 1"
                                      : "select juso1, juso2 from c_cardfile where xcode = :aa and " + m +
                                            " < :bb order by " + m + " desc, " + s + " desc limit 1";
            for (int i = 0; i < lookups; ++i) {
                Lot3 l = randomLot(pages);
                if (l.sub.isEmpty())
                    l.sub = "0";
                ours << millis([&] {
                    up ? LotStep::higher(module, source, l.xcode, l.main, l.sub)
                       : LotStep::lower(module, source, l.xcode, l.main, l.sub);
                });
                bare << millis([&] { bareStep(first, second, l); });
            }
            row(up ? "lot step up (median)" : "lot step down (median)", median(ours), median(bare), "ms");
        }

        // Registration of staged pages: move into the archive and insert.
        const QString scans = dir.filePath("scans"), archive = dir.filePath("archive") + '/';
        QDir().mkpath(scans);
        QImage img(1200, 1700, QImage::Format_Grayscale8);
        img.fill(200);
        img.save(scans + "/template.jpg", "JPG", 85);
        auto stage = [&](const QString& prefix) {
            for (int i = 0; i < toRegister; ++i)
                QFile::copy(scans + "/template.jpg", QString("%1/%2%3.jpg").arg(scans, prefix).arg(i));
        };
        stage("a");
        double oursMs = millis([&] {
            for (int i = 0; i < toRegister; ++i)
                CardPages::registerPage(module, archive, CardPages::Fields{villageCode(i % kVillages), 3, "9999", "", "", 0},
                                        QString("%1/a%2.jpg").arg(scans).arg(i));
        });
        stage("b");
        QDir().mkpath(archive + "bare");
        double bareMs = millis([&] {
            for (int i = 0; i < toRegister; ++i) {
                const QString name = QString("b%1.jpg").arg(i);
                QFile::rename(scans + "/" + name, archive + "bare/" + name);
                direct.prepare("insert into c_cardfile (xcode, gubun, juso1, juso2, juso3, frck, path, name) "
                               "values (:aa, :bb, :cc, :dd, :ee, :ff, :gg, :hh)");
                direct.bindValue(":aa", villageCode(i % kVillages));
                direct.bindValue(":bb", 3);
                direct.bindValue(":cc", "9998");
                direct.bindValue(":dd", "");
                direct.bindValue(":ee", "");
                direct.bindValue(":ff", 0);
                direct.bindValue(":gg", "bare\\");
                direct.bindValue(":hh", name);
                direct.exec();
            }
        });
        std::printf("%-34s %10.0f pages/s   bare %10.0f pages/s   ratio %5.2f\n", "registration (move + insert)",
                    toRegister / (oursMs / 1000.0), toRegister / (bareMs / 1000.0), oursMs / bareMs);
    }
    if (!adminConnection.isEmpty()) {
        QSqlQuery(QSqlDatabase::database(adminConnection)).exec("drop database " + config.name + " with (force)");
    }
    return 0;
}
