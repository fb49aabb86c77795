#pragma once
#include "shell/refusal.h"

#include <QList>
#include <QString>

class Tmodule;

// The kinds under which survey drawings and area books are filed (c_ckkind): a code the server
// generates, which the drawings store, and a unique name, compared and stored without its
// surrounding blanks. A kind's name may change; its code stays.
class SurveyKinds {
public:
    struct Kind {
        int code = 0;
        QString name;
    };

    explicit SurveyKinds(Tmodule& module) : m_module(module) {}

    QList<Kind> kinds();   // by code
    bool kindTaken(const QString& name);

    CheckResult checkRegister(const QString& name);
    CheckResult checkModify(const QString& name);

    int insert(const QString& name);
    void update(int code, const QString& name);

private:
    Tmodule& m_module;
};
