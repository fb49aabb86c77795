/*
 * Accepts a login when a c_member row with the typed id verifies the password, trying rows in
 * xcode order and answering with the first match. A stored clear password is replaced by its hash
 * before the function returns.
 */
#include "shell/login.h"

#include "platform/passwordhash.h"
#include "shell/tmodule.h"

LoginOutcome checkLogin(Tmodule& module, const QString& id, const QString& password)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xcode, xid, xpass, xpower from c_member",
              " where xid = :xid",
              " order by xcode"});
    q.bind(":xid", id);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString stored = q.text("xpass");
        if (!PasswordHash::verify(stored, password))
            continue;
        LoginOutcome out{true, q.text("xid"), int(q.integer("xpower")), int(q.integer("xcode"))};
        if (!PasswordHash::isHash(stored)) {
            // A second query runs the update, so the select being walked is left alone.
            DbQuery exeQuery(module, "ExeQuery");
            exeQuery.setSql({"update c_member set xpass = :xpass", " where xcode = :xcode"});
            exeQuery.bind(":xpass", PasswordHash::hash(password));
            exeQuery.bind(":xcode", out.code);
            exeQuery.execute();
        }
        return out;
    }
    return {};
}
