#pragma once
#include "lots/lotstep.h"
#include "resolutions_plans/volumes.h"
#include "resolutions_plans/volumesearch.h"
#include "shell/refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// Finding volumes to read them: by their attributes, by a lot one of their pages lists, or by an
// owner (replotting plans) or applicant (change resolutions) named on a page; and the pages of a
// volume that name the searched lot or person. Nothing here writes.
namespace VolumeView {

enum class By { Year, SecondAttribute, Lot, OwnerName, OwnerNumber };

struct Query {
    By by = By::Year;
    QString year;            // "YYYY"
    QString second;          // classification number (containment) or district name (prefix)
    QString regionCode;      // lot search: five digits, empty when no village is chosen
    bool san = false;
    int main = 0, sub = 0;   // sub 0: none
    bool after = false;      // "이동후"/"환지" (else "이동전"/"종전")
    QString ownerName;
    QString ownerNumber;     // as typed, "000000-0000000" when none
};

// Volume-list columns; the owner columns are filled by an owner search only.
enum VolumeColumn { Book, OwnerName, OwnerNumber, Year, Fourth, Fifth };

// The refusal before a search, with the field to focus ("f_kname", "f_zname", "xjuso1",
// "f_pname" or "f_pid").
CheckResult checkQuery(const VolumeKind& t, const Query& q);
Refusal notFound(const Query& q);

// A found volume; an owner search finds one per owner and volume, with the owner as stored.
struct FoundVolume {
    Volume volume;
    QString ownerName;
    QString ownerNumber;   // digits, as stored
};

// The found volumes (attribute and lot searches) or owners and volumes (owner searches).
QList<FoundVolume> volumeRows(Tmodule& module, const VolumeKind& t, const Query& q);
// As the list shows one: code, name, formatted resident number, year and the two kind columns.
QStringList volumeTexts(const VolumeKind& t, const FoundVolume& f);

// A page as the reading list shows it. Change resolutions: "순번", "문서종류" (empty for a
// standby page), "이동종목", path, name; replotting plans: "순번", "지구", "연번", "문서종류", path, name.
QStringList pageTexts(const VolumeKind& t, const VolumeSearch::ListedPage& p);
QStringList pageHeadings(const VolumeKind& t);
// The kind a page shows: a change resolution's standby page shows none.
QString kindShown(const VolumeKind& t, const VolumeSearch::ListedPage& p);
int pathColumn(const VolumeKind& t);

// A page of a volume that names the searched lot or owner.
struct PageMatch {
    int page = 0;
    int zcode1 = 0, zcode2 = 0, ct1 = 0, ct2 = 0;
};

// The pages of a volume that name the searched lot (lot searches) or the owner of the chosen
// volume row (owner searches; the owner's number as stored), in page order.
QList<PageMatch> matchRows(Tmodule& module, const VolumeKind& t, qint64 volumeCode, const Query& q,
                           const QString& rowOwnerName, const QString& rowOwnerNumber);
// The page number, and for replotting plans the district and serial numbers.
QStringList matchTexts(const VolumeKind& t, const PageMatch& m);
QStringList matchHeadings(const VolumeKind& t);

// The three lines of a replotting plan's summary.
QStringList summaryLines(const Volume& v);

// The lot arrows: replotting plans step over land and forest lots together, change resolutions
// over the lots of the ticked kind.
LotSource lotSource(const VolumeKind& t, bool after, bool san);
// The lot columns are integers: a found lot is shown as decimal text. Replotting plans take an
// empty box as 0 and need no digit check (the boxes take digits only); change resolutions check
// as the land registers do.
inline StepRules stepRules(const VolumeKind& t)
{
    return t.viewLotRules;
}

// A drawing ("...도", "...도면") opens whole, at the first zoom item.
bool opensWhole(const QString& kindName);

// The pages a certified-copy range prints: from..to, within the volume's pages. A range whose
// end is below its start, or that names a page the volume has not, is refused.
CheckResult checkRange(int from, int to, int pageCount);
QList<int> rangePages(int from, int to, int pageCount);

} // namespace VolumeView
