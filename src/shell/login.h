#pragma once
#include <QString>

class Tmodule;

struct LoginOutcome {
    bool accepted = false;
    QString id;
    int power = 0;
    int code = 0;
};

// Checks a typed id and password against c_member. The row is selected by id only and the
// password checked here, never in SQL; a row still holding a clear password is given its
// hash at its first good login.
LoginOutcome checkLogin(Tmodule& module, const QString& id, const QString& password);
