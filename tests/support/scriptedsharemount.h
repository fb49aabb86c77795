#pragma once
#include "platform/sharemount.h"

#include <QList>
#include <QStringList>

// Stands in for the system's mounts: records every call and answers mount() with the scripted
// results in turn (Failed once they run out). release() succeeds for what it mounted.
class ScriptedShareMount : public ShareMount {
public:
    QList<Result> results;
    QStringList calls;            // "mount <share> <mount point> <user>", "release <mount point>"
    QList<ShareAccount> accounts; // the account of each mount call

    Result mount(const QString& share, const QString& mountPoint, const ShareAccount& account) override;
    bool release(const QString& mountPoint) override;

private:
    QStringList m_mounted;
};
