#include "platform/filemove.h"
#include "shell/archivepath.h"

#include "platform/dberror.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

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

// The journal's two moves of in/1.jpg and in/2.jpg into ar/, both done.
bool movedBothIntoArchive(MoveJournal& journal, const QTemporaryDir& dir)
{
    return journal.move(dir.filePath("in/1.jpg"), dir.filePath("ar/1.jpg")) == FileMove::Result::Done
        && journal.move(dir.filePath("in/2.jpg"), dir.filePath("ar/2.jpg")) == FileMove::Result::Done;
}

dev_t deviceOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : 0;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A small file system of its own (a tmpfs mounted over a temporary folder), for a full disk and a
// read-only disk; only root may mount, so the tests that need one skip elsewhere.
class OwnMount {
public:
    explicit OwnMount(const QString& options)
    {
        m_ok = m_dir.isValid() && ::geteuid() == 0
            && QProcess::execute("mount", {"-t", "tmpfs", "-o", options, "tmpfs", m_dir.path()}) == 0;
    }
    ~OwnMount()
    {
        if (m_ok)
            QProcess::execute("umount", {m_dir.path()});
    }
    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

QString failureOf(MoveJournal& journal, const QString& source, const QString& folder, const QString& name)
{
    try {
        journal.moveToFreshName(source, folder, [name] { return name; });
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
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
            QVERIFY(movedBothIntoArchive(journal, dir));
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

    // A copy to another file system shows under its name only once complete; a failed one
    // leaves nothing behind in the target folder, under any name.
    void crossFileSystemMoveLeavesNoPartialFile()
    {
        QTemporaryDir here;
        QTemporaryDir there(QStringLiteral("/dev/shm/nuridoc-move-XXXXXX"));
        if (!there.isValid() || deviceOf(here.path()) == deviceOf(there.path()))
            QSKIP("no second file system (/dev/shm lies on the same device as the temporary folder)");
        QByteArray page(3 << 20, '\0');
        for (int i = 0; i < page.size(); ++i)
            page[i] = char(i * 7);
        writeFile(there.filePath("scan.jpg"), page);

        QCOMPARE(FileMove::moveNoOverwrite(there.filePath("scan.jpg"), here.filePath("ar/a.jpg")), FileMove::Result::Done);
        QCOMPARE(readFile(here.filePath("ar/a.jpg")), page);
        QVERIFY(!QFile::exists(there.filePath("scan.jpg")));
        QCOMPARE(entriesOf(here.filePath("ar")), QStringList{"a.jpg"});

        // A source that cannot be read through (a folder) fails in the middle of the copy.
        QDir().mkpath(there.filePath("notafile"));
        QCOMPARE(FileMove::moveNoOverwrite(there.filePath("notafile"), here.filePath("ar/b.jpg")), FileMove::Result::Failed);
        QCOMPARE(entriesOf(here.filePath("ar")), QStringList{"a.jpg"});

        writeFile(there.filePath("second.jpg"), "second");
        QCOMPARE(FileMove::copyNoOverwrite(there.filePath("second.jpg"), here.filePath("ar/a.jpg")), FileMove::Result::TargetExists);
        QCOMPARE(readFile(here.filePath("ar/a.jpg")), page);
        QCOMPARE(entriesOf(here.filePath("ar")), QStringList{"a.jpg"});
    }

    // The user reads why a page could not be moved, after the message every failed move shows.
    void moveFailureNamesItsCause()
    {
        QTemporaryDir dir;
        MoveJournal journal;
        const QString missing = failureOf(journal, dir.filePath("gone.jpg"), dir.filePath("ar"), "a.jpg");
        QVERIFY2(missing.startsWith("파일을 옮길 수 없습니다. 원본 파일이 없습니다."), qPrintable(missing));
        QVERIFY(missing.contains(dir.filePath("gone.jpg")) && missing.contains(dir.filePath("ar/a.jpg")));

        OwnMount small("size=64k");
        OwnMount readOnly("ro,size=64k");
        if (!small.ok() || !readOnly.ok())
            QSKIP("a full or read-only disk needs a file system of its own (mounting takes root)");
        writeFile(dir.filePath("big.jpg"), QByteArray(256 * 1024, 'x'));
        const QString full = failureOf(journal, dir.filePath("big.jpg"), small.path(), "a.jpg");
        QVERIFY2(full.startsWith("파일을 옮길 수 없습니다. 디스크 공간이 부족합니다."), qPrintable(full));
        QVERIFY(entriesOf(small.path()).isEmpty());
        QCOMPARE(readFile(dir.filePath("big.jpg")).size(), 256 * 1024);

        const QString denied = failureOf(journal, dir.filePath("big.jpg"), readOnly.path(), "a.jpg");
        QVERIFY2(denied.startsWith("파일을 옮길 수 없습니다. 권한이 없습니다."), qPrintable(denied));
        QVERIFY(journal.moves().isEmpty());
    }

    // A file that cannot go back is named with both paths and its move stays recorded, so
    // nothing is forgotten; the others still go back.
    void failedMoveBackIsReportedAndKept()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("in/1.jpg"), "1");
        writeFile(dir.filePath("in/2.jpg"), "2");
        {
            MoveJournal journal;
            QVERIFY(movedBothIntoArchive(journal, dir));
            writeFile(dir.filePath("in/1.jpg"), "a newer scan under the old name");

            const QStringList failed = journal.rollback();
            QCOMPARE(failed.size(), 1);
            QVERIFY2(failed[0].startsWith("파일을 되돌려 놓을 수 없습니다. 같은 이름의 파일이 이미 있습니다."), qPrintable(failed[0]));
            QVERIFY(failed[0].contains(dir.filePath("ar/1.jpg")) && failed[0].contains(dir.filePath("in/1.jpg")));
            QCOMPARE(journal.moves().size(), 1);
            QCOMPARE(journal.moves()[0].second, dir.filePath("ar/1.jpg"));
            QCOMPARE(readFile(dir.filePath("in/2.jpg")), QByteArray("2"));
            QCOMPARE(readFile(dir.filePath("ar/1.jpg")), QByteArray("1"));
            QCOMPARE(readFile(dir.filePath("in/1.jpg")), QByteArray("a newer scan under the old name"));
            QVERIFY(MoveJournal::takeUndoFailures().isEmpty());
        }
        // Undone by its owner's end (an error on the way out): the failure waits for the error box.
        const QStringList later = MoveJournal::takeUndoFailures();
        QCOMPARE(later.size(), 1);
        QVERIFY(later[0].contains(dir.filePath("ar/1.jpg")));
        QVERIFY(MoveJournal::takeUndoFailures().isEmpty());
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
