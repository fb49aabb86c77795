#include "platform/inifile.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void missingFileGivesDefaults()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath("zovizez.ini"));
        QCOMPARE(ini.readString("public", "systemid", "User"), QString("User"));
        QCOMPARE(ini.readInteger("viewer", "scale", 3), 3);
        QVERIFY(!QFile::exists(dir.filePath("zovizez.ini")));
    }

    void profileRules()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("zovizez.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("; comment kept\r\n[Public]\r\nSystemID = admin \r\nsystemid=second\r\n\r\n"
                "[card]\r\nsavedir=\"/mnt/n/card\"\r\nscale=abc\r\n");
        f.close();

        IniFile ini(path);
        QCOMPARE(ini.readString("PUBLIC", "systemId", "x"), QString("admin"));   // names ignore case, first wins
        QCOMPARE(ini.readString("card", "savedir", ""), QString("/mnt/n/card")); // quotes stripped
        QCOMPARE(ini.readInteger("card", "scale", 7), 7);                         // not a number: default
        QVERIFY(ini.hasKey("CARD", "SaveDir"));

        ini.writeString("public", "SYSTEMID", "홍길동");
        ini.writeString("card", "redir", "C:\\복원\\");
        ini.writeString("새구역", "키", "값");

        IniFile again(path);
        QCOMPARE(again.readString("public", "systemid", ""), QString("홍길동"));
        QCOMPARE(again.readString("card", "redir", ""), QString("C:\\복원\\"));
        QCOMPARE(again.readString("새구역", "키", ""), QString("값"));
        QCOMPARE(again.readString("card", "savedir", ""), QString("/mnt/n/card"));
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        const QByteArray bytes = back.readAll();
        QVERIFY(bytes.startsWith("; comment kept\n"));
        QCOMPARE(bytes.count("[Public]"), 1);                 // the section is reused, not repeated
    }

    // Files of older desktops: the common syllables, the extended syllables of the Korean Windows
    // code page (trail bytes A-Z, a-z and 0x81-0xA0), and texts whose bytes happen to hold a UTF-8
    // sequence ("한울도": EF B5 B5) are all read, and written back as UTF-8.
    void cp949FileIsRead_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("common syllables") << QString("가온군수 누리");
        QTest::newRow("letter trail bytes") << QString("똠방 햏수 즤");
        QTest::newRow("trail bytes 0x81-0xA0") << QString("김뙇 걖 죦죧 쥈");
        QTest::newRow("a UTF-8 sequence by chance") << QString("한울도 나래군수");
        QTest::newRow("many such sequences") << QString("한울도 한울도 한울도 나래군 측량결과도");
    }

    void cp949FileIsRead()
    {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("zovizez.ini");
        QStringEncoder enc("windows-949");
        const QByteArray bytes = enc.encode(QString("[print]\r\nname=%1\r\n").arg(value));
        QVERIFY(!enc.hasError());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();

        IniFile ini(path);
        QCOMPARE(ini.readProblem(), QString());
        QCOMPARE(ini.readString("print", "name", ""), value);
        ini.writeString("print", "tel", "031-000-0000");   // written back as UTF-8
        QFile back(path);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QVERIFY(back.readAll().contains(value.toUtf8()));
    }

    // The administrator writes the database section by hand (0644 under the usual umask); the
    // first write of the program closes it to other accounts, a file opened to a group for
    // writing stays open to it, and a file without a password keeps what it had.
    void passwordClosesTheFileToOthers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        const QByteArray db = "[database]\nengine=postgresql\npassword=pg-secret\n";
        QTest::newRow("database password, 0644") << db << 0644 << 0600;
        QTest::newRow("database password, group reads") << db << 0640 << 0600;
        QTest::newRow("database password, opened to a group") << db << 0660 << 0660;
        QTest::newRow("old share password") << QByteArray("[public]\nloginpass=abc\n") << 0664 << 0660;
        QTest::newRow("no password") << QByteArray("[database]\nengine=sqlite\n") << 0644 << 0644;
        QTest::newRow("empty password") << QByteArray("[database]\npassword=\n") << 0644 << 0644;
    }

    void passwordClosesTheFileToOthers()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("zovizez.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(before)) == 0);

        IniFile ini(path);
        ini.writeString("public", "systemid", "admin");
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), after);
        QCOMPARE(IniFile(path).readString("public", "systemid", ""), QString("admin"));
    }
};

QTEST_MAIN(TestIniFile)
#include "tst_inifile.moc"
