#pragma once
#include "lots/lotstep.h"
#include "resolutions_plans/volumes.h"
#include "shell/refusal.h"

#include <QList>
#include <functional>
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
CheckResult checkQuery(const VolumeKind& t, const Query& query);
// "검색한 대장이 존재하지 않습니다." with the focus on the query's input.
Refusal notFound(const VolumeKind& t, const Query& query);

// The found volumes, ordered by code.
QList<Volume> volumeRows(Tmodule& module, const VolumeKind& t, const Query& query);
// A volume as its list shows it: "연도", the kind's two list columns, and the hidden volume code.
QStringList volumeTexts(const VolumeKind& t, const Volume& v);

// The codes of the volumes that still hold standby pages, ascending.
QList<qint64> standbyCodes(Tmodule& module, const VolumeKind& t);

// A page of a volume's page list with the names its codes stand for.
struct ListedPage {
    VolumePage page;
    QString kindName;     // "자료없음" for a standby page or a deleted kind
    QString changeName;   // the change type (change resolutions), empty for none
};

// One column of a volume's page list: its heading, the text a page shows in it, and its width
// (-1: as the grid sizes it; 0: kept hidden, as the stored folder and name are).
struct PageColumn {
    QString heading;
    std::function<QString(const ListedPage&)> text;
    int width = -1;
};
// The input windows' list marks the pages given a kind ("입력"); the reading windows' list shows
// no kind for a change resolution's standby page.
enum class PageList { Input, Reading };
QList<PageColumn> pageColumns(const VolumeKind& t, PageList list);
QStringList pageTexts(const QList<PageColumn>& columns, const ListedPage& p);
QStringList pageHeadings(const QList<PageColumn>& columns);
// The first column of that heading; -1 when none.
int columnOf(const QList<PageColumn>& columns, const QString& heading);

// The pages of a volume in page order.
QList<ListedPage> pageRows(Tmodule& module, const VolumeKind& t, qint64 volumeCode);
// A page as the input list shows it. Change resolutions: "순번", "문서종류", "이동종목", "입력",
// path, name; replotting plans: "순번", "지구", "연번", "문서종류", "입력", path, name.
QStringList pageTexts(const VolumeKind& t, const ListedPage& p);
QStringList pageHeadings(const VolumeKind& t);
// Where the input list shows the kind name and the (hidden) path and name.
int kindColumn(const VolumeKind& t);
int pathColumn(const VolumeKind& t);
// The row to open: the first page showing no kind ("자료없음"), else the first page; -1 when none.
int pageToOpen(const QList<ListedPage>& rows);

// "12-3", "12" when the second part is 0, "" when the first is 0.
QString codePair(int first, int second);

// The page numbers of a volume that list the searched lot on its side, ascending.
QList<int> pagesListingLot(Tmodule& module, const VolumeKind& t, qint64 volumeCode, const Query& lot);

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
