// Renaming a standby folder's pages with a front number, on real files: never over another file,
// and every file that kept its name is told.
#include "admin/standbynames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Each test writes its own files into a QTemporaryDir, which is removed when the test returns.
class TestStandbyNames : public QObject {
    Q_OBJECT

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // A failure here returns only from this helper; the calling test goes on but is already
        // marked failed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // An unreadable or missing file reads as empty, so the comparison fails instead of
        // aborting.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void standbyImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("jpg") << "a.jpg" << true;
        QTest::newRow("JPG") << "b.JPG" << true;
        // Only all-lower and all-upper extensions are taken, so the mixed-case "Jpg" is refused,
        // as are jpeg and tif.
        QTest::newRow("Jpg") << "c.Jpg" << false;
        QTest::newRow("bmp") << "d.bmp" << true;
        QTest::newRow("BMP") << "e.BMP" << true;
        QTest::newRow("jpeg") << "f.jpeg" << false;
        QTest::newRow("tif") << "g.tif" << false;
    }
    void standbyImage()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QCOMPARE(StandbyNames::IsStandbyImage(name), taken);
    }

    void convertNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        write(folder + "a.jpg", "a");
        write(folder + "b.JPG", "b");
        // This file sits exactly where b.JPG would be renamed, and its content shows whether it
        // was overwritten.
        write(folder + "12_b.JPG", "older");
        write(folder + "d.bmp", "d");
        const QList<StandbyNames::Staged> staged = {
            {folder, "a.jpg"}, {folder, "b.JPG"}, {folder, "gone.jpg"}, {folder, "d.bmp"}};
        QList<int> progress;
        const auto kept = StandbyNames::convert(staged, "12", [&](int p) { progress << p; });
        // There is one step per staged entry, failed ones included: 100 / 4 = 25 each.
        QCOMPARE(progress, (QList<int>{25, 50, 75, 100}));
        QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
                 (QStringList{"12_a.jpg", "12_b.JPG", "12_d.bmp", "b.JPG"}));
        QCOMPARE(read(folder + "12_b.JPG"), QByteArray("older"));
        QCOMPARE(read(folder + "b.JPG"), QByteArray("b"));
        QCOMPARE(read(folder + "12_a.jpg"), QByteArray("a"));
        // Both files that kept their names are listed, in the order they were staged.
        QCOMPARE(StandbyNames::outcomeMessage(kept, "12"),
                 QString("변환하지 못한 파일이 있습니다 (2건). 확인하십시오.\n"
                         "b.JPG : 12_b.JPG 파일이 이미 있습니다.\n"
                         "gone.jpg : 파일명을 바꾸지 못했습니다. 원본 파일이 없습니다."));

        // A second conversion with the same number puts it in front once more.
        const auto again = StandbyNames::convert({{folder, "12_a.jpg"}}, "12");
        // An empty result means every entry was renamed.
        QVERIFY(again.isEmpty());
        QVERIFY(QFile::exists(folder + "12_12_a.jpg"));
        QCOMPARE(StandbyNames::outcomeMessage(again, "12"), QString("변환이 완료되었습니다."));
    }
};

QTEST_MAIN(TestStandbyNames)
#include "tst_standbynames.moc"
