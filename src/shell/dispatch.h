#pragma once
#include "shell/mainstate.h"

#include <QList>
#include <QString>
#include <QStringList>

// Which roles may open a window: every role, the two administrator roles, or only the top
// administrator (login power 0).
enum class RoleGate { Everyone, Administrators, TopAdministrator };

// What each entry of the main window opens, and under which guard.
struct DispatchEntry {
    QString handler;          // "N2Click"
    QString window;           // "Tcard_view"
    QString caption;          // the window's caption
    QString helpTopic;        // the page F12 opens in the window
    bool needsDb;             // guard: the database is connected
    QList<DocKind> kinds;     // guard: these kinds' archive folders exist
    RoleGate roles = RoleGate::Everyone;

    // The object name of its menu entry ("N2"), by which the role rules disable it.
    QString entryName() const { return QString(handler).remove("Click"); }
};

// The program's table of windows. It lives where the windows are known (the application,
// which also makes them); the shell reads the entries through this.
class WindowCatalogue {
public:
    virtual ~WindowCatalogue() = default;
    virtual const QList<DispatchEntry>& entries() const = 0;
};

namespace Dispatch {

// The application hands its table over before anything reads it; reading it before is a fault
// of the program and stops it.
void install(const WindowCatalogue& catalogue);
const QList<DispatchEntry>& entries();
const DispatchEntry* find(const QString& handler);

// A failed guard is silent: the window simply does not open.
bool guardHolds(const MainState& state, const DispatchEntry& entry);

} // namespace Dispatch

// The role rules of the main window, applied once when it is first shown.
namespace RoleGating {

// Object names of the menu entries disabled for a role, from the gates of the table's entries;
// an unknown role counts as the most restricted one.
QStringList disabledEntries(int power);
// Whether the "문서 등록" drop-down button and its separator are hidden.
bool registrationDropDownHidden(int power);
// True when the role may open this entry's window at all, whichever way it is reached.
bool mayRun(int power, const DispatchEntry& entry);

} // namespace RoleGating
