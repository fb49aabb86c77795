#include "shell/setup.h"

#include "platform/passwordhash.h"
#include "shell/tmodule.h"

namespace Setup {

bool hasOfficer(Tmodule& module)
{
    SharedQuery& q = module.FuncQuery;
    q.setSql({"select count(xcode) as officers from c_member", " where xpower = :aa"});
    q.bind(":aa", 0);
    q.open();
    return q.integer("officers") > 0;
}

bool createOfficer(Tmodule& module, const QString& id, const QString& name, const QString& password)
{
    if (hasOfficer(module))
        return false;
    SharedQuery& q = module.ExeQuery;
    q.setSql({"insert into c_member (xname, xid, xpass, xmark, xtel, xpower)",
              " values (:aa, :bb, :cc, :dd, :ee, :ff)"});
    q.bind(":aa", name);
    q.bind(":bb", id);
    q.bind(":cc", PasswordHash::hash(password));
    q.bind(":dd", QString());
    q.bind(":ee", QString());
    q.bind(":ff", 0);
    q.execute();
    return true;
}

void addDemoReferenceData(Tmodule& module)
{
    SharedQuery& count = module.FuncQuery;
    count.setSql({"select count(xcode) as n from c_umgu"});
    count.open();
    if (count.integer("n") > 0)
        return;

    DbTransaction tx(module.ParzDB());
    const QList<QPair<QString, QStringList>> townships = {
        {"가온읍", {"41001:중앙리", "41002:동문리", "41003:서문리"}},
        {"누리면", {"41011:상리", "41012:하리"}},
        {"한들면", {"41021:원촌리", "41022:신촌리"}},
    };
    for (const auto& [township, villages] : townships) {
        module.ExeQuery.setSql({"insert into c_umgu (umguname)", " values (:aa)"});
        module.ExeQuery.bind(":aa", township);
        const qint64 umgu = module.ExeQuery.insertReturningKey("xcode");
        for (const QString& v : villages) {
            module.ExeQuery.setSql({"insert into c_zipcode (xcode, umgucode, ridongname)", " values (:aa, :bb, :cc)"});
            module.ExeQuery.bind(":aa", v.section(':', 0, 0));
            module.ExeQuery.bind(":bb", umgu);
            module.ExeQuery.bind(":cc", v.section(':', 1));
            module.ExeQuery.execute();
        }
    }
    tx.commit();
}

} // namespace Setup
