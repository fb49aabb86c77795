/*
 * Stores one fixed set of lots into the tables of each stepping kind, then drives LotStep::step
 * over them with the kind's own lot source and step rules. Each data row names a kind, a
 * direction, the village and the typed main and sub numbers. It also names the refusal the kind
 * itself would raise, if any. store must run after init has opened the module on a fresh TestDb,
 * since every row starts from an empty database. The outcome is encoded as one string, so each row
 * is a single comparison against one expected text.
 */
#include "drawings/drawingcorrection.h"
#include "drawings/drawingsearch.h"
#include "land_registers/cardpages.h"
#include "lots/lotstep.h"
#include "resolutions_plans/volumesearch.h"
#include "resolutions_plans/volumeview.h"
#include "shell/tmodule.h"

#include "testdb.h"

#include <QTemporaryDir>
#include <QtTest>

// The arrows of every stepping kind over one set of lots, stored out of key order: region 41001
// holds 13, 12-10, 12-3, 012-5 (text kinds only), 12, 11-7 and the forest lot 산 12-5; region
// 41002 holds 12-4. Integer kinds store "no sub-number" as 0.
namespace {

// The first four are the text-number kinds by textNumbers; IdnSelect and IdnView share one lot
// source and differ only in their step rules.
enum class Kind { Card, CkView, MzView, CkCorrection, IdnSelect, IdnView, HzView };

// One lot as typed: san 1 marks the forest lot, and an empty sub means no sub-number.
struct Stored {
    QString region;
    int san;
    QString main;
    QString sub;
};

// Listed out of key order, so a step that followed insertion order instead of lot order would
// reach the wrong lot.
const QList<Stored> kLots = {{"41001", 0, "13", ""},  {"41001", 0, "12", "10"}, {"41001", 0, "12", "3"},
                             {"41001", 0, "012", "5"}, {"41001", 0, "12", ""},  {"41001", 0, "11", "7"},
                             {"41001", 1, "12", "5"},  {"41002", 0, "12", "4"}};

// True for kinds whose tables keep numbers as text; the others store integers, which is why store
// skips "012" for them and converts with toInt.
bool textNumbers(Kind k)
{
    return k == Kind::Card || k == Kind::CkView || k == Kind::MzView || k == Kind::CkCorrection;
}

} // namespace

class TestLotStepping : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Tmodule> m_module;
    QTemporaryDir m_dir;

    // Values are bound by position as :v0, :v1, …, so the placeholders in sql must be numbered in
    // the order of values.
    void exec(const QString& sql, const QVariantList& values)
    {
        DbQuery q(*m_module, "ExeQuery");
        q.setSql({sql});
        for (int i = 0; i < values.size(); ++i)
            q.bind(QString(":v%1").arg(i), values[i]);
        q.execute();
    }

    void store(Kind k)
    {
        // Counts only the lots actually stored, from 1; it keys the drawing file row to its lot
        // row, and for the volume kinds it is stored as fcode.
        int xbun = 0;
        for (const Stored& l : kLots) {
            if (!textNumbers(k) && l.main.startsWith('0'))
                continue;   // an integer column cannot keep a leading zero
            ++xbun;
            switch (k) {
            case Kind::Card:
                // This insert has no san column, so the forest lot is left out of the land
                // register kind.
                if (l.san == 0)
                    exec("insert into c_cardfile (xcode, gubun, juso1, juso2, juso3, frck, path, name) "
                         "values (:v0, 3, :v1, :v2, '', 0, '', '')",
                         {l.region, l.main, l.sub});
                break;
            case Kind::CkView:
            case Kind::CkCorrection:
            case Kind::MzView: {
                const QString file = k == Kind::MzView ? "c_mzfile" : "c_ckfile";
                const QString lot = k == Kind::MzView ? "c_mzjuso" : "c_ckjuso";
                // A file row and a lot row sharing xbun make up one stored drawing lot.
                exec("insert into " + file + " (xbun, xdate, xkind, xscale, doho, path, name) "
                     "values (:v0, '1990', 1, 0, '', '', '')", {xbun});
                exec("insert into " + lot + " (xbun, xcode, san, juso1, juso2, zimok) "
                     "values (:v0, :v1, :v2, :v3, :v4, '08')", {xbun, l.region, l.san, l.main, l.sub});
                break;
            }
            case Kind::IdnSelect:
            case Kind::IdnView:
            case Kind::HzView:
                exec(QString("insert into %1 (xcode, fcode, zipcode, san, juso1, juso2) "
                             "values (1, :v0, :v1, :v2, :v3, :v4)")
                         .arg(k == Kind::HzView ? "c_hzafter" : "c_idnafter"),
                     {xbun, l.region, l.san, l.main.toInt(), l.sub.toInt()});
                break;
            }
        }
    }

    LotSource source(Kind k)
    {
        switch (k) {
        case Kind::Card: return CardPages::lotSource(QString());
        case Kind::CkView: return DrawingSearch::lotSource(DrawingKind::Ck, {});
        case Kind::MzView: return DrawingSearch::lotSource(DrawingKind::Mz, {});
        case Kind::CkCorrection:
            // The correction kind needs a Corrector built on the module; the temporary directory
            // serves for both of its paths.
            return DrawingCorrection::Corrector(*m_module, DrawingKind::Ck, m_dir.path(), m_dir.path())
                .lotSource(false, {});
        case Kind::IdnSelect: return VolumeView::lotSource(VolumeKind::of(DocKind::Idn), true, false);
        case Kind::IdnView: return VolumeView::lotSource(VolumeKind::of(DocKind::Idn), true, false);
        case Kind::HzView: return VolumeView::lotSource(VolumeKind::of(DocKind::Hz), true, false);
        }
        // Reached only for a value outside the enum.
        return {};
    }

    static StepRules rules(Kind k)
    {
        switch (k) {
        case Kind::Card: return CardPages::stepRules();
        case Kind::CkView:
        case Kind::MzView: return DrawingSearch::stepRules();
        case Kind::CkCorrection: return DrawingCorrection::stepRules();
        case Kind::IdnSelect: return VolumeSearch::stepRules();
        case Kind::IdnView: return VolumeView::stepRules(VolumeKind::of(DocKind::Idn));
        case Kind::HzView: return VolumeView::stepRules(VolumeKind::of(DocKind::Hz));
        }
        return {};
    }

private slots:
    // A fresh database and module per row; if the database will not open, the row stops here.
    void init()
    {
        m_db = std::make_unique<TestDb>();
        m_module = std::make_unique<Tmodule>();
        QVERIFY(m_module->openDatabase(m_db->config()));
    }

    void cleanup()
    {
        // Released in reverse order of creation, the module before the database it opened.
        m_module.reset();
        m_db.reset();
    }

    void arrowsStepAndCheck_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("village");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("kindCheck");   // the kind's own refusal ("msg|field"), or empty
        // "main-sub" of the lot reached; "=main-sub" the fields kept (no lot reached); or the
        // refusal "message|field".
        QTest::addColumn<QString>("expected");

        const QString v = "중앙리";
        // kindCheck comes last with an empty default so most rows can leave it out; name becomes
        // the row tag.
        const auto add = [&](Kind k, const char* name, bool up, const QString& village, const QString& main,
                             const QString& sub, const QString& expected, const QString& kindCheck = QString()) {
            QTest::addRow("%s", name) << int(k) << up << village << main << sub << kindCheck << expected;
        };
        // Used both as a row's kindCheck and as its expected text: when the kind refuses, step
        // returns that refusal instead of a lot.
        const QString reversed = "시작 연도가 범위 연도보다 큽니다! 확인하십시오.|fdate";
        const QString mainNotDigits = "본번이 숫자가 아닙니다! 확인하십시오.";
        const QString subNotDigits = "부번이 숫자가 아닙니다! 확인하십시오.";

        const QList<std::pair<Kind, const char*>> textKinds = {{Kind::Card, "land register"},
                                                               {Kind::CkView, "survey drawing view"},
                                                               {Kind::MzView, "area book view"},
                                                               {Kind::CkCorrection, "survey drawing correction"}};
        // The same nine rows for each text kind. In text order "10" sorts before "3", so the first
        // row, 12-3 up to 12-10, holds only if sub-numbers compare as integers.
        for (const auto& [k, n] : textKinds) {
            const QByteArray p(n);
            // Sub-numbers as integers, whatever order they were stored in; "012" is not "12".
            add(k, p + ": up within the main number", true, v, "12", "3", "12-10");
            add(k, p + ": up from none to the lowest sub-number", true, v, "12", "0", "12-3");
            // From 12-10 no higher sub-number of 12 is stored in this region apart from the forest
            // lot, so the step moves on to 13 with an empty sub.
            add(k, p + ": up to the next main number, no sub-number", true, v, "12", "10", "13-");
            add(k, p + ": up past the top keeps the fields", true, v, "13", "0", "=13-0");
            add(k, p + ": down reads 012 as 12", false, v, "12", "10", "012-5");
            add(k, p + ": down to no sub-number", false, v, "12", "3", "12-");
            add(k, p + ": down to a lower main number", false, v, "12", "0", "11-7");
            add(k, p + ": main number not digits", true, v, "1a", "0", mainNotDigits + "|xjuso3");
            add(k, p + ": sub-number not digits", false, v, "12", "-2", subNotDigits + "|xjuso4");
        }
        // Empty fields step up from nothing, reaching the lowest lot, 11-7.
        add(Kind::Card, "land register: empty fields start at 0", true, v, "", "", "11-7");
        add(Kind::Card, "land register: no village", true, "", "12", "3", "주소를 선택하십시오!|xjuso1");
        // The kind's own refusal is passed in, yet the village refusal comes back, so the village
        // check runs first.
        add(Kind::CkView, "survey drawing view: no village", true, "", "0", "0", "지역을 선택하십시오!|xjuso1", reversed);
        add(Kind::CkView, "survey drawing view: years reversed", true, v, "0", "0", reversed, reversed);
        // Nothing lies below 0, so no lot is found and the fields come back as 0-0.
        add(Kind::CkView, "survey drawing view: down from empty writes 0", false, v, "", "", "=0-0");
        add(Kind::CkCorrection, "survey drawing correction: down from an empty main number does nothing", false, v,
            "", "", "=-");
        add(Kind::CkCorrection, "survey drawing correction: up from an empty main number", true, v, "", "", "11-7");
        add(Kind::CkCorrection, "survey drawing correction: years reversed", false, v, "12", "3", reversed, reversed);

        const QList<std::pair<Kind, const char*>> numberKinds = {{Kind::IdnSelect, "change resolution input"},
                                                                 {Kind::IdnView, "change resolution view"},
                                                                 {Kind::HzView, "replotting plan view"}};
        // Integer kinds show "no sub-number" as 0, so the next main number reads 13-0 instead of
        // 13-, and down from 12-3 stops on 12-0. The lot 012-5 is not stored for these kinds.
        for (const auto& [k, n] : numberKinds) {
            const QByteArray p(n);
            add(k, p + ": up to the next main number shows 0", true, v, "12", "10", "13-0");
            add(k, p + ": down to a sub-number 0", false, v, "12", "3", "12-0");
            add(k, p + ": down to a lower main number", false, v, "12", "0", "11-7");
        }
        // Change resolutions step over the lots of the ticked kind, replotting plans over all.
        add(Kind::IdnSelect, "change resolution input: up within the main number", true, v, "12", "3", "12-10");
        add(Kind::IdnView, "change resolution view: up within the main number", true, v, "12", "3", "12-10");
        // The forest lot 12-5 lies between 12-3 and 12-10; the change resolution rows above pass
        // over it, while the replotting plan stops on it.
        add(Kind::HzView, "replotting plan view: up meets the forest lot", true, v, "12", "3", "12-5");
        add(Kind::IdnSelect, "change resolution input: no village", true, "", "12", "3", "지역을 선택하십시오!|sjuso1");
        add(Kind::IdnSelect, "change resolution input: sub-number not digits", true, v, "12", "-2",
            subNotDigits + "|sjuso4");
        add(Kind::IdnView, "change resolution view: no village", true, "", "12", "3", "지역을 선택하십시오!|xjuso1");
        // Both view kinds start from empty fields; one writes 0 into them and the other leaves
        // them empty.
        add(Kind::IdnView, "change resolution view: empty fields become 0", false, v, "", "", "=0-0");
        add(Kind::HzView, "replotting plan view: no village", true, "", "12", "3", "주소를 선택하십시오!|xjuso1");
        add(Kind::HzView, "replotting plan view: empty fields stay empty", false, v, "", "", "=-");
    }

    void arrowsStepAndCheck()
    {
        QFETCH(int, kind);
        QFETCH(bool, up);
        QFETCH(QString, village);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(QString, kindCheck);
        QFETCH(QString, expected);
        const Kind k = Kind(kind);
        // Stored per row, since init gives every row an empty database.
        store(k);
        CheckResult own;
        // section(1) keeps everything after the first '|', e.g. "…|fdate" gives message "…" and
        // field "fdate".
        if (!kindCheck.isEmpty())
            own = Refusal{kindCheck.section('|', 0, 0), kindCheck.section('|', 1), true};
        const StepOutcome out =
            LotStep::step(*m_module, source(k), rules(k), up, village, "41001", main, sub, own);
        QString got;
        // A refusal takes precedence in the encoding over a found lot, and "=" marks fields kept
        // with no lot reached.
        if (out.refusal)
            got = out.refusal->message + '|' + out.refusal->field;
        else if (out.found)
            got = out.found->main + '-' + out.found->sub;
        else
            got = '=' + out.main + '-' + out.sub;
        QCOMPARE(got, expected);
    }
};

NURI_DB_TEST_MAIN(TestLotStepping)
#include "tstdb_lotstepping.moc"
