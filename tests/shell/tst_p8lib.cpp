// The shared conversions, entry checks, random numbers and file size (no database).
#include "platform/dberror.h"
#include "shell/p8_lib.h"

#include <QDate>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace P8_Lib;

// Routines that depend on the current year take it here as a second argument fixed at 2012, so the
// data rows hold whatever the clock says; yearChecksFollowTheClock covers the one-argument forms.
class TstP8Lib : public QObject {
    Q_OBJECT
private slots:
    void textConversions_data();
    void textConversions();
    void scalesAndRoles();
    void hasNonDigit_data();
    void hasNonDigit();
    void yearChecks_data();
    void yearChecks();
    void yearChecksFollowTheClock();
    void dashedDate_data();
    void dashedDate();
    void nonDigitPiecesThrow();
    void randomSequence();
    void randomOfDigitsStaysInRange();
    void randomRefusesEndlessDraws();
    void fileSize();
};

void TstP8Lib::textConversions_data()
{
    QTest::addColumn<QString>("fn");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // Each row names its routine by a string, which textConversions looks up in a map, so one test
    // body serves every conversion.
    const auto row = [](const char* name, const char* fn, const QString& in, const QString& out) {
        QTest::newRow(name) << QString(fn) << in << out;
    };
    // DateToKoreanText drops a leading zero of month and day (20120105 gives month 1, day 5) but
    // keeps 10; 00000000 and any length other than 8 give empty text.
    row("korean: small month and day", "DateToKoreanText", "20120105", "2012년 1월 5일");
    row("korean: tenth and October keep their zero", "DateToKoreanText", "20121010", "2012년 10월 10일");
    row("korean: October first", "DateToKoreanText", "20121001", "2012년 10월 1일");
    row("korean: no date", "DateToKoreanText", "00000000", "");
    row("korean: empty", "DateToKoreanText", "", "");
    row("korean: short", "DateToKoreanText", "2012015", "");
    row("korean: long", "DateToKoreanText", "201201050", "");
    row("dashed: date", "CompactDateToDashed", "20120105", "2012-01-05");
    row("dashed: no date", "CompactDateToDashed", "00000000", "");
    row("dashed: empty", "CompactDateToDashed", "", "");
    row("dashed: short", "CompactDateToDashed", "2012015", "");
    // DashedDateToCompact wants exactly 10 characters: 2012-1-05 has 9 and 2012-01-055 has 11, and
    // both give empty text, while 0000-00-00 passes through as 00000000.
    row("compact: date", "DashedDateToCompact", "2012-01-05", "20120105");
    row("compact: masked no date", "DashedDateToCompact", "0000-00-00", "00000000");
    row("compact: short", "DashedDateToCompact", "2012-1-05", "");
    row("compact: long", "DashedDateToCompact", "2012-01-055", "");
    row("compact: empty", "DashedDateToCompact", "", "");
    // FormatResidentNo accepts only 13 characters and splits them 6 + 7 with a dash;
    // UnformatResidentNo gives empty text for the undashed 13-character form.
    row("resident: format", "FormatResidentNo", "8001011234567", "800101-1234567");
    row("resident: format 12", "FormatResidentNo", "800101123456", "");
    row("resident: format 14", "FormatResidentNo", "80010112345678", "");
    row("resident: unformat", "UnformatResidentNo", "800101-1234567", "8001011234567");
    row("resident: unformat 13", "UnformatResidentNo", "8001011234567", "");
    row("resident: unformat empty", "UnformatResidentNo", "", "");
    row("commas", "StripCommas", "1,234,567", "1234567");
    row("commas: none", "StripCommas", "", "");
    row("backslash: added", "AddTrailingBackslash", "D:\\scan", "D:\\scan\\");
    row("backslash: kept", "AddTrailingBackslash", "D:\\scan\\", "D:\\scan\\");
    // An empty path still gets the backslash, giving a lone backslash.
    row("backslash: empty", "AddTrailingBackslash", "", "\\");
}

void TstP8Lib::textConversions()
{
    // Being static, the map is built once for all rows; std::function gives each free function the
    // same QString(const QString&) shape.
    static const QMap<QString, std::function<QString(const QString&)>> fns{
        {"DateToKoreanText", DateToKoreanText},       {"CompactDateToDashed", CompactDateToDashed},
        {"DashedDateToCompact", DashedDateToCompact}, {"FormatResidentNo", FormatResidentNo},
        {"UnformatResidentNo", UnformatResidentNo},   {"StripCommas", StripCommas},
        {"AddTrailingBackslash", AddTrailingBackslash}};
    QFETCH(QString, fn);
    QFETCH(QString, in);
    QFETCH(QString, out);
    // Checking the name first makes a misspelt row fail here instead of calling an empty function
    // taken from the map.
    QVERIFY(fns.contains(fn));
    QCOMPARE(fns[fn](in), out);
}

void TstP8Lib::scalesAndRoles()
{
    const QStringList scales{"0", "1/500", "1/600", "1/1000", "1/1200", "1/2400", "1/3000", "1/6000"};
    for (int i = 0; i < scales.size(); ++i) {
        QCOMPARE(ScaleText(i), scales[i]);
        QCOMPARE(ScaleIndex(scales[i]), i);
    }
    // Indexes outside 0 to 7 give empty text, and any text not in the table, including empty text,
    // maps back to index 0.
    QCOMPARE(ScaleText(8), QString());
    QCOMPARE(ScaleText(-1), QString());
    QCOMPARE(ScaleIndex("1/700"), 0);
    QCOMPARE(ScaleIndex(""), 0);

    const QStringList roles{"담당관리자", "일반관리자", "일반사용자"};
    for (int i = 0; i < roles.size(); ++i) {
        QCOMPARE(RoleName(i), roles[i]);
        QCOMPARE(RoleOfName(roles[i]), i);
    }
    // Role numbers outside 0 to 2 give one fixed text, and an unknown or empty name maps to 100.
    QCOMPARE(RoleName(3), QString("자료없음"));
    QCOMPARE(RoleName(-1), QString("자료없음"));
    QCOMPARE(RoleOfName("관리자"), 100);
    QCOMPARE(RoleOfName(""), 100);
}

void TstP8Lib::hasNonDigit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bad");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digits") << "0123456789" << false;
    QTest::newRow("letter") << "12a" << true;
    QTest::newRow("minus") << "-1" << true;
    QTest::newRow("blank") << " 1" << true;
    // A full-width digit counts as a non-digit, so only the ASCII characters 0 to 9 pass; empty
    // text has nothing to object to.
    QTest::newRow("full-width digit") << "１" << true;
    QTest::newRow("hangul") << "일" << true;
}

void TstP8Lib::hasNonDigit()
{
    QFETCH(QString, text);
    QFETCH(bool, bad);
    QCOMPARE(HasNonDigit(text), bad);
}

void TstP8Lib::yearChecks_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("bad4");   // IsBadYear4
    QTest::addColumn<bool>("bad");    // IsBadYear
    // The current year is 2012 in every row.
    QTest::newRow("this year") << "2012" << false << false;
    QTest::newRow("next year") << "2013" << true << true;
    QTest::newRow("1000") << "1000" << false << false;
    QTest::newRow("0999") << "0999" << true << true;
    QTest::newRow("999") << "999" << true << true;
    // 02012 separates the two checks: IsBadYear4 refuses it for having five characters, while
    // IsBadYear reads it as 2012 and accepts it.
    QTest::newRow("02012") << "02012" << true << false;
    QTest::newRow("20120") << "20120" << true << true;
    QTest::newRow("no year") << "0000" << true << true;
    QTest::newRow("empty") << "" << true << true;
    // Twenty-two digits are rejected without an exception, though they are too many for an int.
    QTest::newRow("too long for a number") << "9999999999999999999999" << true << true;
    QTest::newRow("short with letter") << "12a" << true << true;   // judged by length, never read
}

void TstP8Lib::yearChecks()
{
    QFETCH(QString, year);
    QFETCH(bool, bad4);
    QFETCH(bool, bad);
    QCOMPARE(IsBadYear4(year, 2012), bad4);
    QCOMPARE(IsBadYear(year, 2012), bad);
}

void TstP8Lib::yearChecksFollowTheClock()
{
    // The one-argument forms use the clock's year: the current year and its last day pass, while
    // the next year and its first day fail.
    const int now = QDate::currentDate().year();
    QVERIFY(!IsBadYear4(QString::number(now)));
    QVERIFY(IsBadYear4(QString::number(now + 1)));
    QVERIFY(!IsBadYear(QString::number(now)));
    QVERIFY(IsBadYear(QString::number(now + 1)));
    QVERIFY(!IsBadDashedDate(QString::number(now) + "-12-31"));
    QVERIFY(IsBadDashedDate(QString::number(now + 1) + "-01-01"));
}

void TstP8Lib::dashedDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("bad");
    // The current year is 2012 in every row.
    QTest::newRow("good") << "2012-01-10" << false;
    // Only the digit pieces are read, so any separator and 31 February pass; the month must be 1
    // to 12 and the day 1 to 31.
    QTest::newRow("separators not tested") << "2012/01/10" << false;
    QTest::newRow("day not tested against month") << "2012-02-31" << false;
    QTest::newRow("month 13") << "2012-13-01" << true;
    QTest::newRow("month 0") << "2012-00-10" << true;
    QTest::newRow("day 0") << "2012-01-00" << true;
    QTest::newRow("day 32") << "2012-01-32" << true;
    QTest::newRow("next year") << "2013-01-01" << true;
    QTest::newRow("year 999") << "0999-01-01" << true;
    QTest::newRow("masked no date") << "0000-00-00" << true;
    // The length is checked: 2012-1-10 has 9 characters instead of 10.
    QTest::newRow("short") << "2012-1-10" << true;
    QTest::newRow("empty") << "" << true;
}

void TstP8Lib::dashedDate()
{
    QFETCH(QString, date);
    QFETCH(bool, bad);
    QCOMPARE(IsBadDashedDate(date, 2012), bad);
}

void TstP8Lib::nonDigitPiecesThrow()
{
    // A piece that is not all digits throws AppError rather than reporting the year bad; a leading
    // blank is enough.
    QVERIFY_THROWS_EXCEPTION(AppError, IsBadYear4("20a2", 2012));
    QVERIFY_THROWS_EXCEPTION(AppError, IsBadYear("abcd", 2012));
    QVERIFY_THROWS_EXCEPTION(AppError, IsBadYear(" 2012", 2012));
    QVERIFY_THROWS_EXCEPTION(AppError, IsBadDashedDate("2012-ab-01", 2012));
    QVERIFY_THROWS_EXCEPTION(AppError, IsBadDashedDate("0999-01-x1", 2012));   // bad year, still read
    try {
        IsBadYear4("20a2", 2012);
        QFAIL("a year with a letter cannot be checked");
    } catch (const AppError& e) {
        QCOMPARE(e.message(), QString("'20a2'은(는) 숫자가 아닙니다."));
    }
}

void TstP8Lib::randomSequence()
{
    // From state 0, state = state * 134775813 + 1 (mod 2^32) and a draw below 100 is (100 * state) >> 32:
    //   state 1          -> 100 / 2^32          = 0
    //   state 134775814  -> 13477581400 / 2^32  = 3
    //   state 3698175007 -> 369817500700 / 2^32 = 86
    //   state 870078620  -> 87007862000 / 2^32  = 20
    //   state 1172187917 -> 117218791700 / 2^32 = 27
    //   state 2884733762 -> 288473376200 / 2^32 = 67
    for (int run = 0; run < 2; ++run) {   // every run of the program draws the same sequence
        // RestartRandom sets the state back to 0, so both runs read the same three numbers.
        RestartRandom();
        QCOMPARE(RandomPositive(100), 3);   // the first draw, 0, is drawn again
        QCOMPARE(RandomPositive(100), 86);
        QCOMPARE(RandomPositive(100), 20);
    }
    RestartRandom();
    QCOMPARE(RandomOfDigits(100, 2), 86);   // 0 and 3 are drawn again
    QCOMPARE(RandomOfDigits(100, 2), 20);
    QCOMPARE(RandomOfDigits(100, 2), 27);
    // One generator serves both routines.
    QCOMPARE(RandomPositive(100), 67);
}

void TstP8Lib::randomOfDigitsStaysInRange()
{
    // With no RestartRandom here, the state carries on from whatever ran before, so only ranges
    // are checked and not values.
    QSet<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = RandomOfDigits(100, 2);
        // Two digits below 100 means 10 to 99; RandomPositive(999) gives 1 to 998, never 0 or the
        // bound itself.
        QVERIFY2(v >= 10 && v <= 99, qPrintable(QString::number(v)));
        seen << v;
        const int p = RandomPositive(999);
        QVERIFY(p >= 1 && p <= 998);
    }
    // Over 2000 draws, more than 80 of the 90 two-digit values must appear, so the draws are not
    // confined to a narrow band.
    QVERIFY(seen.size() > 80);
    QCOMPARE(RandomOfDigits(11, 2), 10);   // the only two-digit number below 11
}

void TstP8Lib::randomRefusesEndlessDraws()
{
    // Each bound here leaves no value the routine would accept (RandomPositive(1) could only draw
    // 0), so it throws AppError instead of drawing forever.
    QVERIFY_THROWS_EXCEPTION(AppError, RandomPositive(1));
    QVERIFY_THROWS_EXCEPTION(AppError, RandomPositive(0));
    QVERIFY_THROWS_EXCEPTION(AppError, RandomOfDigits(10, 2));
    QVERIFY_THROWS_EXCEPTION(AppError, RandomOfDigits(100, 3));
    QVERIFY_THROWS_EXCEPTION(AppError, RandomOfDigits(100, 0));
    QVERIFY_THROWS_EXCEPTION(AppError, RandomOfDigits(1, 1));
}

void TstP8Lib::fileSize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("page.jpg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 1048577 bytes is one past 1 MiB, so any rounding to whole units would show in the
    // comparison.
    f.write(QByteArray(1048577, 'x'));
    f.close();
    QCOMPARE(FileSizeOf(path), qint64(1048577));

    // A read-only file is only measured, never opened for writing.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QCOMPARE(FileSizeOf(path), qint64(1048577));

    const QString empty = dir.filePath("empty.jpg");
    // Opening a temporary QFile for writing creates the empty file, which is closed when the
    // temporary is destroyed at the end of the statement.
    QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
    QCOMPARE(FileSizeOf(empty), qint64(0));

    const QString missing = dir.filePath("missing.jpg");
    try {
        FileSizeOf(missing);
        QFAIL("a missing file has no size");
    } catch (const AppError& e) {
        // The message is a fixed line, a newline, then the full path.
        QCOMPARE(e.message(), "파일을 찾을 수 없습니다.\n" + missing);
    }
    // A directory exists but is not a file, and it also throws AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, FileSizeOf(dir.path()));
}

QTEST_MAIN(TstP8Lib)
#include "tst_p8lib.moc"
