/*
 * Decides which folder is the program folder. NURIDOC_APPDIR wins, then the program's own folder
 * when it is writable, then a per-user data folder. Every folder is returned absolute with a
 * trailing '/'. The setup check uses the installation prefix, the clerks' default folder and the
 * folder's owner and mode to refuse or warn. The temporary-file list joins the CAD link folder and
 * the program folder without separators, relying on that trailing '/'.
 */
#include "shell/appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {
QString withSeparator(QString dir)
{
    // Relative names resolve against the current folder, and cleanPath drops any trailing '/'
    // except on "/" itself. For example, "a/../data" becomes "<cwd>/data/".
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    return dir.endsWith('/') ? dir : dir + '/';
}
}

QString chosenAppDir()
{
    const QString env = qEnvironmentVariable("NURIDOC_APPDIR");
    if (!env.isEmpty())
        return withSeparator(env);
    const QString programDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(programDir).isWritable())
        return withSeparator(programDir);
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString resolveAppDir()
{
    const QString dir = chosenAppDir();
    // Makes the folder and any missing parents before it is used.
    QDir().mkpath(dir);
    return dir;
}

QString installPrefixOf(const QString& programDir)
{
    // A program only counts as installed when it sits in a folder named "bin". The prefix is the
    // parent of that folder: "/opt/n/bin" gives "/opt/n/".
    const QDir bin(QDir::cleanPath(QFileInfo(programDir).absoluteFilePath()));
    if (bin.dirName() != "bin")
        return QString();
    const QString prefix = QFileInfo(bin.absolutePath()).absolutePath();
    return QFileInfo::exists(prefix + "/share/applications/nuridoc.desktop") ? withSeparator(prefix) : QString();
}

QString clerksOwnFolder()
{
    const QString own = withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    const QString home = withSeparator(QDir::homePath());
    // Shown with "~/" so the message fits every clerk. For example, home "/home/u/" and folder
    // "/home/u/.local/share/x/" give "~/.local/share/x/".
    return own.startsWith(home) ? "~/" + own.mid(home.size()) : own;
}

namespace {

// Root's files are 0600 and its folders 0755: another account writes in a folder only when it
// owns it or the folder is open to a group or to all.
bool onlyRootWrites(const QString& dir)
{
    struct stat st {};
    // A folder that does not exist yet counts as root-only.
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return true;   // made by this root setup
    // The folder must be owned by uid 0 and have no group or other write bit.
    return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

SetupFolderCheck checkSetupFolder(const QString& appDir, bool named, bool asRoot, const QString& programDir)
{
    const QString folder = withSeparator(appDir);
    const QString clerks = QString("메뉴에서 프로그램을 시작하는 사용자는 각자의 %1 을(를) 씁니다: 그 사용자로 "
                                   "nuridoc-setup을 실행하거나, 여러 사용자가 함께 쓸 폴더를 NURIDOC_APPDIR과 "
                                   "--appdir로 지정하십시오.")
                               .arg(clerksOwnFolder());
    const QString prefix = installPrefixOf(programDir);
    // This refusal comes first and applies even without root.
    if (!prefix.isEmpty() && folder.startsWith(prefix))
        return {QString("설치 폴더(%1) 안의 %2 은(는) 프로그램 폴더로 쓸 수 없습니다.\n%3").arg(prefix, folder, clerks), {}};
    // An unnamed folder under root is root's own default, which the clerks never use.
    if (asRoot && !named)
        return {QString("관리자(root)로 실행하면 프로그램 폴더가 %1 이(가) 되어 다른 사용자가 쓸 수 없습니다.\n%2")
                    .arg(folder, clerks),
                {}};
    // A root-only folder is a warning, not a refusal: the refusal string stays empty and setup
    // goes on.
    if (asRoot && onlyRootWrites(folder))
        return {{},
                QString("프로그램 폴더 %1 은(는) 관리자(root)만 쓸 수 있습니다: 다른 사용자도 쓰려면 폴더와 그 안의 "
                        "파일을 사용자들의 그룹에 열어 주십시오.")
                    .arg(folder)};
    return {};
}

QString cadLinkFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Falls back to the temporary folder when no runtime folder is known.
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return withSeparator(runtime + "/nuridoc-cadlink");
}

QStringList temporaryFilesAtExit(const QString& appDir)
{
    const QString link = cadLinkFolder();
    // appDir must end with '/', as resolveAppDir returns it.
    return {link + "ParzLink01.jpg", link + "ParzLink01.jgw", link + "ParzLink01.txt", link + "ParzLink01.mvba",
            appDir + "Tools/cardtempimage.bmp", appDir + "Tools/imgtemp.bmp"};
}
