#pragma once
#include "shell/dispatch.h"
#include "shell/session.h"
#include "viewer/viewerhost.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class Tmodule;
struct WindowContext;

// The one table of the windows the main window opens: the entry that opens each, its class,
// caption, guards and help topic, the viewer pane it carries, and how it is made.
struct WindowRow {
    DispatchEntry entry;
    std::optional<ViewerHost> viewer;
    std::function<QWidget*(const WindowContext&)> make;
};

namespace WindowTable {

// The table is handed to the shell's dispatch before main() runs, so that whatever reads the
// entries (the main window's menus, a test listing the windows) finds them.
const QList<WindowRow>& rows();
const WindowRow* find(const QString& windowClass);

} // namespace WindowTable

// Creates the window of a class name of the table ("Tcard_view"), handing it the data module,
// the session and its help topic; null while that window is not part of the program (the main
// window keeps such entries disabled).
QWidget* createWindow(const QString& windowClass, Tmodule& module, const Session& session);
bool windowExists(const QString& windowClass);

// Tests put stand-in windows in place of the real ones (or of ones not built yet).
void overrideWindowFactory(const QString& windowClass, std::function<QWidget*(const WindowContext&)> factory);
void clearWindowFactoryOverrides();
