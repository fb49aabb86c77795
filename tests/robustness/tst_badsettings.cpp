// A settings file that was not read cleanly is never written back; what is written keeps the
// original beside it and is private to its owner, as is a new database.
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "shell/dbconfig.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "badfiles.h"
#include "refusalof.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

const char* const kUnreadable = "설정 파일의 글자를 읽을 수 없습니다 (UTF-8도 CP949도 아닙니다).";

} // namespace

class TestBadSettings : public QObject {
    Q_OBJECT

private slots:
    void badFileStaysByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readMessage");    // the warning at start; empty when read cleanly
        QTest::addColumn<QString>("refusal");        // how the failing step's message starts
        const QByteArray utf8Village = QString("[public]\r\nsystemid=김담당\r\n[card]\r\nsavedir=/srv/토지카드/\r\n").toUtf8();
        QByteArray strayByte = utf8Village;
        strayByte.insert(strayByte.indexOf("담당") + 3, '\xB0');
        QTest::newRow("stray byte in UTF-8") << strayByte << kUnreadable << kUnreadable;
        QTest::newRow("byte order mark and broken bytes")
            << QByteArray("\xEF\xBB\xBF[database]\r\nengine=sqlite\r\n[public]\r\nsystemid=\xB1\xE8\xB4\xE3\r\n")
            << kUnreadable << kUnreadable;
        QTest::newRow("unknown engine") << QByteArray("[database]\r\nengine=postgres\r\n") << QString()
                                        << "설정 파일의 데이터베이스 종류(engine=postgres)를 알 수 없습니다. "
                                           "sqlite 또는 postgresql 중 하나로 적으십시오.";
    }

    void badFileStaysByteForByte()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readMessage);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("zovizez.ini");
        BadFiles::write(path, bytes);

        IniFile ini(path);
        QVERIFY2(ini.readProblem().startsWith(readMessage), qPrintable(ini.readProblem()));
        QVERIFY(readMessage.isEmpty() == ini.readProblem().isEmpty());
        // What the program does at start: the database it names, then the login id remembered.
        const QString failed = refusalOf([&] {
            DbConfig::fromIni(ini, dir.path());
            Settings(ini, dir.filePath("credentials")).setSystemId("박주무관");
        });
        QVERIFY2(failed.startsWith(refusal), qPrintable(failed));
        QCOMPARE(Scans::bytes(path), bytes);
        QVERIFY(!QFile::exists(path + ".bak"));
    }

    // A CP949 file, and a UTF-8 file with a byte order mark, are rewritten with their text whole;
    // the CP949 original is kept beside it.
    void cleanFilesAreRewrittenWhole()
    {
        QTemporaryDir dir;
        const QString legacy = dir.filePath("legacy.ini");
        const QByteArray cp949 = QStringEncoder("windows-949").encode(QString("[print]\r\nprtlabel=가온군수\r\n"));
        BadFiles::write(legacy, cp949);
        IniFile old(legacy);
        QCOMPARE(old.readProblem(), QString());
        old.writeString("print", "frame", "1");
        QCOMPARE(Scans::bytes(legacy + ".bak"), cp949);
        QCOMPARE(IniFile(legacy).readString("print", "prtlabel", ""), QString("가온군수"));
        old.writeString("print", "color", "1");
        QCOMPARE(Scans::bytes(legacy + ".bak"), cp949);   // the original, not the first rewrite

        const QString marked = dir.filePath("marked.ini");
        BadFiles::write(marked, "\xEF\xBB\xBF[database]\r\nengine=sqlite\r\n[public]\r\nsystemid=" + QString("김담당").toUtf8() + "\r\n");
        IniFile withMark(marked);
        withMark.writeString("public", "memock", "1");
        const QByteArray after = Scans::bytes(marked);
        QVERIFY(after.startsWith("\xEF\xBB\xBF[database]\n"));
        IniFile again(marked);
        QCOMPARE(again.readString("database", "engine", ""), QString("sqlite"));
        QCOMPARE(again.readString("public", "systemid", ""), QString("김담당"));
    }

    void newFilesAreOwnersOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zovizez.ini");
        IniFile ini(path);
        ini.writeString("database", "engine", "sqlite");
        QCOMPARE(modeOf(path), mode_t(0600));
        ini.writeString("public", "systemid", "admin");
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(modeOf(path + ".bak"), mode_t(0600));

        // A file an office opened to its group keeps that.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
        ini.writeString("public", "memock", "1");
        QCOMPARE(modeOf(path), mode_t(0660));

        const DbConfig config = DbConfig::fromIni(ini, dir.path());
        Tmodule module;
        QVERIFY(module.openDatabase(config));
        QCOMPARE(modeOf(dir.filePath("data/nuridoc.db")), mode_t(0600));
    }
};

QTEST_MAIN(TestBadSettings)
#include "tst_badsettings.moc"
