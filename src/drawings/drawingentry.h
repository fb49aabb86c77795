#pragma once
#include "drawings/drawingkind.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>

// The checks and small conversions of the drawing and area book registration windows, in the
// order the user meets their messages. Field names are the windows' component names.
namespace DrawingEntry {

// "도면선택" of the front image while lots or attachments are listed.
CheckResult pickDrawingCheck(bool rowsListed);
// "도면선택" of the attachments while no lot is listed.
CheckResult pickAttachmentCheck(bool lotsListed);

// "추가" of the lot entry. listed: the lot is in the list already (lotListKey).
CheckResult addLotCheck(bool filePicked, const QString& village, const QString& main, const QString& sub,
                        bool listed);
// The text by which two entries of the lot list are the same lot.
QString lotListKey(const QString& township, const QString& village, const QString& gubun, const QString& main,
                   const QString& sub, const QString& category);

// What "등록" knows of the bundle.
struct Bundle {
    bool filePicked = false;
    int lotCount = 0;
    QString year;
    bool unmarkedLot = false;   // a listed lot without marker position (asked where the kind has markers)
    int kindCode = 0;           // what the kind name resolves to
    bool unknownCategory = false;   // a listed lot's category resolves to no code
};
CheckResult registerDrawingCheck(const Bundle& b, int currentYear);
CheckResult registerBookCheck(const Bundle& b, int currentYear);
// The check of the kind: a kind with lot markers wants every lot marked.
CheckResult registerCheck(const DrawingDescription& kind, const Bundle& b, int currentYear);

// "등록" of the index-sheet tab.
CheckResult indexSheetCheck(bool filePicked, const QString& volume);

// A year of four digits from 1000 to this year.
bool isGoodYear(const QString& year, int currentYear);

// The volume number ("권") or the year ("년") in a picked name "12_1985_7.jpg"; empty without "_".
enum class NamePart { Volume, Year };
QString ParseStandbyFileName(const QString& fileName, NamePart part);

// The eras of the year converter, in the order of its list, and the Gregorian year of an era year.
QStringList eraNames();
int ConvertEraYear(int eraIndex, int eraYear);

} // namespace DrawingEntry
