#pragma once
#include "lots/lotstep.h"
#include "resolutions_plans/volumes.h"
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
CheckResult checkQuery(const VolumeTables& t, const Query& q);
Refusal notFound(const Query& q);

// One row per volume (attribute and lot searches) or per owner and volume (owner searches):
// code, name, formatted resident number, year and the two kind columns.
QList<QStringList> volumeRows(Tmodule& module, const VolumeTables& t, const Query& q);

// The page list of a volume in page order. Change resolutions: "순번", "문서종류" (empty for a
// standby page), "이동종목", path, name; replotting plans: "순번", "지구", "연번", "문서종류", path, name.
QList<QStringList> pageRows(Tmodule& module, const VolumeTables& t, qint64 volumeCode);
int kindColumn(const VolumeTables& t);
int pathColumn(const VolumeTables& t);

// The pages of a volume that name the searched lot (lot searches) or the owner of the chosen
// volume row (owner searches), in page order: the page number, and for replotting plans the
// district and serial numbers.
QList<QStringList> matchRows(Tmodule& module, const VolumeTables& t, qint64 volumeCode, const Query& q,
                             const QString& rowOwnerName, const QString& rowOwnerNumber);

// The three lines of a replotting plan's summary.
QStringList summaryLines(const Volume& v);

// The lot arrows: replotting plans step over land and forest lots together, change resolutions
// over the lots of the ticked kind.
LotSource lotSource(const VolumeTables& t, bool after, bool san);
// The lot columns are integers: a found lot is shown as decimal text. Replotting plans take an
// empty box as 0 and need no digit check (the boxes take digits only); change resolutions check
// as the land registers do.
inline StepRules stepRules(const VolumeTables& t)
{
    StepRules r;
    r.showsNumbers = true;
    if (!t.isIdn()) {
        r.noRegionMessage = "주소를 선택하십시오!";
        r.writesZeros = false;
        r.checksDigits = false;
    }
    return r;
}

// A drawing ("...도", "...도면") opens whole, at the first zoom item.
bool opensWhole(const QString& kindName);

// The pages a certified-copy range prints: from..to, within the volume's pages. A range whose
// end is below its start is refused.
CheckResult checkRange(int from, int to);
QList<int> rangePages(int from, int to, int pageCount);

} // namespace VolumeView
