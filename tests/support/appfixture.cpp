/*
 * Gives each test a throwaway program folder, database and officer account, then starts the main
 * window with a scripted login. The constructor points NURIDOC_APPDIR at the temporary folder,
 * writes the settings file, opens the database and reads back the officer's code. startAs queues
 * the login, raises the splash and builds Tmain.
 */
#include "appfixture.h"

#include "scriptedsharemount.h"
#include "shell/setup.h"
#include "app/mainu.h"
#include "shell/ui/startu.h"

AppFixture::AppFixture()
{
    qputenv("NURIDOC_APPDIR", m_appDir.path().toUtf8());
    m_db.writeIni(iniPath());
    if (!m_module.openDatabase(m_db.config()))
        qFatal("test database: %s", qPrintable(m_module.lastError()));
    Setup::createOfficer(m_module, "admin", "담당자", "s3cret!");
    DbQuery tempQuery(m_module, "TempQuery");
    tempQuery.setSql({"select xcode from c_member", " where xid = :aa"});
    tempQuery.bind(":aa", "admin");
    tempQuery.open();
    // The officer's xcode is only known from its row, so it is read back by the login id "admin".
    m_officerCode = int(tempQuery.integer("xcode"));
    m_module.closeAllQueries();
    m_dialogs = ScriptedDialogs::install();
}

AppFixture::~AppFixture()
{
    // startAs keeps no pointer to the splash it creates, so it is reached and deleted through
    // Tstart::current().
    delete Tstart::current();
    m_module.closeDatabase();
}

void AppFixture::addUser(const QString& id, const QString& clearPassword, int power)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into c_member (xname, xid, xpass, xmark, xtel, xpower)",
              " values (:aa, :bb, :cc, :dd, :ee, :ff)"});
    q.bind(":aa", "사용자");
    q.bind(":bb", id);
    q.bind(":cc", clearPassword);
    q.bind(":dd", "지적과");
    q.bind(":ee", "031-000-0000");
    q.bind(":ff", power);
    q.execute();
}

std::unique_ptr<Tmain> AppFixture::startAs(const QString& id, const QString& password, ShareMount* share)
{
    m_dialogs->logins << ScriptedDialogs::LoginAnswer{id, password};
    new Tstart;
    m_share = share ? nullptr : new ScriptedShareMount;
    return std::make_unique<Tmain>(m_module, share ? share : m_share);
}
