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

namespace {

void exec(Tmodule& module, const QStringList& sql, const QVariantList& values)
{
    SharedQuery& q = module.ExeQuery;
    q.setSql(sql);
    static const char* const names[] = {":aa", ":bb", ":cc", ":dd"};
    for (int i = 0; i < values.size(); ++i)
        q.bind(names[i], values[i]);
    q.execute();
}

qint64 insertName(Tmodule& module, const QString& table, const QString& key, const QStringList& columns,
                  const QVariantList& values)
{
    SharedQuery& q = module.ExeQuery;
    QStringList params;
    static const char* const names[] = {":aa", ":bb", ":cc"};
    for (int i = 0; i < columns.size(); ++i)
        params << names[i];
    q.setSql({"insert into " + table + " (" + columns.join(", ") + ")", " values (" + params.join(", ") + ")"});
    for (int i = 0; i < values.size(); ++i)
        q.bind(names[i], values[i]);
    return q.insertReturningKey(key);
}

} // namespace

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
        const qint64 umgu = insertName(module, "c_umgu", "xcode", {"umguname"}, {township});
        for (const QString& v : villages)
            exec(module, {"insert into c_zipcode (xcode, umgucode, ridongname)", " values (:aa, :bb, :cc)"},
                 {v.section(':', 0, 0), umgu, v.section(':', 1)});
    }

    const QStringList categories = {"01:전:밭", "02:답:논", "05:임:임야", "08:대:대지", "14:도:도로"};
    for (const QString& c : categories)
        exec(module, {"insert into c_zimok (xcode, xname, xmark)", " values (:aa, :bb, :cc)"},
             {c.section(':', 0, 0), c.section(':', 1, 1), c.section(':', 2)});

    for (const char* kind : {"지적확정측량", "분할측량", "경계복원측량"})
        insertName(module, "c_ckkind", "xcode", {"xname"}, {QString(kind)});

    // Land registers: the card branch ("카드") and the book branch, each with its volumes.
    const qint64 register1 = insertName(module, "c_gubun1", "code1", {"name1"}, {"토지대장"});
    const QList<QPair<QString, QStringList>> branches = {
        {"카드", {"토지카드", "임야카드"}},
        {"부책", {"토지대장부", "임야대장부"}},
    };
    for (const auto& [branch, leaves] : branches) {
        const qint64 code2 = insertName(module, "c_gubun2", "code2", {"code1", "name2"}, {register1, branch});
        for (const QString& leaf : leaves)
            insertName(module, "c_gubun3", "code3", {"code2", "name3"}, {code2, leaf});
    }
    tx.commit();
}

} // namespace Setup
