/*
 * Holds the application's window table behind Dispatch and decides from it whether an entry may
 * open. guardHolds checks the database connection and the archive folders. RoleGating checks the
 * login power against each entry's gate.
 */
#include "shell/dispatch.h"

namespace {

const WindowCatalogue* g_catalogue = nullptr;

} // namespace

namespace Dispatch {

void install(const WindowCatalogue& catalogue)
{
    // Only the address is kept, so the catalogue must outlive every later read.
    g_catalogue = &catalogue;
}

const QList<DispatchEntry>& entries()
{
    if (!g_catalogue)
        qFatal("the table of windows was read before the application installed it");
    return g_catalogue->entries();
}

const DispatchEntry* find(const QString& handler)
{
    for (const DispatchEntry& e : entries())
        if (e.handler == handler)
            return &e;
    return nullptr;
}

bool guardHolds(const MainState& state, const DispatchEntry& entry)
{
    if (entry.needsDb && !state.DbConnected)
        return false;
    for (DocKind k : entry.kinds)
        if (!state.kindDirOk(k))
            return false;
    return true;
}

} // namespace Dispatch

namespace RoleGating {

namespace {

bool admits(RoleGate gate, int power)
{
    switch (gate) {
    case RoleGate::Everyone:
        return true;
    case RoleGate::Administrators:
        return power == 0 || power == 1;
    case RoleGate::TopAdministrator:
        // Falls through to the check below, which admits only power 0; any value not listed here
        // ends up there too.
        break;
    }
    return power == 0;
}

} // namespace

QStringList disabledEntries(int power)
{
    QStringList names;
    for (const DispatchEntry& e : Dispatch::entries())
        if (!admits(e.roles, power))
            names << e.entryName();
    return names;
}

bool registrationDropDownHidden(int power)
{
    return power != 0;
}

bool mayRun(int power, const DispatchEntry& entry)
{
    return admits(entry.roles, power);
}

} // namespace RoleGating
