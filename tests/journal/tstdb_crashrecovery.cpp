#include "drawings/drawingrecords.h"
#include "drawings/mapsheets.h"
#include "land_registers/cardpages.h"
#include "platform/filemove.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "resolutions_plans/volumes.h"
#include "shell/archivecheck.h"
#include "shell/archiveoperation.h"
#include "shell/dbquery.h"
#include "shell/schema.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>

// Operations killed (SIGKILL) at each named point of their journal and commit, then recovered:
// every file is back where it was or where the committed rows say, nothing is lost, overwritten
// or left half-copied, and the rows are those from before or from after the operation.
class TestCrashRecovery : public QObject {
    Q_OBJECT

    struct State {
        QStringList rows;
        QMap<QString, QByteArray> files;   // path -> checksum
        bool operator==(const State&) const = default;
    };

    std::unique_ptr<ArchiveDbFixture> m_fx;
    QTemporaryDir m_otherDisk{"/dev/shm/nuridoc-crash.XXXXXX"};

    Tmodule& module() { return m_fx->module(); }

    // The killed operations are shared out over several test runs (NURIDOC_CRASH_GROUP 1 to
    // kCrashGroups), each far inside the time limit on a busy machine; group 0 (or none given)
    // runs the other cases.
    static constexpr int kCrashGroups = 3;
    static int group() { return qEnvironmentVariableIsSet("NURIDOC_CRASH_GROUP") ? qEnvironmentVariableIntValue("NURIDOC_CRASH_GROUP") : -1; }
    static bool runsOtherCases() { return group() <= 0; }
    static bool runsKilledCase(int index) { return group() < 0 || (group() > 0 && index % kCrashGroups == group() - 1); }
    QString ini() const { return m_fx->filePath("zovizez.ini"); }

    QStringList scans(const QString& folder, int n)
    {
        QStringList out;
        for (int i = 1; i <= n; ++i)
            out << Scans::write(QString("%1/%2.jpg").arg(folder).arg(i), QSize(8, 6), qRgb(i * 20, folder.size(), 7), "JPG");
        return out;
    }

    QStringList rowsOf(const QString& table)
    {
        const QStringList columns = Schema::columnsOf(module().ParzDB(), table);
        DbQuery q(module(), "TempQuery");
        q.setSql({"select " + columns.join(", ") + " from " + table});
        QStringList rows;
        for (q.open(); !q.eof(); q.next()) {
            QStringList values;
            for (const QString& c : columns)
                values << q.text(c);
            rows << table + ": " + values.join('|');
        }
        rows.sort();
        return rows;
    }

    State snapshot()
    {
        State s;
        for (const char* table : {"c_cardfile", "c_idnbook", "c_idnfile", "c_idnbefor", "c_idnafter", "c_idnown",
                                     "c_wdfile", "c_ckfile", "c_ckjuso", "c_ckextfile", "c_ckidx", "c_journal"})
            s.rows << rowsOf(table);
        for (const QString& root : {m_fx->archive(), m_fx->scans(), m_fx->restore(), m_otherDisk.path() + '/'})
            for (const QString& file : Scans::filesUnder(root))
                s.files[root + file] = Scans::checksum(root + file);
        return s;
    }

    static QList<QByteArray> contents(const State& s)
    {
        QList<QByteArray> sums = s.files.values();
        std::sort(sums.begin(), sums.end());
        return sums;
    }

    QProcess* startDriver(const QStringList& args, const QString& point = {})
    {
        auto* p = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!point.isEmpty())
            env.insert("NURIDOC_FAULT_POINT", point);
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(CRASH_DRIVER, QStringList{m_fx->path()} + args);
        return p;
    }

    // The driver's exit code, or -SIGKILL when it was killed.
    int finish(QProcess* p)
    {
        if (!p->waitForFinished(60000))
            p->kill();
        const int code = p->exitStatus() == QProcess::CrashExit ? -SIGKILL : p->exitCode();
        delete p;
        return code;
    }

    // The operation's arguments, with whatever it works on registered first.
    QStringList prepare(const QString& operation)
    {
        const QString archive = m_fx->archive();
        CardPages::Fields lot;
        lot.xcode = "41001";
        lot.juso1 = "7";
        if (operation == "card-register" || operation == "sheet-register")
            return {operation, archive, scans(m_fx->scans(), 1).first()};
        if (operation == "card-register-other-disk")
            return {"card-register", archive, scans(m_otherDisk.path(), 1).first()};
        if (operation == "card-batch")
            return QStringList{operation, archive} + scans(m_fx->scans(), 4);
        if (operation == "card-batch-other-disk")
            return QStringList{"card-batch", archive} + scans(m_otherDisk.path(), 3);
        if (operation == "card-batch-same-name")
            return QStringList{operation, archive} + scans(m_fx->scans(), 3);
        if (operation == "card-batch-same-name-other-disk")
            return QStringList{"card-batch-same-name", archive} + scans(m_otherDisk.path(), 3);
        if (operation == "card-modify" || operation == "card-restore") {
            const auto row = CardPages::registerPage(module(), archive, lot, scans(m_fx->scans(), 1).first()).value;
            if (operation == "card-modify")
                return {operation, archive, QString::number(row.xbun)};
            return {operation, archive, restoreFolder(), QString::number(row.xbun)};
        }
        if (operation == "volume-register")
            return QStringList{operation, archive} + scans(m_fx->scans(), 6);
        if (operation.startsWith("volume") || operation.startsWith("page"))
            return prepareVolume(operation);
        if (operation.startsWith("sheet")) {
            const auto row = MapSheets::registerSheet(module(), MapSheets::Kind::Wd, archive,
                                                      MapSheets::Fields{"41001", "12", 3, ""}, scans(m_fx->scans(), 1).first(), 7)
                                 .value;
            if (operation == "sheet-modify")
                return {operation, archive, QString::number(row.xbun)};
            return {operation, archive, restoreFolder(), QString::number(row.xbun)};
        }
        return prepareDrawing(operation);
    }

    // nuridoc-setup on the test's program folder: its exit code, its standard output in *out.
    int setupTool(const QString& option, QString* out)
    {
        return runSetupTool(SETUP_TOOL, m_fx->path(), option, out);
    }

    // An operation id of this desktop whose process runs (this one) and one whose process is gone
    // (this pid with another start time: the pid of a process that ended, given to this one).
    static QString liveId()
    {
        const std::unique_ptr<JournalFile> journal = JournalFile::begin("시험");
        journal->remove();
        return journal->id();
    }
    static QString goneId()
    {
        QStringList parts = liveId().split('-');
        parts[parts.size() - 2] = "1";
        return parts.join('-');
    }

    // Sets a file's modification time to secs ago.
    static void makeOlder(const QString& path, int secs)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-secs), QFileDevice::FileModificationTime));
    }

    static void writeText(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    // Kills a registration after its move; returns the folder of the page it moved.
    QString killedRegistrationFolder(const QString& point = "after-move")
    {
        const QStringList args = prepare("card-register");
        if (finish(startDriver(args, point)) != -SIGKILL)
            return QString();
        const QStringList stored = Scans::filesUnder(m_fx->archive());
        return stored.isEmpty() ? m_fx->archive() + "41001/0/" : QFileInfo(m_fx->archive() + stored.first()).absolutePath() + '/';
    }

    QString restoreFolder()
    {
        QDir().mkpath(m_fx->restore());
        return m_fx->restore();
    }

    // A volume of three pages, so that restoring it whole has a middle move.
    QStringList prepareVolume(const QString& operation)
    {
        const QString archive = m_fx->archive();
        Volume v;
        v.sdate = "2005";
        v.kname = "A-1";
        v.bname = "결의서";
        const auto r = Volumes::registerVolume(module(), VolumeKind::of(DocKind::Idn), archive, v, scans(m_fx->scans(), 3)).value;
        const QString xcode = QString::number(r.volume.xcode);
        if (operation == "volume-year")
            return {operation, archive, xcode, "2006"};
        if (operation == "page-insert")
            return {operation, archive, xcode, scans(m_fx->scans() + "new", 1).first()};
        return {operation, archive, restoreFolder(), xcode};
    }

    // A survey drawing with two attachments (three files to move when it moves whole) and an
    // index sheet of its volume.
    QStringList prepareDrawing(const QString& operation)
    {
        const QString archive = m_fx->archive();
        const QStringList picked = scans(m_fx->scans(), 4);
        if (operation == "drawing-register")
            return QStringList{operation, archive} + picked.mid(0, 3);
        if (operation == "index-register")
            return {operation, archive, picked.at(0)};
        const DrawingRecords::Record r = registerSurveyDrawing(module(), archive, picked);
        const QString xbun = QString::number(r.xbun);
        if (operation == "drawing-year")
            return {operation, archive, xbun, "1986"};
        if (operation == "attachment-register")
            return {operation, archive, xbun, scans(m_fx->scans() + "new", 1).first()};
        return {operation, archive, restoreFolder(), xbun};
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<ArchiveDbFixture>();
        m_fx->db().writeIni(ini());
        fileKinds(ini(), {DocKind::Card, DocKind::Idn, DocKind::Wd, DocKind::Ck}, {m_fx->archive(), m_fx->restore(), m_fx->scans()});
    }

    void cleanup() { m_fx.reset(); }

    void killedOperationIsFinishedOrUndone_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("line");
        const QString undone = "중단된 작업 복구: %1 1건 되돌림";
        const QString finished = "중단된 작업 복구: %1 1건 마무리";
        struct Case { const char* operation; const char* noun; QStringList undonePoints; };
        const QList<Case> cases{
            {"card-register", "토지대장 등록", {"journal-entry", "after-move", "before-commit"}},
            {"card-register-other-disk", "토지대장 등록", {"copy", "copy-published", "after-move"}},
            {"card-batch", "토지대장 등록", {"claim:2", "journal-entry", "after-move:3", "before-commit"}},
            // Copies are all placed before the folder sync, and their sources removed only after it.
            {"card-batch-other-disk", "토지대장 등록", {"after-move:2", "copy-published:2"}},
            // The second page loses the name the first drew and draws again: the first page's done
            // mark is its own, so a kill later in the group undoes or finishes both pages.
            {"card-batch-same-name", "토지대장 등록", {"after-move:2", "after-move:3", "before-commit"}},
            {"card-batch-same-name-other-disk", "토지대장 등록", {"after-move:3", "copy-published:3"}},
            {"card-modify", "토지대장 수정", {"after-move", "before-commit"}},
            {"card-restore", "토지대장 복구", {"after-move", "before-commit"}},
            {"volume-register", "이동결의서 등록", {"journal-entry", "after-move", "after-move:3", "before-commit"}},
            {"volume-year", "이동결의서 수정", {"after-move", "after-move:3", "before-commit"}},
            {"sheet-register", "세부측량원도 등록", {"after-move", "before-commit"}},
            {"sheet-modify", "세부측량원도 수정", {"journal-entry", "after-move", "before-commit"}},
            {"sheet-restore", "세부측량원도 복구", {"journal-entry", "after-move", "before-commit"}},
            {"page-insert", "이동결의서 쪽 끼워 넣기", {"journal-entry", "after-move", "before-commit"}},
            {"page-restore", "이동결의서 쪽 복구", {"journal-entry", "after-move", "before-commit"}},
            {"volume-restore", "이동결의서 복구", {"journal-entry", "after-move", "after-move:2", "before-commit"}},
            {"drawing-register", "측량결과도 등록", {"journal-entry", "after-move", "after-move:2", "before-commit"}},
            {"drawing-year", "측량결과도 수정", {"journal-entry", "after-move", "after-move:2", "before-commit"}},
            {"drawing-restore", "측량결과도 복구", {"journal-entry", "after-move", "after-move:2", "before-commit"}},
            {"attachment-register", "측량결과도 첨부 등록", {"journal-entry", "after-move", "before-commit"}},
            {"attachment-restore", "측량결과도 첨부 복구", {"journal-entry", "after-move", "before-commit"}},
            {"index-register", "측량결과도 색인 등록", {"journal-entry", "after-move", "before-commit"}},
            {"index-restore", "측량결과도 색인 복구", {"journal-entry", "after-move", "before-commit"}},
        };
        if (!runsKilledCase(0) && !runsKilledCase(1) && !runsKilledCase(2))
            QTest::addRow("in the other runs") << QString() << QString() << QString();
        for (int i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            if (!runsKilledCase(i))
                continue;
            for (const QString& point : c.undonePoints)
                QTest::addRow("%s at %s", c.operation, qPrintable(point)) << c.operation << point << undone.arg(c.noun);
            QTest::addRow("%s at after-commit", c.operation) << c.operation << "after-commit" << finished.arg(c.noun);
            // Between the journal's removal and the marker's: the work is whole, only the row is left.
            if (QString(c.operation).endsWith("register") || QString(c.operation).endsWith("batch"))
                QTest::addRow("%s at after-journal", c.operation) << c.operation << "after-journal" << QString();
        }
    }

    void killedOperationIsFinishedOrUndone()
    {
        QFETCH(QString, operation);
        QFETCH(QString, point);
        QFETCH(QString, line);
        if (operation.isEmpty())
            QSKIP("the killed operations run in groups 1 and up");
        if (operation.endsWith("other-disk")) {
            struct stat shm{}, here{};
            if (!m_otherDisk.isValid() || ::stat(qPrintable(m_otherDisk.path()), &shm) != 0
                || ::stat(qPrintable(m_fx->path()), &here) != 0 || shm.st_dev == here.st_dev)
                QSKIP("no second file system for a copy across file systems");
        }
        const QStringList args = prepare(operation);
        const State before = snapshot();

        QCOMPARE(finish(startDriver(args, point)), -SIGKILL);
        QCOMPARE(ArchiveRecovery::run(module()), line.isEmpty() ? QStringList() : QStringList{line});

        const State after = snapshot();
        QCOMPARE(QDir(m_fx->journal()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(ArchiveCheck::problems(module(), *std::make_unique<IniFile>(ini())), QStringList());
        QCOMPARE(contents(after), contents(before));   // no page lost, overwritten or half-copied
        QVERIFY(!after.rows.join('\n').contains("c_journal"));
        if (point == "after-commit" || point == "after-journal")
            QVERIFY(after.rows != before.rows);
        else
            QCOMPARE(after, before);
        // A second run finds nothing left to do.
        QCOMPARE(ArchiveRecovery::run(module()), QStringList());
    }

    // A file that cannot go back (its old name taken meanwhile) is named with both paths and its
    // journal stays, so a later run, once the name is free, still undoes the operation.
    void moveBackThatFailsStaysForALaterRun()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        const QStringList args = prepare("card-register");
        const State before = snapshot();
        QCOMPARE(finish(startDriver(args, "after-move")), -SIGKILL);
        const QString source = args.at(2);
        const QString intruder = Scans::write(source, QSize(4, 4), qRgb(1, 2, 3));

        const QStringList lines = ArchiveRecovery::run(module());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().startsWith("중단된 작업 복구 실패: 토지대장 등록\n파일을 되돌려 놓을 수 없습니다. "
                                          "같은 이름의 파일이 이미 있습니다.\n"), qPrintable(lines.first()));
        QVERIFY(lines.first().endsWith("\n→ " + source));
        QCOMPARE(QDir(m_fx->journal()).entryList(QDir::Files).size(), 1);
        QCOMPARE(Scans::checksum(intruder), Scans::checksum(source));

        QVERIFY(QFile::remove(intruder));
        QCOMPARE(ArchiveRecovery::run(module()), QStringList{"중단된 작업 복구: 토지대장 등록 1건 되돌림"});
        QCOMPARE(snapshot(), before);
        QCOMPARE(QDir(m_fx->journal()).entryList(QDir::Files), QStringList());
    }

    // An archive that cannot be seen (its share not mounted) undoes nothing and keeps the journal;
    // committed work keeps its marker row too, however often recovery runs while the archive is
    // away, and is finished, not undone, once it is back.
    void unseenArchiveKeepsTheJournal_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("line");
        QTest::newRow("not committed") << "after-move" << "중단된 작업 복구: 토지대장 등록 1건 되돌림";
        QTest::newRow("committed") << "after-commit" << "중단된 작업 복구: 토지대장 등록 1건 마무리";
    }

    void unseenArchiveKeepsTheJournal()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        QFETCH(QString, point);
        QFETCH(QString, line);
        const QStringList args = prepare("card-register");
        const State before = snapshot();
        QCOMPARE(finish(startDriver(args, point)), -SIGKILL);
        const State killed = snapshot();
        const QString away = m_fx->filePath("unmounted");
        QVERIFY(QDir().rename(m_fx->archive(), away));

        for (int run = 0; run < 2; ++run) {
            const QStringList lines = ArchiveRecovery::run(module());
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith("중단된 작업 복구 실패: 토지대장 등록\n보관 폴더가 연결되어 있지 않습니다: "
                                              + m_fx->archive()),
                     qPrintable(lines.first()));
            QCOMPARE(QDir(m_fx->journal()).entryList(QDir::Files).size(), 1);
            QCOMPARE(rowsOf("c_journal"), killed.rows.filter("c_journal"));
        }

        QVERIFY(QDir().rename(away, m_fx->archive()));
        QCOMPARE(ArchiveRecovery::run(module()), QStringList{line});
        const State after = snapshot();
        if (point == "after-commit") {
            QCOMPARE(after.files, killed.files);
            QCOMPARE(after.rows, killed.rows.filter(QRegularExpression("^(?!c_journal)")));
            QVERIFY(after.rows != before.rows);
        } else {
            QCOMPARE(after, before);
        }
        QCOMPARE(ArchiveCheck::problems(module(), *std::make_unique<IniFile>(ini())), QStringList());
        QCOMPARE(ArchiveRecovery::run(module()), QStringList());
    }

    // Two desktops' worth of registrations drawing the same names into one folder, with recovery
    // run alongside: nothing overwritten, nothing of the running operations undone.
    void recoveryLeavesRunningOperationsAlone()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        const QStringList a = scans(m_fx->scans() + "a", 12);
        const QStringList b = scans(m_fx->scans() + "b", 12);
        const QList<QByteArray> sources = contents(snapshot());
        QProcess* first = startDriver(QStringList{"card-register", m_fx->archive()} + a);
        QProcess* second = startDriver(QStringList{"card-register", m_fx->archive()} + b);
        QStringList recovered;
        while (first->state() != QProcess::NotRunning || second->state() != QProcess::NotRunning) {
            recovered << ArchiveRecovery::run(module());
            QTest::qWait(5);
        }
        QCOMPARE(finish(first), 0);
        QCOMPARE(finish(second), 0);
        QCOMPARE(recovered, QStringList());
        QCOMPARE(rowsOf("c_cardfile").size(), 24);
        QCOMPARE(ArchiveCheck::problems(module(), *std::make_unique<IniFile>(ini())), QStringList());
        QCOMPARE(contents(snapshot()), sources);
        QCOMPARE(Scans::filesUnder(m_fx->scans()), QStringList());
    }

    // One desktop is killed after its journal names a stored name and before its move; another
    // desktop then registers its own scan, drawing the same name. Killed before its claim on the
    // name, the first loses the name to the second, and its recovery leaves the second's page where
    // it is; killed holding the claim, the second draws another name. Either way, whether or not the
    // first scan is still in the scan folder, the setup tool's check reports the interrupted
    // operation until it is repaired, and nothing is left behind.
    void stolenNameStaysWithTheDesktopThatTookIt_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("scanTidiedAway");
        QTest::newRow("name lost, scan still there") << "before-claim" << false;
        QTest::newRow("name lost, scan tidied away") << "before-claim" << true;
        QTest::newRow("name claimed, scan still there") << "journal-entry" << false;
        QTest::newRow("name claimed, scan tidied away") << "journal-entry" << true;
    }

    void stolenNameStaysWithTheDesktopThatTookIt()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        QFETCH(QString, point);
        QFETCH(bool, scanTidiedAway);
        const QString mine = scans(m_fx->scans() + "one", 1).first();
        const QString theirs = scans(m_fx->scans() + "two", 1).first();
        const QByteArray theirSum = Scans::checksum(theirs);
        QCOMPARE(finish(startDriver({"card-register", m_fx->archive(), mine}, point)), -SIGKILL);
        QCOMPARE(finish(startDriver({"card-register", m_fx->archive(), theirs})), 0);
        const QStringList stored = Scans::filesUnder(m_fx->archive());
        QCOMPARE(stored.size(), 1);
        if (scanTidiedAway)
            QVERIFY(QFile::rename(mine, m_fx->filePath("tidied.jpg")));

        QString out;
        QCOMPARE(setupTool("--check", &out), 1);
        QVERIFY2(out.contains("마무리되지 않은 작업이 남아 있습니다: 토지대장 등록"), qPrintable(out));
        QCOMPARE(setupTool("--repair", &out), 0);
        QVERIFY2(out.contains("중단된 작업 복구: 토지대장 등록 1건 되돌림"), qPrintable(out));
        QCOMPARE(out.contains("이 작업이 옮긴 파일이 아니어서 그대로 두었습니다"), point == "before-claim");
        QCOMPARE(out.contains("옮기지 않은 파일이 이미 제자리에 없어 그대로 두었습니다"), scanTidiedAway && point == "journal-entry");
        QVERIFY2(!out.contains("실패"), qPrintable(out));

        QCOMPARE(Scans::filesUnder(m_fx->archive()), stored);
        QCOMPARE(Scans::checksum(m_fx->archive() + stored.first()), theirSum);
        QCOMPARE(rowsOf("c_cardfile").size(), 1);
        QCOMPARE(QFile::exists(mine), !scanTidiedAway);
        QCOMPARE(setupTool("--check", &out), 0);
        QCOMPARE(out, QString());
        QCOMPARE(setupTool("--repair", &out), 0);
        QCOMPARE(out, QString());
    }

    // The second move takes the name the first one freed: undone last to first, both files are
    // back; first to last, the first would find its name taken.
    void movesAreUndoneLastToFirst()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        const QStringList picked = scans(m_fx->scans(), 2);
        const State before = snapshot();
        QCOMPARE(finish(startDriver({"move-chain", m_fx->archive(), picked.at(0), picked.at(1)}, "after-move:2")), -SIGKILL);
        QCOMPARE(ArchiveRecovery::run(module()), QStringList{"중단된 작업 복구: 연쇄 이동 1건 되돌림"});
        QCOMPARE(snapshot(), before);
    }

    // A batch copy killed while it writes a page leaves no private copy in the copy folder.
    void killedBatchCopyLeavesNoPrivateCopy()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        prepare("card-modify");   // a page to copy
        const QString target = m_fx->filePath("usb");
        QCOMPARE(finish(startDriver({"card-batch-copy", m_fx->archive(), target}, "copy")), -SIGKILL);
        QDirIterator left(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY(left.hasNext());
        QCOMPARE(ArchiveRecovery::run(module()), QStringList());
        QDirIterator after(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY2(!after.hasNext(), qPrintable(after.next()));
        QCOMPARE(QDir(m_fx->journal()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A database made before the journal table existed gets it when the program opens it.
    void olderDatabaseGetsTheJournalTable()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        QVERIFY(QSqlQuery(module().ParzDB()).exec("drop table c_journal"));
        QVERIFY(module().openDatabase(m_fx->db().config()));
        QCOMPARE(Schema::columnsOf(module().ParzDB(), "c_journal"), QStringList{"opid"});
    }

    void setupToolCheckFindsOrphanFileAndDanglingRow()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        CardPages::Fields lot;
        lot.xcode = "41001";
        lot.juso1 = "7";
        const auto row = CardPages::registerPage(module(), m_fx->archive(), lot, scans(m_fx->scans(), 2).first()).value;
        const auto check = [this](QString* out) { return setupTool("--check", out); };
        QString out;
        QCOMPARE(check(&out), 0);
        QCOMPARE(out, QString());

        const QString stray = Scans::write(m_fx->archive() + "41001/0/stray.jpg");
        QVERIFY(QFile::rename(m_fx->archive() + "41001/0/" + row.name, m_fx->filePath("gone.jpg")));
        QCOMPARE(check(&out), 1);
        QVERIFY2(out.contains("행이 없는 파일: " + QFileInfo(stray).canonicalFilePath()), qPrintable(out));
        QVERIFY2(out.contains("파일이 없는 행: c_cardfile") && out.contains(row.name), qPrintable(out));
        QCOMPARE(out.count('\n'), 2);
    }

    // Desktops that start at the same instant draw different names: each starts the generator from
    // a state of its own.
    void desktopsStartingTogetherDrawDifferentNames()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        QList<QProcess*> drivers;
        for (int i = 0; i < 4; ++i) {
            drivers << new QProcess(this);
            drivers.last()->start(CRASH_DRIVER, {"draws"});
        }
        QSet<QByteArray> draws;
        for (QProcess* p : drivers) {
            QVERIFY(p->waitForFinished(60000));
            draws.insert(p->readAllStandardOutput());
            delete p;
        }
        QCOMPARE(draws.size(), 4);
    }

    // Claims on stored names that their owners left: the repair removes those whose owner is
    // provably gone, and so does recovery at login in the folder of an operation it settles; a
    // live operation's claim stays, of this desktop or another. The check agrees before and after.
    void leftoverClaimsAreRemovedLiveOnesKept_data()
    {
        QTest::addColumn<QString>("owner");   // "LIVE" and "GONE" stand for ids of this desktop
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("journalHeld");   // another desktop's journal, locked, in the shared folder
        QTest::addColumn<bool>("atLogin");
        QTest::addColumn<bool>("removed");
        QTest::newRow("empty, old") << "" << 7200 << false << false << true;
        QTest::newRow("empty, fresh") << "" << 0 << false << false << false;
        QTest::newRow("process of this desktop gone") << "GONE" << 0 << false << false << true;
        QTest::newRow("process of this desktop live, old") << "LIVE" << 7200 << false << false << false;
        QTest::newRow("operation no journal names, old") << "otherdesk-4242-99-0" << 7200 << false << false << true;
        QTest::newRow("operation no journal names, fresh") << "otherdesk-4242-99-0" << 60 << false << false << false;
        QTest::newRow("another desktop's operation with its journal") << "otherdesk-4242-99-0" << 7200 << true << false
                                                                       << false;
        QTest::newRow("empty, old, at login") << "" << 7200 << false << true << true;
        QTest::newRow("process gone, at login") << "GONE" << 0 << false << true << true;
        QTest::newRow("live, at login") << "LIVE" << 7200 << false << true << false;
    }

    void leftoverClaimsAreRemovedLiveOnesKept()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        QFETCH(QString, owner);
        QFETCH(int, age);
        QFETCH(bool, journalHeld);
        QFETCH(bool, atLogin);
        QFETCH(bool, removed);
        owner.replace("LIVE", liveId()).replace("GONE", goneId());
        const QString folder = atLogin ? killedRegistrationFolder() : m_fx->archive() + "41001/0/";
        QVERIFY(!folder.isEmpty());
        const QString claim = folder + ".nuridoc-claim-120304120506999.jpg";
        writeText(claim, owner.isEmpty() ? QByteArray() : owner.toUtf8() + '\n');
        makeOlder(claim, age);
        QFile held(m_fx->journal() + owner + ".journal");
        if (journalHeld) {
            writeText(held.fileName(), "begin\t토지대장 등록\n");
            QVERIFY(held.open(QIODevice::ReadWrite));
            QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        }

        QString out;
        if (!atLogin)
            QCOMPARE(setupTool("--check", &out), removed ? 1 : 0);
        if (atLogin) {
            QCOMPARE(ArchiveRecovery::run(module()), QStringList{"중단된 작업 복구: 토지대장 등록 1건 되돌림"});
        } else {
            QCOMPARE(setupTool("--repair", &out), 0);
            QCOMPARE(out, QString());
        }
        QCOMPARE(QFile::exists(claim), !removed);
        QCOMPARE(setupTool("--check", &out), 0);
        QCOMPARE(out, QString());
    }

    // A claim the killed operation's journal names but another operation holds now stays with it.
    void recoveryKeepsAClaimItsJournalDoesNotOwn()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        killedRegistrationFolder("journal-entry");   // named and claimed, not moved
        QDirIterator claims(m_fx->archive(), {".nuridoc-claim-*"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QVERIFY(claims.hasNext());
        const QString claim = claims.next();
        const std::unique_ptr<JournalFile> other = JournalFile::begin("토지대장 등록");
        writeText(claim, other->id().toUtf8() + '\n');

        QCOMPARE(ArchiveRecovery::run(module()), QStringList{"중단된 작업 복구: 토지대장 등록 1건 되돌림"});
        QCOMPARE(FileMove::claimOwner(claim), other->id());
        other->remove();
        QCOMPARE(Scans::filesUnder(m_fx->archive()), QStringList());
    }

    // A page that changed after the killed operation moved it is not the file it moved: it stays.
    void changedPageIsNotMovedBack()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        const QStringList args = prepare("card-register");
        QCOMPARE(finish(startDriver(args, "after-move")), -SIGKILL);
        const QStringList stored = Scans::filesUnder(m_fx->archive());
        QCOMPARE(stored.size(), 1);
        const QString page = m_fx->archive() + stored.first();
        Scans::write(page, QSize(9, 9), qRgb(1, 2, 3));
        const QByteArray changed = Scans::checksum(page);

        QCOMPARE(ArchiveRecovery::run(module()),
                 (QStringList{"중단된 작업 복구: 토지대장 등록 - 옮긴 뒤에 바뀐 파일이어서 그대로 두었습니다.\n" + page,
                              "중단된 작업 복구: 토지대장 등록 1건 되돌림"}));
        QCOMPARE(Scans::checksum(page), changed);
        QVERIFY(!QFile::exists(args.at(2)));
    }

    // A journal another desktop is opening in a shared journal folder is not taken for one a
    // dead process left while it is fresh; this desktop's are judged by their process.
    void openingJournalIsTakenOnlyWhenAbandoned_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("removed");
        QTest::newRow("another desktop's, fresh") << "otherdesk-4242-99-0" << 5 << false;
        QTest::newRow("another desktop's, old") << "otherdesk-4242-99-0" << 3600 << true;
        QTest::newRow("this desktop's, process live") << "LIVE" << 3600 << false;
        QTest::newRow("this desktop's, process gone") << "GONE" << 0 << true;
    }

    void openingJournalIsTakenOnlyWhenAbandoned()
    {
        if (!runsOtherCases())
            QSKIP("run in group 0");
        QFETCH(QString, owner);
        QFETCH(int, age);
        QFETCH(bool, removed);
        owner.replace("LIVE", liveId()).replace("GONE", goneId());
        const QString opening = m_fx->journal() + owner + ".opening";
        writeText(opening, "begin\t토지대장 등록\n");
        makeOlder(opening, age);
        QCOMPARE(ArchiveRecovery::run(module()), QStringList());
        QCOMPARE(QFile::exists(opening), !removed);
    }
};

NURI_DB_TEST_MAIN(TestCrashRecovery)
#include "tstdb_crashrecovery.moc"
