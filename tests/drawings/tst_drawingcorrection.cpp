/*
 * Tests the validation checks of the correction windows on plain values, with no window or
 * archive. Each check returns an empty CheckResult when the input passes, or a Refusal carrying
 * the message to show, the name of the field to focus and a select flag. The data-driven search
 * test fixes the village, the region code and the year range's end at 2000. It varies only the
 * kind, the tab, the lot numbers, the range flag, the start year and the file name. The other two
 * tests call the lot entry, delete, batch, modify and index search checks directly, each with a
 * failing and a passing case.
 */
#include "drawings/drawingcorrection.h"

#include <QtTest>

using namespace DrawingCorrection;

Q_DECLARE_METATYPE(CheckResult)

class TestDrawingCorrectionChecks : public QObject {
    Q_OBJECT

private slots:
    void searchChecks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("range");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");

        // The enums go into the table as ints because the columns are declared int; searchChecks
        // casts them back to DrawingKind and SearchTab.
        const int ck = int(DrawingKind::Ck), mz = int(DrawingKind::Mz);
        const int lot = int(SearchTab::Lot), kind = int(SearchTab::Kind), file = int(SearchTab::FileName);
        // An empty expected message and field mean the check passes, since the test compares an
        // empty QString whenever the result holds no refusal.
        QTest::newRow("no main") << ck << lot << "" << "" << false << "1990" << "" << "주소를 입력하십시오!" << "xjuso1";
        QTest::newRow("main letters") << ck << lot << "1a" << "" << false << "1990" << ""
                                      << "본번이 숫자가 아닙니다! 확인하십시오." << "xjuso3";
        QTest::newRow("sub letters") << ck << lot << "1" << "b" << false << "1990" << ""
                                     << "부번이 숫자가 아닙니다! 확인하십시오." << "xjuso4";
        // A sub number of "0" is taken as no sub number rather than refused, so this row passes.
        QTest::newRow("sub zero is none") << ck << lot << "1" << "0" << false << "1990" << "" << "" << "";
        // On the kind tab a search with the range switched off is refused and points at the start
        // year field fdate.
        QTest::newRow("kind without range") << ck << kind << "" << "" << false << "1990" << ""
                                            << "대량의 정보 검색입니다. 연도 범위를 지정하십시오." << "fdate";
        QTest::newRow("no file name") << ck << file << "" << "" << false << "1990" << ""
                                      << "등록된 파일명을 입력하십시오!" << "finddate";
        // With the range on, a start of 2001 against the fixed end of 2000 is refused on fdate.
        QTest::newRow("years reversed") << ck << kind << "" << "" << true << "2001" << ""
                                        << "시작 연도가 범위 연도보다 큽니다! 확인하십시오." << "fdate";
        // Books check the year order before the numbers.
        QTest::newRow("book: years first") << mz << lot << "1a" << "" << true << "2001" << ""
                                           << "시작 연도가 범위 연도보다 큽니다! 확인하십시오." << "fdate";
        // This is the same input as the book row above, but for drawings the bad main number wins
        // over the reversed years, so the order of the checks depends on the kind.
        QTest::newRow("drawing: numbers first") << ck << lot << "1a" << "" << true << "2001" << ""
                                                << "본번이 숫자가 아닙니다! 확인하십시오." << "xjuso3";
    }

    void searchChecks()
    {
        QFETCH(int, kind);
        QFETCH(int, tab);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(bool, range);
        QFETCH(QString, from);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        QFETCH(QString, field);
        // The village, region and forest flag stay fixed, and the end year is always 2000, so the
        // from column alone decides the year order check.
        const CheckResult r = searchCheck(DrawingKind(kind), SearchTab(tab), LotQuery{"중앙리", "41001", false, main, sub},
                                          YearRange{range, from, "2000"}, fileName);
        // A CheckResult without a refusal tests false, so a passing check is compared as an empty
        // message and an empty field.
        QCOMPARE(r ? r->message : QString(), message);
        QCOMPARE(r ? r->field : QString(), field);
    }

    void lotEntryChecks()
    {
        // Builds an entry in region 41001, not forest, at coordinates 0,0, so that only the
        // village, the numbers and the category vary.
        const auto entry = [](QString village, QString main, QString sub, QString zimok) {
            return LotEntry{village, DrawingRecords::Lot{"41001", false, main, sub, zimok, 0, 0}};
        };
        QCOMPARE(lotEntryCheck(DrawingKind::Ck, true, entry("", "1", "", "08"), false)->message,
                 QString("주소를 선택하십시오!"));
        // For books the second argument changes which refusal an empty main number gets, as this
        // call and the next show.
        QCOMPARE(lotEntryCheck(DrawingKind::Mz, true, entry("중앙리", "", "", "08"), false)->message,
                 QString("주소를 입력하십시오!"));
        QCOMPARE(lotEntryCheck(DrawingKind::Mz, false, entry("중앙리", "", "", "08"), false)->message,
                 QString("주소를 선택하십시오!"));
        QCOMPARE(lotEntryCheck(DrawingKind::Ck, true, entry("중앙리", "1", "x", "08"), false)->field,
                 QString("rexjuso4"));
        // The category code "00" counts as no category chosen.
        QCOMPARE(lotEntryCheck(DrawingKind::Ck, true, entry("중앙리", "1", "", "00"), false)->message,
                 QString("지목을 선택하십시오!"));
        // When the last argument reports the lot as listed, the entry is refused with rexjuso3
        // focused and nothing selected. The same entry passes when it is not listed, so sub "0"
        // alone is not a fault.
        QCOMPARE(*lotEntryCheck(DrawingKind::Ck, true, entry("중앙리", "1", "0", "08"), true),
                 (Refusal{"이미 추가된 지번입니다! 확인하십시오.", "rexjuso3", false}));
        QVERIFY(!lotEntryCheck(DrawingKind::Ck, true, entry("중앙리", "1", "0", "08"), false));
    }

    void documentChecks()
    {
        // A delete is refused while only one lot is left; with two it is allowed.
        QCOMPARE(deleteLotCheck(1)->message, QString("한개 이상의 지번은 존재해야 합니다! 복구를 선택하여 다시 입력하십시오."));
        QVERIFY(!deleteLotCheck(2));
        QCOMPARE(batchCheck("")->message, QString("지역을 선택하십시오!"));
        // A non-numeric year is refused with the mdate text selected, and kind 0 counts as no kind
        // chosen.
        QCOMPARE(*modifyCheck("19a5", 2),
                 (Refusal{"수정할 연도의 형식이 잘못 입력되었습니다! 확인하십시오.", "mdate", true}));
        QCOMPARE(modifyCheck("1985", 0)->message, QString("종목을 선택하십시오!"));
        QVERIFY(!modifyCheck("1985", 2));
        // Volume "0" counts as not entered, while "12" passes.
        QCOMPARE(indexSearchCheck("0")->message, QString("권 번호가 입력되지 않았습니다.! 확인하십시오."));
        QVERIFY(!indexSearchCheck("12"));
    }
};

QTEST_MAIN(TestDrawingCorrectionChecks)
#include "tst_drawingcorrection.moc"
