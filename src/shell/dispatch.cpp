#include "shell/dispatch.h"

namespace {

const WindowCatalogue* g_catalogue = nullptr;

} // namespace

namespace Dispatch {

void install(const WindowCatalogue& catalogue)
{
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

QStringList disabledEntries(int power)
{
    static const QStringList administrator = {"N13", "N24", "N29", "N39", "N45", "N50", "N57"};
    static const QStringList user = {"N1",  "N3",  "N12", "N13", "N15", "N24", "N29", "N32",
                                     "N33", "N39", "N40", "N42", "N45", "N49", "N50", "N52",
                                     "N55", "N57", "N58", "N66", "N67", "N71", "N72", "N74"};
    switch (power) {
    case 0:
        return {};
    case 1:
        return administrator;
    default:
        return user;
    }
}

bool registrationDropDownHidden(int power)
{
    return power != 0;
}

bool mayRun(int power, const QString& entryObjectName)
{
    return !disabledEntries(power).contains(entryObjectName);
}

} // namespace RoleGating
