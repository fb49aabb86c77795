#include "shell/login.h"

#include "platform/passwordhash.h"
#include "shell/tmodule.h"

LoginOutcome checkLogin(Tmodule& module, const QString& id, const QString& password)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xcode, xid, xpass, xpower from c_member",
              " where xid = :aa",
              " order by xcode"});
    q.bind(":aa", id);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString stored = q.text("xpass");
        if (!PasswordHash::verify(stored, password))
            continue;
        LoginOutcome out{true, q.text("xid"), int(q.integer("xpower")), int(q.integer("xcode"))};
        if (!PasswordHash::isHash(stored)) {
            DbQuery exeQuery(module, "ExeQuery");
            exeQuery.setSql({"update c_member set xpass = :aa", " where xcode = :bb"});
            exeQuery.bind(":aa", PasswordHash::hash(password));
            exeQuery.bind(":bb", out.code);
            exeQuery.execute();
        }
        return out;
    }
    return {};
}
