/*
 * Sends every event delivery through guarded, so an escaping error reaches the error box.
 */
#include "shell/ui/guard.h"

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
