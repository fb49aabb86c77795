/*
 * Picks a free path under Tools/ for exported files and reports when no program opened one.
 */
#include "shell/toolsfile.h"

#include "platform/dberror.h"
#include "shell/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

QString newToolsFile(const QString& appDir, const QString& prefix, const QString& suffix)
{
    const QDir tools(QDir(appDir).filePath("Tools"));
    if (!tools.exists() && !QDir().mkpath(tools.path()))
        throw AppError(QString("폴더를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(tools.path())));
    // Taken once, so every candidate in the loop below shares one stamp.
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
    for (int n = 1;; ++n) {
        // With prefix "list" and suffix "csv", "list_<stamp>_1.csv" is tried first, then "_2", and
        // so on until no file has the name.
        const QString path = tools.filePath(QString("%1_%2_%3.%4").arg(prefix, stamp).arg(n).arg(suffix));
        if (!QFile::exists(path))
            return path;
    }
}

void tellNoProgramOpened(const QString& notInstalled, const QString& path)
{
    Dialogs::current().message(notInstalled + "\n" + QDir::toNativeSeparators(path));
}
