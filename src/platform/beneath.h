#pragma once
#include <QString>

// An archive root may be reached through links above it (a mount point, a folder moved to another
// disk), never through one below it: an account with write access to the share could turn a folder
// of the archive into a link to a folder of its own, and pages filed there would leave the archive.
// The program never makes a link in an archive, so every link below a root is refused, whether it
// points out of the root or back into it.
namespace Beneath {

// Guards an archive root: the file operations of FileMove on paths below it refuse links.
void guard(const QString& root);
// The guarded root that path lies below (the innermost when roots nest); empty when none.
QString rootOf(const QString& path);

// The first link on the way from root down to path, path itself included; empty when there is
// none or path does not lie below root. Levels that do not exist end the search.
QString linkBelow(const QString& root, const QString& path);
// Makes the folders below root down to folder that are missing, each a real folder; a level that
// is a link is never followed, and the root is never made. 0, or the cause: ELOOP for a link,
// ENOTDIR for a file in the way, ENOENT when the root is not there.
int makeFolders(const QString& root, const QString& folder);

// "보관 폴더 안에 링크가 있습니다: link → where it points".
QString linkLine(const QString& link);

} // namespace Beneath
