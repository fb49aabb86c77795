#include "platform/filemove.h"
#include "shell/archivepath.h"

#include "platform/archiveroot.h"
#include "platform/boundedio.h"
#include "platform/dberror.h"
#include "platform/durable.h"
#include "platform/journalfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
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

        // Undone by its owner while an error ends the work: the error box's error names the file.
        QStringList later;
        try {
            journal.undoOnError([] { throw AppError("작업을 마치지 못했습니다."); });
        } catch (const AppError& e) {
            QCOMPARE(e.message(), QString("작업을 마치지 못했습니다."));
            later = e.notes();
        }
        QCOMPARE(later.size(), 1);
        QVERIFY(later[0].contains(dir.filePath("ar/1.jpg")));
        QCOMPARE(journal.moves().size(), 1);
    }

    // What a killed process leaves must already be on disk: the journal line naming a move is
    // written and synced before the file is renamed.
    void journalLineIsSyncedBeforeTheMove()
    {
        QTemporaryDir dir;
        JournalFile::setFolder(dir.filePath("journal"));
        writeFile(dir.filePath("in/1.jpg"), "page");
        QStringList events;
        Durable::setTrace([&](const char* what, const QString& path) { events << QString("%1 %2").arg(what, path); });
        {
            MoveJournal journal;
            journal.keepDurably("시험");
            journal.moveToFreshName(dir.filePath("in/1.jpg"), dir.filePath("ar"), [] { return QString("a.jpg"); });
            journal.commit();
        }
        Durable::setTrace({});
        JournalFile::setFolder(QString());
        const auto at = [&](const QString& prefix, int from = 0) {
            for (int i = from; i < events.size(); ++i)
                if (events[i].startsWith(prefix))
                    return i;
            return -1;
        };
        const int rename = at("rename " + dir.filePath("in/1.jpg"));
        QVERIFY2(rename > 0, qPrintable(events.join('\n')));
        // The move line is the last journal write before the rename, and a sync of the journal
        // and of its folder come between the two.
        int line = -1;
        for (int i = 0; i < rename; ++i)
            if (events[i].startsWith("journal-write"))
                line = i;
        const QString journalFile = events.value(line).section(' ', 1);
        QVERIFY(line >= 0);
        QVERIFY2(at("sync " + journalFile, line) > line && at("sync " + journalFile, line) < rename, qPrintable(events.join('\n')));
        QVERIFY2(at("sync " + dir.filePath("journal"), line) < rename && at("sync " + dir.filePath("journal"), line) > line,
                 qPrintable(events.join('\n')));
    }

    // A claim shows up with its owner in it: one seen empty could only be taken for a claim cut
    // short, never for one being made.
    void claimIsNeverSeenWithoutItsOwner()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("ar/a.jpg");
        QDir().mkpath(dir.filePath("ar"));
        std::atomic<bool> stop{false};
        std::atomic<int> seen{0}, empty{0};
        std::thread reader([&] {
            const QByteArray claim = QFile::encodeName(FileMove::claimPath(target));
            while (!stop) {
                const int fd = ::open(claim.constData(), O_RDONLY | O_CLOEXEC);
                if (fd < 0)
                    continue;
                char c = 0;
                ++seen;
                if (::read(fd, &c, 1) != 1)
                    ++empty;
                ::close(fd);
            }
        });
        for (int i = 0; i < 3000 && (i < 300 || seen < 50); ++i) {
            int error = 0;
            QVERIFY(FileMove::claim(target, "desk-1-2-3", &error));
            FileMove::dropClaim(target);
        }
        stop = true;
        reader.join();
        QVERIFY(seen > 0);
        QCOMPARE(int(empty), 0);
        QCOMPARE(entriesOf(dir.filePath("ar")), QStringList());
    }

    // A batch's claim does not look for a file holding its drawn name: the move there, which never
    // replaces, finds it, the lost line is annulled and another name drawn; the file, or a link
    // pointing nowhere, stays as it was.
    void batchPassesOverANameHeldByAFile_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a page") << false;
        QTest::newRow("a link pointing nowhere") << true;
    }

    void batchPassesOverANameHeldByAFile()
    {
        QFETCH(bool, link);
        QTemporaryDir dir;
        JournalFile::setFolder(dir.filePath("journal"));
        writeFile(dir.filePath("in/1.jpg"), "new");
        const QString held = dir.filePath("ar/a.jpg");
        if (link) {
            QDir().mkpath(dir.filePath("ar"));
            QVERIFY(QFile::link(dir.filePath("nowhere/x.jpg"), held));
        } else {
            writeFile(held, "stored");
        }
        QStringList drawn{"a.jpg", "b.jpg"};
        MoveJournal journal;
        journal.keepDurably("시험");
        journal.reserveFreshName(dir.filePath("in/1.jpg"), dir.filePath("ar"), [&] { return drawn.takeFirst(); });
        QCOMPARE(journal.moveReserved(), QStringList{"b.jpg"});
        QFile lines(dir.filePath("journal/" + journal.durableId() + ".journal"));
        QVERIFY(lines.open(QIODevice::ReadOnly));
        QVERIFY2(lines.readAll().contains("lost\t" + held.toUtf8()), qPrintable(lines.fileName()));
        journal.commit();
        JournalFile::setFolder(QString());
        QCOMPARE(readFile(dir.filePath("ar/b.jpg")), QByteArray("new"));
        QVERIFY(!QFile::exists(dir.filePath("in/1.jpg")));
        if (link)
            QCOMPARE(QFileInfo(held).symLinkTarget(), dir.filePath("nowhere/x.jpg"));
        else
            QCOMPARE(readFile(held), QByteArray("stored"));
        // No claim, copy or other name is left beside them (a link pointing nowhere is a system entry).
        QCOMPARE(QDir(dir.filePath("ar")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 (QStringList{"a.jpg", "b.jpg"}));
    }

    // How a journal's lines are read back: older programs' done marks as they meant them, and a
    // lost claim never taken for the move of the page that holds the name.
    void journalLinesAreReadBack_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("moves");   // source>target, + when done
        QTest::newRow("bare done of an older program") << "move a x\ndone\nmove b y\n" << "a>x+ b>y";
        QTest::newRow("done naming its target") << "move a x\nmove b y\ndone x\n" << "a>x+ b>y";
        QTest::newRow("torn last line") << "move a x\ndone x" << "a>x";
        QTest::newRow("lost draw of the same name") << "move a x\nmove b x\nlost x\nmove b y\ndone x\ndone y\n"
                                                    << "a>x+ b>y+";
        QTest::newRow("lost draw, then the name is moved to later") << "move a x\ndone x\nmove b x\nlost x\nmove c x\n"
                                                                     << "a>x+ c>x";
        QTest::newRow("lost draw of an older program, read as it was")
            << "move a x\nmove b x\nmove b y\ndone x\n" << "a>x b>x+ b>y";
    }

    void journalLinesAreReadBack()
    {
        QFETCH(QString, lines);
        QFETCH(QString, moves);
        QTemporaryDir dir;
        JournalFile::setFolder(dir.filePath("journal"));
        const QString path = dir.filePath("journal/otherdesk-4242-99-0.journal");
        QString text = "begin 시험\n" + lines;
        writeFile(path, text.replace(' ', '\t').toUtf8());
        const std::unique_ptr<JournalFile> journal = JournalFile::claim(path);
        JournalFile::setFolder(QString());
        QVERIFY(journal);
        QStringList read;
        for (const JournalFile::Move& m : journal->moves())
            read << m.source + '>' + m.target + (m.done ? "+" : "");
        QCOMPARE(read.join(' '), moves);
    }

    // An operation that fails or is given up after claiming its names leaves none of its claims.
    void failedOperationLeavesNoClaim_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a source gone when its turn comes") << "source gone";
        QTest::newRow("given up before its moves") << "given up";
        QTest::newRow("rows failed after its moves") << "rows failed";
    }

    void failedOperationLeavesNoClaim()
    {
        QFETCH(QString, how);
        QTemporaryDir dir;
        JournalFile::setFolder(dir.filePath("journal"));
        const QString root = dir.filePath("ar/");
        QDir().mkpath(root);
        QVERIFY(ArchiveRoot::adopt(root));
        for (const char* name : {"1", "2", "3"})
            writeFile(dir.filePath(QString("in/%1.jpg").arg(name)), name);
        {
            MoveJournal journal;
            journal.guardRoot(root);
            journal.keepDurably("시험");
            for (const char* name : {"1", "2", "3"})
                journal.reserveFreshName(dir.filePath(QString("in/%1.jpg").arg(name)), root + "41001",
                                         [name] { return QString("p%1.jpg").arg(name); });
            if (how == "source gone")
                QVERIFY(QFile::remove(dir.filePath("in/2.jpg")));
            if (how != "given up") {
                try {
                    journal.moveReserved();
                    QCOMPARE(how, QString("rows failed"));
                } catch (const AppError&) {
                    QCOMPARE(how, QString("source gone"));
                }
            }
        }
        JournalFile::setFolder(QString());
        QCOMPARE(entriesOf(root + "41001"), QStringList());
        QCOMPARE(entriesOf(dir.filePath("journal")), QStringList());
        QCOMPARE(entriesOf(dir.filePath("in")).size(), how == "source gone" ? 2 : 3);
    }

    // A journal cannot be claimed by a recovery running at the instant it is made: it is locked
    // before it can be seen under its name, so the clerk's operation is never refused for it.
    void journalIsLockedBeforeItCanBeSeen()
    {
        QTemporaryDir dir;
        JournalFile::setFolder(dir.filePath("journal"));
        QDir().mkpath(dir.filePath("journal"));
        std::atomic<bool> stop{false};
        // What recovery does first with every journal it sees: open it and try its lock.
        std::thread recovery([&] {
            while (!stop) {
                for (const QString& path : JournalFile::present()) {
                    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                    if (fd >= 0) {
                        ::flock(fd, LOCK_EX | LOCK_NB);
                        ::close(fd);
                    }
                }
            }
        });
        int refused = 0;
        for (int i = 0; i < 1500; ++i) {
            try {
                JournalFile::begin("시험")->remove();
            } catch (const AppError&) {
                ++refused;
            }
        }
        stop = true;
        recovery.join();
        JournalFile::setFolder(QString());
        QCOMPARE(refused, 0);
    }

    // Why a move failed is said in Korean whatever the system answered: its own words (English
    // here) never reach the clerk.
    void causeOfEveryFailureIsKorean()
    {
        static const QRegularExpression latin("[A-Za-z]");
        for (int error = 1; error < 134; ++error)
            QVERIFY2(!FileMove::causeText(error).contains(latin), qPrintable(FileMove::causeText(error)));
        QCOMPARE(FileMove::causeText(ENAMETOOLONG), QString("파일 이름이나 경로가 너무 깁니다."));
        QCOMPARE(FileMove::causeText(ENOTCONN), QString("파일 서버와 연결이 끊어졌습니다."));
    }

    // A move into an archive root that has lost its marker (a share that is gone leaves an empty
    // mount point) is refused before anything is made there.
    void archiveRootWithoutItsMarkerTakesNothing()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("mnt/card/");
        writeFile(dir.filePath("in/1.jpg"), "page");
        QVERIFY(!ArchiveRoot::adopt(root));   // no folder: nothing to set up
        QDir().mkpath(root);
        QVERIFY(!ArchiveRoot::adoptInUse(root));   // empty: it may be a mount point without its share
        ArchiveRoot::setShare("fileserver\\archive", dir.filePath("mnt"));
        {
            MoveJournal journal;
            journal.guardRoot(root);
            const QString refused = failureOf(journal, dir.filePath("in/1.jpg"), root + "41001/0", "a.jpg");
            QCOMPARE(refused, "보관 폴더가 연결되어 있지 않습니다: " + root
                                  + "\n파일 서버(fileserver\\archive)의 공유 폴더가 연결되어 있는지 확인한 뒤 다시 시도하십시오. "
                                    "새로 만든 저장 폴더이면 환경 설정에서 저장 폴더를 다시 적용하십시오.");
            QCOMPARE(entriesOf(root), QStringList());
            QVERIFY(QFile::exists(dir.filePath("in/1.jpg")));

            QVERIFY(ArchiveRoot::adopt(root));
            QCOMPARE(failureOf(journal, dir.filePath("in/1.jpg"), root + "41001/0", "a.jpg"), QString());
            journal.commit();
        }
        ArchiveRoot::setShare(QString(), QString());
        QCOMPARE(readFile(root + "41001/0/a.jpg"), QByteArray("page"));
        QVERIFY(ArchiveRoot::adoptInUse(root));   // a root with pages in it is taken as it is
    }

    // A file operation that hangs (a share that stopped answering) is given up on after the
    // limit with the caller's message; the caller's events go on meanwhile, and the work ends
    // on its own once the system answers.
    void hangingFileOperationIsGivenUpOn()
    {
        int ends[2];
        QVERIFY(::pipe(ends) == 0);
        BoundedIo::setTimeLimit(300);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);
        QElapsedTimer clock;
        clock.start();
        QString said;
        try {
            BoundedIo::run([in = ends[0]] {
                char c;
                (void)::read(in, &c, 1);   // blocks until the test writes
            }, "응답 없음");
        } catch (const BoundedIo::Stalled& e) {
            said = e.message();
        }
        const qint64 waited = clock.elapsed();
        BoundedIo::setTimeLimit(BoundedIo::kDefaultLimitMs);
        QCOMPARE(said, QString("응답 없음"));
        QVERIFY2(waited >= 300 && waited < 5000, qPrintable(QString::number(waited)));
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));   // the events kept flowing
        QCOMPARE(BoundedIo::stillRunning(), 1);
        QCOMPARE(::write(ends[1], "x", 1), ssize_t(1));
        QVERIFY(BoundedIo::waitForStalled(5000));
        ::close(ends[0]);
        ::close(ends[1]);

        // A work that answers in time hands back its result, or its error.
        QCOMPARE(BoundedIo::call<int>([] { return 7; }, "응답 없음"), 7);
        QVERIFY_THROWS_EXCEPTION(AppError, BoundedIo::run([] { throw AppError("실패"); }, "응답 없음"));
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
