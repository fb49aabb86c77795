#include "viewer/firstviewcache.h"

#include "platform/dberror.h"
#include "viewer/jpegpages.h"
#include "viewer/pagecanvas.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QStandardPaths>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// An entry is the view cut into horizontal strips, each a JPEG of its own, so that the strips
// are decoded side by side: one JPEG of the whole view takes too long to stand for "at once".
constexpr int kStrips = 4;
constexpr quint32 kMagic = 0x4e464631;   // "NFF1"

QString entryPath(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (FirstViewCache::folder().isEmpty())
        return QString();
    struct stat st {};
    if (::stat(QFile::encodeName(absolute).constData(), &st) != 0)
        return QString();
    const QByteArray key = QFile::encodeName(absolute) + '\n' + QByteArray::number(qint64(st.st_size)) + '\n'
                         + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                         + QByteArray::number(qint64(st.st_mtim.tv_nsec)) + '\n' + QByteArray::number(quint64(st.st_ino))
                         + '\n' + QByteArray::number(quint64(st.st_dev));
    return QDir(FirstViewCache::folder())
        .filePath(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) + ".view");
}

// Views of land-record pages are as private as the pages: the folders are the user's alone
// (those made before are closed too), and so is every entry.
constexpr QFile::Permissions kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

bool makePrivateFolder()
{
    const QString views = FirstViewCache::folder();
    const QString programCache = QFileInfo(views).absolutePath();
    if (!QDir().mkpath(QFileInfo(programCache).absolutePath()))
        return false;
    for (const QString& dir : {programCache, views}) {
        if (!QFileInfo(dir).isDir() && !QDir().mkdir(dir, kOwnerOnlyFolder) && !QFileInfo(dir).isDir())
            return false;
        if (!QFile::setPermissions(dir, kOwnerOnlyFolder))
            return false;
    }
    return true;
}

void dropOldest()
{
    const QFileInfoList entries =
        QDir(FirstViewCache::folder()).entryInfoList({"*.view"}, QDir::Files, QDir::Time);   // newest first
    qint64 total = 0;
    for (const QFileInfo& e : entries) {
        total += e.size();
        if (total > FirstViewCache::kLimitBytes)
            QFile::remove(e.absoluteFilePath());
    }
}

struct Strip {
    int y0 = 0;
    QByteArray jpeg;
};

// Reads an entry's strips; false when it is not one of ours or not for this size.
bool readEntry(const QString& entry, QSize expected, QImage::Format& format, std::vector<Strip>& strips)
{
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream in(&file);
    quint32 magic = 0;
    qint32 w = 0, h = 0, f = 0, count = 0;
    in >> magic >> w >> h >> f >> count;
    if (in.status() != QDataStream::Ok || magic != kMagic || QSize(w, h) != expected || count < 1 || count > h
        || (f != QImage::Format_RGB32 && f != QImage::Format_Grayscale8))
        return false;
    format = QImage::Format(f);
    for (qint32 i = 0; i < count; ++i) {
        Strip s;
        qint32 y0 = 0;
        in >> y0 >> s.jpeg;
        if (in.status() != QDataStream::Ok || y0 < 0 || y0 >= h)
            return false;
        s.y0 = y0;
        strips.push_back(std::move(s));
    }
    return true;
}

} // namespace

namespace FirstViewCache {

QString folder()
{
    // Without a cache folder there is no cache: never a folder relative to wherever the
    // program was started, which may be an archive folder.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() || QDir::isRelativePath(cache) ? QString() : QDir(cache).filePath("firstviews");
}

QImage find(const QString& path, QSize expected)
{
    const QString entry = entryPath(path);
    if (entry.isEmpty() || !QFile::exists(entry))
        return QImage();
    QImage::Format format = QImage::Format_Invalid;
    std::vector<Strip> strips;
    if (!readEntry(entry, expected, format, strips)) {
        QFile::remove(entry);   // damaged or foreign: made again on this opening
        return QImage();
    }
    QImage view(expected, format);
    if (view.isNull())
        return QImage();
    PageCanvas::prefault(view.bits(), view.sizeInBytes());
    std::atomic<bool> failed{false};
    const auto decode = [&](const Strip& s) {
        try {
            JpegPages::decodeBufferInto(s.jpeg, view, s.y0, entry);
        } catch (const AppError&) {
            failed = true;
        }
    };
    std::vector<std::thread> others;
    for (size_t i = 1; i < strips.size(); ++i)
        others.emplace_back(decode, std::cref(strips[i]));
    decode(strips[0]);
    for (std::thread& t : others)
        t.join();
    if (failed) {
        QFile::remove(entry);
        return QImage();
    }
    // Used again: the oldest entries go first when the folder is trimmed.
    QFile touched(entry);
    if (touched.open(QIODevice::ReadWrite))
        touched.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return view;
}

void store(const QString& path, const QImage& view)
{
    const QString entry = entryPath(path);
    if (entry.isEmpty() || view.isNull() || view.height() < kStrips || !makePrivateFolder())
        return;
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnlyFile))
        return;
    QDataStream out(&file);
    out << kMagic << qint32(view.width()) << qint32(view.height()) << qint32(view.format()) << qint32(kStrips);
    const int rows = (view.height() + kStrips - 1) / kStrips;
    for (int i = 0; i < kStrips; ++i) {
        const int y0 = i * rows;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        if (!writer.write(view.copy(0, y0, view.width(), std::min(rows, view.height() - y0))))
            return;
        out << qint32(y0) << jpeg;
    }
    if (out.status() != QDataStream::Ok || !file.commit())
        return;
    dropOldest();
}

} // namespace FirstViewCache
