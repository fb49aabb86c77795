/*
 * Stores and reads the description of one archived page. The page's kind and codes go into the
 * volume kind's page table, and owner kinds also get one owner row plus any number of lot rows in
 * the owner, before and after tables. inputPage and modifyPage each run inside one DbTransaction.
 * The page row is updated first, so a page that is gone throws before any owner or lot row is
 * written. checkInput, checkModify and softQuestions return Refusals for the window. ownerOf,
 * lotsOf and lotRow refill the input window from what is stored.
 */
#include "resolutions_plans/pageinput.h"

#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace PageInput {

namespace {

void updatePageRow(Tmodule& module, const VolumeKind& t, VolumePage page, const Entry& entry, bool owner)
{
    // page is a copy, so the entry's values are set on it and bound without changing the caller's
    // page.
    page.xkind = entry.xkind;
    // A kind that is not an owner kind stores gkind 0, whatever the entry holds.
    page.gkind = owner ? entry.gkind : 0;
    page.zcode1 = entry.zcode1;
    page.zcode2 = entry.zcode2;
    page.ct1 = entry.ct1;
    page.ct2 = entry.ct2;
    // xkind leads the list, and the volume kind's pageColumns follow. The same list builds the set
    // clause and picks the values to bind.
    const QStringList columns = QStringList{"xkind"} + t.pageColumns;
    DbQuery q(module, "ExeQuery");
    q.setSql({"update " + t.file + " set " + assignments(columns) + " ",
              " where xcode = :xcode and fcode = :fcode and name = :name"});
    // The bound columns are the set columns plus the three keys of the where clause.
    VolumeKind::bindPage(q, page, columns + QStringList{"xcode", "fcode", "name"});
    // Owner and lot rows for a page that is no longer there would belong to no page.
    if (q.execute() != 1)
        throw AppError("입력할 서류가 더 이상 없습니다. 다시 검색하십시오.");
}

void deleteOwnerAndLots(Tmodule& module, const VolumeKind& t, const VolumePage& page)
{
    // The rows are keyed by xcode and fcode only, so every owner, before and after row of the page
    // is deleted, in that order.
    for (const QString& table : {t.owner, t.before, t.after}) {
        DbQuery q(module, "ExeQuery");
        q.setSql({"delete from " + table + " ", " where xcode = :xcode and fcode = :fcode"});
        q.bind(":xcode", page.xcode);
        q.bind(":fcode", page.fcode);
        q.execute();
    }
}

void insertOwnerAndLots(Tmodule& module, const VolumeKind& t, const VolumePage& page, const Entry& entry)
{
    // One query object serves every insert. Each lot's statement is set and bound again before it
    // runs.
    DbQuery q(module, "ExeQuery");
    // Exactly one owner row is written, even with a blank name that softQuestions let through on
    // Yes.
    q.setSql({"insert into " + t.owner + " (xcode, fcode, oname, oreg)", " values (:xcode, :fcode, :oname, :oreg)"});
    q.bind(":xcode", page.xcode);
    q.bind(":fcode", page.fcode);
    q.bind(":oname", entry.owner.oname.trimmed());
    q.bind(":oreg", entry.owner.oreg);
    q.execute();
    for (const PageLot& lot : entry.lots) {
        // lot.after picks the table, so one entry's lots can land in both the before and the after
        // table.
        q.setSql({"insert into " + (lot.after ? t.after : t.before) + " (xcode, fcode, zipcode, san, juso1, juso2)",
                  " values (:xcode, :fcode, :zipcode, :san, :juso1, :juso2)"});
        q.bind(":xcode", page.xcode);
        q.bind(":fcode", page.fcode);
        q.bind(":zipcode", lot.zipcode);
        q.bind(":san", lot.san);
        q.bind(":juso1", lot.juso1);
        q.bind(":juso2", lot.juso2);
        q.execute();
    }
}

} // namespace

bool isOwnerKind(Tmodule& module, const VolumeKind& t, int code)
{
    // The kind's name is looked up at call time, so a kind renamed after a chooser was filled is
    // judged by its current name. Code 0 (a page in standby) returns false without a query.
    return code != 0 && t.ownerKinds.contains(t.kindName(module, code));
}

QString sideName(const VolumeKind& t, bool after)
{
    return after ? t.afterNoun : t.beforeNoun;
}

CheckResult checkInput(const ShownPage& page, const QString& kindName)
{
    // A kind shown as "자료없음" is refused in the same way as having no page selected.
    if (!page.listed || !page.imageShown || kindName == "자료없음")
        return Refusal{"입력할 서류를 선택하십시오!", "fgrid", false};
    if (page.entered)
        return Refusal{"이미 입력된 서류입니다! 확인하십시오.", "fgrid", false};
    return std::nullopt;
}

CheckResult checkModify(const ShownPage& page)
{
    if (!page.listed || !page.imageShown || !page.entered)
        return Refusal{"입력되지 않은 서류입니다! 확인하십시오.", "fgrid", false};
    return std::nullopt;
}

QList<Refusal> softQuestions(Tmodule& module, const VolumeKind& t, const Entry& entry, bool residentNoBlank)
{
    QList<Refusal> questions;
    // Only owner kinds get questions. Any other kind gets an empty list.
    if (!isOwnerKind(module, t, entry.xkind))
        return questions;
    // The owner question is asked only when the resident number is blank too. A blank name with a
    // resident number typed is not asked about.
    if (entry.owner.oname.trimmed().isEmpty() && residentNoBlank)
        questions << Refusal{"소유자 정보가 입력되지 않았습니다! 입력하겠습니까?", t.ownerField, true};
    // The field is empty, so a No here focuses nothing.
    if (entry.lots.isEmpty())
        questions << Refusal{"주소가 입력되지 않았습니다! 입력하겠습니까?", QString(), false};
    return questions;
}

void inputPage(Tmodule& module, const VolumeKind& t, const VolumePage& page, const Entry& entry)
{
    DbTransaction tx(module);
    // owner is decided once and used both for gkind and for the owner rows, so the two cannot
    // disagree within one write.
    const bool owner = isOwnerKind(module, t, entry.xkind);
    updatePageRow(module, t, page, entry, owner);
    if (owner)
        insertOwnerAndLots(module, t, page, entry);
    tx.commit();
}

void modifyPage(Tmodule& module, const VolumeKind& t, const VolumePage& page, const Entry& entry)
{
    DbTransaction tx(module);
    const bool owner = isOwnerKind(module, t, entry.xkind);
    updatePageRow(module, t, page, entry, owner);
    // Owner and lot rows exist only for owner kinds, so deleting them whatever the former kind
    // removes exactly what the former kind left.
    deleteOwnerAndLots(module, t, page);
    if (owner)
        insertOwnerAndLots(module, t, page, entry);
    tx.commit();
}

bool ownerOf(Tmodule& module, const VolumeKind& t, qint64 xcode, int fcode, PageOwner& out)
{
    DbQuery q(module, "TempQuery2");
    q.setSql({"select oname, oreg from " + t.owner + " ", " where xcode = :xcode and fcode = :fcode"});
    q.bind(":xcode", xcode);
    q.bind(":fcode", fcode);
    q.open();
    // Only the first row is read. On false, out is left as it was.
    if (q.eof())
        return false;
    out = PageOwner{q.text("oname"), q.text("oreg")};
    return true;
}

QList<PageLot> lotsOf(Tmodule& module, const VolumeKind& t, qint64 xcode, int fcode)
{
    QList<PageLot> lots;
    // Before lots come first and after lots second, each in the order the query returns them.
    for (bool after : {false, true}) {
        DbQuery q(module, "TempQuery2");
        q.setSql({"select zipcode, san, juso1, juso2 from " + (after ? t.after : t.before) + " ",
                  " where xcode = :xcode and fcode = :fcode"});
        q.bind(":xcode", xcode);
        q.bind(":fcode", fcode);
        q.open();
        for (; !q.eof(); q.next())
            lots << PageLot{q.text("zipcode"), int(q.integer("san")), int(q.integer("juso1")),
                            int(q.integer("juso2")), after};
    }
    return lots;
}

QStringList lotRow(Tmodule& module, const VolumeKind& t, const PageLot& lot)
{
    // 0 is shown as empty, so a lot with juso2 0 has a blank sub-number column.
    const auto number = [](int n) { return n == 0 ? QString() : QString::number(n); };
    // Levels 1 and 2 of the region of lot.zipcode fill the first two columns. san 1 reads "임야" and
    // any other value "토지".
    return {P8_Lib::RegionName(module, lot.zipcode, 1), P8_Lib::RegionName(module, lot.zipcode, 2),
            lot.san == 1 ? "임야" : "토지", number(lot.juso1), number(lot.juso2), sideName(t, lot.after), lot.zipcode};
}

QString residentNoOfOwner(Tmodule& module, const VolumeKind& t, const QString& name)
{
    DbQuery q(module, "FuncQuery");
    // Ordering by xcode and then fcode makes the first row the owner on the lowest volume and page
    // code.
    q.setSql({"select oreg from " + t.owner + " ", " where oname = :oname", " order by xcode, fcode"});
    q.bind(":oname", name.trimmed());
    q.open();
    if (q.eof())
        return QString();
    const QString oreg = q.text("oreg");
    // The first six characters, a dash, then the next seven: "1234561234567" becomes
    // "123456-1234567". An empty oreg gives "-".
    return oreg.left(6) + "-" + oreg.mid(6, 7);
}

bool isLotListed(const QList<PageLot>& lots, const PageLot& candidate)
{
    // All five fields must match, so the same lot on the other side counts as a different entry.
    for (const PageLot& l : lots)
        if (l.zipcode == candidate.zipcode && l.san == candidate.san && l.juso1 == candidate.juso1 &&
            l.juso2 == candidate.juso2 && l.after == candidate.after)
            return true;
    return false;
}

} // namespace PageInput
