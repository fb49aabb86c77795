/*
 * Tests the registration window's checks and helpers as plain functions. These are the add-lot,
 * drawing, book, index sheet and pick checks, each returning an empty CheckResult or a Refusal of
 * message, focus field and select flag, plus the standby file name parser, the era year conversion
 * and the lot list key. The data-driven tests put whole CheckResult and Bundle values into the
 * QTest table, which is why both are declared as metatypes. Many rows spoil two inputs at once, so
 * the expected refusal pins the order in which a check tests its conditions.
 */
#include "drawings/drawingentry.h"
#include "platform/dberror.h"

#include <QtTest>

using namespace DrawingEntry;

Q_DECLARE_METATYPE(CheckResult)
Q_DECLARE_METATYPE(Bundle)

namespace {
// Builds an expected refusal; select defaults to false because most refusals only focus their
// field.
CheckResult refusal(const QString& message, const QString& field, bool select = false)
{
    return Refusal{message, field, select};
}
}

class TestDrawingEntry : public QObject {
    Q_OBJECT
private slots:
    void addLot_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("village");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<CheckResult>("expected");
        // A missing file is refused before anything else, even though the numbers are bad and the
        // lot is listed.
        QTest::newRow("no file first") << false << "" << "x" << "y" << true
                                       << refusal("도면을 선택하십시오!", "suiButton7");
        // An empty village and an empty main number share the same refusal and field.
        QTest::newRow("no village") << true << "" << "1" << "" << false
                                    << refusal("주소를 입력하십시오!", "xjuso1");
        QTest::newRow("no main") << true << "중앙리" << "" << "" << false
                                 << refusal("주소를 입력하십시오!", "xjuso1");
        // A non-numeric number is refused before the listed flag is looked at, and its text is
        // selected.
        QTest::newRow("main not digits") << true << "중앙리" << "1a" << "b" << true
                                         << refusal("본번이 숫자가 아닙니다! 확인하십시오.", "xjuso3", true);
        QTest::newRow("sub not digits") << true << "중앙리" << "1" << "b" << true
                                        << refusal("부번이 숫자가 아닙니다! 확인하십시오.", "xjuso4", true);
        // Valid numbers that are already listed are refused with focus on the main number and no
        // selection.
        QTest::newRow("listed") << true << "중앙리" << "1" << "2" << true
                                << refusal("이미 추가된 지번입니다! 확인하십시오.", "xjuso3");
        QTest::newRow("fine") << true << "중앙리" << "1" << "" << false << CheckResult();
    }
    void addLot()
    {
        QFETCH(bool, picked);
        QFETCH(QString, village);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(bool, listed);
        QFETCH(CheckResult, expected);
        QCOMPARE(addLotCheck(picked, village, main, sub, listed), expected);
    }

    void registerDrawing_data()
    {
        QTest::addColumn<Bundle>("bundle");
        QTest::addColumn<CheckResult>("expected");
        // The good bundle passes every check. Each row copies it through with() and often spoils a
        // second, later-checked input as well, so the refusal shows which condition comes first.
        const Bundle good{true, 2, "1985", false, 1, false};
        auto with = [&](auto change) { Bundle b = good; change(b); return b; };
        QTest::newRow("no file") << with([](Bundle& b) { b.filePicked = false; b.lotCount = 0; })
                                 << refusal("도면을 선택하십시오!", "suiButton7");
        // No lot at all outranks a malformed year.
        QTest::newRow("no lot") << with([](Bundle& b) { b.lotCount = 0; b.year = "x"; })
                                << refusal("하나 이상의 지번이 마킹되어야 합니다! 확인하십시오.", "xjuso3");
        const CheckResult badYear = refusal("도면 연도의 형식이 잘못 입력되었습니다! 확인하십시오.", "mdate", true);
        // A year of 0 together with an unmarked lot still gets the year refusal, so the year is
        // tested before the markers.
        QTest::newRow("year 0") << with([](Bundle& b) { b.year = "0"; b.unmarkedLot = true; }) << badYear;
        // With 2012 passed as the current year, accepted years run from 1000 to 2012. 0999 and
        // 2013 fall outside, and text or an empty year fail as well.
        QTest::newRow("year 999") << with([](Bundle& b) { b.year = "0999"; }) << badYear;
        QTest::newRow("year next") << with([](Bundle& b) { b.year = "2013"; }) << badYear;
        QTest::newRow("year text") << with([](Bundle& b) { b.year = "19a5"; }) << badYear;
        QTest::newRow("year empty") << with([](Bundle& b) { b.year = ""; }) << badYear;
        // Unmarked lots are refused before a missing kind.
        QTest::newRow("unmarked") << with([](Bundle& b) { b.unmarkedLot = true; b.kindCode = 0; })
                                  << refusal("마킹되지 않은 지번이 존재합니다! 확인하십시오.", "xjuso3");
        // A missing kind is refused before an unknown category.
        QTest::newRow("kind") << with([](Bundle& b) { b.kindCode = 0; b.unknownCategory = true; })
                              << refusal("종목을 선택하십시오!", "mxkind");
        QTest::newRow("category") << with([](Bundle& b) { b.unknownCategory = true; })
                                  << refusal("지목을 선택하십시오!", "zimok");
        QTest::newRow("year 1000") << with([](Bundle& b) { b.year = "1000"; }) << CheckResult();
        QTest::newRow("this year") << with([](Bundle& b) { b.year = "2012"; }) << CheckResult();
    }
    void registerDrawing()
    {
        QFETCH(Bundle, bundle);
        QFETCH(CheckResult, expected);
        // The current year is passed in as 2012, so the year bounds do not depend on the clock.
        QCOMPARE(registerDrawingCheck(bundle, 2012), expected);
    }

    void registerBook()
    {
        Bundle b{true, 0, "1985", true, 1, false};
        // With no lot a book gets its own message. With one lot it passes even though its fourth
        // field is set.
        QCOMPARE(registerBookCheck(b, 2012), refusal("하나 이상의 지번을 추가하십시오! 확인하십시오.", "xjuso3"));
        b.lotCount = 1;
        QCOMPARE(registerBookCheck(b, 2012), CheckResult());   // books have no markers
    }

    void indexSheet()
    {
        // Without a picked file the refusal points at suiButton17. Volume "0" counts as missing
        // and selects idxno.
        QCOMPARE(indexSheetCheck(false, "0"), refusal("도면을 선택하십시오!", "suiButton17"));
        QCOMPARE(indexSheetCheck(true, "0"), refusal("권 번호가 입력되지 않았습니다.! 확인하십시오.", "idxno", true));
        QCOMPARE(indexSheetCheck(true, "12"), CheckResult());
    }

    void picks()
    {
        // Picking a drawing is refused while a registration is under way. Picking an attachment is
        // refused when its argument is false and allowed when it is true.
        QCOMPARE(pickDrawingCheck(true),
                 refusal("이미 등록 중입니다! 신규 버튼을 누르고 이미지를 선택하십시오.", "xjuso3"));
        QCOMPARE(pickDrawingCheck(false), CheckResult());
        QCOMPARE(pickAttachmentCheck(false)->message, QString("지번 마킹을 종료 후 추가하십시오!"));
        QCOMPARE(pickAttachmentCheck(true), CheckResult());
    }

    void standbyFileNames()
    {
        // The volume is the text before the first underscore, and the year is the four characters
        // after it. "12_85.jpg" therefore yields "85.j", and a name without an underscore yields
        // empty strings.
        QCOMPARE(ParseStandbyFileName("12_1985_7.jpg", NamePart::Volume), QString("12"));
        QCOMPARE(ParseStandbyFileName("12_1985_7.jpg", NamePart::Year), QString("1985"));
        QCOMPARE(ParseStandbyFileName("12_85.jpg", NamePart::Year), QString("85.j"));
        QCOMPARE(ParseStandbyFileName("scan.jpg", NamePart::Volume), QString());
        QCOMPARE(ParseStandbyFileName("scan.jpg", NamePart::Year), QString());
    }

    void eras()
    {
        // There are seven eras, indexed 0 to 6. Indexes 0 to 5 are checked at year 1 against their
        // start years, and index 6 at year 4300, which gives 1967.
        QCOMPARE(eraNames().size(), 7);
        QCOMPARE(ConvertEraYear(6, 4300), 1967);
        QCOMPARE(ConvertEraYear(0, 1), 1392);
        QCOMPARE(ConvertEraYear(1, 1), 1868);
        QCOMPARE(ConvertEraYear(2, 1), 1907);
        QCOMPARE(ConvertEraYear(3, 1), 1897);
        QCOMPARE(ConvertEraYear(4, 1), 1912);
        QCOMPARE(ConvertEraYear(5, 1), 1926);
    }

    void listKey()
    {
        // The key must differ when only the category differs, and when digits move between main
        // and sub (1 and 23 against 12 and 3), so joining the parts with no separator would not
        // do.
        QVERIFY(lotListKey("가", "나", "토지", "1", "2", "대") != lotListKey("가", "나", "토지", "1", "2", "전"));
        QVERIFY(lotListKey("가", "나", "토지", "1", "23", "대") != lotListKey("가", "나", "토지", "12", "3", "대"));
    }
};

QTEST_MAIN(TestDrawingEntry)
#include "tst_drawingentry.moc"
