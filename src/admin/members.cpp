/*
 * Keeps c_member on behalf of one acting user, whose id and role are fixed when the object is
 * built. Each write first runs its own check and turns any refusal into an AppError through
 * refuseIf, so skipping the window's check changes nothing. requireRole throws for a role outside
 * 0 to 2 instead of returning a refusal. members() lists every row for the officer and only the
 * row with m_actingId for anyone else. Passwords are bound only as PasswordHash::hash of the typed
 * text, and an update touches xpass only when a new password was typed.
 */
#include "admin/members.h"

#include "platform/dberror.h"
#include "platform/passwordhash.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace {

const QString kOneOfficer = QStringLiteral("담당관리자는 한명 이상 등록할 수 없습니다! 확인하십시오.");
const QString kIdTaken = QStringLiteral("이미 등록된 아이디입니다! 확인하십시오.");
// What only the officer may do, asked by someone else (the window never offers it to him).
const QString kOfficerOnly = QStringLiteral("담당관리자만 할 수 있는 작업입니다! 담당자와 상의하십시오.");

// The fields follow the order of Member: code, name, id, mark, tel, power. Every select here names
// those six columns.
Members::Member memberOf(const DbQuery& q)
{
    return {int(q.integer("xcode")), q.text("xname"), q.text("xid"), q.text("xmark"), q.text("xtel"),
            int(q.integer("xpower"))};
}

// Only the message is kept; the refusal's field name and focus flag are dropped.
void refuseIf(const CheckResult& r)
{
    if (r)
        throw AppError(r->message);
}

} // namespace

const QString Members::kIdFixed = QStringLiteral("사용자의 ID는 수정할 수 없습니다! 담당자와 상의하십시오.");

Members::Members(Tmodule& module, const QString& actingId, int actingPower)
    : m_module(module), m_actingId(actingId), m_actingPower(actingPower)
{
}

QList<Members::Member> Members::members()
{
    DbQuery q(m_module, "TempQuery");
    if (actingIsOfficer()) {
        // The officer sees everyone by name, and the code orders rows that share a name.
        q.setSql({"select xcode, xname, xid, xmark, xtel, xpower from c_member order by xname, xcode"});
    } else {
        q.setSql({"select xcode, xname, xid, xmark, xtel, xpower from c_member", " where xid = :xid",
                  " order by xcode"});
        q.bind(":xid", m_actingId);
    }
    q.open();
    QList<Member> out;
    for (; !q.eof(); q.next())
        out.append(memberOf(q));
    return out;
}

std::optional<Members::Member> Members::member(int code)
{
    DbQuery q(m_module, "FuncQuery");
    q.setSql({"select xcode, xname, xid, xmark, xtel, xpower from c_member", " where xcode = :xcode"});
    q.bind(":xcode", code);
    q.open();
    if (q.eof())
        return std::nullopt;
    return memberOf(q);
}

bool Members::idTaken(const QString& id, int exceptCode)
{
    DbQuery q(m_module, "FuncQuery");
    q.setSql({"select xcode from c_member ", " where xid = :xid and xcode <> :xcode"});
    q.bind(":xid", entryName(id));
    q.bind(":xcode", exceptCode);
    q.open();
    return !q.eof();
}

void Members::requireRole(int power)
{
    // For example, power 3 throws here before any other check runs, whoever is acting.
    if (power < 0 || power > 2)
        throw AppError(QString("사용자 권한 %1은(는) 없습니다.").arg(power));
}

CheckResult Members::checkRegister(const Entry& e)
{
    requireRole(e.power);
    // The checks run in this order: acting role, then the requested role, then the id. A
    // non-officer therefore never gets the role or id messages.
    if (!actingIsOfficer())
        return Refusal{kOfficerOnly, "mname", false};
    // The officer already holds role 0, so a new user can never be given it.
    if (e.power == 0)
        return Refusal{kOneOfficer, "mpower", false};
    if (idTaken(e.id))
        return Refusal{kIdTaken, "mid", true};
    return std::nullopt;
}

CheckResult Members::checkModify(int rowCode, const Entry& e)
{
    requireRole(e.power);
    const std::optional<Member> row = member(rowCode);
    // The typed id is compared after entryName; the acting id is compared as stored.
    const bool ownId = entryName(e.id) == m_actingId;
    if (!actingIsOfficer()) {
        // A general user who asks for role 0 is refused before any check of whose row this is.
        if (e.power == 0)
            return Refusal{"담당관리자로 수정할 수 없습니다! 담당자와 상의하십시오.", "mpower", false};
        if (!ownId)
            return Refusal{kIdFixed, "mid", false};
        // His own row only, and his role stays what the officer gave him.
        if (!row || row->id != m_actingId || row->power != e.power)
            return Refusal{kOfficerOnly, "mname", false};
        return std::nullopt;
    }
    // The officer's row keeps role 0 and no other row gets it, whatever id the fields hold.
    const bool officersRow = row && row->power == 0;
    // Example: the officer saves his own row with power 0, so ownId and officersRow are both true
    // and it passes. The officer gives another user power 0, so ownId is false and it is refused.
    // The officer sets his own row to 1, so officersRow is true and the next test refuses it.
    if (e.power == 0 && (!ownId || !officersRow))
        return Refusal{kOneOfficer, "mpower", false};
    if (e.power != 0 && (ownId || officersRow))
        return Refusal{"담당관리자는 " + P8_Lib::RoleName(e.power) + "로 수정할 수 없습니다! 담당자와 상의하십시오.",
                       "mpower", false};
    // Two rows with one id would make the login and the own-row list ambiguous.
    if (idTaken(e.id, rowCode))
        return Refusal{kIdTaken, "mid", true};
    return std::nullopt;
}

CheckResult Members::checkDelete(int rowCode)
{
    if (!actingIsOfficer())
        return Refusal{kOfficerOnly, "mname", false};
    const std::optional<Member> row = member(rowCode);
    // A row that is already gone is not refused here, so the delete then matches nothing.
    if (row && row->power == 0)
        return Refusal{"관리자의 계정은 삭제할 수 없습니다! 담당자와 상의하십시오.", "mname", false};
    return std::nullopt;
}

int Members::insert(const Entry& e)
{
    refuseIf(checkRegister(e));
    // The check runs before this test, so a refused entry reports its refusal rather than the
    // missing password.
    if (e.password.isEmpty())
        throw AppError("새 사용자에게는 패스워드가 있어야 합니다.");
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into c_member (xname, xid, xpass, xmark, xtel, xpower)",
              " values (:xname, :xid, :xpass, :xmark, :xtel, :xpower)"});
    q.bind(":xname", entryName(e.name));
    q.bind(":xid", entryName(e.id));
    q.bind(":xpass", PasswordHash::hash(e.password));
    q.bind(":xmark", e.mark);
    q.bind(":xtel", e.tel);
    q.bind(":xpower", e.power);
    // The new user's code is generated by the server and returned as the key.
    return int(q.insertReturningKey("xcode"));
}

void Members::update(int rowCode, const Entry& e)
{
    refuseIf(checkModify(rowCode, e));
    DbQuery q(m_module, "ExeQuery");
    // Without a typed password, xpass is left out of the statement, so the stored hash stays.
    QString set = " xname = :xname, xid = :xid, xmark = :xmark, xtel = :xtel, xpower = :xpower";
    if (!e.password.isEmpty())
        set += ", xpass = :xpass";
    q.setSql({"update c_member set ", set, " where xcode = :xcode"});
    q.bind(":xname", entryName(e.name));
    q.bind(":xid", entryName(e.id));
    q.bind(":xmark", e.mark);
    q.bind(":xtel", e.tel);
    q.bind(":xpower", e.power);
    if (!e.password.isEmpty())
        q.bind(":xpass", PasswordHash::hash(e.password));
    q.bind(":xcode", rowCode);
    // Another desktop may have deleted the user meanwhile: no success is reported for nothing.
    if (q.execute() != 1)
        throw AppError("수정할 사용자가 더 이상 없습니다. 다시 조회하십시오.");
}

void Members::remove(int rowCode)
{
    refuseIf(checkDelete(rowCode));
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"delete from c_member ", " where xcode = :xcode"});
    q.bind(":xcode", rowCode);
    q.execute();
}
