#pragma once
#include "resolutions_plans/volumes.h"
#include "shell/refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// The owner of a page (c_idnown / c_hzown).
struct PageOwner {
    QString oname;   // stored trimmed
    QString oreg;    // 13 digits, or empty when none was given
};

// A lot listed on a page: before (c_idnbefor / c_hzbefor) or after (c_idnafter / c_hzafter).
struct PageLot {
    QString zipcode;
    int san = 0;     // 1 forest lot, 0 land
    int juso1 = 0;
    int juso2 = 0;   // 0: none
    bool after = false;
};

// Describing a page of a volume: its kind and codes, and for the owner kinds its owner and lots.
namespace PageInput {

// Whether pages of the document kind of that code name a person and lots: the kinds named
// "신청서" and "토지이동지조서" (change resolutions) or "환지계획서" (replotting plans) in the kind
// list as it stands now, whatever name a chooser filled earlier still shows.
bool isOwnerKind(Tmodule& module, const VolumeKind& t, int code);
// "이동전"/"이동후" (change resolutions), "종전"/"환지" (replotting plans).
QString sideName(const VolumeKind& t, bool after);

// What "입력" and "수정" write. gkind is kept only for owner kinds; the district and serial
// numbers are written for every replotting-plan kind.
struct Entry {
    int xkind = 0;
    int gkind = 0;
    int zcode1 = 0, zcode2 = 0, ct1 = 0, ct2 = 0;
    PageOwner owner;
    QList<PageLot> lots;
};

// The page shown in the input window, as the checks see it.
struct ShownPage {
    bool listed = false;     // a page row with path and name is selected
    bool imageShown = false;
    bool entered = false;    // "v"
};
CheckResult checkInput(const ShownPage& page, const QString& kindName);   // "입력"
CheckResult checkModify(const ShownPage& page);                           // "수정"

// The soft checks of an owner kind, in order, as questions: the entry goes on with Yes; a No
// stops it and focuses the Refusal's field (empty: none).
QList<Refusal> softQuestions(Tmodule& module, const VolumeKind& t, const Entry& entry, bool residentNoBlank);

// Writes the page's kind and codes and, for owner kinds, its owner and lots: one transaction.
// Throws AppError when the page row is gone.
void inputPage(Tmodule& module, const VolumeKind& t, const VolumePage& page, const Entry& entry);
// Rewrites the page: kind and codes, and its owner and lots deleted and (owner kinds) written
// again from the entry: one transaction.
void modifyPage(Tmodule& module, const VolumeKind& t, const VolumePage& page, const Entry& entry);

// The page's owner and lots, as stored (before first, then after).
bool ownerOf(Tmodule& module, const VolumeKind& t, qint64 xcode, int fcode, PageOwner& out);
QList<PageLot> lotsOf(Tmodule& module, const VolumeKind& t, qint64 xcode, int fcode);
// The lot-list row of a stored lot: "구읍면", "동리", "임야"/"토지", main and sub (empty for 0),
// side, region code.
QStringList lotRow(Tmodule& module, const VolumeKind& t, const PageLot& lot);

// The resident number of the first owner of that name, formatted "000000-0000000"; empty when
// no owner has that name.
QString residentNoOfOwner(Tmodule& module, const VolumeKind& t, const QString& name);

// Whether the list already holds this lot on this side.
bool isLotListed(const QList<PageLot>& lots, const PageLot& candidate);

} // namespace PageInput
