#pragma once
#include "lots/lotstep.h"
#include "resolutions_plans/volumes.h"
#include "shell/refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// Finding volumes for page input and listing their pages, as the input windows' grids show them.
namespace VolumeSearch {

enum class By { Year, SecondAttribute, Code, Lot };

struct Query {
    By by = By::Year;
    QString year;            // "YYYY"
    QString second;          // classification number (containment) or district name (prefix)
    qint64 code = 0;         // registration code
    QString regionCode;      // lot search: five digits, empty when no village is chosen
    bool san = false;
    int main = 0, sub = 0;   // sub 0: none
    bool after = false;      // lot side: "이동후" (else "이동전")
};

// The refusals before a search: an empty second attribute, a lot without village or main number.
CheckResult checkQuery(const VolumeTables& t, const Query& query);
// "검색한 대장이 존재하지 않습니다." with the focus on the query's input.
Refusal notFound(const VolumeTables& t, const Query& query);

// The volume-list rows: "연도", "분류번호" or "준공일자" (dashed), "서류명칭" or "지구명칭", and the
// hidden volume code. Ordered by code.
QList<QStringList> volumeRows(Tmodule& module, const VolumeTables& t, const Query& query);

// The codes of the volumes that still hold standby pages, ascending.
QList<qint64> standbyCodes(Tmodule& module, const VolumeTables& t);

// The page-list rows of a volume in page order. Change resolutions: "순번", "문서종류", "이동종목",
// "입력", path, name; replotting plans: "순번", "지구", "연번", "문서종류", "입력", path, name.
QList<QStringList> pageRows(Tmodule& module, const VolumeTables& t, qint64 volumeCode);
int kindColumn(const VolumeTables& t);
int pathColumn(const VolumeTables& t);
// The row to open: the first standby page ("자료없음"), else the first page; -1 when none.
int pageToOpen(const VolumeTables& t, const QList<QStringList>& rows);

// "12-3", "12" when the second part is 0, "" when the first is 0.
QString codePair(int first, int second);

// The page numbers of a volume that list the searched lot on its side, ascending.
QList<int> pagesListingLot(Tmodule& module, const VolumeTables& t, qint64 volumeCode, const Query& lot);

// The lot tab's arrows (fields sjuso1 .. sjuso4): checked as the land registers are, the found
// lot shown as decimal text.
inline StepRules stepRules()
{
    StepRules r;
    r.townshipField = "sjuso1";
    r.mainField = "sjuso3";
    r.subField = "sjuso4";
    r.showsNumbers = true;
    return r;
}

} // namespace VolumeSearch
