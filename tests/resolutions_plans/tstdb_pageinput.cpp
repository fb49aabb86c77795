/*
 * Checks the PageInput functions that enter a scanned page's document kind, owner and lots into
 * the change-resolution (Idn) and replotting-plan (Hz) page tables. init builds a fresh TestDb and
 * Tmodule with demo reference data, four Idn kinds, two Hz kinds, and two standby pages (fcode 1
 * and 2, kind 0) in volume 3 of each list. The tests call the checks, softQuestions, inputPage and
 * modifyPage, then read the tables back as sorted "a|b|c" rows through dump and idnState.
 */
#include "resolutions_plans/pageinput.h"
#include "platform/dberror.h"
#include "shell/setup.h"
#include "shell/tmodule.h"

#include "testdb.h"

#include <QSqlQuery>
#include <QtTest>

using namespace PageInput;

namespace {
// Shorthand for the VolumeKind that names the Idn tables; hz() does the same for the Hz tables.
const VolumeKind& idn()
{
    return VolumeKind::of(DocKind::Idn);
}
const VolumeKind& hz()
{
    return VolumeKind::of(DocKind::Hz);
}
}

class TestPageInput : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    // Opened on m_db in init. cleanup resets it before the database it uses.
    std::unique_ptr<Tmodule> m_module;

    // Runs a statement through the module's "ExeQuery" query, so fixtures are written with plain
    // SQL rather than through PageInput.
    void exec(const QString& sql)
    {
        DbQuery exeQuery(*m_module, "ExeQuery");
        exeQuery.setSql({sql});
        exeQuery.execute();
    }

    // Each table's rows as "a|b|c" texts.
    QStringList dump(const QString& table, const QStringList& columns)
    {
        // The rows are ordered by every listed column, so comparisons do not depend on insert
        // order. Each row joins its cell texts with "|".
        DbQuery q(*m_module, "TempQuery");
        q.setSql({"select " + columns.join(", ") + " from " + table, " order by " + columns.join(", ")});
        q.open();
        QStringList out;
        for (; !q.eof(); q.next()) {
            QStringList cells;
            for (const QString& c : columns)
                cells << q.text(c);
            out << cells.join('|');
        }
        return out;
    }

    QStringList idnState()
    {
        // Joins the four Idn tables into one list. For example, "2|41001|0|5|0" is a lot of page 2
        // with zipcode 41001, san 0 and numbers 5 and 0.
        return dump("c_idnfile", {"fcode", "xkind", "gkind"}) + dump("c_idnown", {"fcode", "oname", "oreg"}) +
               dump("c_idnbefor", {"fcode", "zipcode", "san", "juso1", "juso2"}) +
               dump("c_idnafter", {"fcode", "zipcode", "san", "juso1", "juso2"});
    }

    // Volume 3, path "2006\3\" and name "p<fcode>.jpg", matching the rows init inserts. The other
    // numbers are zero.
    VolumePage page(int fcode) { return VolumePage{3, fcode, 0, 0, 0, 0, 0, 0, "2006\\3\\", QString("p%1.jpg").arg(fcode)}; }

    // An entry of the kind of that code (the kinds listed in init) with an owner and two lots.
    Entry application(int code = 1)
    {
        // The owner name is padded with blanks and has no resident number. There are two lots in
        // zipcode 41001: a land lot before the change, and a forest lot after it with sub-number
        // 2.
        Entry e;
        e.xkind = code;
        e.gkind = 7;
        e.owner = PageOwner{" 홍길동 ", ""};
        e.lots = {PageLot{"41001", 0, 5, 0, false}, PageLot{"41001", 1, 6, 2, true}};
        return e;
    }

private slots:
    // Both pages are registered with kind 0, so both start as standby pages.
    void init()
    {
        m_db = std::make_unique<TestDb>();
        m_module = std::make_unique<Tmodule>();
        QVERIFY(m_module->openDatabase(m_db->config()));
        Setup::addDemoReferenceData(*m_module);
        // Idn kinds 1 and 2 write an owner and lots. Kind 4 asks nothing and drops them. Kind 5
        // writes only the kind.
        for (const QString& kind : QStringList{"1, '신청서'", "2, '토지이동지조서'", "4, '결의서'", "5, '서류표지'"})
            exec("insert into c_idnkind (xcode, xname) values (" + kind + ")");
        for (const QString& kind : QStringList{"1, '표지'", "2, '환지계획서'"})
            exec("insert into c_hzkind (xcode, xname) values (" + kind + ")");
        for (int p = 1; p <= 2; ++p) {
            exec(QString("insert into c_idnfile (xcode, fcode, xkind, gkind, path, name) values (3, %1, 0, 0, "
                         "'2006\\3\\', 'p%1.jpg')")
                     .arg(p));
            exec(QString("insert into c_hzfile (xcode, fcode, xkind, zcode1, zcode2, ct1, ct2, path, name) values "
                         "(3, %1, 0, 0, 0, 0, 0, '2006\\3\\', 'p%1.jpg')")
                     .arg(p));
        }
    }

    // The module is released before the database it was opened on.
    void cleanup()
    {
        m_module.reset();
        m_db.reset();
    }

    // Each case gives the shown page's state (listed, has an image, already entered), the kind
    // name shown, and the expected messages. An empty message means the check passes.
    void checks_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("modify");
        // checkInput refuses a page that is not listed, has no image, or shows kind 자료없음. The "no
        // image" row is entered yet still gets this message, so the image is checked before the
        // entered flag.
        const QString choose = "입력할 서류를 선택하십시오!";
        const QString done = "이미 입력된 서류입니다! 확인하십시오.";
        // checkModify refuses any page not yet entered, whatever else holds.
        const QString notYet = "입력되지 않은 서류입니다! 확인하십시오.";
        QTest::newRow("no page") << false << true << false << "신청서" << choose << notYet;
        QTest::newRow("no image") << true << false << true << "신청서" << choose << notYet;
        QTest::newRow("standby kind") << true << true << false << "자료없음" << choose << notYet;
        QTest::newRow("entered") << true << true << true << "신청서" << done << "";
        QTest::newRow("standby page") << true << true << false << "신청서" << "" << notYet;
    }
    void checks()
    {
        QFETCH(bool, listed);
        QFETCH(bool, image);
        QFETCH(bool, entered);
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, modify);
        const ShownPage shown{listed, image, entered};
        const CheckResult in = checkInput(shown, kind);
        const CheckResult mod = checkModify(shown);
        // A passing check is compared as an empty QString.
        QCOMPARE(in ? in->message : QString(), input);
        QCOMPARE(mod ? mod->message : QString(), modify);
    }

    // The soft questions come in a fixed order: owner, then address. The owner question points at
    // f_oname with its text selected.
    void softQuestionsInOrder()
    {
        Entry e = application();
        QVERIFY(softQuestions(*m_module, idn(), e, true).isEmpty());
        e.owner.oname = "  ";
        e.lots.clear();
        const QList<Refusal> q = softQuestions(*m_module, idn(), e, true);
        QCOMPARE(q.size(), 2);
        QCOMPARE(q[0], (Refusal{"소유자 정보가 입력되지 않았습니다! 입력하겠습니까?", "f_oname", true}));
        QCOMPARE(q[1].message, QString("주소가 입력되지 않았습니다! 입력하겠습니까?"));
        // With the flag false, only the address question remains, as the inline comment says.
        QCOMPARE(softQuestions(*m_module, idn(), e, false).size(), 1);   // a resident number counts as an owner
        e.xkind = 4;
        // Kind 4 asks neither question, even with no owner and no lots.
        QVERIFY(softQuestions(*m_module, idn(), e, true).isEmpty());
    }

    void inputOfPlainKindWritesOnlyTheKind()
    {
        // Kind 5 writes only xkind. gkind stays 0 though the entry carries 7, and no owner or lot
        // rows appear.
        Entry e = application(5);
        inputPage(*m_module, idn(), page(1), e);
        QCOMPARE(idnState(), QStringList({"1|5|0", "2|0|0"}));
    }

    void inputOfApplicationWritesOwnerAndLots()
    {
        // The owner is stored trimmed as 홍길동, xkind 1 and gkind 7 are written, and there is one
        // row per lot.
        inputPage(*m_module, idn(), page(2), application());
        QCOMPARE(idnState(), QStringList({"1|0|0", "2|1|7", "2|홍길동|", "2|41001|0|5|0", "2|41001|1|6|2"}));
        PageOwner owner;
        QVERIFY(ownerOf(*m_module, idn(), 3, 2, owner));
        QCOMPARE(owner.oname, QString("홍길동"));
        const QList<PageLot> lots = lotsOf(*m_module, idn(), 3, 2);
        QCOMPARE(lots.size(), 2);
        // The first two cells come from the demo reference data for zipcode 41001. san 0 shows 토지
        // and san 1 shows 임야. A sub-number of 0 shows as empty. The lot direction shows as 이동전 or
        // 이동후.
        QCOMPARE(lotRow(*m_module, idn(), lots[0]),
                 QStringList({"가온읍", "중앙리", "토지", "5", "", "이동전", "41001"}));
        QCOMPARE(lotRow(*m_module, idn(), lots[1]),
                 QStringList({"가온읍", "중앙리", "임야", "6", "2", "이동후", "41001"}));
    }

    void modifyReplacesOrDropsOwnerAndLots()
    {
        inputPage(*m_module, idn(), page(2), application());
        Entry survey = application(2);
        survey.owner = PageOwner{"김철수", "8001011234567"};
        survey.lots = {PageLot{"41001", 0, 9, 0, true}};
        // modifyPage replaces the owner and lots rather than adding to them: only the new owner
        // and the single new lot remain.
        modifyPage(*m_module, idn(), page(2), survey);
        QCOMPARE(idnState(), QStringList({"1|0|0", "2|2|7", "2|김철수|8001011234567", "2|41001|0|9|0"}));
        // The name is trimmed before the lookup, and the 13-digit number comes back as 6 digits, a
        // hyphen and 7 digits. An unknown name gives an empty string.
        QCOMPARE(residentNoOfOwner(*m_module, idn(), " 김철수 "), QString("800101-1234567"));
        QCOMPARE(residentNoOfOwner(*m_module, idn(), "없음"), QString());

        // Kind 4 drops the owner and both lot tables and resets gkind to 0.
        modifyPage(*m_module, idn(), page(2), application(4));
        QCOMPARE(idnState(), QStringList({"1|0|0", "2|4|0"}));
    }

    void replottingPlanCodesForEveryKind()
    {
        Entry cover;
        // The cover (kind 1) writes zcode1 and ct1 but no owner row. The plan (kind 2) writes
        // zcode1, zcode2 and an owner, and its ct1 stays 0.
        cover.xkind = 1;
        cover.zcode1 = 12;
        cover.ct1 = 3;
        inputPage(*m_module, hz(), page(1), cover);
        Entry plan = application(2);
        plan.zcode1 = 12;
        plan.zcode2 = 1;
        inputPage(*m_module, hz(), page(2), plan);
        QCOMPARE(dump("c_hzfile", {"fcode", "xkind", "zcode1", "zcode2", "ct1", "ct2"}),
                 QStringList({"1|1|12|0|3|0", "2|2|12|1|0|0"}));
        QCOMPARE(dump("c_hzown", {"fcode", "oname"}), QStringList({"2|홍길동"}));
        // The sixth cell of an after-lot reads 환지 in the Hz list, where the Idn list reads 이동후.
        QCOMPARE(lotRow(*m_module, hz(), lotsOf(*m_module, hz(), 3, 2).last()).value(5), QString("환지"));
        // Turning page 2 into a cover removes its owner and lot rows from all three Hz tables.
        modifyPage(*m_module, hz(), page(2), cover);
        QCOMPARE(dump("c_hzown", {"fcode"}) + dump("c_hzbefor", {"fcode"}) + dump("c_hzafter", {"fcode"}),
                 QStringList());
    }

    void failedWriteLeavesPageInStandby()
    {
        QSqlQuery ddl(m_module->ParzDB());
        // With c_idnafter renamed, the write of the after-lot fails. The expected state shows that
        // the earlier writes (kind, owner, before-lot) do not stay either.
        QVERIFY(ddl.exec("alter table c_idnafter rename to c_idnafter_gone"));
        QVERIFY_THROWS_EXCEPTION(DbError, inputPage(*m_module, idn(), page(2), application()));
        QVERIFY(ddl.exec("alter table c_idnafter_gone rename to c_idnafter"));
        QCOMPARE(idnState(), QStringList({"1|0|0", "2|0|0"}));

        // A page whose file name differs from the stored row is refused with AppError, and nothing
        // is written.
        VolumePage gone = page(2);
        gone.name = "other.jpg";
        QVERIFY_THROWS_EXCEPTION(AppError, inputPage(*m_module, idn(), gone, application()));
        QCOMPARE(idnState(), QStringList({"1|0|0", "2|0|0"}));
    }

    void lotListDuplicates()
    {
        const PageLot a{"41001", 0, 5, 0, false};
        PageLot b = a;
        b.after = true;
        // The after flag is part of a lot's identity: the same numbers before and after the change
        // are two lots.
        QVERIFY(isLotListed({a}, a));
        QVERIFY(!isLotListed({a}, b));
        // "1" + "15" and "11" + "5" differ only by where the main number ends.
        PageLot c = a, d = a;
        c.juso1 = 1;
        c.juso2 = 15;
        d.juso1 = 11;
        d.juso2 = 5;
        QVERIFY(!isLotListed({c}, d));
        // The same numbers in another village, or a forest lot beside a land lot, are other lots.
        PageLot e = a, f = a;
        e.zipcode = "41002";
        f.san = 1;
        QVERIFY(!isLotListed({a}, e));
        QVERIFY(!isLotListed({a}, f));
    }
};

NURI_DB_TEST_MAIN(TestPageInput)
#include "tstdb_pageinput.moc"
