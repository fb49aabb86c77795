// The document-kind lists of change resolutions and replotting plans: the checks with their
// exact messages, the writes, both windows driven as a user drives them, and their first use
// from the main window.
#include "resolutions_plans/documentkinds.h"
#include "resolutions_plans/ui/kinds/hz_kindu.h"
#include "resolutions_plans/ui/kinds/idn_kindu.h"
#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "app/mainu.h"

#include "appfixture.h"
#include "formdriving.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

// These declarations let CheckResult and DocKind be used as QTest data columns and read back with
// QFETCH; addColumn<DocKind> and addColumn<CheckResult> need them.
Q_DECLARE_METATYPE(CheckResult)
Q_DECLARE_METATYPE(DocKind)

namespace {

// Every refused add, and every refused rename that keeps its code, is expected to carry exactly
// this message. The too-wide writes also throw an AppError with this text.
const QString kTakenOrWrong = "이미 등록된 문서코드/명이거나 잘못된 입력입니다! 확인하십시오.";
// This is the expected message when the code box of a rename differs from the selected row's code.
// These refusals leave the field unselected.
const QString kCodeFixed = "코드는 변경할 수 없습니다! 레코드를 삭제 후 재등록하십시오.";

// Builds the Refusal a check is expected to return: the message, the field "zcode" to point at,
// and whether that field's text is selected. Every expectation in this file points at zcode.
CheckResult refused(const QString& message, bool select)
{
    return Refusal{message, "zcode", select};
}

// Keeps the order of the kinds, so a comparison checks how the kinds are ordered as well as which
// names they hold.
QStringList namesOf(const QList<DocumentKinds::Kind>& kinds)
{
    QStringList names;
    for (const DocumentKinds::Kind& k : kinds)
        names << k.name;
    return names;
}

// Like namesOf, this keeps the order, so it can show how kinds that share a name are ordered among
// themselves.
QList<int> codesOf(const QList<DocumentKinds::Kind>& kinds)
{
    QList<int> codes;
    for (const DocumentKinds::Kind& k : kinds)
        codes << k.code;
    return codes;
}

} // namespace

// Each test gets a fresh AppFixture from init, and cleanup drops it, so no write carries over into
// the next test.
class TestDocumentKinds : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> m_app;

    // Every DocumentKinds, DbQuery and P8_Lib lookup here is handed this module. It is valid only
    // between init and cleanup.
    Tmodule& m() { return m_app->module(); }

    // Formats each kind as "code name" in the order kinds() returns them. After init this gives "5
    // 신청서", "10 결의서" although 10 was added first, so the expectations rely on kinds() ordering by
    // code.
    QStringList kinds(DocKind kind)
    {
        QStringList out;
        for (const DocumentKinds::Kind& k : DocumentKinds(m(), kind).kinds())
            out << QString::number(k.code) + " " + k.name;
        return out;
    }

private slots:
    // Seeds both lists with the same two kinds, adding code 10 before code 5. The later
    // expectations therefore show the lists ordered by code, not by insertion.
    void init()
    {
        m_app = std::make_unique<AppFixture>();
        for (DocKind kind : {DocKind::Idn, DocKind::Hz}) {
            DocumentKinds list(m(), kind);
            list.add(10, "결의서");
            list.add(5, "신청서");
        }
    }
    void cleanup() { m_app.reset(); }

    // Each case is added once per list, with an "idn: " or "hz: " prefix so row names stay unique.
    // The cases show four rules. Names are trimmed before they are compared (" 신청서 " is taken). A
    // "%" is matched literally ("신%" passes). Code 0 and blank names are refused. Width counts the
    // trimmed name.
    void addChecks_data()
    {
        QTest::addColumn<DocKind>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refusedIt");
        for (DocKind kind : {DocKind::Idn, DocKind::Hz}) {
            const char* k = kind == DocKind::Idn ? "idn: " : "hz: ";
            QTest::addRow("%scode 0", k) << kind << 0 << "표지" << true;
            QTest::addRow("%sblank name", k) << kind << 6 << "  " << true;
            QTest::addRow("%scode taken", k) << kind << 5 << "표지" << true;
            QTest::addRow("%sname taken", k) << kind << 6 << "신청서" << true;
            QTest::addRow("%sname taken, blanks around it", k) << kind << 6 << " 신청서 " << true;
            QTest::addRow("%sa wildcard matches only itself", k) << kind << 6 << "신%" << false;
            QTest::addRow("%snew", k) << kind << 6 << "표지" << false;
            // The name's width counts in bytes of the old code page, two per syllable.
            const int syllables = VolumeKind::of(kind).kindNameBytes / 2;
            // Worked example: a width of 50 bytes gives 25 syllables. Then 25 syllables pass, 26
            // are refused, and 25 with blanks around them still pass, because the blanks are
            // trimmed before the width is measured.
            QTest::addRow("%sname as wide as the list allows", k) << kind << 6 << QString(syllables, u'가') << false;
            QTest::addRow("%sname one syllable wider", k) << kind << 6 << QString(syllables + 1, u'가') << true;
            QTest::addRow("%sblanks around a full name", k) << kind << 6 << " " + QString(syllables, u'가') + " "
                                                           << false;
        }
    }

    // Both sides go through describe(), so the message, the field and the selection flag must all
    // match. A passing check must equal a default CheckResult.
    void addChecks()
    {
        QFETCH(DocKind, kind);
        QFETCH(int, code);
        QFETCH(QString, name);
        QFETCH(bool, refusedIt);
        QCOMPARE(describe(DocumentKinds(m(), kind).checkAdd(code, name)),
                 describe(refusedIt ? refused(kTakenOrWrong, true) : CheckResult()));
    }

    // checkRename gets the selected code "5" as text, the code box's text and the name. "05" is
    // refused as a code change, so the code is compared as text, not as a number. "7" with a taken
    // name gets kCodeFixed, so the code is checked before the name. An unchanged name is refused
    // too.
    void renameChecks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<CheckResult>("want");
        // The selected row is 5 신청서.
        QTest::newRow("another code, before the name") << "7" << "신청서" << refused(kCodeFixed, false);
        QTest::newRow("the same code spelt otherwise") << "05" << "서류" << refused(kCodeFixed, false);
        QTest::newRow("its own name") << "5" << "신청서" << refused(kTakenOrWrong, true);
        QTest::newRow("another kind's name") << "5" << " 결의서" << refused(kTakenOrWrong, true);
        QTest::newRow("blanks") << "5" << "   " << refused(kTakenOrWrong, true);
        QTest::newRow("new name") << "5" << "토지이동신청서" << CheckResult();
        // 51 syllables are 102 bytes at two bytes a syllable, which is more than the Idn list
        // takes.
        QTest::newRow("51 syllables") << "5" << QString(51, u'가') << refused(kTakenOrWrong, true);
    }

    void renameChecks()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(CheckResult, want);
        // Every case runs against the Idn list with row 5 (신청서) as the selected row.
        QCOMPARE(describe(DocumentKinds(m(), DocKind::Idn).checkRename("5", code, name)), describe(want));
    }

    // A kind that pages use can be deleted; the lookups then show their default text. Replotting
    // plan kinds are never deleted.
    void deleting()
    {
        DocumentKinds idn(m(), DocKind::Idn);
        // rename trims the blanks: the lookup then returns the name without them.
        idn.rename(5, " 토지이동신청서 ");
        QCOMPARE(P8_Lib::IdnKindName(m(), 5), QString("토지이동신청서"));
        idn.remove(5);
        // Once code 5 is removed, IdnKindName falls back to the text 자료없음 for that code.
        QCOMPARE(P8_Lib::IdnKindName(m(), 5), QString("자료없음"));
        // Removing from the Hz list throws, and the two seeded Hz kinds stay as they were.
        QVERIFY_THROWS_EXCEPTION(AppError, DocumentKinds(m(), DocKind::Hz).remove(5));
        QCOMPARE(kinds(DocKind::Hz), (QStringList{"5 신청서", "10 결의서"}));
        // Only Idn and Hz have lists, so constructing a list for DocKind::Ck throws.
        QVERIFY_THROWS_EXCEPTION(AppError, DocumentKinds(m(), DocKind::Ck));
    }

    // A name wider than the list allows is never written, whoever calls the writes.
    void tooWideNamesAreNotWritten()
    {
        // add and rename refuse a wide name on their own, without checkAdd being called first.
        for (DocKind kind : {DocKind::Idn, DocKind::Hz}) {
            DocumentKinds list(m(), kind);
            const QString wide(list.nameBytes() / 2 + 1, u'가');
            QVERIFY_THROWS_EXCEPTION(AppError, list.add(7, wide));
            QVERIFY_THROWS_EXCEPTION(AppError, list.rename(5, wide));
            try {
                // One byte over the limit: "x" takes one byte and each syllable takes two, so the
                // width is one plus the full syllable width. The thrown AppError carries
                // kTakenOrWrong.
                list.add(7, "x" + QString(list.nameBytes() / 2, u'가'));
                QFAIL("one byte too wide was written");
            } catch (const AppError& e) {
                QCOMPARE(e.message(), kTakenOrWrong);
            }
            // Nothing was written: each list still holds exactly the two seeded kinds.
            QCOMPARE(kinds(kind), (QStringList{"5 신청서", "10 결의서"}));
        }
    }

    // The page windows offer the kinds by name, the codes only ordering equal names.
    void namesForThePageWindows()
    {
        // kindsByName orders by name, so 결의서 (code 10) comes before 신청서 (code 5).
        QCOMPARE(namesOf(DocumentKinds(m(), DocKind::Hz).kindsByName()), (QStringList{"결의서", "신청서"}));
        // These rows go straight into c_idngubun through SQL, not through DocumentKinds, and two
        // of them share the name 합병 (codes 4 and 1).
        for (const auto& [code, name] : {std::pair{4, "합병"}, std::pair{2, "분할"}, std::pair{1, "합병"}}) {
            DbQuery q(m(), "ExeQuery");
            q.setSql({"insert into c_idngubun (xcode, xname)", " values (:aa, :bb)"});
            q.bind(":aa", code);
            q.bind(":bb", QString(name));
            q.execute();
        }
        // changeTypesByName orders by name and then by code: 분할 2, 합병 1, 합병 4.
        const QList<DocumentKinds::Kind> changes = DocumentKinds::changeTypesByName(m());
        QCOMPARE(namesOf(changes), (QStringList{"분할", "합병", "합병"}));
        // Two change types share a name: only the code each keeps tells them apart.
        QCOMPARE(codesOf(changes), (QList<int>{2, 1, 4}));
    }

    void changeResolutionWindow()
    {
        // openActive shows the window as the active one, which the focus checks below depend on.
        // The grid lists rows by code, so cells (0,0) and (1,0) join to "5" + "10". The code box
        // starts at "0" and focus starts in the name box.
        auto w = openActive<Tidn_kind>(m());
        auto* pgrid = child<CodeGrid>(w.get(), "pgrid");
        auto* zcode = child<QLineEdit>(w.get(), "zcode");
        auto* zname = child<QLineEdit>(w.get(), "zname");
        auto* add = child<QPushButton>(w.get(), "suiButton14");
        QCOMPARE(w->windowTitle(), QString("이동결의서 문서 종류 관리"));
        QCOMPARE(pgrid->cell(0, 0) + pgrid->cell(1, 0), QString("510"));
        QCOMPARE(zcode->text(), QString("0"));
        QCOMPARE(QApplication::focusWidget(), zname);

        // Digits only; an emptied box counts as 0.
        zcode->setFocus();
        // The selection makes the typed text replace "0". The box drops the letter because it
        // takes digits only.
        zcode->selectAll();
        typeText(zcode, "7a");
        QCOMPARE(zcode->text(), QString("7"));
        // Backspace empties the box, and Return turns the empty box back into "0" and moves focus
        // to the name box.
        QTest::keyClick(zcode, Qt::Key_Backspace);
        QTest::keyClick(zcode, Qt::Key_Return);
        QCOMPARE(zcode->text(), QString("0"));
        QCOMPARE(QApplication::focusWidget(), zname);

        typeText(zname, "  ");   // blanks are refused, not ignored
        // Return in the name box moves focus to the add button.
        QTest::keyClick(zname, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), add);
        zcode->setText("6");
        // Code 6 with a blank name is refused with kTakenOrWrong. Because that refusal selects its
        // field, the code box text "6" ends up selected.
        add->click();
        QCOMPARE(m_app->dialogs()->texts(), QStringList{kTakenOrWrong});
        QCOMPARE(zcode->selectedText(), QString("6"));

        // The dialog record is cleared so the next comparison sees only this add. The one queued
        // answer accepts the confirmation question.
        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        zname->setText(" 서류표지 ");
        add->click();
        // The question comes first, then the completion message. The name is stored trimmed as
        // 서류표지, and the boxes reset to "0" and empty with focus back in the name box.
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 문서명을 등록하겠습니까?", "등록이 완료되었습니다."}));
        QCOMPARE(kinds(DocKind::Idn), (QStringList{"5 신청서", "6 서류표지", "10 결의서"}));
        QCOMPARE(zcode->text(), QString("0"));
        QVERIFY(zname->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), zname);

        // Renaming keeps the code.
        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        // Rows are now 5, 6, 10, so row 2 is 10 결의서. Selecting it fills both boxes, and
        // suiButton15 then renames it.
        pgrid->setCurrentCell(2, 1);
        QCOMPARE(zcode->text() + zname->text(), QString("10결의서"));
        zname->setText("결의서 사본");
        child<QPushButton>(w.get(), "suiButton15")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 문서명을 수정하겠습니까?", "수정이 완료되었습니다."}));
        QCOMPARE(kinds(DocKind::Idn).last(), QString("10 결의서 사본"));

        // Deleting takes the selected row, whatever the code box shows meanwhile.
        m_app->dialogs()->shown.clear();
        m_app->dialogs()->answers = {true};
        // Row 1 is 6 서류표지. Code 5 is typed into the box, yet the delete removes code 6.
        pgrid->setCurrentCell(1, 1);
        zcode->setText("5");
        child<QPushButton>(w.get(), "suiButton3")->click();
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"선택한 문서명을 삭제하겠습니까?", "삭제가 완료되었습니다."}));
        QCOMPARE(kinds(DocKind::Idn), (QStringList{"5 신청서", "10 결의서 사본"}));
        // The grid is reloaded after the delete and holds the two remaining rows.
        QCOMPARE(pgrid->dataRowCount(), 2);

        // No row selected since the reload: nothing happens.
        m_app->dialogs()->shown.clear();
        // The reload leaves no row selected, so delete and rename show no dialog at all.
        child<QPushButton>(w.get(), "suiButton3")->click();
        child<QPushButton>(w.get(), "suiButton15")->click();
        QVERIFY(m_app->dialogs()->shown.isEmpty());
    }

    void replottingPlanWindow()
    {
        auto w = openActive<Thz_kind>(m());
        auto* zname = child<QLineEdit>(w.get(), "zname");
        QCOMPARE(w->windowTitle(), QString("환지계획서 문서 종류 관리"));
        // The delete button is disabled for replotting plans, in line with DocumentKinds refusing
        // to remove Hz kinds.
        QVERIFY(!child<QPushButton>(w.get(), "suiButton3")->isEnabled());
        // 26 syllables are typed but the box keeps only 25, so the box itself enforces the width.
        typeText(zname, QString(26, QChar(u'가')));   // 25 syllables fit
        QCOMPARE(zname->text().size(), 25);

        m_app->dialogs()->answers = {true};
        zname->setText("환지계획서");
        child<QLineEdit>(w.get(), "zcode")->setText("2");
        child<QPushButton>(w.get(), "suiButton14")->click();
        // This window's question names 종목 where the change-resolution window names 문서명.
        QCOMPARE(m_app->dialogs()->texts(), (QStringList{"입력한 종목을 등록하겠습니까?", "등록이 완료되었습니다."}));
        QCOMPARE(P8_Lib::HzKindCode(m(), "환지계획서"), 2);
        // Writing to the Hz list leaves the Idn list at its two seeded kinds.
        QCOMPARE(kinds(DocKind::Idn).size(), 2);
    }

    // The officer opens both lists from the main window.
    void firstUseFromTheMainWindow()
    {
        // Logs in through the fixture and shows the main window, which opens both lists through
        // its menu handlers.
        auto main = m_app->startAs("admin", "s3cret!");
        main->show();
        // Each handler name opens one list window. While that window is open the main window is
        // disabled.
        for (const auto& [handler, table] : {std::pair{"N50Click", DocKind::Idn}, std::pair{"N45Click", DocKind::Hz}}) {
            QPointer<QWidget> w = main->openChild(handler);
            QVERIFY(w);
            QVERIFY(!main->isEnabled());
            child<QLineEdit>(w, "zcode")->setText("1");
            child<QLineEdit>(w, "zname")->setText("표지");
            m_app->dialogs()->answers = {true};
            child<QPushButton>(w, "suiButton14")->click();
            // Code 1 sorts before 5 and 10, so the new kind comes first.
            QCOMPARE(kinds(table).first(), QString("1 표지"));
            child<QPushButton>(w, "suiButton4")->click();
            // suiButton4 closes the window. Posted deferred deletes are processed so the QPointer
            // can be seen as null and the main window enabled again.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(w.isNull() && main->isEnabled());
        }
        main->close();
    }
};

NURI_DB_TEST_MAIN(TestDocumentKinds)
#include "tstdb_documentkinds.moc"
