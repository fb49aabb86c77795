#pragma once
#include <QString>
#include <QStringList>

// The program folder: Tools/, Lib/, Help/ and zovizez.ini live there.
// NURIDOC_APPDIR names it when set (tests, several setups on one desktop); otherwise the folder
// of the program file when it is writable, else a per-user data folder.
QString resolveAppDir();
// The same folder, not made yet.
QString chosenAppDir();

// The installation the program file belongs to: "<prefix>" for a program in "<prefix>/bin" beside
// its menu entry "<prefix>/share/applications/nuridoc.desktop"; empty for a program run from
// its build folder.
QString installPrefixOf(const QString& programDir);

// The folder a clerk gets who starts the program from the menu without NURIDOC_APPDIR: a data
// folder of their own, written with "~" for each one's home.
QString clerksOwnFolder();

// Whether the setup tool may prepare this program folder. A folder under the installation is
// refused (an update replaces what is there, and the clerks' programs never look there), and so
// is the folder a root setup would find by itself (the installation's or root's own, neither of
// them the clerks'); both refusals say which folder the clerks will use. A folder named by
// --appdir or NURIDOC_APPDIR that only root can write is prepared with a warning: the office
// opens it to the clerks' group.
struct SetupFolderCheck {
    QString refusal;
    QString warning;
};
SetupFolderCheck checkSetupFolder(const QString& appDir, bool named, bool asRoot, const QString& programDir);

// Files the program leaves behind while it runs and deletes when it ends.
QStringList temporaryFilesAtExit(const QString& appDir);

// The private folder of the CAD link files.
QString cadLinkFolder();
