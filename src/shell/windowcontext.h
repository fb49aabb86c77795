#pragma once
#include "shell/session.h"

#include <QString>

class Tmodule;
struct ViewerHostConfig;

// What the window table hands a window when it makes it: the data module the window works
// with, the session of the run, the help topic F12 opens and how its viewer pane behaves. A
// window reads nothing of these from anywhere else.
struct WindowContext {
    Tmodule& module;
    Session session;
    QString helpTopic;
    // The viewer's values of the window's row (the viewer floor defines them; only windows that
    // carry a pane read them); null for a window without a pane.
    const ViewerHostConfig* viewer = nullptr;
};
