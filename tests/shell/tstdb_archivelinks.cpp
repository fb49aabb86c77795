// Links planted in an archive root by another account: nothing is filed, moved or removed through
// them, the clerk is told what is wrong, and the setup tool's check names them (and every root
// that is not there) instead of passing.
#include "land_registers/cardpages.h"
#include "platform/archiveroot.h"
#include "platform/dberror.h"
#include "platform/filemove.h"
#include "platform/inifile.h"
#include "shell/archiveoperation.h"
#include "shell/dbquery.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kThroughLink = "파일을 옮길 수 없습니다. 보관 폴더 안의 폴더나 파일이 링크로 바뀌어 있어 그 링크를 거쳐서는 "
                             "옮기지 않습니다. 파일 서버 관리자에게 알려 보관 폴더를 확인해 달라고 하십시오.";

CardPages::Fields lot(const QString& xcode)
{
    CardPages::Fields f;
    f.xcode = xcode;
    f.gubun = 3;
    f.juso1 = "7";
    return f;
}

// Every entry below folder, hidden ones and links included, with its size: what a test compares
// before and after to see that nothing was written there.
QStringList entriesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        out << QString("%1 %2").arg(QDir(folder).relativeFilePath(info.filePath())).arg(info.isSymLink() ? -1 : info.size());
    }
    out.sort();
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestArchiveLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_fx;
    std::unique_ptr<QTemporaryDir> m_outside;   // a folder of another account, outside the archive

    Tmodule& module() { return m_fx->module(); }
    QString archive() const { return m_fx->archive(); }
    QString outside() const { return m_outside->path() + '/'; }
    QString ini() const { return m_fx->filePath("zovizez.ini"); }

    qint64 rowCount()
    {
        DbQuery q(module(), "FuncQuery");
        q.setSql({"select count(xbun) as n from c_cardfile"});
        q.open();
        return q.integer("n");
    }

    // Turns the entry at relative into a link to target, as another account would: a folder of
    // the archive takes its content along to a target not there yet; anything else there goes.
    void plantLink(const QString& relative, const QString& target)
    {
        const QString path = QDir::cleanPath(archive() + relative);
        const QFileInfo info(path);
        if (info.isDir() && !QFileInfo::exists(target))
            QVERIFY(QDir().rename(path, target));
        else if (info.isDir())
            QVERIFY(QDir(path).removeRecursively());
        else if (info.exists())
            QVERIFY(QFile::remove(path));
        QVERIFY(QFile::link(target, path));
    }

    // nuridoc-setup on the test's program folder: its exit code, its standard output in *out.
    int setupTool(const QString& option, QString* out)
    {
        return runSetupTool(SETUP_TOOL, m_fx->path(), option, out);
    }

    static QString linkLine(const QString& link, const QString& target)
    {
        return QString("보관 폴더 안에 링크가 있습니다: %1 → %2").arg(link, target);
    }

private slots:
    void init()
    {
        m_fx = std::make_unique<ArchiveDbFixture>();
        m_outside = std::make_unique<QTemporaryDir>();
        m_fx->db().writeIni(ini());
        fileKinds(ini(), {DocKind::Card}, {archive(), m_fx->restore(), m_fx->scans()});
    }

    void cleanup()
    {
        m_fx.reset();
        m_outside.reset();
    }

    // Each row: the operation, the archive entry that becomes a link and where it points ("OUT/..."
    // a folder of the other account, "AR/..." back into the archive), the first line of the refusal.
    void refusedThroughALink_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("register, region folder linked out") << "register" << "41001" << "OUT/41001" << kThroughLink;
        QTest::newRow("register, classification folder linked out") << "register" << "41001/3" << "OUT/3" << kThroughLink;
        QTest::newRow("register, region folder linked inside") << "register" << "41001" << "AR/41002" << kThroughLink;
        QTest::newRow("modify, region folder of the page linked out") << "modify" << "41001" << "OUT/41001" << kThroughLink;
        QTest::newRow("modify, new region folder linked out") << "modify to 41002" << "41002" << "OUT/41002" << kThroughLink;
        QTest::newRow("restore, stored file linked out") << "restore" << "FILE" << "OUT/page.jpg" << kThroughLink;
        QTest::newRow("register, marker a dangling link")
            << "register" << ".nuridoc-archive" << "OUT/gone/.nuridoc-archive"
            << "보관 폴더의 표시 파일(.nuridoc-archive)이 가리키는 곳이 없는 깨진 링크로 바뀌어 있어 이 보관 폴더에는 저장할 수 "
               "없습니다.";
    }

    void refusedThroughALink()
    {
        QFETCH(QString, operation);
        QFETCH(QString, link);
        QFETCH(QString, target);
        QFETCH(QString, refusal);

        // A page filed before the link was planted, for the operations on a stored page.
        CardPages::Row page;
        if (operation != "register") {
            page = CardPages::registerPage(module(), archive(), lot("41001"), m_fx->scan("stored.jpg")).value;
            QDir().mkpath(m_fx->restore());
        }
        QDir().mkpath(archive() + "41001");
        QDir().mkpath(archive() + "41002");
        const QString planted = link == "FILE" ? "41001/3/" + page.name : link;
        const QString pointsTo = QString(target).replace("OUT/", outside()).replace("AR/", archive());
        if (link == "FILE")
            writeFile(pointsTo, "the other account's file");
        else if (link != ".nuridoc-archive" && !QFileInfo::exists(archive() + link))
            QDir().mkpath(pointsTo);
        plantLink(planted, pointsTo);

        const QString scan = m_fx->scan("new.jpg");
        const QStringList outsideBefore = entriesBelow(outside());
        const QStringList restoredBefore = entriesBelow(m_fx->restore());
        const qint64 rowsBefore = rowCount();
        QString message;
        try {
            if (operation == "register")
                CardPages::registerPage(module(), archive(), lot("41001"), scan);
            else if (operation == "modify")
                CardPages::modifyPage(module(), archive(), page, lot("41001"), CardPages::Layout::ByRegion);
            else if (operation == "modify to 41002")
                CardPages::modifyPage(module(), archive(), page, lot("41002"), CardPages::Layout::ByRegion);
            else
                CardPages::restorePage(module(), archive(), m_fx->restore(), page);
        } catch (const AppError& e) {
            message = e.message();
        }
        QCOMPARE(message.section('\n', 0, 0), refusal);
        if (link == ".nuridoc-archive") {
            QCOMPARE(message.section('\n', 1),
                     QString("%1.nuridoc-archive → %2\n다른 계정이 보관 폴더를 바꾼 것일 수 있습니다. 파일 서버 관리자에게 알려 "
                             "보관 폴더를 확인해 달라고 하십시오.")
                         .arg(archive(), pointsTo));
        }
        // Nothing written, moved or removed outside the archive, nothing restored, no row changed.
        QCOMPARE(entriesBelow(outside()), outsideBefore);
        QCOMPARE(entriesBelow(m_fx->restore()), restoredBefore);
        QCOMPARE(rowCount(), rowsBefore);
        QVERIFY(QFile::exists(scan));
        QVERIFY(QFileInfo(archive() + planted).isSymLink());
    }

    // Recovery after a crash moves nothing back through a link planted meanwhile: the operation
    // waits, named with the link, until the folder is put back.
    void recoveryWaitsForTheLinkToGo()
    {
        const QString scan = m_fx->scan("left.jpg");
        const QString stored = archive() + "41001/3/left.jpg";
        {
            MoveJournal moves;
            moves.guardRoot(archive());
            moves.keepDurably("토지대장 등록");
            QCOMPARE(moves.move(scan, stored), FileMove::Result::Done);
            moves.releaseToRecovery();   // as a program that died before its commit
        }
        plantLink("41001", outside() + "41001");   // the page goes along to the other account's folder
        const QStringList outsideBefore = entriesBelow(outside());

        QCOMPARE(ArchiveRecovery::run(module()),
                 QStringList{"중단된 작업 복구 실패: 토지대장 등록\n" + linkLine(archive() + "41001", outside() + "41001")});
        QCOMPARE(entriesBelow(outside()), outsideBefore);
        QVERIFY(!QFile::exists(scan));

        // The folder put back: the page goes back to the scans.
        QVERIFY(QFile::remove(archive() + "41001"));
        QVERIFY(QDir().rename(outside() + "41001", archive() + "41001"));
        QCOMPARE(ArchiveRecovery::run(module()), QStringList{"중단된 작업 복구: 토지대장 등록 1건 되돌림"});
        QVERIFY(QFile::exists(scan));
    }

    // Each row: what is wrong with the archive; the check's lines (LINK: the planted link's line,
    // MISSING: the line of the root that is not there).
    void checkNamesLinksAndMissingRoots_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("nothing wrong") << "" << 0;
        QTest::newRow("region folder linked out") << "region" << 1;
        QTest::newRow("stored file name linked out") << "file" << 1;
        QTest::newRow("marker a dangling link") << "marker" << 1;
        QTest::newRow("archive folder never made") << "never made" << 1;
        QTest::newRow("share not mounted") << "unmounted" << 1;
    }

    void checkNamesLinksAndMissingRoots()
    {
        QFETCH(QString, fault);
        QFETCH(int, exitCode);

        const CardPages::Row page = CardPages::registerPage(module(), archive(), lot("41001"), m_fx->scan("stored.jpg")).value;
        const QString root = QFileInfo(archive()).canonicalFilePath() + '/';
        QStringList expected;
        if (fault == "region") {
            // The other account's folder holds the page and a file of its own: neither is the archive's.
            plantLink("41001", outside() + "41001");
            writeFile(outside() + "41001/3/its-own.jpg", "not a page");
            expected << linkLine(root + "41001", outside() + "41001");
        } else if (fault == "file") {
            writeFile(outside() + "page.jpg", "the other account's file");
            plantLink("41001/3/" + page.name, outside() + "page.jpg");
            expected << linkLine(root + "41001/3/" + page.name, outside() + "page.jpg");
        } else if (fault == "marker") {
            plantLink(".nuridoc-archive", outside() + "gone/.nuridoc-archive");
            expected << linkLine(root + ".nuridoc-archive", outside() + "gone/.nuridoc-archive");
        } else if (fault == "never made") {
            IniFile file(ini());
            Settings(file).setSaveDir(DocKind::Idn, m_fx->root("이동결의서"));
            expected << QString("보관 폴더가 없습니다: %1 (이동결의서) - 저장 폴더 설정과 파일 서버 연결을 확인하십시오.")
                            .arg(m_fx->root("이동결의서"));
        } else if (fault == "unmounted") {
            // The desktop's mount point of the share, a link to where the share was, and two kinds on it.
            QVERIFY(QFile::link(outside() + "gvfs/smb-share", m_fx->filePath("share")));
            IniFile file(ini());
            Settings settings(file);
            settings.setSaveDir(DocKind::Ck, m_fx->filePath("share/측량결과도/"));
            settings.setSaveDir(DocKind::Mz, m_fx->filePath("share/측량결과도/"));
            settings.setSaveDir(DocKind::Hz, m_fx->filePath("share/환지계획서/"));
            expected << QString("보관 폴더가 없습니다: %1 (측량결과도, 면적측정부) - 저장 폴더 설정과 파일 서버 연결을 확인하십시오.")
                            .arg(m_fx->filePath("share/측량결과도/"))
                     << QString("보관 폴더가 없습니다: %1 (환지계획서) - 저장 폴더 설정과 파일 서버 연결을 확인하십시오.")
                            .arg(m_fx->filePath("share/환지계획서/"));
        }

        QString out;
        QCOMPARE(setupTool("--check", &out), exitCode);
        QCOMPARE(out.split('\n', Qt::SkipEmptyParts), expected);
    }
};

NURI_DB_TEST_MAIN(TestArchiveLinks)
#include "tstdb_archivelinks.moc"
