#include "viewer/firstviewcache.h"

#include "platform/dberror.h"
#include "viewer/pagecanvas.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An entry holds the view's pixels as they are shown, with a checksum: read in one go, it is
// there at once, where decoding a compressed view took 20 to 40 ms on a busy machine.
constexpr quint32 kMagic = 0x4e464632;   // "NFF2"

// FNV-1a over 8-byte words in four interleaved lanes (the multiplies of one lane wait for each
// other, those of four do not): a damaged entry is told apart at a fraction of a read's cost.
quint64 checksumOf(const uchar* data, qsizetype bytes)
{
    constexpr quint64 kPrime = 0x100000001b3ull;
    quint64 lane[4] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull, 0x9ce484222325cbf2ull, 0x2325cbf29ce48422ull};
    qsizetype i = 0;
    for (; i + 32 <= bytes; i += 32) {
        for (int k = 0; k < 4; ++k) {
            quint64 word;
            std::memcpy(&word, data + i + 8 * k, 8);
            lane[k] = (lane[k] ^ word) * kPrime;
        }
    }
    for (; i < bytes; ++i)
        lane[0] = (lane[0] ^ data[i]) * kPrime;
    return lane[0] ^ (lane[1] << 1 | lane[1] >> 63) ^ (lane[2] << 2 | lane[2] >> 62) ^ (lane[3] << 3 | lane[3] >> 61);
}

// Whether the program's cache folder or its views folder is a link: then there is no cache,
// neither to keep views in nor to take them from.
bool cacheFolderLinked(const QString& views)
{
    for (const QString& dir : {QFileInfo(views).absolutePath(), views}) {
        struct stat st {};
        if (::lstat(QFile::encodeName(dir).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return true;
    }
    return false;
}

QString entryPath(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (FirstViewCache::folder().isEmpty() || cacheFolderLinked(FirstViewCache::folder()))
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
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// The program's two folders are closed through the folder itself, never through a link put in its
// place: that would close another folder and keep the views wherever the link points.
bool makePrivateFolder()
{
    const QString views = FirstViewCache::folder();
    const QString programCache = QFileInfo(views).absolutePath();
    if (!QDir().mkpath(QFileInfo(programCache).absolutePath()))
        return false;
    for (const QString& dir : {programCache, views}) {
        const QByteArray path = QFile::encodeName(dir);
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool closed = ::fchmod(fd, 0700) == 0;
        ::close(fd);
        if (!closed)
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

// Reads an entry into a view of the expected size; null when it is not one of ours, not for this
// size, or damaged.
QImage readEntry(const QString& entry, QSize expected)
{
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QDataStream in(&file);
    quint32 magic = 0;
    qint32 w = 0, h = 0, f = 0, stride = 0;
    quint64 checksum = 0;
    in >> magic >> w >> h >> f >> stride >> checksum;
    if (in.status() != QDataStream::Ok || magic != kMagic || QSize(w, h) != expected
        || (f != QImage::Format_RGB32 && f != QImage::Format_Grayscale8))
        return QImage();
    QImage view(expected, QImage::Format(f));
    if (view.isNull() || stride != view.bytesPerLine())
        return QImage();
    PageCanvas::prefault(view.bits(), view.sizeInBytes());
    const qint64 bytes = view.sizeInBytes();
    if (file.read(reinterpret_cast<char*>(view.bits()), bytes) != bytes || !file.atEnd()
        || checksumOf(view.constBits(), bytes) != checksum)
        return QImage();
    return view;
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
    const QImage view = readEntry(entry, expected);
    if (view.isNull()) {
        QFile::remove(entry);   // damaged or foreign: made again on this opening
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
    if (entry.isEmpty() || view.isNull() || !makePrivateFolder())
        return;
    QSaveFile file(entry);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnlyFile))
        return;
    QDataStream out(&file);
    const QImage shown = view.format() == QImage::Format_Grayscale8 ? view : view.convertToFormat(QImage::Format_RGB32);
    out << kMagic << qint32(shown.width()) << qint32(shown.height()) << qint32(shown.format())
        << qint32(shown.bytesPerLine()) << checksumOf(shown.constBits(), shown.sizeInBytes());
    out.writeRawData(reinterpret_cast<const char*>(shown.constBits()), int(shown.sizeInBytes()));
    if (out.status() != QDataStream::Ok || !file.commit())
        return;
    dropOldest();
}

} // namespace FirstViewCache
