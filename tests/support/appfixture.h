#pragma once
#include "scripteddialogs.h"
#include "testdb.h"

#include "shell/tmodule.h"

#include <QTemporaryDir>

#include <memory>

class Tmain;

// A program folder in a temporary directory (NURIDOC_APPDIR), a fresh database with its tables,
// the officer in charge "admin" / "s3cret!", the data module and the scripted dialogs: what a
// test of a window needs before the main window starts.
class AppFixture {
public:
    AppFixture();
    ~AppFixture();

    QString appDir() const { return m_appDir.path() + '/'; }
    QString iniPath() const { return m_appDir.filePath("zovizez.ini"); }
    const TestDb& db() const { return m_db; }
    Tmodule& module() { return m_module; }
    ScriptedDialogs* dialogs() const { return m_dialogs; }
    int officerCode() const { return m_officerCode; }

    // Adds a user the way an older desktop stored one: the password in clear.
    void addUser(const QString& id, const QString& clearPassword, int power);

    // Starts the main window as the program does (splash up, Tmain constructed) with this login,
    // on the given share layer (Tmain takes it) or else a stand-in for the archive share
    // (shareMount(), valid while that Tmain lives).
    std::unique_ptr<Tmain> startAs(const QString& id, const QString& password, class ShareMount* share = nullptr);
    class ScriptedShareMount* shareMount() const { return m_share; }

private:
    QTemporaryDir m_appDir;
    TestDb m_db;
    Tmodule m_module;
    ScriptedDialogs* m_dialogs = nullptr;
    int m_officerCode = 0;
    class ScriptedShareMount* m_share = nullptr;
};
