/*
 * Builds a test office whose land-register archive lives on a Samba share. start() runs in a fixed
 * order: it checks that the machine can run share tests, starts the server, creates the archive
 * folder on the server side, writes the share and folder settings into the app's ini, and only
 * then starts the main window with a real system mount. Each step returns a reason text on failure
 * and an empty string when it succeeds.
 */
#include "shareoffice.h"

#include "app/mainu.h"
#include "platform/archiveroot.h"
#include "platform/inifile.h"
#include "platform/sharemount.h"
#include "shell/dbquery.h"
#include "shell/settings.h"
#include "shell/setup.h"

#include <QDir>

ShareOffice::ShareOffice() = default;

ShareOffice::~ShareOffice()
{
    if (m_main)
        m_main->close();
    m_main.reset();
}

QString ShareOffice::start()
{
    QString failure = shareTestsMissing();
    if (failure.isEmpty())
        failure = m_bed.start();
    if (!failure.isEmpty())
        return failure;
    m_mountPoint = m_work.filePath("지적 문서");
    if (!QDir().mkdir(m_mountPoint) || !QDir(m_bed.samba.folder()).mkpath("토지대장")
        || !ArchiveRoot::adopt(m_bed.samba.folder() + "/토지대장/"))
        return "cannot set the archive up on the server";

    m_app = std::make_unique<AppFixture>();
    Setup::addDemoReferenceData(m_app->module());
    QDir().mkpath(scans());
    {
        IniFile ini(m_app->iniPath());
        Settings s(ini);
        s.setNetDrive(m_mountPoint);
        s.setServerDir(m_bed.samba.serverDir());
        s.setShareLoginId(m_bed.samba.user());
        s.setSharePassword(m_bed.samba.password());
        s.setSaveDir(DocKind::Card, archive());
        s.setOpenDir(DocKind::Card, scans());
    }
    m_main = m_app->startAs("admin", "s3cret!", new SystemShareMount);
    // This passes only once the desktop's own mount of the share is live under m_mountPoint,
    // because archive() is a path below that mount point.
    if (!ArchiveRoot::isConnected(archive()))
        return "the share is not mounted at " + m_mountPoint;
    return {};
}

int ShareOffice::landCard()
{
    DbQuery q(m_app->module(), "TempQuery");
    q.setSql({"select code3 from c_gubun3 where name3 = :aa"});
    q.bind("aa", QString("토지카드"));
    q.open();
    // Gives 0 when the demo data holds no row with that name.
    return q.eof() ? 0 : q.integer("code3");
}
