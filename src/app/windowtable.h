#pragma once
#include "app/toolpictures.h"
#include "shell/dispatch.h"
#include "shell/session.h"
#include "viewer/viewerhost.h"

#include <QList>
#include <QStyle>
#include <QString>

#include <functional>
#include <optional>

class QWidget;
class Tmodule;
struct WindowContext;

// Where the main window's menu bar shows the entry that opens a window; the entry's object name
// is its handler's without "Click" ("N2").
struct MenuPlace {
    QString menu;       // the object name of the menu ("N37")
    QString caption;    // the entry's text
    bool separatorBefore = false;
};

// Where the "문서 등록" drop-down of the tool bar shows an entry that opens a window; order 0: the
// window is not in it. The drop-down lists its entries by order, not in the table's order.
struct RegistrationPlace {
    int order = 0;
    QString name;       // the entry's object name ("N20")
    QString caption;    // empty: the menu entry's text
    bool separatorBefore = false;
};

// Where the main window's tool bar shows a button that opens a window, with the menu entry's text
// as its hint.
struct ToolPlace {
    QString name;   // the button's object name ("ToolButton1"); empty: the window has no button
    bool separatorBefore = false;
    bool afterRegistration = false;   // after the "문서 등록" drop-down, not before it
    ToolPicture picture;              // drawn by the program; without a letter, the style's icon
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
};

// The one table of the windows the main window opens: the entry that opens each, its class,
// caption, guards, role gate and help topic, how it is made, its place in the menus, how its
// viewer pane behaves (none: the window has no pane), its tool-bar button and its place in the
// registration drop-down.
struct WindowRow {
    DispatchEntry entry;
    std::function<QWidget*(const WindowContext&)> make;
    MenuPlace menu;
    std::optional<ViewerHostConfig> viewer;
    ToolPlace tool;
    RegistrationPlace registration;
};

namespace WindowTable {

// The table is handed to the shell's dispatch before main() runs, so that whatever reads the
// entries (the main window's menus, a test listing the windows) finds them.
const QList<WindowRow>& rows();
const WindowRow* find(const QString& windowClass);
// What the window of a class is handed when it is made: the data module, the session, and its
// row's help topic and viewer values (none for a class not in the table).
WindowContext contextOf(const QString& windowClass, Tmodule& module, const Session& session);

} // namespace WindowTable

// Creates the window of a class name of the table ("Tcard_view"), handing it the data module,
// the session and its help topic; null while that window is not part of the program (the main
// window keeps such entries disabled).
QWidget* createWindow(const QString& windowClass, Tmodule& module, const Session& session);
bool windowExists(const QString& windowClass);

// Tests put stand-in windows in place of the real ones (or of ones not built yet).
void overrideWindowFactory(const QString& windowClass, std::function<QWidget*(const WindowContext&)> factory);
void clearWindowFactoryOverrides();
