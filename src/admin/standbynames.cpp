/*
 * Renames the staged scanned pages one by one to frontNumber + "_" + name in their own folders.
 * FileMove::moveNoOverwrite does the rename and never replaces a file. convert collects each file
 * it could not rename, with the reason and the system error code. outcomeMessage turns that list
 * into the closing message.
 */
#include "admin/standbynames.h"

#include <QDir>

namespace StandbyNames {

bool IsStandbyImage(const QString& fileName)
{
    static const QStringList endings = {".JPG", ".jpg", ".BMP", ".bmp"};
    // The last four characters must match one of the four spellings exactly, so ".Jpg" or ".jpeg"
    // is not taken.
    return endings.contains(fileName.right(4));
}

QString convertedName(const QString& frontNumber, const QString& name)
{
    return frontNumber + "_" + name;
}

QList<Unconverted> convert(const QList<Staged>& files, const QString& frontNumber, const ReportProgress& progress)
{
    QList<Unconverted> kept;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const Staged& f = files[i];
        const QDir folder(f.folder);
        int error = 0;
        const FileMove::Result r = FileMove::moveNoOverwrite(
            folder.filePath(f.name), folder.filePath(convertedName(frontNumber, f.name)), &error);
        // Every failure is kept, and the walk goes on to the next file.
        if (r != FileMove::Result::Done)
            kept.append({f, r, error});
        if (progress)
            progress(percentDone(i + 1, files.size()));
    }
    return kept;
}

QString outcomeMessage(const QList<Unconverted>& unconverted, const QString& frontNumber)
{
    if (unconverted.isEmpty())
        return "변환이 완료되었습니다.";
    QStringList lines{QString("변환하지 못한 파일이 있습니다 (%1건). 확인하십시오.").arg(unconverted.size())};
    for (const Unconverted& u : unconverted)
        lines << (u.why == FileMove::Result::TargetExists
                      ? QString("%1 : %2 파일이 이미 있습니다.").arg(u.file.name, convertedName(frontNumber, u.file.name))
                      : QString("%1 : 파일명을 바꾸지 못했습니다. %2").arg(u.file.name, FileMove::causeText(u.error)));
    return lines.join('\n');
}

} // namespace StandbyNames
