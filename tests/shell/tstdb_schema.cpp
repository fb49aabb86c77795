/*
 * Checks the database schema against a table list kept here: table names, column order, defaults
 * that avoid NULL, generated keys handed back in increasing order, a page renumbering done in one
 * update, and data and key generator surviving a reopen. init and cleanup give every test function
 * a fresh TestDb and module, so no slot sees another's rows. expectedTables drives both the
 * expectations and insertRow's column lists, so a change there changes both.
 */
#include "shell/schema.h"
#include "shell/tmodule.h"

#include "testdb.h"

#include <QtTest>

namespace {

// Every table with its columns in insert order, written down from the record layouts and not
// from the DDL: "*" marks the generated key, "#" a numeric column; the others are texts.
const QList<QPair<QString, QString>>& expectedTables()
{
    // One entry per table, with columns space-separated in insert order; where a table has a
    // generated key it is the first column, which insertRow and the key test rely on.
    static const QList<QPair<QString, QString>> tables = {
        {"c_umgu", "xcode* umguname"},
        {"c_zipcode", "xcode umgucode# ridongname"},
        {"c_zimok", "xcode xname xmark"},
        {"c_ckkind", "xcode* xname"},
        {"c_gubun1", "code1* name1"},
        {"c_gubun2", "code2* code1# name2"},
        {"c_gubun3", "code3* code2# name3"},
        {"c_member", "xcode* xname xid xpass xmark xtel xpower#"},
        {"c_azcard", "xcode gubun# xzero# xcount#"},
        {"c_azck", "xdate xcount#"},
        {"c_ckfile", "xbun* xdate xkind# xscale# doho xno# ltx lty rtx rty rbx rby lbx lby remark path name "
                     "iuser# idate itime"},
        {"c_ckjuso", "xbun# xcode san# juso1 juso2 zimok xv# yv#"},
        {"c_ckextfile", "xbun# kind# name"},
        {"c_ckidx", "xbun* xno# name iuser# idate itime"},
        {"c_mzfile", "xbun* xdate xkind# xscale# doho remark path name"},
        {"c_mzjuso", "xbun# xcode san# juso1 juso2 zimok"},
        {"c_wdfile", "xbun* xcode doho xscale# remark path name"},
        {"c_pdfile", "xbun* xcode doho xscale# remark path name"},
        {"c_orgwd", "xbun* xcode doho sdate edate xscale# path name"},
        {"c_cardfile", "xbun* xcode gubun# juso1 juso2 juso3 frck# path name"},
        {"c_idnkind", "xcode# xname"},
        {"c_hzkind", "xcode# xname"},
        {"c_idngubun", "xcode# xname"},
        {"c_hzbook", "xcode* sdate edate zname xarea# jbct# jact# obct# oact# regcode"},
        {"c_idnbook", "xcode* sdate kname bname regcode"},
        {"c_hzfile", "xcode# fcode# xkind# zcode1# zcode2# ct1# ct2# path name"},
        {"c_idnfile", "xcode# fcode# xkind# gkind# path name"},
        {"c_idnown", "xcode# fcode# oname oreg"},
        {"c_hzown", "xcode# fcode# oname oreg"},
        {"c_idnbefor", "xcode# fcode# zipcode san# juso1# juso2#"},
        {"c_idnafter", "xcode# fcode# zipcode san# juso1# juso2#"},
        {"c_hzbefor", "xcode# fcode# zipcode san# juso1# juso2#"},
        {"c_hzafter", "xcode# fcode# zipcode san# juso1# juso2#"},
    };
    // A function-local static, built once on the first call and shared by every caller.
    return tables;
}

// Strips the markers: xpower# becomes xpower and code3* becomes code3.
QString bare(QString column)
{
    column.remove('*');
    column.remove('#');
    return column;
}

} // namespace

class TestSchema : public QObject {
    Q_OBJECT

    TestDb* m_db = nullptr;
    Tmodule* m_module = nullptr;

    void openModule()
    {
        m_module = new Tmodule;
        QVERIFY2(m_module->openDatabase(m_db->config()), qPrintable(m_module->lastError()));
    }

    // Inserts a row naming every column but the generated key, as the windows do.
    qint64 insertRow(const QString& table, const QString& key, const QVariantList& values)
    {
        // All columns except the generated key, in listed order; for c_gubun3 that is code2,
        // name3, so values must give exactly one entry per such column, in that order.
        QString columns;
        // indexOf gives -1 for an unlisted table, so table must be one of expectedTables.
        for (const QString& c : expectedTables()[indexOf(table)].second.split(' '))
            if (!c.endsWith('*'))
                columns += (columns.isEmpty() ? "" : ", ") + bare(c);
        QStringList params;
        for (int i = 0; i < values.size(); ++i)
            params << QString(":%1%1").arg(QChar('a' + i));
        DbQuery q(*m_module, "ExeQuery");
        q.setSql({"insert into " + table + " (" + columns + ")", " values (" + params.join(", ") + ")"});
        for (int i = 0; i < values.size(); ++i)
            q.bind(params[i], values[i]);
        return q.insertReturningKey(key);
    }

    // Linear search by name; -1 when the table is not listed.
    static int indexOf(const QString& table)
    {
        for (int i = 0; i < expectedTables().size(); ++i)
            if (expectedTables()[i].first == table)
                return i;
        return -1;
    }

private slots:
    // Runs before each test function: a new database and module per slot, so row counts and keys
    // start from an empty schema.
    void init()
    {
        m_db = new TestDb;
        openModule();
    }

    void cleanup()
    {
        // The module goes first because it was opened on m_db's configuration; m_module is nulled,
        // while m_db is replaced by the next init.
        delete m_module;
        m_module = nullptr;
        delete m_db;
    }

    void tableNamesAreTheThirtyThree()
    {
        QStringList expected;
        for (const auto& t : expectedTables())
            expected << t.first;
        QStringList names = Schema::tableNames();
        // 33 is the number of entries in expectedTables; both lists are sorted so the order
        // tableNames returns does not matter.
        QCOMPARE(names.size(), 33);
        names.sort();
        expected.sort();
        QCOMPARE(names, expected);
    }

    void columnsStandInInsertOrder_data()
    {
        QTest::addColumn<QString>("columns");
        // Rows are tagged with the table name, which the test reads back through currentDataTag.
        for (const auto& t : expectedTables())
            QTest::newRow(qPrintable(t.first)) << t.second;
    }

    // Also: a row given no values gets a generated key, '' in texts and a number in numeric columns,
    // never NULL.
    void columnsStandInInsertOrder()
    {
        const QString table = QTest::currentDataTag();
        QFETCH(QString, columns);
        const QStringList expected = columns.split(' ');
        QStringList names;
        for (const QString& c : expected)
            names << bare(c);
        // columnsOf must give exactly the bare names, in the listed order.
        QCOMPARE(Schema::columnsOf(m_module->ParzDB(), table), names);

        // A typed key has no default: give the first column whenever it is not generated.
        DbQuery q(*m_module, "ExeQuery");
        const QString first = expected.first();
        // A generated first column lets the insert name no columns at all; otherwise the first
        // column gets 1, as a number for # columns and as text for the others.
        if (first.endsWith('*')) {
            q.setSql({"insert into " + table + " default values"});
        } else {
            q.setSql({"insert into " + table + " (" + bare(first) + ")", " values (:aa)"});
            q.bind(":aa", first.endsWith('#') ? QVariant(1) : QVariant("1"));
        }
        QCOMPARE(q.execute(), 1);
        DbQuery t(*m_module, "TempQuery");
        t.setSql({"select * from " + table});
        t.open();
        QCOMPARE(t.recordCount(), 1);
        // The first column is skipped when it was given explicitly; the rest must be non-NULL,
        // keys positive, numeric columns readable as a number and texts empty.
        for (const QString& c : expected.mid(first.endsWith('*') ? 0 : 1)) {
            const QVariant v = t.value(bare(c));
            QVERIFY2(!v.isNull(), qPrintable(c));
            if (c.endsWith('*'))
                QVERIFY2(t.integer(bare(c)) > 0, qPrintable(c));
            else if (c.endsWith('#')) {
                bool number = false;
                // Read through text, so both integer and real forms count as numbers.
                v.toString().toDouble(&number);
                QVERIFY2(number, qPrintable(c + " = " + v.toString()));
            }
            else
                QVERIFY2(v.toString().isEmpty(), qPrintable(c + " = " + v.toString()));
        }
    }

    void insertHandsBackTheGeneratedKey_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("values");
        // Each list has one value per non-key column of its table: 19 for c_ckfile and 9 for
        // c_hzbook, whose xarea takes the float 12345.75.
        QTest::newRow("c_ckfile") << "c_ckfile" << "xbun"
                                  << QVariantList{"1998", 3, 2, "12", 7, "1234567", "2", "3", "4", "5", "6", "7", "8",
                                                  "비고", "1998\\", "a.jpg", 1, "20240301", "0930"};
        QTest::newRow("c_hzbook") << "c_hzbook" << "xcode"
                                  << QVariantList{"2001", "20011231", "가온지구", 12345.75, 10, 12, 8, 9,
                                                  "24030109301234512399"};
        QTest::newRow("c_gubun3") << "c_gubun3" << "code3" << QVariantList{4, "카드"};
        QTest::newRow("c_idnbook") << "c_idnbook" << "xcode" << QVariantList{"2001", "가-1", "결의서", "tok"};
    }

    void insertHandsBackTheGeneratedKey()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QVariantList, values);
        // The same values are inserted twice; the keys need only increase, not be consecutive.
        const qint64 first = insertRow(table, key, values);
        const qint64 second = insertRow(table, key, values);
        QVERIFY(first > 0);
        QVERIFY(second > first);

        // The values land in their own columns, the float area included.
        DbQuery t(*m_module, "TempQuery");
        t.setSql({"select * from " + table, " where " + key + " = :aa"});
        t.bind(":aa", second);
        t.open();
        QCOMPARE(t.recordCount(), 1);
        // mid(1) drops the key, which is listed first in each of these tables, so columns[i] is
        // the column values[i] went into.
        const QStringList columns = Schema::columnsOf(m_module->ParzDB(), table).mid(1);
        for (int i = 0; i < values.size(); ++i) {
            // Doubles compare as numbers through real(); everything else compares as text.
            if (values[i].typeId() == QMetaType::Double)
                QCOMPARE(t.real(columns[i]), values[i].toDouble());
            else
                QCOMPARE(t.text(columns[i]), values[i].toString());
        }
    }

    // Inserting a page before others renumbers them with one update; no key may refuse it half-way.
    void pageNumbersShiftInOneUpdate()
    {
        // For each table three rows with xcode 5 and pages 1, 2, 3 go in; shifting every page up
        // turns them into 2, 3, 4, and shifting down brings back 1, 2, 3, each update touching all
        // 3 rows.
        for (const QString table : {"c_idnfile", "c_hzfile", "c_idnown", "c_hzafter"}) {
            DbQuery q(*m_module, "ExeQuery");
            for (int page = 1; page <= 3; ++page) {
                q.setSql({"insert into " + table + " (xcode, fcode)", " values (:aa, :bb)"});
                q.bind(":aa", 5);
                q.bind(":bb", page);
                q.execute();
            }
            q.setSql({"update " + table + " set fcode = fcode + 1 ", " where xcode = :aa and fcode >= :bb"});
            q.bind(":aa", 5);
            q.bind(":bb", 1);
            QCOMPARE(q.execute(), 3);
            q.setSql({"update " + table + " set fcode = fcode - 1 ", " where xcode = :aa and fcode > :bb"});
            q.bind(":aa", 5);
            q.bind(":bb", 0);
            QCOMPARE(q.execute(), 3);
        }
    }

    void openingAgainLeavesDataAlone()
    {
        const qint64 before = insertRow("c_gubun3", "code3", {4, "카드"});
        DbQuery exeQuery(*m_module, "ExeQuery");
        exeQuery.setSql({"insert into c_zipcode (xcode, umgucode, ridongname)", " values (:aa, :bb, :cc)"});
        exeQuery.bind(":aa", "41001");
        exeQuery.bind(":bb", 1);
        exeQuery.bind(":cc", "중앙리");
        exeQuery.execute();
        // Deleting and reopening the module keeps the same TestDb, so the rows written before must
        // still be readable.
        delete m_module;
        openModule();

        DbQuery t(*m_module, "TempQuery");
        t.setSql({"select ridongname from c_zipcode", " where xcode = :aa"});
        t.bind(":aa", "41001");
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.text("ridongname"), QString("중앙리"));
        // The key generator carries on rather than starting over.
        QVERIFY(insertRow("c_gubun3", "code3", {4, "부책"}) > before);
    }
};

NURI_DB_TEST_MAIN(TestSchema)
#include "tstdb_schema.moc"
