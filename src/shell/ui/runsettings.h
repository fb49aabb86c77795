#pragma once
#include "platform/inifile.h"
#include "shell/settings.h"
#include "shell/ui/childwindow.h"

// The settings file of a window's run, read afresh each time: the settings window may have
// changed it while the window stayed open.
struct RunSettings {
    IniFile ini;
    Settings settings;
    explicit RunSettings(const QWidget* w) : ini(ChildWindow::iniFileOf(w)), settings(ini) {}
};
