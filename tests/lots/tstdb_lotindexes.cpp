#include "drawings/drawingcorrection.h"
#include "drawings/drawingsearch.h"
#include "land_registers/cardpages.h"
#include "lots/lotstep.h"
#include "resolutions_plans/volumesearch.h"
#include "resolutions_plans/volumeview.h"
#include "shell/schema.h"
#include "shell/tmodule.h"

#include "testdb.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The lot arrows and lot searches of every kind must reach their rows through an index, however
// large the register: the plans the engines make for the very statements the program runs (on
// PostgreSQL both the plan for the values given and the generic plan a kept statement falls back
// to) may neither scan a table nor, for an arrow, sort what the index could hand over in order.
namespace {

using Binds = QList<QPair<QString, QVariant>>;

struct Ran {
    QString sql;
    Binds binds;
};

// The indexes the lot-number arrows need, as an older program's database lacks them.
const QStringList kLotNumberIndexes = {"ix_cardfile_lotnumber", "ix_ckjuso_lotnumber", "ix_mzjuso_lotnumber",
                                       "ix_hzbefor_lotnumber", "ix_hzafter_lotnumber"};

// Tables of stepped lots and an order that makes their rows comparable.
const QList<QPair<QString, QString>> kLotTables = {{"c_cardfile", "xbun"},
                                                   {"c_ckjuso", "xbun, juso1, juso2"},
                                                   {"c_mzjuso", "xbun, juso1, juso2"},
                                                   {"c_hzbefor", "xcode, fcode, juso1, juso2"},
                                                   {"c_hzafter", "xcode, fcode, juso1, juso2"}};

// What a case runs through the program: a source's arrows or a search (the folder is for the kinds
// that want an archive).
using LotWork = std::function<void(Tmodule&, const QString&)>;

} // namespace

Q_DECLARE_METATYPE(LotWork)

class TestLotIndexes : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tmodule> m_module;
    QTemporaryDir m_dir;

    bool postgres() const { return TestDb::engine() == DbConfig::Engine::Postgresql; }

    void exec(const QString& sql)
    {
        QSqlQuery q(m_module->ParzDB());
        QVERIFY2(q.exec(sql), qPrintable(sql + "\n" + q.lastError().text()));
    }

    QList<Ran> statementsOf(const std::function<void()>& work)
    {
        QList<Ran> ran;
        m_module->setStatementWatcher([&](const QString& sql, const Binds& binds) { ran << Ran{sql, binds}; });
        work();
        m_module->setStatementWatcher({});
        return ran;
    }

    QString literal(const QVariant& v) const
    {
        QSqlField f(QString(), v.metaType());
        f.setValue(v);
        return m_module->ParzDB().driver()->formatValue(f);
    }

    // The plan lines of one statement; on PostgreSQL with the plan kind asked for.
    QStringList plan(const Ran& r, const QString& planMode)
    {
        QSqlQuery q(m_module->ParzDB());
        QStringList lines;
        if (!postgres()) {
            q.prepare("explain query plan " + r.sql);
            for (const auto& [name, value] : r.binds)
                q.bindValue(name, value);
            if (!q.exec())
                return {"failed: " + q.lastError().text()};
            while (q.next())
                lines << q.value(3).toString();
            return lines;
        }
        // PostgreSQL cannot prepare an EXPLAIN: the statement is prepared under its own name with
        // numbered parameters and that is explained.
        QStringList names;
        QString numbered = r.sql;
        static const QRegularExpression param(R"(:\w+)");
        numbered.replace(param, "\x01");
        for (auto it = param.globalMatch(r.sql); it.hasNext();) {
            const QString name = it.next().captured();
            if (!names.contains(name))
                names << name;
            numbered.replace(numbered.indexOf('\x01'), 1, "$" + QString::number(names.indexOf(name) + 1));
        }
        QStringList values;
        for (const QString& name : names)
            for (const auto& [bound, value] : r.binds)
                if (bound == name)
                    values << literal(value);
        if (values.size() != names.size())
            return {"unbound parameters in " + r.sql};
        exec("set plan_cache_mode = " + planMode);
        exec("prepare lotplan as " + numbered);
        if (!q.exec("explain execute lotplan(" + values.join(", ") + ")"))
            lines << "failed: " + q.lastError().text();
        while (q.next())
            lines << q.value(0).toString();
        exec("deallocate lotplan");
        return lines;
    }

    // Every statement the work runs reads through the index named; an arrow's also in order.
    void requireIndexed(const std::function<void()>& work, const QString& index, bool ordered)
    {
        const QList<Ran> ran = statementsOf(work);
        QVERIFY(!ran.isEmpty());
        for (const Ran& r : ran) {
            for (const QString& mode : postgres() ? QStringList{"force_custom_plan", "force_generic_plan"}
                                                  : QStringList{QString()}) {
                const QStringList lines = plan(r, mode);
                const QString text = lines.join('\n');
                const QString shown = r.sql + "\n" + mode + "\n" + text;
                QVERIFY2(QRegularExpression("\\b" + index + "\\b").match(text).hasMatch(), qPrintable(shown));
                // The index is entered at the lot, not walked from the start of the village.
                bool atTheLot = false;
                for (const QString& line : lines)
                    atTheLot = atTheLot || (line.contains(index + " (") && line.contains(QRegularExpression("juso1|<expr>")))
                               || (line.contains("Index Cond") && line.contains("juso1"));
                QVERIFY2(atTheLot, qPrintable(shown));
                for (const QString& line : lines) {
                    QVERIFY2(!line.startsWith("SCAN") && !line.contains("Seq Scan"), qPrintable(shown));
                    if (ordered)
                        QVERIFY2(!line.contains("TEMP B-TREE") && !line.contains("Sort"), qPrintable(shown));
                }
            }
        }
    }

    // Every row of the stepped tables, as text.
    QStringList lotRows()
    {
        QStringList rows;
        for (const auto& [table, order] : kLotTables) {
            QSqlQuery q(m_module->ParzDB());
            q.exec("select * from " + table + " order by " + order);
            while (q.next()) {
                QStringList values{table};
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join('|');
            }
        }
        return rows;
    }

    // An older program's database: the lot-number indexes dropped, a few lots stored.
    void makeOlderDatabase(const QString& cardMain)
    {
        for (const QString& index : kLotNumberIndexes)
            exec("drop index " + index);
        exec("insert into c_cardfile (xcode, gubun, juso1, juso2, juso3, frck, path, name) values "
             "('41001', 3, '" + cardMain + "', '', '', 0, '41001\\3\\', 'a.jpg'), "
             "('41001', 3, '12', '3', '', 1, '41001\\3\\', 'b.jpg')");
        for (const QString lots : {"c_ckjuso", "c_mzjuso"})
            exec(QString("insert into %1 (xbun, xcode, san, juso1, juso2, zimok) values "
                         "(1, '41001', 0, '7', '', '08'), (2, '41001', 1, '07', '2', '01')").arg(lots));
        for (const QString lots : {"c_hzbefor", "c_hzafter"})
            exec(QString("insert into %1 (xcode, fcode, zipcode, san, juso1, juso2) values "
                         "(1, 1, '41001', 0, 5, 0), (1, 2, '41001', 1, 5, 2)").arg(lots));
    }

    // Twenty villages of 50 lots with sub-numbers none, 1 and 2 in every stepped table, so that the
    // planner weighs the indexes by what they select. A server analyses its tables by itself (the
    // program never does on SQLite).
    void storeLots()
    {
        const QString rows = "with recursive n(i) as (select 0 union all select i + 1 from n where i < 2999) ";
        const QString region = "cast(41001 + i / 150 as varchar(5))";
        const QString main = "(i % 150) / 3 + 1", sub = "i % 3";
        const QString text = "cast(%1 as varchar(4))";
        const QString textSub = "case when i % 3 = 0 then '' else cast(i % 3 as varchar(4)) end";
        exec(rows + "insert into c_cardfile (xcode, gubun, juso1, juso2, juso3, frck, path, name) select " + region +
             ", 3, " + text.arg(main) + ", " + textSub + ", '', 0, '', '' from n");
        for (const auto& [files, lots] : {qMakePair(QString("c_ckfile"), QString("c_ckjuso")),
                                          qMakePair(QString("c_mzfile"), QString("c_mzjuso"))}) {
            exec(rows + "insert into " + files + " (xbun, xdate, xkind) select i + 1, '1990', 1 from n");
            exec(rows + "insert into " + lots + " (xbun, xcode, san, juso1, juso2, zimok) select i + 1, " + region +
                 ", i % 2, " + text.arg(main) + ", " + textSub + ", '08' from n");
        }
        exec(rows + "insert into c_idnbook (xcode, sdate) select i + 1, '2001' from n");
        for (const QString lots : {"c_idnafter", "c_hzbefor", "c_hzafter"})
            exec(rows + "insert into " + QString(lots) + " (xcode, fcode, zipcode, san, juso1, juso2) select i + 1, 1, " +
                 region + ", i % 2, " + main + ", " + sub + " from n");
        if (postgres())
            exec("analyze");
    }

    void reopen()
    {
        m_module.reset();
        m_module = std::make_unique<Tmodule>();
        QVERIFY2(m_module->openDatabase(m_db->config()), qPrintable(m_module->lastError()));
    }

    QStringList missingLotNumberIndexes()
    {
        const QStringList existing = Schema::indexNames(m_module->ParzDB(), TestDb::engine());
        QStringList missing;
        for (const QString& index : kLotNumberIndexes)
            if (!existing.contains(index))
                missing << index;
        return missing;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDb>();
        m_module = std::make_unique<Tmodule>();
        QVERIFY(m_module->openDatabase(m_db->config()));
    }

    void cleanup()
    {
        m_module.reset();
        m_db.reset();
    }

    void arrowsAndSearchesReadThroughAnIndex_data()
    {
        QTest::addColumn<LotWork>("work");
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("ordered");
        // Both arrows of a source, each running both of its queries (nothing is stored).
        const auto arrows = [](std::function<LotSource(Tmodule&, const QString&)> source) {
            return LotWork([source](Tmodule& m, const QString& dir) {
                // From beyond the last lot and below the first, so both queries of each arrow run.
                const LotSource s = source(m, dir);
                LotStep::higher(m, s, "41001", "51", "0");
                LotStep::lower(m, s, "41001", "1", "0");
            });
        };
        QTest::newRow("land register arrows")
            << arrows([](Tmodule&, const QString&) { return CardPages::lotSource(QString()); })
            << "ix_cardfile_lotnumber" << true;
        QTest::newRow("survey drawing view arrows")
            << arrows([](Tmodule&, const QString&) { return DrawingSearch::lotSource(DrawingKind::Ck, {}); })
            << "ix_ckjuso_lotnumber" << true;
        QTest::newRow("area book view arrows")
            << arrows([](Tmodule&, const QString&) { return DrawingSearch::lotSource(DrawingKind::Mz, {}); })
            << "ix_mzjuso_lotnumber" << true;
        QTest::newRow("survey drawing correction arrows, years ticked") << arrows([](Tmodule& m, const QString& dir) {
            return DrawingCorrection::Corrector(m, DrawingKind::Ck, dir, dir).lotSource(false, {true, "1990", "2000"});
        }) << "ix_ckjuso_lotnumber" << true;
        QTest::newRow("change resolution arrows") << arrows([](Tmodule&, const QString&) {
            return VolumeView::lotSource(VolumeKind::of(DocKind::Idn), true, false);
        }) << "ix_idnafter_lot" << true;
        QTest::newRow("replotting plan arrows, before") << arrows([](Tmodule&, const QString&) {
            return VolumeView::lotSource(VolumeKind::of(DocKind::Hz), false, false);
        }) << "ix_hzbefor_lotnumber" << true;
        QTest::newRow("replotting plan arrows, after") << arrows([](Tmodule&, const QString&) {
            return VolumeView::lotSource(VolumeKind::of(DocKind::Hz), true, false);
        }) << "ix_hzafter_lotnumber" << true;
        QTest::newRow("land register lot search")
            << LotWork([](Tmodule& m, const QString&) { CardPages::pagesOfLot(m, "41001", "12", "3", QString()); })
            << "ix_cardfile_lot" << false;
        QTest::newRow("survey drawing lot search") << LotWork([](Tmodule& m, const QString&) {
            DrawingSearch::Query q;
            q.regionCode = "41001";
            q.main = "12";
            q.sub = "3";
            DrawingSearch::search(m, DrawingKind::Ck, q);
        }) << "ix_ckjuso_lot" << false;
        QTest::newRow("change resolution lot search") << LotWork([](Tmodule& m, const QString&) {
            VolumeSearch::Query q;
            q.by = VolumeSearch::By::Lot;
            q.regionCode = "41001";
            q.main = 12;
            q.after = true;
            VolumeSearch::volumeRows(m, VolumeKind::of(DocKind::Idn), q);
        }) << "ix_idnafter_lot" << false;
    }

    void arrowsAndSearchesReadThroughAnIndex()
    {
        QFETCH(LotWork, work);
        QFETCH(QString, index);
        QFETCH(bool, ordered);
        storeLots();
        requireIndexed([&] { work(*m_module, m_dir.path()); }, index, ordered);
    }

    // Opened by this program, an older database gets the indexes, its rows untouched, and opening
    // it again changes nothing.
    void openingAnOlderDatabaseAddsTheIndexes()
    {
        makeOlderDatabase("12");
        QCOMPARE(missingLotNumberIndexes(), kLotNumberIndexes);
        const QStringList rows = lotRows();
        QCOMPARE(rows.size(), 10);
        for (int i = 0; i < 2; ++i) {
            reopen();
            QCOMPARE(missingLotNumberIndexes(), QStringList());
            QCOMPARE(lotRows(), rows);
        }
        storeLots();
        requireIndexed([&] { LotStep::lower(*m_module, CardPages::lotSource(QString()), "41001", "12", "3"); },
                       "ix_cardfile_lotnumber", true);
        QCOMPARE(LotStep::lower(*m_module, CardPages::lotSource(QString()), "41001", "12", "1")->sub, QString());
    }

    // A stored lot number that is not digits (written by other means) cannot be read as an
    // integer on PostgreSQL: that one index is left out, and the archive still opens.
    void aLotNumberNoIndexCanReadStillOpens()
    {
        makeOlderDatabase("1a");
        const QStringList rows = lotRows();
        reopen();
        QCOMPARE(lotRows(), rows);
        QCOMPARE(missingLotNumberIndexes(), postgres() ? QStringList{"ix_cardfile_lotnumber"} : QStringList());
    }
};

NURI_DB_TEST_MAIN(TestLotIndexes)
#include "tstdb_lotindexes.moc"
