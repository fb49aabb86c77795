/*
 * Checks LotNumbers' stepping of lot-number text: stepping down from "", "0" or "1" gives empty,
 * incremented treats "" as zero and drops leading zeros ("009" gives "10"), and text that is not
 * digits throws AppError.
 */
#include "lots/lotnumbers.h"
#include "platform/dberror.h"

#include <QtTest>

using namespace LotNumbers;

class TestLotNumbers : public QObject {
    Q_OBJECT

private slots:
    void stepsDown()
    {
        QCOMPARE(decremented(""), QString());
        QCOMPARE(decremented("0"), QString());
        QCOMPARE(decremented("1"), QString());
        QCOMPARE(decremented("12"), QString("11"));
        QVERIFY_THROWS_EXCEPTION(AppError, decremented("1a"));
    }

    void stepsUp()
    {
        QCOMPARE(incremented(""), QString("1"));
        QCOMPARE(incremented("009"), QString("10"));
        QVERIFY_THROWS_EXCEPTION(AppError, incremented("-3"));
    }
};

QTEST_GUILESS_MAIN(TestLotNumbers)
#include "tst_lotnumbers.moc"
