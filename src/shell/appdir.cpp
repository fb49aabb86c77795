#include "shell/appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString withSeparator(QString dir)
{
    dir = QDir::cleanPath(QDir(dir).absolutePath());
    return dir.endsWith('/') ? dir : dir + '/';
}
}

QString resolveAppDir()
{
    const QString env = qEnvironmentVariable("NURIDOC_APPDIR");
    if (!env.isEmpty()) {
        QDir().mkpath(env);
        return withSeparator(env);
    }
    const QString programDir = QCoreApplication::applicationDirPath();
    if (QFileInfo(programDir).isWritable())
        return withSeparator(programDir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(data);
    return withSeparator(data);
}

QString cadLinkFolder()
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return withSeparator(runtime + "/nuridoc-cadlink");
}

QStringList temporaryFilesAtExit(const QString& appDir)
{
    const QString link = cadLinkFolder();
    return {link + "ParzLink01.jpg", link + "ParzLink01.jgw", link + "ParzLink01.txt", link + "ParzLink01.mvba",
            appDir + "Tools/cardtempimage.bmp", appDir + "Tools/imgtemp.bmp"};
}
