/*
 * Checks the owner- and lot-aware volume view against a fresh test database for every slot. init
 * seeds two replotting books and two resolution books with their kind names and pages, lot rows in
 * the after and before tables, and owner rows; cleanup drops the module, then the database. The
 * slots cover checkQuery refusals and volumeRows results rendered through volumeTexts. They also
 * cover matchRows, which lists the pages of one volume that fit a query, as well as page texts,
 * the area summary, LotStep over lotSource, and the print-range helpers checkRange and rangePages.
 */
#include "lots/lotstep.h"
#include "resolutions_plans/volumeview.h"
#include "shell/tmodule.h"

#include "shownrows.h"
#include "testdb.h"

#include <QtTest>

using namespace VolumeView;

namespace {

// The three overloads render found volumes, listed pages and page matches as rows of grid text, so
// each whole result compares in one QCOMPARE.
QList<QStringList> shown(const VolumeKind& t, const QList<FoundVolume>& rows)
{
    return shownRows(rows, [&](const FoundVolume& f) { return volumeTexts(t, f); });
}

QList<QStringList> shown(const VolumeKind& t, const QList<VolumeSearch::ListedPage>& rows)
{
    return shownRows(rows, [&](const VolumeSearch::ListedPage& p) { return VolumeView::pageTexts(t, p); });
}

QList<QStringList> shown(const VolumeKind& t, const QList<PageMatch>& rows)
{
    return shownRows(rows, [&](const PageMatch& m) { return matchTexts(t, m); });
}
const VolumeKind& idn()
{
    return VolumeKind::of(DocKind::Idn);
}
const VolumeKind& hz()
{
    return VolumeKind::of(DocKind::Hz);
}
}

class TestVolumeView : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tmodule> m_module;

    void exec(const QString& sql)
    {
        DbQuery exeQuery(*m_module, "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }
    // Region code defaults to 41001, the region every query in this file uses.
    void lot(const QString& table, int code, int page, int san, int main, int sub, const QString& zip = "41001")
    {
        exec(QString("insert into %1 (xcode, fcode, zipcode, san, juso1, juso2) values (%2, %3, '%4', %5, %6, %7)")
                 .arg(table).arg(code).arg(page).arg(zip).arg(san).arg(main).arg(sub));
    }
    // reg is stored as given: a thirteen-digit number without a hyphen, or empty.
    void owner(const QString& table, int code, int page, const QString& name, const QString& reg)
    {
        exec(QString("insert into %1 (xcode, fcode, oname, oreg) values (%2, %3, '%4', '%5')")
                 .arg(table).arg(code).arg(page).arg(name, reg));
    }
    void hzPage(int code, int page, int kind, int z1, int z2, int c1, int c2)
    {
        exec(QString("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) values "
                     "(%1, %2, %3, %4, %5, %6, %7, '2006\\동부\\', 'h%2.jpg')")
                 .arg(code).arg(page).arg(kind).arg(z1).arg(z2).arg(c1).arg(c2));
    }
    void idnPage(int code, int page, int kind, int gubun)
    {
        exec(QString("insert into c_idnfile (xcode, fcode, xkind, gkind, path, name) values (%1, %2, %3, %4, "
                     "'2006\\%1\\', 'p%2.jpg')")
                 .arg(code).arg(page).arg(kind).arg(gubun));
    }

private slots:
    void init()
    {
        m_db = std::make_unique<TestDb>();
        m_module = std::make_unique<Tmodule>();
        QVERIFY(m_module->openDatabase(m_db->config()));
        // Book 2 stores an all-zero end date and a district name containing an underscore, both of
        // which volumeSearches relies on.
        exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
             "values (1, '2006', '20061220', '동부지구', 12345.67, 1200, 35, 4, 5, '')");
        exec("insert into c_hzbook (xcode, sdate, edate, zname, xarea, jbct, jact, obct, oact, regcode) "
             "values (2, '2007', '00000000', '동_서지구', 0, 0, 0, 0, 0, '')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (7, '2006', 'A-12', '결의서', '')");
        exec("insert into c_idnbook (xcode, sdate, kname, bname, regcode) values (8, '2006', 'B-3', '결의서 둘', '')");
        exec("insert into c_hzkind (xcode, xname) values (2, '환지계획서')");
        exec("insert into c_hzkind (xcode, xname) values (3, '환지예정지도')");
        exec("insert into c_idnkind (xcode, xname) values (1, '신청서')");
        exec("insert into c_idngubun (xcode, xname) values (4, '분할')");
        // Volume 1 pages: page 1 has kind 2, block 12-3 and count 4; page 2 has kind 3 and block
        // parts 0 and 5; page 3 has kind 0, block 7 and counts 1 and 2.
        hzPage(1, 1, 2, 12, 3, 4, 0);
        hzPage(1, 2, 3, 0, 5, 0, 0);
        hzPage(1, 3, 0, 7, 0, 1, 2);
        idnPage(7, 1, 1, 4);
        idnPage(7, 2, 0, 0);
        // after-lots: 12 (pages 1 and 3 of volume 1), 12-0 forest (page 2), 12-5 (volume 2)
        lot("c_hzafter", 1, 1, 0, 12, 0);
        lot("c_hzafter", 1, 3, 0, 12, 0);
        lot("c_hzafter", 1, 3, 0, 12, 0);
        lot("c_hzafter", 1, 2, 1, 12, 0);
        lot("c_hzafter", 2, 1, 0, 12, 5);
        lot("c_hzbefor", 2, 1, 0, 12, 0);
        lot("c_idnafter", 7, 2, 0, 5, 10);
        lot("c_idnafter", 8, 1, 0, 5, 8);
        // 김철 appears with a number on volume 1 page 1 and on volume 2, and without one on volume 1
        // page 2. 김철수, without a number, is on page 3. 박영희 has the same number in both resolution
        // volumes.
        owner("c_hzown", 1, 1, "김철", "6001011234567");
        owner("c_hzown", 1, 3, "김철수", "");
        owner("c_hzown", 2, 1, "김철", "6001011234567");
        owner("c_hzown", 1, 2, "김철", "");
        owner("c_idnown", 7, 1, "박영희", "7002022345678");
        owner("c_idnown", 8, 1, "박영희", "7002022345678");
    }

    void cleanup()
    {
        m_module.reset();
        m_db.reset();
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("isIdn");
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        const QString none = "000000-0000000";
        QTest::newRow("empty district") << false << int(By::SecondAttribute) << " " << none
                                        << "검색할 지구명칭을 입력하십시오!" << "f_zname";
        QTest::newRow("empty kname") << true << int(By::SecondAttribute) << "" << none
                                     << "검색할 분류번호를 입력하십시오!" << "f_kname";
        QTest::newRow("no lot") << false << int(By::Lot) << "" << none << "검색할 주소를 입력하십시오!" << "xjuso1";
        QTest::newRow("no owner") << false << int(By::OwnerNumber) << "" << none
                                  << "검색할 소유자 정보를 입력하십시오!" << "f_pid";
        QTest::newRow("no applicant") << true << int(By::OwnerName) << "" << none
                                      << "검색할 신청인 정보를 입력하십시오!" << "f_pname";
        // 박 with a trailing space is refused even though a valid number is given, so length is
        // counted after trimming. Two Hangul syllables and three Latin letters both pass.
        QTest::newRow("one syllable") << false << int(By::OwnerName) << "김" << none
                                      << "소유자명 검색은 최소 2글자 이상입니다!" << "f_pname";
        QTest::newRow("one syllable applicant") << true << int(By::OwnerName) << "박 " << "700202-2345678"
                                                << "신청인명 검색은 최소 2글자 이상입니다!" << "f_pname";
        QTest::newRow("two syllables") << false << int(By::OwnerName) << "김철" << none << "" << "";
        QTest::newRow("three letters") << false << int(By::OwnerName) << "kim" << none << "" << "";
    }
    void refusals()
    {
        QFETCH(bool, isIdn);
        QFETCH(int, by);
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QString, field);
        Query q;
        q.by = By(by);
        // One text fills both the second attribute and the owner name, so a single column serves
        // every row.
        q.second = text;
        q.ownerName = text;
        q.ownerNumber = number;
        const CheckResult r = checkQuery(isIdn ? idn() : hz(), q);
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->field : QString(), field);
    }

    void volumeSearches()
    {
        Query q;
        q.second = "동_";   // the typed "_" is no wildcard
        q.by = By::SecondAttribute;
        // The all-zero end date shows as empty. The two columns before the year hold the owner
        // name and number, which are empty for searches not by owner.
        QCOMPARE(shown(hz(), volumeRows(*m_module, hz(), q)), QList<QStringList>({{"2", "", "", "2007", "", "동_서지구"}}));
        q.second = "12";
        QCOMPARE(shown(idn(), volumeRows(*m_module, idn(), q)), QList<QStringList>({{"7", "", "", "2006", "A-12", "결의서"}}));
        q.by = By::Year;
        q.year = "2006";
        QCOMPARE(shown(hz(), volumeRows(*m_module, hz(), q)),
                 QList<QStringList>({{"1", "", "", "2006", "2006-12-20", "동부지구"}}));
    }

    void lotSearch_data()
    {
        QTest::addColumn<bool>("san");
        QTest::addColumn<bool>("after");
        QTest::addColumn<int>("sub");
        QTest::addColumn<QStringList>("codes");
        // Volume 2's after lot is 12-5, so 12 with sub 0 matches only volume 1, whose land lots
        // are on pages 1 and 3 and whose forest lot is on page 2.
        QTest::newRow("after 12") << false << true << 0 << QStringList{"1"};
        QTest::newRow("after 12 forest") << true << true << 0 << QStringList{"1"};
        QTest::newRow("after 12-5") << false << true << 5 << QStringList{"2"};
        // Before-table lot 12-0 exists only for volume 2, so volume 1's after lots do not count
        // here.
        QTest::newRow("before 12") << false << false << 0 << QStringList{"2"};
        QTest::newRow("before forest") << true << false << 0 << QStringList{};
    }
    void lotSearch()
    {
        QFETCH(bool, san);
        QFETCH(bool, after);
        QFETCH(int, sub);
        QFETCH(QStringList, codes);
        Query q;
        q.by = By::Lot;
        q.regionCode = "41001";
        q.san = san;
        q.after = after;
        q.main = 12;
        q.sub = sub;
        QStringList found;
        for (const FoundVolume& f : volumeRows(*m_module, hz(), q))
            found << QString::number(f.volume.xcode);
        QCOMPARE(found, codes);
    }

    void lotMatchesOnce()
    {
        Query q;
        q.by = By::Lot;
        q.regionCode = "41001";
        q.after = true;
        q.main = 12;
        // page 3 lists the lot twice and is one match
        QCOMPARE(shown(hz(), matchRows(*m_module, hz(), 1, q, {}, {})),
                 QList<QStringList>({{"1", "12-3", "4"}, {"3", "7", "1-2"}}));
        q.san = true;
        // Only page 2 carries the forest lot. Replotting matches show page, block and count, while
        // resolution matches below show the page alone.
        QCOMPARE(shown(hz(), matchRows(*m_module, hz(), 1, q, {}, {})),
                 QList<QStringList>({{"2", "", ""}}));
        q.san = false;
        q.main = 5;
        q.sub = 10;
        QCOMPARE(shown(idn(), matchRows(*m_module, idn(), 7, q, {}, {})),
                 QList<QStringList>({{"2"}}));
    }

    void ownerSearches()
    {
        Query q;
        q.by = By::OwnerName;
        // Surrounding spaces are dropped, and the name also matches 김철수. Rows are one per distinct
        // name and number in a volume: the numberless 김철 comes first, and stored numbers are shown
        // hyphenated.
        q.ownerName = " 김철 ";
        // one row per owner and volume, by name and number
        QCOMPARE(shown(hz(), volumeRows(*m_module, hz(), q)),
                 QList<QStringList>({{"1", "김철", "", "2006", "2006-12-20", "동부지구"},
                                     {"1", "김철", "600101-1234567", "2006", "2006-12-20", "동부지구"},
                                     {"2", "김철", "600101-1234567", "2007", "", "동_서지구"},
                                     {"1", "김철수", "", "2006", "2006-12-20", "동부지구"}}));
        q.by = By::OwnerNumber;
        q.ownerNumber = "700202-2345678";
        // A hyphenated number finds the unhyphenated stored 7002022345678 in both resolution
        // volumes.
        QCOMPARE(shown(idn(), volumeRows(*m_module, idn(), q)),
                 QList<QStringList>({{"7", "박영희", "700202-2345678", "2006", "A-12", "결의서"},
                                     {"8", "박영희", "700202-2345678", "2006", "B-3", "결의서 둘"}}));
        // The owner without number named "김철" is not "김철수" without number.
        QCOMPARE(shown(hz(), matchRows(*m_module, hz(), 1, q, "김철", "")),
                 QList<QStringList>({{"2", "", ""}}));
        // The owner comes from matchRows' last two arguments, not from q. The stored unhyphenated
        // number selects page 1 alone.
        QCOMPARE(shown(hz(), matchRows(*m_module, hz(), 1, q, "김철", "6001011234567")),
                 QList<QStringList>({{"1", "12-3", "4"}}));
        QCOMPARE(shown(idn(), matchRows(*m_module, idn(), 7, q, "박영희", "7002022345678")),
                 QList<QStringList>({{"1"}}));
    }

    void pagesAndSummary()
    {
        // These page rows lack the mark column that VolumeSearch::pageTexts adds. Replotting page
        // 3, which has kind 0, shows 자료없음.
        QCOMPARE(shown(hz(), VolumeSearch::pageRows(*m_module, hz(), 1)),
                 QList<QStringList>({{"1", "12-3", "4", "환지계획서", "2006\\동부\\", "h1.jpg"},
                                     {"2", "", "", "환지예정지도", "2006\\동부\\", "h2.jpg"},
                                     {"3", "7", "1-2", "자료없음", "2006\\동부\\", "h3.jpg"}}));
        // Resolution page 2, with kind 0, shows empty kind and gubun cells in this view.
        QCOMPARE(shown(idn(), VolumeSearch::pageRows(*m_module, idn(), 7)),
                 QList<QStringList>({{"1", "신청서", "분할", "2006\\7\\", "p1.jpg"}, {"2", "", "", "2006\\7\\", "p2.jpg"}}));
        Volume v;
        QVERIFY(Volumes::volumeOf(*m_module, hz(), 1, v));
        // The area 12345.67 is shown with digit grouping and one decimal place; the lot and owner
        // counts get grouping too.
        QCOMPARE(summaryLines(v), QStringList({" 면적 : 12,345.7㎡", " 필지 : 종전 1,200, 환지 35", " 소유자 : 종전 4, 환지 5"}));
        QVERIFY(opensWhole("환지예정지도"));
        QVERIFY(opensWhole("지적도면"));
        QVERIFY(!opensWhole("환지계획서"));
    }

    void lotArrows()
    {
        // replotting plans step over land and forest lots together, change resolutions by "산"
        lot("c_hzafter", 1, 1, 1, 12, 10);
        lot("c_hzafter", 1, 1, 0, 12, 2);
        lot("c_hzafter", 1, 1, 0, 11, 5);
        const LotSource after = lotSource(hz(), true, false);
        // Together with the seeded lots 12-0 and 12-5, volume 1 now also has forest 12-10, land
        // 12-2 and land 11-5. From 12-3, lower is 12-2 and higher is 12-5.
        QCOMPARE(LotStep::lower(*m_module, after, "41001", "12", "3")->sub, QString("2"));
        QCOMPARE(LotStep::higher(*m_module, after, "41001", "12", "3")->sub, QString("5"));
        // The step above 12-5 is the forest lot 12-10, so land and forest lots are stepped as one
        // sequence; nothing lies above 12-10.
        QCOMPARE(LotStep::higher(*m_module, after, "41001", "12", "5")->sub, QString("10"));
        QVERIFY(!LotStep::higher(*m_module, after, "41001", "12", "10"));
        // change resolutions: integers, not texts
        const LotSource idnAfter = lotSource(idn(), true, false);
        lot("c_idnafter", 8, 1, 0, 5, 9);
        // Resolution lots are now 5-8, 5-9 (volume 8) and 5-10 (volume 7), so stepping down from
        // 5-9 gives 5-8.
        const auto down = LotStep::lower(*m_module, idnAfter, "41001", "5", "9");
        QCOMPARE(down->main + "-" + down->sub, QString("5-8"));
        QVERIFY(!LotStep::higher(*m_module, lotSource(idn(), true, true), "41001", "5", "0"));
    }

    void printRange()
    {
        // checkRange refuses a start past the end and returns nothing for 3 to 5.
        QCOMPARE(checkRange(5, 3, 9)->message, QString("시작 순번이 범위 순번보다 큽니다! 확인하십시오."));
        QVERIFY(!checkRange(3, 5, 9));
        QCOMPARE(rangePages(3, 5, 9), QList<int>({3, 4, 5}));
        // The start is raised to 1 and the end lowered to the third argument, so 0 to 12 with 3
        // gives pages 1 to 3.
        QCOMPARE(rangePages(0, 12, 3), QList<int>({1, 2, 3}));
    }
};

NURI_DB_TEST_MAIN(TestVolumeView)
#include "tstdb_volumeview.moc"
