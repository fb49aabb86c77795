#pragma once
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/ui/childwindow.h"

// How every window reads and writes the settings: the settings file of its run, read afresh
// each time, since the settings window may have changed it while the window stayed open. A
// widget outside any child window reads the defaults.
struct RunSettings {
    IniFile ini;
    Settings settings;
    explicit RunSettings(const QWidget* w) : RunSettings(ChildWindow::iniFileOf(w)) {}
    explicit RunSettings(const QString& file) : ini(file), settings(ini) {}
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;
};
