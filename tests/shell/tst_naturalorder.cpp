/*
 * Sorts mixed file names with naturalLess and expects digit runs compared by value, a zero-padded
 * number next to its unpadded equal, and letters compared regardless of case.
 */
#include "shell/naturalorder.h"

#include <QtTest>

class TestNaturalOrder : public QObject {
    Q_OBJECT
private slots:
    void order()
    {
        QStringList names = {"10.jpg", "2.JPG", "1.jpg", "scan010.jpg", "scan9.jpg", "B.jpg", "a.jpg", "02.jpg"};
        std::sort(names.begin(), names.end(), naturalLess);
        QCOMPARE(names, QStringList({"1.jpg", "02.jpg", "2.JPG", "10.jpg", "a.jpg", "B.jpg", "scan9.jpg",
                                     "scan010.jpg"}));
    }
};

QTEST_MAIN(TestNaturalOrder)
#include "tst_naturalorder.moc"
