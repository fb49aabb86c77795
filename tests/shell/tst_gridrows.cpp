#include "shell/ui/gridrows.h"

#include <QtTest>

namespace {

struct Member {
    int code = 0;       // what the window works with
    QString name;       // what the grid shows
};

QPoint cellCentre(const CodeGrid& grid, int row, int column)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

} // namespace

// A grid of records: the clicked row gives back the record itself, not the text shown for it.
class TstGridRows : public QObject {
    Q_OBJECT
private slots:
    void clickedRowGivesItsRecord();
    void changesKeepRowsAndRecordsInStep();
    void runningNumbersFollowThePlace();
};

void TstGridRows::clickedRowGivesItsRecord()
{
    CodeGrid grid("sgrid", "사용자", {"이름", "비고"});
    grid.resize(400, 300);
    GridRows<Member> rows(&grid, [](const Member& m) { return QStringList{m.name, QString()}; });
    // Two members of the same name and one with no name shown: only the record tells them apart.
    rows.show({{7, "홍길동"}, {9, "홍길동"}, {12, ""}});
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QCOMPARE(grid.rowCount(), 4);   // three records and the trailing empty row
    QVERIFY(!rows.selected());

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 0));
    QVERIFY(rows.selected());
    QCOMPARE(rows.selected()->code, 9);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 1));
    QVERIFY(rows.selected());
    QCOMPARE(rows.selected()->code, 12);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 0));
    QVERIFY(!rows.selected());   // the empty row holds no record
}

void TstGridRows::changesKeepRowsAndRecordsInStep()
{
    CodeGrid grid("fgrid", "파일", {"파일"});
    GridRows<Member> rows(&grid, [](const Member& m) { return QStringList{m.name}; });
    rows.show({{1, "a.jpg"}, {2, "b.jpg"}, {3, "c.jpg"}});

    rows.removeAt(0);
    rows.append({4, "d.jpg"});
    rows.replace(0, {5, "e.jpg"});
    QCOMPARE(rows.size(), 3);
    const QList<QPair<int, QString>> expected{{5, "e.jpg"}, {3, "c.jpg"}, {4, "d.jpg"}};
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).code, expected[i].first);
        QCOMPARE(grid.cell(i, 0), expected[i].second);
    }
    QCOMPARE(grid.rowCount(), 4);

    // A change reloads the grid, which drops the selection: no stale row stays chosen.
    grid.setCurrentCell(1, 0);
    QCOMPARE(rows.selected()->code, 3);
    rows.removeAt(2);
    QVERIFY(!rows.selected());

    rows.clear();
    QVERIFY(rows.isEmpty());
    QCOMPARE(grid.rowCount(), 1);
}

// A running number is shown from the row's place, so it closes up when a row leaves.
void TstGridRows::runningNumbersFollowThePlace()
{
    CodeGrid grid("fgrid", "파일", {"순번", "파일"});
    GridRows<Member> rows(&grid, [](const Member& m, int index) { return QStringList{QString::number(index + 1), m.name}; });
    rows.show({{1, "a.jpg"}, {2, "b.jpg"}, {3, "c.jpg"}});
    rows.removeAt(1);
    QCOMPARE(grid.cell(0, 0), QString("1"));
    QCOMPARE(grid.cell(1, 0), QString("2"));
    QCOMPARE(grid.cell(1, 1), QString("c.jpg"));
}

QTEST_MAIN(TstGridRows)
#include "tst_gridrows.moc"
