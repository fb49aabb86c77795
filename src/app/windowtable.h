#pragma once
#include "shell/session.h"

#include <QString>

#include <functional>

class QWidget;

// Creates the window of a class name of the dispatch table ("Tcard_view"), or null while that
// window is not part of the program; the main window keeps such entries disabled. The window
// is handed the session while it is built.
QWidget* createWindow(const QString& windowClass, const Session& session);
bool windowExists(const QString& windowClass);

// Tests put stand-in windows in place of the real ones (or of ones not built yet).
void overrideWindowFactory(const QString& windowClass, std::function<QWidget*()> factory);
void clearWindowFactoryOverrides();
