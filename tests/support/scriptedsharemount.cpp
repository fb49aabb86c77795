/*
 * Logs each mount and release call as a text line and hands out the scripted mount results front
 * first, giving Failed once they run out. Only mount points that reported Mounted are kept, so
 * release succeeds just for those.
 */
#include "scriptedsharemount.h"

ShareMount::Result ScriptedShareMount::mount(const QString& share, const QString& mountPoint,
                                             const ShareAccount& account)
{
    calls << QString("mount %1 %2 %3").arg(share, mountPoint, account.user);
    accounts << account;
    const Result r = results.isEmpty() ? Result::Failed : results.takeFirst();
    if (r == Result::Mounted)
        m_mounted << mountPoint;
    return r;
}

bool ScriptedShareMount::release(const QString& mountPoint)
{
    calls << "release " + mountPoint;
    return m_mounted.removeOne(mountPoint);
}
