/*
 * Lists, checks and writes townships (c_umgu) and villages (c_zipcode). Several methods only pass
 * the call on to RegionLookup, which supplies the lists and checks shared with the region pickers.
 * A township is chosen by its name and turned into its code with townshipCode. That code is 0 when
 * the name is unknown, and checkTownshipChosen refuses it before any village check. Village and
 * township names go through entryName both in the checks and in the writes, so the lookups match
 * what is stored. A village code is used as typed.
 */
#include "admin/regioncodes.h"

#include "lots/regionlookup.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace {

const QString kUnregistered = QStringLiteral("미등록");

// Opens the query and reports whether it returned at least one row.
bool anyRow(DbQuery& q)
{
    q.open();
    return !q.eof();
}

} // namespace

QList<RegionCodes::Village> RegionCodes::villages()
{
    // The township name comes from the village's own township code, whatever its region code holds.
    DbQuery q(m_module, "TempQuery");
    // The left join keeps a village whose township code matches no township; its township name
    // comes back null.
    q.setSql({"select z.xcode, z.umgucode, z.ridongname, u.umguname from c_zipcode z",
              " left join c_umgu u on u.xcode = z.umgucode", " order by z.xcode"});
    q.open();
    QList<Village> out;
    for (; !q.eof(); q.next()) {
        // The test is on a null value, not on an empty text, so only a missing township shows as
        // "미등록".
        const QString umguName = q.value("umguname").isNull() ? kUnregistered : q.text("umguname");
        out.append({q.text("xcode"), int(q.integer("umgucode")), umguName, q.text("ridongname")});
    }
    return out;
}

QList<RegionCodes::Township> RegionCodes::townships()
{
    return RegionLookup::townships(m_module);
}

QStringList RegionCodes::townshipNamesByName()
{
    DbQuery q(m_module, "TempQuery");
    // The names are ordered first, and the code decides between rows with equal names.
    q.setSql({"select * from c_umgu order by umguname, xcode"});
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.text("umguname");
    return out;
}

QStringList RegionCodes::townshipNames()
{
    return RegionLookup::townshipNames(m_module);
}

QStringList RegionCodes::villageNames(const QString& townshipName)
{
    return RegionLookup::villageNames(m_module, townshipName);
}

int RegionCodes::townshipCode(const QString& townshipName)
{
    return P8_Lib::UmguCodeOfName(m_module, townshipName);
}

bool RegionCodes::townshipNameTaken(const QString& name)
{
    return RegionLookup::townshipNameTaken(m_module, name);
}

bool RegionCodes::villageNameTaken(int umguCode, const QString& name)
{
    DbQuery q(m_module, "TempQuery");
    // The name is checked only within one township, so two townships may each hold a village of
    // the same name.
    q.setSql({"select * from c_zipcode ", " where umgucode = :umgucode and ridongname = :ridongname"});
    q.bind(":umgucode", umguCode);
    q.bind(":ridongname", entryName(name));
    return anyRow(q);
}

bool RegionCodes::villageCodeTaken(const QString& code)
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select * from c_zipcode ", " where xcode = :xcode"});
    // The code is compared as typed, with no entryName, just as insertVillage stores it.
    q.bind(":xcode", code);
    return anyRow(q);
}

bool RegionCodes::isRegionCode(const QString& code)
{
    return RegionLookup::isRegionCode(code);
}

CheckResult RegionCodes::checkTownshipChosen(const QString& townshipName)
{
    // A village always belongs to a registered township: code 0 would hide it from every picker.
    if (townshipCode(townshipName) == 0)
        return Refusal{"등록된 구·읍·면을 선택하십시오!", "ukind", false};
    return std::nullopt;
}

CheckResult RegionCodes::checkVillageRegister(const QString& townshipName, const QString& name, const QString& code)
{
    // The order is township, name, code format, then code in use. The first failure decides the
    // message and the field that gets focus.
    if (CheckResult r = checkTownshipChosen(townshipName))
        return r;
    // Example: "A" already under township 3 blocks "A" under 3 but not under 5.
    if (villageNameTaken(townshipCode(townshipName), name))
        return Refusal{"이미 등록된 동·리 입니다! 확인하십시오.", "rname", true};
    if (!isRegionCode(code))
        return Refusal{"코드를 5자리로 기입하십시오!", "xcode", true};
    if (villageCodeTaken(code))
        return Refusal{"이미 등록된 코드입니다! 확인하십시오.", "xcode", true};
    return std::nullopt;
}

CheckResult RegionCodes::checkVillageModify(const QString& townshipName, const QString& name, const QString& code,
                                            const QString& rowCode)
{
    if (CheckResult r = checkTownshipChosen(townshipName))
        return r;
    // The selected row is not left out of the name check. Keeping the same name in the same
    // township is therefore refused, while moving the name to a township that lacks it passes.
    if (villageNameTaken(townshipCode(townshipName), name))
        return Refusal{"이미 등록된 동·리 입니다! 삭제 후 등록하십시오.", "rname", true};
    // The code test comes after the township and name tests, so those refusals are shown first.
    if (code != rowCode)
        return Refusal{"코드는 수정할 수 없습니다! 삭제 후 등록하십시오.", "xcode", false};
    return std::nullopt;
}

CheckResult RegionCodes::checkTownshipRegister(const QString& name)
{
    if (townshipNameTaken(name))
        return Refusal{"이미 등록된 구·읍·면입니다! 확인하십시오.", "uname", true};
    return std::nullopt;
}

CheckResult RegionCodes::checkTownshipModify(const QString& name)
{
    if (townshipNameTaken(name))
        return Refusal{"이미 등록된 구·읍·면입니다! 삭제 후 등록하십시오.", "uname", true};
    return std::nullopt;
}

void RegionCodes::insertVillage(const QString& code, const QString& townshipName, const QString& name)
{
    // The code is looked up again from the name at write time; the checks have already refused
    // code 0.
    const int umgu = townshipCode(townshipName);
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into c_zipcode (xcode, umgucode, ridongname)", " values (:xcode, :umgucode, :ridongname)"});
    q.bind(":xcode", code);
    q.bind(":umgucode", umgu);
    q.bind(":ridongname", entryName(name));
    q.execute();
}

void RegionCodes::updateVillage(const QString& rowCode, const QString& townshipName, const QString& name)
{
    const int umgu = townshipCode(townshipName);
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update c_zipcode set ", " umgucode = :umgucode, ridongname = :ridongname ", " where xcode = :xcode"});
    q.bind(":umgucode", umgu);
    q.bind(":ridongname", entryName(name));
    q.bind(":xcode", rowCode);
    // The selected row's code picks the row; checkVillageModify has refused a typed code that
    // differs from it.
    q.execute();
}

int RegionCodes::insertTownship(const QString& name)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into c_umgu (umguname)", " values (:umguname)"});
    q.bind(":umguname", entryName(name));
    // The township code is generated by the server and returned as the key.
    return int(q.insertReturningKey("xcode"));
}

void RegionCodes::updateTownship(int code, const QString& name)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update c_umgu set ", " umguname = :umguname ", " where xcode = :xcode"});
    q.bind(":umguname", entryName(name));
    q.bind(":xcode", code);
    q.execute();
}
