#include "platform/filemove.h"
#include "shell/archivepath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

class TestFileMove : public QObject {
    Q_OBJECT

private slots:
    void moveNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString src = dir.filePath("in/scan.jpg");
        const QString dst = dir.filePath("archive/2012/a.jpg");
        writeFile(src, "new page");
        writeFile(dst, "archived page");

        QCOMPARE(FileMove::moveNoOverwrite(src, dst), FileMove::Result::TargetExists);
        QCOMPARE(readFile(dst), QByteArray("archived page"));
        QCOMPARE(readFile(src), QByteArray("new page"));

        const QString free = dir.filePath("archive/2012/sub/b.jpg");   // folder made on the way
        QCOMPARE(FileMove::moveNoOverwrite(src, free), FileMove::Result::Done);
        QVERIFY(!QFile::exists(src));
        QCOMPARE(readFile(free), QByteArray("new page"));

        QCOMPARE(FileMove::moveNoOverwrite(src, dir.filePath("x.jpg")), FileMove::Result::Failed);
    }

    void copyNeverOverwrites()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.jpg"), "A");
        writeFile(dir.filePath("out/b.jpg"), "B");
        QCOMPARE(FileMove::copyNoOverwrite(dir.filePath("a.jpg"), dir.filePath("out/b.jpg")),
                 FileMove::Result::TargetExists);
        QCOMPARE(readFile(dir.filePath("out/b.jpg")), QByteArray("B"));
        QCOMPARE(FileMove::copyNoOverwrite(dir.filePath("a.jpg"), dir.filePath("out/c.jpg")), FileMove::Result::Done);
        QCOMPARE(readFile(dir.filePath("a.jpg")), QByteArray("A"));
        QCOMPARE(readFile(dir.filePath("out/c.jpg")), QByteArray("A"));
    }

    void journalMovesBackUnlessCommitted()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("in/1.jpg"), "1");
        writeFile(dir.filePath("in/2.jpg"), "2");
        {
            MoveJournal journal;
            QCOMPARE(journal.move(dir.filePath("in/1.jpg"), dir.filePath("ar/1.jpg")), FileMove::Result::Done);
            QCOMPARE(journal.move(dir.filePath("in/2.jpg"), dir.filePath("ar/2.jpg")), FileMove::Result::Done);
        }   // rows failed: no commit
        QCOMPARE(readFile(dir.filePath("in/1.jpg")), QByteArray("1"));
        QCOMPARE(readFile(dir.filePath("in/2.jpg")), QByteArray("2"));
        QVERIFY(!QFile::exists(dir.filePath("ar/1.jpg")));
        {
            MoveJournal journal;
            journal.move(dir.filePath("in/1.jpg"), dir.filePath("ar/1.jpg"));
            journal.commit();
        }
        QVERIFY(QFile::exists(dir.filePath("ar/1.jpg")));
        QVERIFY(!QFile::exists(dir.filePath("in/1.jpg")));
    }

    void archivePathStaysInsideRoot_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");   // relative to the root; empty: refused
        QTest::newRow("stored folder") << "2012\\0001\\" << "a.jpg" << "2012/0001/a.jpg";
        QTest::newRow("no folder") << "" << "a.jpg" << "a.jpg";
        QTest::newRow("korean") << "복사데이터\\가온읍\\" << "토지.jpg" << "복사데이터/가온읍/토지.jpg";
        QTest::newRow("parent step") << "..\\..\\etc\\" << "passwd" << "";
        QTest::newRow("hidden parent step") << "2012\\..\\..\\x\\" << "a.jpg" << "";
        QTest::newRow("absolute") << "\\etc\\" << "passwd" << "";
        QTest::newRow("drive") << "C:\\temp\\" << "a.jpg" << "";
        QTest::newRow("name with separator") << "2012\\" << "..\\a.jpg" << "";
        QTest::newRow("empty name") << "2012\\" << "" << "";
    }

    void archivePathStaysInsideRoot()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString root = "/srv/archive/card";
        const QString joined = ArchivePath::join(root + "/", folder, name);
        QCOMPARE(joined, expected.isEmpty() ? QString() : root + "/" + expected);
    }

    void storedFolderForm()
    {
        QCOMPARE(ArchivePath::toStored("2012/0001"), QString("2012\\0001\\"));
        QCOMPARE(ArchivePath::toStored("2012\\"), QString("2012\\"));
        QCOMPARE(ArchivePath::toStored(""), QString());
    }
};

QTEST_MAIN(TestFileMove)
#include "tst_filemove.moc"
