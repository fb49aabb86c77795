/*
 * Lists, checks and writes the survey kinds in c_ckkind. A name goes through entryName both when
 * kindTaken compares it and when insert or update stores it, so a stored name is always found by
 * the same comparison. insert returns the code the server generates.
 */
#include "admin/surveykinds.h"

#include "shell/tmodule.h"

QList<SurveyKinds::Kind> SurveyKinds::kinds()
{
    DbQuery q(m_module, "TempQuery");
    q.setSql({"select * from c_ckkind order by xcode"});
    q.open();
    QList<Kind> out;
    for (; !q.eof(); q.next())
        out.append({int(q.integer("xcode")), q.text("xname")});
    return out;
}

bool SurveyKinds::kindTaken(const QString& name)
{
    DbQuery q(m_module, "FuncQuery");
    // The comparison is exact, once entryName has been applied.
    q.setSql({"select * from c_ckkind ", " where xname = :xname"});
    q.bind(":xname", entryName(name));
    q.open();
    return !q.eof();
}

CheckResult SurveyKinds::checkRegister(const QString& name)
{
    if (kindTaken(name))
        return Refusal{"이미 등록된 종목명이거나 잘못된 입력입니다! 확인하십시오.", "zname", true};
    return std::nullopt;
}

CheckResult SurveyKinds::checkModify(const QString& name)
{
    // The row being modified is not left out, so saving a kind under its unchanged name is
    // refused.
    if (kindTaken(name))
        return Refusal{"이미 등록된 종목명입니다! 확인하십시오.", "zname", true};
    return std::nullopt;
}

int SurveyKinds::insert(const QString& name)
{
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into c_ckkind (xname)", " values (:xname)"});
    q.bind(":xname", entryName(name));
    // The code comes back from the server as the new row's key.
    return int(q.insertReturningKey("xcode"));
}

void SurveyKinds::update(int code, const QString& name)
{
    // Stored without its blanks as on registering, so that the name check finds it again.
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update c_ckkind set ", " xname = :xname ", " where xcode = :xcode"});
    q.bind(":xname", entryName(name));
    q.bind(":xcode", code);
    q.execute();
}
