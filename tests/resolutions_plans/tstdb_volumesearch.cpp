/*
 * Exercises the volume search against a fresh test database for every slot. init builds a new
 * TestDb and Tmodule, then seeds three resolution books, two replotting books and some kind names;
 * cleanup drops both again. Helpers insert further rows as raw SQL through the module. The slots
 * then compare four things: what checkQuery refuses, which volume codes volumeRows returns and in
 * what order, the grid texts and page lists built from those rows, and which row pageToOpen picks.
 * A last slot checks how LotStep moves between neighbouring lots.
 */
#include "lots/lotstep.h"
#include "resolutions_plans/volumesearch.h"
#include "resolutions_plans/volumeview.h"
#include "shell/tmodule.h"

#include "shownrows.h"
#include "testdb.h"

#include <QtTest>

using namespace VolumeSearch;

namespace {
const VolumeKind& idn()
{
    return VolumeKind::of(DocKind::Idn);
}
const VolumeKind& hz()
{
    return VolumeKind::of(DocKind::Hz);
}
// Renders each row through volumeTexts, so a whole result can be compared as a list of grid rows
// in one QCOMPARE.
QList<QStringList> shown(const VolumeKind& t, const QList<Volume>& rows)
{
    return shownRows(rows, [&](const Volume& v) { return volumeTexts(t, v); });
}

QList<QStringList> shown(const VolumeKind& t, const QList<ListedPage>& rows)
{
    return shownRows(rows, [&](const ListedPage& p) { return pageTexts(t, p); });
}

// Reduces volumes to their codes, kept in the order volumeRows returned them, so tests check both
// which volumes matched and their order.
QStringList codesOf(const QList<Volume>& rows)
{
    QStringList codes;
    for (const Volume& v : rows)
        codes << QString::number(v.xcode);
    return codes;
}
}

class TestVolumeSearch : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tmodule> m_module;

    // Runs one SQL statement through a DbQuery on the module. The helpers below splice values in
    // with QString::arg, so their text arguments must hold no single quotes.
    void exec(const QString& sql)
    {
        DbQuery exeQuery(*m_module, "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }

    // The code is substituted first, then year, kname and bname in one multi-argument arg call,
    // which replaces them in a single pass. A kname such as C%1 is therefore stored literally
    // instead of being replaced.
    void idnBook(int code, const QString& year, const QString& kname, const QString& bname)
    {
        exec(QString("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (%1, '%2', '%3', '%4', '')")
                 .arg(code).arg(year, kname, bname));
    }
    void hzBook(int code, const QString& year, const QString& edate, const QString& zname)
    {
        exec(QString("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
                     "values (%1, '%2', '%3', '%4', 0, 0, 0, 0, 0, '')")
                 .arg(code).arg(year, edate, zname));
    }
    void idnPage(int code, int page, int kind, int gubun)
    {
        exec(QString("insert into c_idnfile (xcode, fcode, xkind, gkind, path, name) values (%1, %2, %3, %4, "
                     "'2006\\%1\\', 'p%2.jpg')")
                 .arg(code).arg(page).arg(kind).arg(gubun));
    }
    // Adds a land lot (san 0) in region 41001 to the named lot table, with juso1 as the main
    // number and juso2 as the sub number.
    void idnLot(const QString& table, int code, int page, int main, int sub)
    {
        exec(QString("insert into %1 (xcode, fcode, zipcode, san, juso1, juso2) values (%2, %3, '41001', 0, %4, %5)")
                 .arg(table).arg(code).arg(page).arg(main).arg(sub));
    }

private slots:
    // Books are inserted out of code order (3 before 1), so the ordering the tests expect comes
    // from the search, not from insertion. Book 2 alone has the 2007 year and the percent sign in
    // its kname.
    void init()
    {
        m_db = std::make_unique<TestDb>();
        m_module = std::make_unique<Tmodule>();
        QVERIFY(m_module->openDatabase(m_db->config()));
        idnBook(3, "2006", "A-12-3", "결의서 셋");
        idnBook(1, "2006", "B-5", "결의서 하나");
        idnBook(2, "2007", "C%1", "결의서 둘");
        hzBook(1, "2006", "20061220", "동부지구");
        hzBook(2, "2006", "", "서동지구");
        exec("insert into c_idnkind (xcode, xname) values (1, '신청서')");
        exec("insert into c_idngubun (xcode, xname) values (7, '분할')");
        exec("insert into c_hzkind (xcode, xname) values (2, '환지계획서')");
    }

    // Releases the module before the database it opened, the reverse of the order in which init
    // created them.
    void cleanup()
    {
        m_module.reset();
        m_db.reset();
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("isIdn");
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("main");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        // A kname made only of a space is refused like an empty one, so the text is trimmed before
        // the check.
        QTest::newRow("idn empty kname") << true << int(By::SecondAttribute) << " " << "" << 0
                                         << "검색할 분류번호를 입력하십시오!" << "f_kname";
        QTest::newRow("hz empty zname") << false << int(By::SecondAttribute) << "" << "" << 0
                                        << "검색할 지구명칭을 입력하십시오!" << "f_zname";
        QTest::newRow("no village") << true << int(By::Lot) << "" << "" << 5 << "검색할 주소를 입력하십시오!"
                                    << "sjuso1";
        // A region alone is not enough for a lot search: a main number of 0 is refused with the
        // same message and field as a missing region.
        QTest::newRow("main 0") << true << int(By::Lot) << "" << "41001" << 0 << "검색할 주소를 입력하십시오!"
                                << "sjuso1";
        QTest::newRow("lot ok") << true << int(By::Lot) << "" << "41001" << 5 << "" << "";
        QTest::newRow("year ok") << true << int(By::Year) << "" << "" << 0 << "" << "";
    }
    void refusals()
    {
        QFETCH(bool, isIdn);
        QFETCH(int, by);
        QFETCH(QString, second);
        QFETCH(QString, region);
        QFETCH(int, main);
        QFETCH(QString, message);
        QFETCH(QString, field);
        Query q;
        q.by = By(by);
        q.second = second;
        q.regionCode = region;
        q.main = main;
        const CheckResult r = checkQuery(isIdn ? idn() : hz(), q);
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->field : QString(), field);
    }

    void searches_data()
    {
        QTest::addColumn<bool>("isIdn");
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("year") << true << int(By::Year) << "2006" << QStringList({"1", "3"});
        QTest::newRow("kname inside") << true << int(By::SecondAttribute) << " 12 " << QStringList({"3"});
        // C%1 is the only kname holding a percent sign, so the typed percent must match literally;
        // as a wildcard it would have matched all three books.
        QTest::newRow("typed percent is a percent") << true << int(By::SecondAttribute) << "%" << QStringList({"2"});
        // For districts only a leading match counts. 동 finds 동부지구 but not 서동지구, and 부, which
        // occurs only inside 동부지구, finds nothing.
        QTest::newRow("zname prefix") << false << int(By::SecondAttribute) << "동" << QStringList({"1"});
        QTest::newRow("zname none") << false << int(By::SecondAttribute) << "부" << QStringList();
        QTest::newRow("code") << true << int(By::Code) << "2" << QStringList({"2"});
    }
    void searches()
    {
        QFETCH(bool, isIdn);
        QFETCH(int, by);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        // The same text fills year, second attribute and code, and only the field picked by by is
        // searched. toLongLong gives 0 for non-numeric text.
        Query q;
        q.by = By(by);
        q.year = text;
        q.second = text;
        q.code = text.toLongLong();
        QCOMPARE(codesOf(volumeRows(*m_module, isIdn ? idn() : hz(), q)), codes);
    }

    void volumeGridTexts()
    {
        Query q;
        q.year = "2006";
        QCOMPARE(shown(idn(), volumeRows(*m_module, idn(), q)),
                 QList<QStringList>({{"2006", "B-5", "결의서 하나", "1"}, {"2006", "A-12-3", "결의서 셋", "3"}}));
        // Replotting rows reformat the stored end date 20061220 as 2006-12-20 and leave an empty
        // end date empty.
        QCOMPARE(shown(hz(), volumeRows(*m_module, hz(), q)),
                 QList<QStringList>({{"2006", "2006-12-20", "동부지구", "1"}, {"2006", "", "서동지구", "2"}}));
        const Refusal r = notFound(idn(), q);
        QCOMPARE(r, (Refusal{"검색한 대장이 존재하지 않습니다.", "f_sdate", true}));
    }

    void pageListAndOpening()
    {
        idnPage(3, 1, 1, 7);
        idnPage(3, 2, 1, 0);
        idnPage(3, 3, 0, 0);
        idnPage(3, 4, 9, 0);
        idnPage(3, 5, 0, 0);
        const QList<ListedPage> rows = pageRows(*m_module, idn(), 3);
        // Kind 0 and the unknown kind 9 both show 자료없음 as the name. Only kind 0 leaves the mark
        // column empty, so page 4 is still marked v.
        QCOMPARE(shown(idn(), rows),
                 QList<QStringList>({{"1", "신청서", "분할", "v", "2006\\3\\", "p1.jpg"},
                                     {"2", "신청서", "", "v", "2006\\3\\", "p2.jpg"},
                                     {"3", "자료없음", "", "", "2006\\3\\", "p3.jpg"},
                                     {"4", "자료없음", "", "v", "2006\\3\\", "p4.jpg"},
                                     {"5", "자료없음", "", "", "2006\\3\\", "p5.jpg"}}));
        // pageToOpen returns the index of the first unmarked row, here 2 for page 3. When every
        // row is marked it returns 0, and an empty list gives -1.
        QCOMPARE(pageToOpen(rows), 2);
        QCOMPARE(pageToOpen(rows.mid(0, 2)), 0);
        QCOMPARE(pageToOpen({}), -1);
        QCOMPARE(standbyCodes(*m_module, idn()), QList<qint64>({3}));
    }

    void replottingPageTexts()
    {
        exec("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) values "
             "(1, 1, 2, 12, 3, 4, 0, '2006\\동부지구\\', 'a.jpg')");
        exec("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) values "
             "(1, 2, 0, 0, 5, 0, 0, '2006\\동부지구\\', 'b.jpg')");
        const QList<ListedPage> rows = pageRows(*m_module, hz(), 1);
        // A first block part of 0 blanks the whole block cell even though the second part is 5. A
        // second count of 0 shows only the first count.
        QCOMPARE(shown(hz(), rows), QList<QStringList>({{"1", "12-3", "4", "환지계획서", "v", "2006\\동부지구\\", "a.jpg"},
                                           {"2", "", "", "자료없음", "", "2006\\동부지구\\", "b.jpg"}}));
        QCOMPARE(pageToOpen(rows), 1);
        // The path sits at column 5 of a replotting page row: page, block, count, kind, mark,
        // path.
        QCOMPARE(pathColumn(hz()), 5);
    }

    void lotSearchAndDuplicates()
    {
        idnLot("c_idnafter", 3, 9, 5, 10);
        idnLot("c_idnafter", 3, 4, 5, 10);
        idnLot("c_idnafter", 1, 2, 5, 10);
        idnLot("c_idnbefor", 2, 1, 5, 10);
        idnLot("c_idnafter", 2, 1, 5, 12);
        Query q;
        q.by = By::Lot;
        q.regionCode = "41001";
        q.main = 5;
        q.sub = 10;
        q.after = true;
        // Volume 3 lists lot 5-10 on two pages but appears once. Volume 2 is missing because its
        // after lot is 5-12; its 5-10 is in the before table.
        QCOMPARE(shown(idn(), volumeRows(*m_module, idn(), q)),
                 QList<QStringList>({{"2006", "B-5", "결의서 하나", "1"}, {"2006", "A-12-3", "결의서 셋", "3"}}));
        // Page numbers come back ascending, 4 then 9, though 9 was inserted first.
        QCOMPARE(pagesListingLot(*m_module, idn(), 3, q), QList<int>({4, 9}));
        q.after = false;
        QCOMPARE(codesOf(volumeRows(*m_module, idn(), q)), QStringList({"2"}));
        q.san = true;
        QCOMPARE(shown(idn(), volumeRows(*m_module, idn(), q)), QList<QStringList>());

        // Replotting volumes list their own columns: year, end date, district.
        idnLot("c_hzafter", 1, 1, 5, 10);
        q.san = false;
        q.after = true;
        QCOMPARE(shown(hz(), volumeRows(*m_module, hz(), q)), QList<QStringList>({{"2006", "2006-12-20", "동부지구", "1"}}));
    }

    void lotArrows()
    {
        idnLot("c_idnafter", 1, 1, 5, 12);
        idnLot("c_idnafter", 1, 2, 5, 10);
        idnLot("c_idnafter", 1, 3, 5, 9);
        idnLot("c_idnafter", 1, 4, 4, 7);
        const LotSource s = VolumeView::lotSource(idn(), true, false);
        const auto down = LotStep::lower(*m_module, s, "41001", "5", "10");
        QVERIFY(down);
        QCOMPARE(QStringList({down->main, down->sub}), QStringList({"5", "9"}));
        const auto up = LotStep::higher(*m_module, s, "41001", "5", "9");
        QVERIFY(up);
        // From 5-9, higher gives 5-10 rather than 5-12, so sub numbers compare as integers; as
        // text, 10 and 12 would both sort below 9.
        QCOMPARE(QStringList({up->main, up->sub}), QStringList({"5", "10"}));
        // With the last lotSource flag set to true, nothing above 5-9 is found, although land lots
        // 5-10 and 5-12 exist.
        QVERIFY(!LotStep::higher(*m_module, VolumeView::lotSource(idn(), true, true), "41001", "5", "9"));
    }
};

NURI_DB_TEST_MAIN(TestVolumeSearch)
#include "tstdb_volumesearch.moc"
