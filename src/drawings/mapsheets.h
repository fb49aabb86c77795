#pragma once
#include "platform/usernotices.h"
#include "shell/mainstate.h"
#include "shell/refusal.h"
#include "shell/storednames.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class Tmodule;

// Map sheets: one scanned image per sheet of a region, with its sheet number (도호), scale and
// remark. Two writable kinds share every rule and differ only by table, settings section and
// wording; first parcel master maps (c_orgwd) are only read.
namespace MapSheets {

enum class Kind { Wd, Pd };

struct KindInfo {
    QString table;       // c_wdfile, c_pdfile
    DocKind docKind;     // the settings section
    QString noun;        // "세부측량원도", "지적/폐도": the windows' captions and questions
    QString nounObject;  // the noun with its object particle ("세부측량원도를", "지적/폐도를")
    QString shortName;   // "wd", "pd": the windows' object names ("wd_insert")
};
const KindInfo& info(Kind kind);

struct Fields {
    QString xcode;      // region code, "00000" for an unregistered pair
    QString doho;       // sheet number, digits
    int xscale = 0;     // scale index 0..7
    QString remark;
};

struct Row : Fields {
    qint64 xbun = 0;
    QString path;       // region code + "\"
    QString name;
};

using StoredNames::Clock;
using StoredNames::systemClock;

// The folder of a region's sheets, relative to the archive root.
QString folderFor(const QString& xcode);
// "YYMMDDHHMMSS_" + member code + "_" + two draws of RandomPositive(100) + ".jpg".
QString drawStoredName(const QDateTime& now, int memberCode);

// Moves the picked file into the region's folder under a fresh name and inserts its row; the
// file goes back when the row cannot be written. Throws AppError.
Saved<Row> registerSheet(Tmodule& module, Kind kind, const QString& archiveRoot, const Fields& fields,
                         const QString& sourceFile, int memberCode, const Clock& clock = systemClock);

// Rewrites the row; a sheet whose region changes moves first into the new region's folder under
// a fresh name (the stored region decides, so a file always lies in its row's folder).
Saved<Row> modifySheet(Tmodule& module, Kind kind, const QString& archiveRoot, const Row& current,
                       const Fields& changed, int memberCode, const Clock& clock = systemClock);

// Moves the image to the restore folder as "re_" + its name, or under a fresh "re_" name when
// that is taken (never over a file), then deletes the row. Returns the restored file's path.
Saved<QString> restoreSheet(Tmodule& module, Kind kind, const QString& archiveRoot, const QString& restoreFolder,
                            const Row& current, const Clock& clock = systemClock);

// A sheet-number range: refused when the end lies below the start (only when ticked).
struct SheetRange {
    bool ticked = false;
    int from = 0;
    int to = 0;
};
CheckResult rangeCheck(const SheetRange& range);

// The sheets of a region, within the range when it is ticked (numbers compared as integers).
QList<Row> searchSheets(Tmodule& module, Kind kind, const QString& xcode, const SheetRange& range);

// --- First parcel master maps (read only)

struct OrgSheet {
    QString xcode, doho, sdate, edate;
    int xscale = 0;
    QString path, name;
};

struct DateRange {
    bool ticked = false;
    QString from;       // "YYYY-MM-DD" as the date box shows it
    QString to;
};

struct OrgSearch {
    QString xcode;
    SheetRange sheets;
    DateRange start;     // 착수일자
    DateRange end;       // 완료일자
};

// The sheet range first, then a ticked date range whose box holds no complete date.
CheckResult orgSearchCheck(const OrgSearch& search);
QList<OrgSheet> searchOrgSheets(Tmodule& module, const OrgSearch& search);

// "YYYY-MM-DD" of a stored "YYYYMMDD" (characters 1-4, 5-6, 7-8 joined by "-").
QString dashedDate(const QString& stored);
// The integer YYYYMMDD of a date box's "YYYY-MM-DD".
int dateParameter(const QString& dashed);

} // namespace MapSheets
