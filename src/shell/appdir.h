#pragma once
#include <QString>
#include <QStringList>

// The program folder: Tools/, Lib/, Help/ and zovizez.ini live there.
// NURIDOC_APPDIR names it when set (tests, several setups on one desktop); otherwise the folder
// of the program file when it is writable, else a per-user data folder.
QString resolveAppDir();

// Files the program leaves behind while it runs and deletes when it ends.
QStringList temporaryFilesAtExit(const QString& appDir);

// The private folder of the CAD link files.
QString cadLinkFolder();
