#pragma once
#include <QString>

#include <functional>

class QWidget;

// Creates the window of a class name of the dispatch table ("Tcard_view"), or null while that
// window is not part of the program; the main window keeps such entries disabled.
QWidget* createWindow(const QString& windowClass);
bool windowExists(const QString& windowClass);

// Tests put stand-in windows in place of the real ones (or of ones not built yet).
void overrideWindowFactory(const QString& windowClass, std::function<QWidget*()> factory);
void clearWindowFactoryOverrides();
