#pragma once
#include <QImage>
#include <QString>

// Reduced first views of pages opened before, so that such a page shows at once. They are kept
// per user in the desktop's cache folder (never beside the scans in the archive), named after
// the file's absolute path, size, change time and inode, so that a file changed in place never
// finds the view of its old content. The folder is held under kLimitBytes, oldest views going
// first. Both calls do file work: call them off the window's thread.
namespace FirstViewCache {

constexpr qint64 kLimitBytes = 1LL << 30;

// Empty when the desktop gives no cache folder: then nothing is kept.
QString folder();
// The view kept for the file as it is now, of this size; null when there is none or it cannot
// be read.
QImage find(const QString& path, QSize expected);
// Keeps the view; failures are passed over (the cache only saves time).
void store(const QString& path, const QImage& view);

} // namespace FirstViewCache
