/*
 * Tests TotalSearch's functions directly against a fresh test database filled by TotalFixture,
 * with no window involved. landRegisterHits lists the land-register pages of a Lot (region code,
 * forest flag, main and sub number as text), and search puts those first, followed by the hits of
 * the other kinds. storedFile maps a hit onto a file under its kind's save folder and throws
 * AppError for rows that leave it. printScalePercent reads a zoom text. Each test opens a Tmodule
 * on its own TestDb, and cleanup releases the module before the database.
 */
#include "land_registers/totalsearch.h"
#include "platform/inifile.h"
#include "platform/dberror.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

#include "testdb.h"
#include "totalfixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using TotalSearch::Hit;
using TotalSearch::Lot;

// Needed so Lot can be a QTest data column in lotNumbers_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(TotalSearch::Lot)

class TestTotalSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Opened on m_db's connection settings, so it is released first in cleanup.
    std::unique_ptr<Tmodule> m_module;

    static QStringList names(const QList<Hit>& hits)
    {
        QStringList out;
        for (const Hit& h : hits)
            out << h.name;
        return out;
    }

    // Leaves out land-register hits, which lotNumbers checks through landRegisterHits, and
    // prefixes each other hit with its kind, e.g. "이동결의서 idn1.jpg".
    static QStringList kindsAndNames(const QList<Hit>& hits)
    {
        QStringList out;
        for (const Hit& h : hits)
            if (h.kind != TotalSearch::kCard)
                out << h.kind + " " + h.name;
        return out;
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDb>();
        m_module = std::make_unique<Tmodule>();
        // A database that fails to open fails the test in init, before any search runs.
        QVERIFY(m_module->openDatabase(m_db->config()));
        TotalFixture::fill(*m_module);
    }

    void cleanup()
    {
        m_module.reset();
        m_db.reset();
    }

    // A land lot lists classifications 1 to 5, 10 to 14, 19 and 20; a forest lot 6 to 9 and 15
    // to 20; each by classification, a front before its back.
    void landRegisterCodeSets_data()
    {
        QTest::addColumn<bool>("forest");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QString>("firstDescription");
        QTest::newRow("land") << false
                              << QStringList{"g1.jpg", "g2.jpg", "g2b.jpg", "g3.jpg", "g4.jpg", "g5.jpg", "g10.jpg",
                                             "g11.jpg", "g12.jpg", "g13.jpg", "g14.jpg", "g19.jpg", "g20.jpg"}
                              << "토지-카드-대장1";
        QTest::newRow("forest") << true
                                << QStringList{"g6.jpg", "g7.jpg", "g8.jpg", "g9.jpg", "g15.jpg", "g16.jpg",
                                               "g17.jpg", "g18.jpg", "g19.jpg", "g20.jpg"}
                                << "임야-카드-대장6";
    }

    void landRegisterCodeSets()
    {
        QFETCH(bool, forest);
        QFETCH(QStringList, pages);
        QFETCH(QString, firstDescription);
        // Lot fields in order: region code, forest flag, main number, sub-number.
        const QList<Hit> hits = TotalSearch::landRegisterHits(*m_module, Lot{"41001", forest, "12", "3"});
        QCOMPARE(names(hits), pages);
        // Hit fields: kind, description, side, stored path (ending in a backslash) and file name.
        QCOMPARE(hits[0], (Hit{"토지대장", firstDescription, "앞면", "41001\\", pages[0]}));
        if (!forest)
            QCOMPARE(hits[2], (Hit{"토지대장", "토지-카드-대장2", "뒷면", "41001\\", "g2b.jpg"}));
    }

    // Every block, in list order, with its row texts: a change resolution listing the lot twice
    // comes once, a replotting plan twice; a page without its file row gives nothing; an area
    // book has no side; a drawing comes with one attachment, its back side when it has one.
    void everyBlockInOrder()
    {
        Tmodule& m = *m_module;
        const Lot lot{"41001", false, "12", "3"};
        const QList<Hit> cards = TotalSearch::landRegisterHits(m, lot);
        const QList<Hit> all = TotalSearch::search(m, lot);
        // search must start with exactly the landRegisterHits list, then continue with the
        // fixture's other hits in their expected order.
        QCOMPARE(all.mid(0, cards.size()), cards);
        QCOMPARE(all.mid(cards.size()), TotalFixture::otherHitsOf12_3());
    }

    // Text-lot tables compare the numbers as typed, integer-lot tables as numbers: no sub-number
    // is "" for the first and 0 for the second, and a leading zero finds only the second.
    void lotNumbers_data()
    {
        QTest::addColumn<Lot>("lot");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<QStringList>("others");
        // "12" without a sub finds lot12.jpg; "012" finds no land-register page, and "012-03"
        // finds idn1, idn2 and hz1 twice, but no area book or drawing.
        QTest::newRow("12") << Lot{"41001", false, "12", ""} << QStringList{"lot12.jpg"}
                            << QStringList{"이동결의서 idn1.jpg", "면적측정부 mz1.jpg", "측량결과도 ck3.jpg"};
        QTest::newRow("012") << Lot{"41001", false, "012", ""} << QStringList{}
                             << QStringList{"이동결의서 idn1.jpg"};
        QTest::newRow("012-03") << Lot{"41001", false, "012", "03"} << QStringList{}
                                << QStringList{"이동결의서 idn1.jpg", "이동결의서 idn2.jpg", "환지계획서 hz1.jpg",
                                               "환지계획서 hz1.jpg", "환지계획서 hz2.jpg"};
        QTest::newRow("산12-3") << Lot{"41001", true, "12", "3"}
                              << QStringList{"g6.jpg", "g7.jpg", "g8.jpg", "g9.jpg", "g15.jpg", "g16.jpg",
                                             "g17.jpg", "g18.jpg", "g19.jpg", "g20.jpg"}
                              << QStringList{"이동결의서 idn4.jpg", "면적측정부 mz2.jpg"};
        QTest::newRow("other region") << Lot{"41002", false, "12", "3"} << QStringList{"other.jpg"}
                                      << QStringList{};
    }

    void lotNumbers()
    {
        QFETCH(Lot, lot);
        QFETCH(QStringList, pages);
        QFETCH(QStringList, others);
        const QList<Hit> all = TotalSearch::search(*m_module, lot);
        QCOMPARE(names(TotalSearch::landRegisterHits(*m_module, lot)), pages);
        QCOMPARE(kindsAndNames(all), others);
    }

    // A hit's file lies under its own kind's root; a row pointing outside the root is refused.
    void storedFiles()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath("zovizez.ini"));
        Settings settings(ini);
        // Kinds are keyed by the hit's kind text, and each kind's folder is registered in the
        // settings with a trailing slash.
        const QMap<QString, QPair<DocKind, QString>> roots{{"토지대장", {DocKind::Card, "card"}},
                                                           {"이동결의서", {DocKind::Idn, "idn"}},
                                                           {"환지계획서", {DocKind::Hz, "hz"}},
                                                           {"면적측정부", {DocKind::Mz, "mz"}},
                                                           {"측량결과도", {DocKind::Ck, "ck"}}};
        for (const auto& [kind, folder] : roots) {
            QDir().mkpath(dir.filePath(folder));
            settings.setSaveDir(kind, dir.filePath(folder) + "/");
        }
        for (const Hit& h : TotalSearch::search(*m_module, Lot{"41001", false, "12", "3"})) {
            // archiveOf must map every kind text that search produces to its DocKind.
            QCOMPARE(TotalSearch::archiveOf(h.kind), std::optional(roots[h.kind].first));
            QString stored = h.path;
            stored.replace('\\', '/');
            // For example, a card hit with path "41001\\" and name "g1.jpg" maps to
            // card/41001/g1.jpg in the temporary folder.
            QCOMPARE(TotalSearch::storedFile(settings, h), dir.filePath(roots[h.kind].second + "/" + stored + h.name));
        }
        // Rejected rows: a ".." path, a name climbing out with "../", and an empty kind, which has
        // no archive.
        for (const Hit& bad : {Hit{"토지대장", "", "앞면", "..\\", "x.jpg"}, Hit{"측량결과도", "", "앞면", "2008\\", "../x.jpg"},
                               Hit{"", "", "", "2008\\", "x.jpg"}})
            QVERIFY_THROWS_EXCEPTION(AppError, TotalSearch::storedFile(settings, bad));
    }

    void printScale_data()
    {
        QTest::addColumn<QString>("zoom");
        // Blanks anywhere are ignored (" 1 00 % " gives 100); "%", "abc" and "0%" give no value,
        // shown as 0 through value_or.
        QTest::addColumn<int>("percent");   // 0: nothing printed
        QTest::newRow("50%") << "50%" << 50;
        QTest::newRow("blanks") << " 1 00 % " << 100;
        QTest::newRow("empty") << "%" << 0;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("zero") << "0%" << 0;
    }

    void printScale()
    {
        QFETCH(QString, zoom);
        QFETCH(int, percent);
        QCOMPARE(TotalSearch::printScalePercent(zoom).value_or(0), percent);
    }
};

NURI_DB_TEST_MAIN(TestTotalSearch)
#include "tstdb_totalsearch.moc"
