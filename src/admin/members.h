#pragma once
#include "shell/refusal.h"

#include <QList>
#include <QString>

#include <optional>

class Tmodule;

// The users (c_member) as the users window keeps them, for one acting user: the officer in charge
// (role 0) sees and keeps every user; anyone else, whatever his role number, sees only his own
// row and changes only its name, password, affiliation and telephone. The rules hold in the checks
// and again in the writes, whoever calls them.
//
// Passwords are stored as hashes and never read back: a row carries none, and an empty password
// on a modification keeps the stored one. Ids and names are compared without surrounding blanks.
class Members {
public:
    struct Member {
        int code = 0;
        QString name;
        QString id;
        QString mark;    // affiliation
        QString tel;
        int power = 2;   // as stored; RoleName shows an unknown one as "자료없음"
    };
    // What the window's fields hold; power is RoleOfName of the chosen role.
    struct Entry {
        QString name;
        QString id;
        QString password;   // clear text, only on its way to the hash
        QString mark;
        QString tel;
        int power = 2;
    };

    // The acting user: the id and role of the login.
    Members(Tmodule& module, const QString& actingId, int actingPower);

    bool actingIsOfficer() const { return m_actingPower == 0; }

    // The officer: every user by name; anyone else: his own row.
    QList<Member> members();
    std::optional<Member> member(int code);
    // exceptCode: the row being modified, which may keep its own id.
    bool idTaken(const QString& id, int exceptCode = 0);

    CheckResult checkRegister(const Entry& entry);
    CheckResult checkModify(int rowCode, const Entry& entry);
    CheckResult checkDelete(int rowCode);

    // Each write refuses (AppError) what its check refuses. A new user needs a password.
    int insert(const Entry& entry);
    void update(int rowCode, const Entry& entry);
    void remove(int rowCode);

    // A general user who typed another id than his own; the window shows his own row again.
    static const QString kIdFixed;

private:
    static void requireRole(int power);

    Tmodule& m_module;
    QString m_actingId;
    int m_actingPower;
};
