#pragma once
#include "shell/mainstate.h"

#include <functional>

// What a window needs of the running program, handed to it by whoever opens it: the login and
// connection state the main window holds, and the few things only the main window can do. A
// window built without one (a test building it alone) finds no state and nothing to call.
struct Session {
    const MainState* state = nullptr;
    // Re-reads the settings file, puts the share back if needed, refreshes the status panel.
    std::function<void()> reloadSettings;
    // Lets go of the archive share this run put in place.
    std::function<void()> releaseShare;
    // A window closed: the one that opened it takes over again.
    std::function<void()> childClosed;
};
