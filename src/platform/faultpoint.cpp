/*
 * Kills the process with SIGKILL on the Nth pass through the point the environment names; the
 * setting is read and split once per process.
 */
#include "platform/faultpoint.h"

#include <QByteArray>
#include <QList>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace FaultPoint {

void reach(const char* name)
{
    static const QByteArray armed = qgetenv("NURIDOC_FAULT_POINT");
    if (armed.isEmpty())
        return;
    static const QList<QByteArray> parts = armed.split(':');
    static int passes = 0;
    if (parts.first() != name)
        return;
    const int wanted = parts.size() > 1 ? parts.at(1).toInt() : 1;
    // Only passes of the named point count; a count of 0, or one that is not a number, never
    // matches.
    if (++passes == wanted)
        ::kill(::getpid(), SIGKILL);
}

} // namespace FaultPoint
