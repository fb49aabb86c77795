/*
 * Keeps the land categories in c_zimok: it lists them, checks an entry and writes it through
 * DbQuery. categoryTaken rejects a malformed code before it runs any query. checkRegister
 * therefore shows one message for bad input and for a duplicate. checkModify refuses a changed
 * code first and then a name already in use. The checks and the writes both pass names through
 * entryName, so a name stored by insert or update is found again by nameTaken.
 */
#include "admin/landcategories.h"

#include "shell/tmodule.h"

#include <QRegularExpression>

QList<LandCategories::Category> LandCategories::categories()
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select * from c_zimok order by xcode"});
    q.open();
    QList<Category> out;
    for (; !q.eof(); q.next())
        out.append({q.text("xcode"), q.text("xname"), q.text("xmark")});
    return out;
}

bool LandCategories::isCategoryCode(const QString& code)
{
    // Digits only: a sign or a blank would be a second spelling of a code the lots store as text.
    static const QRegularExpression digits("^[0-9]{1,2}$");
    // The pattern accepts "0" and "00", so toInt() >= 1 is what removes them. "7" gives 7 and
    // passes, "00" gives 0 and fails, and "100" fails the pattern. "05" passes and stays a
    // different code from "5".
    return digits.match(code).hasMatch() && code.toInt() >= 1;
}

bool LandCategories::categoryTaken(const QString& code, const QString& name)
{
    // A malformed code counts as taken without a query, so it gets the duplicate message.
    if (!isCategoryCode(code))
        return true;
    DbQuery q(m_module, "FuncQuery");
    // A row matching either the code or the name is enough to refuse the entry.
    q.setSql({"select * from c_zimok ", " where xcode =  :xcode or xname = :xname"});
    q.bind(":xcode", code);
    q.bind(":xname", entryName(name));
    q.open();
    return !q.eof();
}

bool LandCategories::nameTaken(const QString& name)
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select * from c_zimok ", " where xname = :xname"});
    q.bind(":xname", entryName(name));
    q.open();
    return !q.eof();
}

CheckResult LandCategories::checkRegister(const QString& code, const QString& name)
{
    if (categoryTaken(code, name))
        return Refusal{"이미 등록된 코드이거나 잘못된 입력입니다! 확인하십시오.", "zcode", true};
    return std::nullopt;
}

CheckResult LandCategories::checkModify(const QString& rowCode, const QString& code, const QString& name)
{
    // nameTaken does not leave out the selected row, so keeping that row's own name is refused as
    // well.
    if (code != rowCode)
        return Refusal{"코드는 변경할 수 없습니다! 레코드를 삭제 후 재등록하십시오.", "zcode", false};
    if (nameTaken(name))
        return Refusal{"이미 등록된 지목명입니다! 확인하십시오.", "zname", false};
    return std::nullopt;
}

void LandCategories::insert(const QString& code, const QString& name, const QString& mark)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into c_zimok (xcode, xname, xmark)", " values (:xcode, :xname, :xmark)"});
    q.bind(":xcode", code);
    q.bind(":xname", entryName(name));
    q.bind(":xmark", mark);
    q.execute();
}

void LandCategories::update(const QString& rowCode, const QString& name, const QString& mark)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update c_zimok set ", " xname = :xname, xmark = :xmark ", " where xcode = :xcode"});
    q.bind(":xname", entryName(name));
    q.bind(":xmark", mark);
    // The row's code selects the row; checkModify has already made sure the typed code equals it.
    q.bind(":xcode", rowCode);
    q.execute();
}
