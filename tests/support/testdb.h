#pragma once
#include "shell/dbconfig.h"

#include <QString>
#include <QTemporaryDir>

// A fresh, empty database on the engine this test run is for (NURIDOC_TEST_ENGINE: sqlite or
// postgresql). PostgreSQL databases are made on the server named by NURIDOC_TEST_PG
// ("host=... port=... user=..."), one per TestDb, and dropped again at its end.
class TestDb {
public:
    TestDb();
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    DbConfig config() const { return m_config; }
    // Writes the [database] section (with the password) into an ini file.
    void writeIni(const QString& iniPath) const;

    static DbConfig::Engine engine();
    static QString engineName();
    // Ends the process with the skip code when this run's engine cannot be had here.
    static void requireEngine();

private:
    DbConfig m_config;
    QTemporaryDir m_dir;
};

// main() of a database test: checks the engine, then runs the QtTest class in a QApplication.
#define NURI_DB_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char* argv[])                                                                \
    {                                                                                               \
        QApplication app(argc, argv);                                                               \
        TestDb::requireEngine();                                                                    \
        qInfo("engine: %s", qPrintable(TestDb::engineName()));                                      \
        TestClass tc;                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                  \
        return QTest::qExec(&tc, argc, argv);                                                       \
    }
