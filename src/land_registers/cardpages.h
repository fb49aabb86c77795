#pragma once
#include "lots/lotstep.h"
#include "platform/usernotices.h"
#include "shell/storednames.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class Tmodule;

// A land-register page: one row of c_cardfile and one image in the land-register archive.
namespace CardPages {

struct Fields {
    QString xcode;     // region code of the lot
    int gubun = 0;     // level-3 classification code
    QString juso1;     // main number, digits as typed
    QString juso2;     // sub-number; empty for none
    QString juso3;     // building or roster name
    int frck = 0;      // 0 front, 1 back
};

struct Row : Fields {
    qint64 xbun = 0;
    QString path;      // stored folder, "\" separators, trailing "\"
    QString name;
};

// Where a page is filed: region code + classification, or (regional correction) the first
// three characters of the region code + classification.
enum class Layout { ByRegion, ByRegionPrefix };
QString folderFor(const Fields& fields, Layout layout);

using StoredNames::Clock;
using StoredNames::systemClock;

// "YYMMDDHHMMSS" + two draws of RandomPositive(100) + ".jpg", and its restored form "re_...".
QString drawStoredName(const QDateTime& now);
QString drawRestoredName(const QDateTime& now);

// The level-3 names that allow or require a building or roster name.
bool isCollectiveBuilding(const QString& level3Name);
bool allowsName(const QString& level3Name);

// Moves the source image into the archive under a fresh name (never over a file), then inserts
// its row; when the insert fails the image goes back. Throws AppError.
Saved<Row> registerPage(Tmodule& module, const QString& archiveRoot, Fields fields, const QString& sourceFile,
                        const Clock& clock = systemClock);

// A staged page of a batch: its values and its scan.
struct Staged {
    Fields fields;
    QString source;
};

// Registers a batch in order, a group of pages at a time: each group is one operation (one
// journal made durable once, one transaction), so a batch goes at the disk's pace and not at a
// few syncs a page. stored is told how many pages were stored after each group commits. A page
// whose scan is refused, or a group that fails, ends the batch with AppError once the pages
// before it are stored: the pages not stored are exactly those from the failing one on. What the
// groups must tell comes back once, with the batch or with its error.
Saved<void> registerPages(Tmodule& module, const QString& archiveRoot, const QList<Staged>& pages,
                          const std::function<void(int stored)>& stored, const Clock& clock = systemClock);

// Moves the image to a fresh name in the folder of the new values and rewrites the row.
Saved<Row> modifyPage(Tmodule& module, const QString& archiveRoot, const Row& current, Fields changed, Layout layout,
                      const Clock& clock = systemClock);

// Moves the image to the restore folder under a fresh "re_" name and deletes the row; returns
// the restored file's path.
Saved<QString> restorePage(Tmodule& module, const QString& archiveRoot, const QString& restoreFolder, const Row& current,
                           const Clock& clock = systemClock);

// The pages of one lot: by name and side when a name prefix is given, else by classification
// and side. Main and sub-number match as stored.
QList<Row> pagesOfLot(Tmodule& module, const QString& xcode, const QString& juso1, const QString& juso2,
                      const QString& namePrefix);

// The lots of c_cardfile for the arrows, restricted to pages whose name starts with the prefix.
LotSource lotSource(const QString& namePrefix);
// The arrows of the land-register windows refuse a missing village with their search's words.
inline StepRules stepRules()
{
    StepRules r;
    r.noRegionMessage = "주소를 선택하십시오!";
    return r;
}

// The number of stored pages (front and back sides each count).
qint64 pageCount(Tmodule& module);

// A page the batch copy passed over, and the file concerned.
struct CopyProblem {
    Row page;
    QString file;
};
struct CopyReport {
    int copied = 0;
    QList<CopyProblem> failed;        // archive files that could not be copied
    QList<CopyProblem> sharedNames;   // copy-folder files that a second page of this run would have replaced
};
// A page as the clerk names it: township, village, lot and side ("가온읍 중앙리 12-3 앞면").
QString pageTitle(Tmodule& module, const Row& page);
// Copies every page into target/복사데이터/<first three of region code>/<classification>/,
// replacing what an earlier copy left there.
CopyReport batchCopy(Tmodule& module, const QString& archiveRoot, const QString& target,
                     const std::function<void(int percent)>& progress);

} // namespace CardPages
