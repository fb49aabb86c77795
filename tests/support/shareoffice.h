#pragma once
#include "appfixture.h"
#include "sambashare.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class Tmain;

// An office with its archive on a file server: a Samba server and a desktop session of the
// test's own, the land-register archive on the share (set up on the server beforehand), the
// program started on it with the desktop's own mount of the share, scans on the local disk.
class ShareOffice {
public:
    ShareOffice();
    ~ShareOffice();
    ShareOffice(const ShareOffice&) = delete;
    ShareOffice& operator=(const ShareOffice&) = delete;

    // Empty once the program runs on the share; otherwise why not (a machine without smbd,
    // gvfs or FUSE says so first: see shareTestsMissing()).
    QString start();

    SambaServer& samba() { return m_bed.samba; }
    AppFixture& app() { return *m_app; }
    Tmain* main() { return m_main.get(); }
    QString archive() const { return m_mountPoint + "/토지대장/"; }
    QString scans() const { return m_app->appDir() + "scans/"; }
    // The level-3 classification code of "토지카드" in the demo reference data.
    int landCard();

private:
    ShareTestbed m_bed;
    QTemporaryDir m_work;
    QString m_mountPoint;
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<Tmain> m_main;
};
