#pragma once
#include "shell/session.h"

#include <QString>

class Tmodule;

// What the window table hands a window when it makes it: the data module the window works
// with, the session of the run and the help topic F12 opens. A window reads nothing of these
// from anywhere else.
struct WindowContext {
    Tmodule& module;
    Session session;
    QString helpTopic;
};
