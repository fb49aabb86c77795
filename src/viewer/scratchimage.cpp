/*
 * Writes a page or a copy of a stored file to the one scratch path under the program folder. Both
 * first create its folder through preparedPath, and every failure becomes an AppError naming the
 * file.
 */
#include "viewer/scratchimage.h"

#include "platform/dberror.h"
#include "viewer/storedread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

namespace {

QString preparedPath(const QString& appDir)
{
    const QString file = ScratchImage::path(appDir);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw AppError(QString("폴더를 만들 수 없습니다: %1").arg(QFileInfo(file).absolutePath()));
    return file;
}

} // namespace

namespace ScratchImage {

QString path(const QString& appDir)
{
    // QDir joins with '/' on every platform.
    return QDir(appDir).filePath("Tools/imgtemp.bmp");
}

void saveBitmap(const QImage& page, const QString& appDir)
{
    const QString file = preparedPath(appDir);
    QImageWriter writer(file, "bmp");
    if (!writer.write(page))
        throw AppError(QString("이미지를 저장할 수 없습니다: %1\n%2").arg(file, writer.errorString()));
}

void copyFile(const QString& storedFile, const QString& appDir)
{
    const QString file = preparedPath(appDir);
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    if (QFile::exists(file) && !QFile::remove(file))
        throw AppError(QString("파일을 덮어쓸 수 없습니다: %1").arg(file));
    // The copy runs through StoredRead, so a server that stops answering ends it with that message
    // instead of blocking.
    if (!StoredRead::call<bool>(storedFile, [storedFile, file] { return QFile::copy(storedFile, file); }))
        throw AppError(QString("파일을 복사할 수 없습니다: %1").arg(storedFile));
}

} // namespace ScratchImage
