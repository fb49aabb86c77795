// The shared lookups against a small set of reference rows, on each engine.
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include "testdb.h"

#include <QtTest>

using namespace P8_Lib;

namespace {

// One lookup check: `got` holds what the call returned, `want` the expected value, and `what`
// labels the line printed when the two QVariants differ.
struct Case {
    const char* what;
    QVariant got;
    QVariant want;
};

// Checks every case and names all that differ.
void compareAll(std::initializer_list<Case> cases)
{
    // Mismatches are gathered rather than stopping at the first one, so a failing run reports
    // every lookup that differs; an empty list means all cases matched.
    QStringList wrong;
    for (const Case& c : cases)
        if (c.got != c.want)
            wrong << QString("%1: got '%2', want '%3'").arg(c.what, c.got.toString(), c.want.toString());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
}

} // namespace

// All slots share the rows inserted once in initTestCase and insert nothing themselves, so each
// sees the same reference set whatever order they run in.
class TestP8LibLookups : public QObject {
    Q_OBJECT

    TestDb* m_db = nullptr;
    // Owned by the test: created in initTestCase and deleted in cleanupTestCase; m() dereferences
    // it without a check, so the helpers and lookups work only between the two.
    Tmodule* m_module = nullptr;
    // Keys the database generated for the reference rows; expectations compare against these
    // rather than fixed numbers, so they hold whatever value the key generator starts from.
    int m_gaon = 0, m_nuri = 0;           // townships
    int m_hong = 0, m_kim = 0;            // users
    int m_survey = 0;                     // survey kind
    int m_land = 0, m_forest = 0;         // classification level 1
    // m_orphan2 points at level-1 code 9999 and m_orphan3 at level-2 code 9999; neither is ever
    // inserted, so these rows exercise lookups along a broken chain.
    int m_ledger = 0, m_drawing = 0, m_orphan2 = 0;   // level 2
    int m_oldLedger = 0, m_orphan3 = 0;   // level 3

    Tmodule& m() { return *m_module; }

    // Inserts one row naming its columns; values are bound as :aa, :bb, ... with their own types.
    qint64 insert(const QString& table, const QStringList& columns, const QVariantList& values,
                  const QString& key = {})
    {
        // Parameter names are a letter doubled: value 0 binds to :aa, value 1 to :bb, value 2 to
        // :cc; the scheme runs out after 26 values.
        QStringList names;
        for (int i = 0; i < values.size(); ++i)
            names << QString(":%1%1").arg(QChar('a' + i));
        DbQuery q(m(), "ExeQuery");
        q.setSql({"insert into " + table + " (" + columns.join(", ") + ")", " values (" + names.join(", ") + ")"});
        for (int i = 0; i < values.size(); ++i)
            q.bind(names[i], values[i]);
        // With a key column the generated key comes back; without one the row is only executed and
        // 0 is returned, as for c_zipcode and c_zimok, whose codes are given.
        if (!key.isEmpty())
            return q.insertReturningKey(key);
        q.execute();
        return 0;
    }

    int addUmgu(const QString& name) { return int(insert("c_umgu", {"umguname"}, {name}, "xcode")); }
    void addVillage(const QString& code, int umgu, const QString& name)
    {
        // The code goes in as text, so a leading zero such as the one in 01234 is kept; the
        // regions test relies on that.
        insert("c_zipcode", {"xcode", "umgucode", "ridongname"}, {code, umgu, name});
    }
    int addMember(const QString& name, const QString& id, const QString& tel)
    {
        // Password and mark are left empty and the power is 2; only name, id and telephone vary
        // between members.
        return int(insert("c_member", {"xname", "xid", "xpass", "xmark", "xtel", "xpower"},
                          {name, id, QString(), QString(), tel, 2}, "xcode"));
    }
    int addGubun(int level, int parent, const QString& name)
    {
        // Level 1 has no parent column and ignores parent; level n stores its parent in code(n-1),
        // so level 3 inserts code2 and name3 and returns the generated code3.
        const QString n = QString::number(level);
        if (level == 1)
            return int(insert("c_gubun1", {"name1"}, {name}, "code1"));
        return int(insert("c_gubun" + n, {"code" + QString::number(level - 1), "name" + n}, {parent, name},
                          "code" + n));
    }
    void addLots(const QString& table, int xbun, int count)
    {
        // Lots are numbered 1 to count in juso1 and all share village 01234 and category 08; only
        // xbun tells the groups apart, and the parcel counts are taken by it.
        for (int i = 1; i <= count; ++i)
            insert(table, {"xbun", "xcode", "san", "juso1", "juso2", "zimok"},
                   {xbun, QString("01234"), 0, QString::number(i), QString(), QString("08")});
    }

private slots:
    void initTestCase()
    {
        m_db = new TestDb;
        m_module = new Tmodule;
        QVERIFY2(m().openDatabase(m_db->config()), qPrintable(m().lastError()));

        m_gaon = addUmgu("가온읍");
        m_nuri = addUmgu("누리면");
        addVillage("01234", m_gaon, "중앙리");
        // Same village name as 01234 but under another township, so RegionCode must filter by
        // township and not by village name alone.
        addVillage("41002", m_nuri, "중앙리");   // the same village name in another township
        // Township 999 is never inserted: the village lookup finds this row while the township
        // lookup has to fall back.
        addVillage("41003", 999, "외딴리");      // its township is not registered

        m_hong = addMember("홍길동", "hong", "031-123-4567");
        m_kim = addMember("김영희", "kim", "");

        m_survey = int(insert("c_ckkind", {"xname"}, {QString("지적측량")}, "xcode"));
        // Category codes are two-character texts; 01 sorts before 08, which fixes the order the
        // chooser test expects.
        insert("c_zimok", {"xcode", "xname", "xmark"}, {QString("01"), QString("전"), QString("전")});
        insert("c_zimok", {"xcode", "xname", "xmark"}, {QString("08"), QString("대"), QString("대")});

        m_land = addGubun(1, 0, "토지");
        m_forest = addGubun(1, 0, "임야");
        m_ledger = addGubun(2, m_land, "대장");
        m_drawing = addGubun(2, m_forest, "도면");
        m_orphan2 = addGubun(2, 9999, "고아2");
        m_oldLedger = addGubun(3, m_ledger, "구대장");
        m_orphan3 = addGubun(3, 9999, "고아3");

        // These codes are given, not generated (3, 5 and 2), so the unknown-code cases use 4, 3
        // and 1.
        insert("c_hzkind", {"xcode", "xname"}, {3, QString("환지계획서")});
        insert("c_idnkind", {"xcode", "xname"}, {5, QString("이동정리결의서")});
        insert("c_idngubun", {"xcode", "xname"}, {2, QString("분할")});

        // Resulting counts: in c_ckjuso xbun 7 has 3 rows; in c_mzjuso xbun 7 has 2 and xbun 8 has
        // 1; xbun 8 in c_ckjuso and xbun 9 in c_mzjuso have none.
        addLots("c_ckjuso", 7, 3);
        addLots("c_mzjuso", 7, 2);
        addLots("c_mzjuso", 8, 1);
    }

    void cleanupTestCase()
    {
        // The module, opened on the TestDb's configuration, is deleted before the TestDb itself.
        delete m_module;
        delete m_db;
    }

    // Region lookups fall back to 미등록 for a name and 00000 for a code. The 1234 case shows codes
    // match as stored text, so the leading zero is required, and the % and _ cases show township
    // names match exactly.
    void regions()
    {
        compareAll({
            {"township of a leading-zero code", RegionName(m(), "01234", 1), "가온읍"},
            {"village of a leading-zero code", RegionName(m(), "01234", 2), "중앙리"},
            {"code matched as stored text, not as number", RegionName(m(), "1234", 2), "미등록"},
            {"unknown code, township", RegionName(m(), "99999", 1), "미등록"},
            {"unknown code, village", RegionName(m(), "99999", 2), "미등록"},
            {"non-numeric code finds nothing", RegionName(m(), "4100a", 1), "미등록"},
            {"village without its township, township", RegionName(m(), "41003", 1), "미등록"},
            {"village without its township, village", RegionName(m(), "41003", 2), "외딴리"},
            {"code of a village", RegionCode(m(), "가온읍", "중앙리"), "01234"},
            {"same village name, other township", RegionCode(m(), "누리면", "중앙리"), "41002"},
            {"village not in that township", RegionCode(m(), "누리면", "외딴리"), "00000"},
            {"unknown township", RegionCode(m(), "없는읍", "중앙리"), "00000"},
            {"township code", UmguCodeOfName(m(), "누리면"), m_nuri},
            {"unknown township code", UmguCodeOfName(m(), "없는읍"), 0},
            {"a typed % is no wildcard", UmguCodeOfName(m(), "가%"), 0},
            {"a typed _ is no wildcard", UmguCodeOfName(m(), "가온_"), 0},
        });
    }

    // A missing id gives 자료없음 for the name and 000-0000 for the telephone, but a stored empty
    // telephone comes back empty, so the fallback follows from the row being absent, not from an
    // empty value.
    void members()
    {
        compareAll({
            {"name of id", MemberNameOfId(m(), "hong"), "홍길동"},
            {"name of unknown id", MemberNameOfId(m(), "nobody"), "자료없음"},
            {"telephone", MemberTelOfId(m(), "hong"), "031-123-4567"},
            {"stored empty telephone", MemberTelOfId(m(), "kim"), ""},
            {"telephone of unknown id", MemberTelOfId(m(), "nobody"), "000-0000"},
            {"code of id", MemberCodeOfId(m(), "kim"), m_kim},
            {"code of unknown id", MemberCodeOfId(m(), "nobody"), 0},
            {"code of id pattern", MemberCodeOfId(m(), "ho%"), 0},
            {"code of name", MemberCodeOfName(m(), "홍길동"), m_hong},
            {"code of unknown name", MemberCodeOfName(m(), "홍길순"), 0},
        });
    }

    // Only one survey kind exists, so m_survey + 100 is a missing code; the kind names fall back
    // to 자료없음, the category name to 자료없슴, and the codes to 0 or 00, each compared exactly as
    // spelled.
    void kindsAndCategories()
    {
        compareAll({
            {"survey kind name", CkKindName(m(), m_survey), "지적측량"},
            {"unknown survey kind", CkKindName(m(), m_survey + 100), "자료없음"},
            {"survey kind code", CkKindCode(m(), "지적측량"), m_survey},
            {"unknown survey kind name", CkKindCode(m(), "없는측량"), 0},
            {"category code", ZimokCodeOfName(m(), "대"), "08"},
            {"unknown category", ZimokCodeOfName(m(), "숲"), "00"},
            {"category name", ZimokNameOfCode(m(), "01"), "전"},
            {"unknown category code", ZimokNameOfCode(m(), "99"), "자료없슴"},
            {"category code pattern", ZimokNameOfCode(m(), "0_"), "자료없슴"},
            {"replotting kind", HzKindName(m(), 3), "환지계획서"},
            {"unknown replotting kind", HzKindName(m(), 4), "자료없음"},
            {"replotting kind code", HzKindCode(m(), "환지계획서"), 3},
            {"unknown replotting kind name", HzKindCode(m(), "없음"), 0},
            {"resolution kind", IdnKindName(m(), 5), "이동정리결의서"},
            {"unknown resolution kind", IdnKindName(m(), 3), "자료없음"},
            {"resolution kind code", IdnKindCode(m(), "이동정리결의서"), 5},
            {"unknown resolution kind name", IdnKindCode(m(), "환지계획서"), 0},
            {"change type", IdnGubunName(m(), 2), "분할"},
            {"unknown change type", IdnGubunName(m(), 1), "자료없음"},
            {"change type code", IdnGubunCode(m(), "분할"), 2},
            {"unknown change type name", IdnGubunCode(m(), "합병"), 0},
            {"lots of a drawing", CkParcelCount(m(), 7), 3},
            {"drawing without lots", CkParcelCount(m(), 8), 0},
            {"lots of an area book", MzParcelCount(m(), 7), 2},
            {"lots of another area book", MzParcelCount(m(), 8), 1},
            {"area book without lots", MzParcelCount(m(), 9), 0},
        });
    }

    void classification()
    {
        // An offset from the last level-3 key, used as a code the cases expect to be unknown at
        // both level 2 and level 3.
        const int missing = m_orphan3 + 100;
        // Gubun2Name's last argument picks the entry's own name (1) or its parent's (2); any other
        // value gives an empty text. GubunNameOfLevel walks up from a level-3 code, so levels 3, 2
        // and 1 of 구대장 give 구대장, 대장 and 토지, levels outside 1 to 3 give empty, and a broken chain
        // gives 자료없슴.
        compareAll({
            {"level-1 name", Gubun1Name(m(), m_land), "토지"},
            {"unknown level-1 code", Gubun1Name(m(), 0), "자료없슴"},
            {"level-1 code", Gubun1Code(m(), "임야"), m_forest},
            {"unknown level-1 name", Gubun1Code(m(), "건물"), 0},
            {"level-2 own name", Gubun2Name(m(), m_ledger, 1), "대장"},
            {"level-2 parent name", Gubun2Name(m(), m_drawing, 2), "임야"},
            {"level-2 without parent", Gubun2Name(m(), m_orphan2, 2), "자료없슴"},
            {"unknown level-2 code", Gubun2Name(m(), missing, 1), "자료없슴"},
            {"level-2 other level", Gubun2Name(m(), m_ledger, 3), ""},
            {"level-2 code", Gubun2Code(m(), "토지", "대장"), m_ledger},
            {"level-2 name under another parent", Gubun2Code(m(), "임야", "대장"), 0},
            {"level-2 under unknown parent", Gubun2Code(m(), "건물", "대장"), 0},
            {"level-3 code", Gubun3Code(m(), "토지", "대장", "구대장"), m_oldLedger},
            {"level-3 under another level-1", Gubun3Code(m(), "임야", "대장", "구대장"), 0},
            {"unknown level-3 name", Gubun3Code(m(), "토지", "대장", "신대장"), 0},
            {"level 3 of level-3 code", GubunNameOfLevel(m(), m_oldLedger, 3), "구대장"},
            {"level 2 of level-3 code", GubunNameOfLevel(m(), m_oldLedger, 2), "대장"},
            {"level 1 of level-3 code", GubunNameOfLevel(m(), m_oldLedger, 1), "토지"},
            {"level 0", GubunNameOfLevel(m(), m_oldLedger, 0), ""},
            {"level 4", GubunNameOfLevel(m(), m_oldLedger, 4), ""},
            {"unknown level-3 code", GubunNameOfLevel(m(), missing, 3), "자료없슴"},
            {"orphan level 3 itself", GubunNameOfLevel(m(), m_orphan3, 3), "고아3"},
            {"orphan level 3, level 2", GubunNameOfLevel(m(), m_orphan3, 2), "자료없슴"},
            {"orphan level 3, level 1", GubunNameOfLevel(m(), m_orphan3, 1), "자료없슴"},
        });
    }

    // The choosers offer names by code (not by name), and only the children of the chosen parent.
    void chooserLists()
    {
        // Names in the order Zimoks returns them; 전 (code 01) before 대 (code 08) shows code order.
        QStringList categoryNames;
        for (const Zimok& z : Zimoks(m()))
            categoryNames << z.name;
        compareAll({
            {"level 1", Gubun1Names(m()), QStringList({"토지", "임야"})},
            {"level 2 of a level 1", Gubun2Names(m(), "임야"), QStringList({"도면"})},
            {"level 2 of an unknown level 1", Gubun2Names(m(), "건물"), QStringList()},
            {"level 3 of a level 2", Gubun3Names(m(), "토지", "대장"), QStringList({"구대장"})},
            {"level 3 under another level 1", Gubun3Names(m(), "임야", "대장"), QStringList()},
            {"land categories", categoryNames, QStringList({"전", "대"})},
            {"survey kinds", CkKindNames(m()), QStringList({"지적측량"})},
        });
    }

    // Lookups run while two named queries walk their rows; if a lookup reused or moved either
    // walk, rows would be skipped or repeated and the list would differ.
    void lookupsInsideWalksLeaveTheWalksAlone()
    {
        DbQuery outer(m(), "TempQuery");
        outer.setSql({"select xcode from c_zipcode", " order by xcode"});
        outer.open();
        QStringList seen;
        for (; !outer.eof(); outer.next()) {
            DbQuery inner(m(), "TempQuery2");
            inner.setSql({"select code1, name1 from c_gubun1", " order by code1"});
            inner.open();
            for (; !inner.eof(); inner.next())
                seen << RegionName(m(), outer.text("xcode"), 1) + "/" + Gubun1Name(m(), int(inner.integer("code1")))
                            + "=" + inner.text("name1");
        }
        // Three villages in code order (01234, 41002, 41003) times two level-1 rows: the third
        // village's township 999 is not registered and gives 미등록, and each level-1 name from the
        // lookup matches the one the inner walk read.
        QCOMPARE(seen, QStringList({"가온읍/토지=토지", "가온읍/임야=임야", "누리면/토지=토지", "누리면/임야=임야",
                                    "미등록/토지=토지", "미등록/임야=임야"}));
    }
};

NURI_DB_TEST_MAIN(TestP8LibLookups)
#include "tstdb_p8lib.moc"
