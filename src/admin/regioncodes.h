#pragma once
#include "lots/regionlookup.h"
#include "shell/refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// Townships (c_umgu) and villages with their five-digit region codes (c_zipcode): the lists, the
// checks in the order the region code window runs them, and the writes. Names are compared
// exactly, without surrounding blanks; codes are never changed once registered.
class RegionCodes {
public:
    struct Village {
        QString code;
        int umguCode = 0;
        QString umguName;   // the name of the village's own township, "미등록" when it has none
        QString name;
    };
    using Township = RegionLookup::Township;

    explicit RegionCodes(Tmodule& module) : m_module(module) {}

    QList<Village> villages();            // by code
    QList<Township> townships();          // by code
    QStringList townshipNamesByName();    // the township chooser's items
    QStringList townshipNames();          // by code: the region pickers' township lists
    QStringList villageNames(const QString& townshipName);   // by code; none for an unknown township

    int townshipCode(const QString& townshipName);   // 0 when no township has that name
    bool townshipNameTaken(const QString& name);
    bool villageNameTaken(int umguCode, const QString& name);
    bool villageCodeTaken(const QString& code);
    // Every lot stores the region code as five digits, so nothing else is registered.
    static bool isRegionCode(const QString& code);

    // The checks after the required fields are filled; the window asks its question only when
    // they pass. rowCode is the code of the selected row that a modification changes.
    CheckResult checkVillageRegister(const QString& townshipName, const QString& name, const QString& code);
    CheckResult checkVillageModify(const QString& townshipName, const QString& name, const QString& code,
                                   const QString& rowCode);
    CheckResult checkTownshipRegister(const QString& name);
    CheckResult checkTownshipModify(const QString& name);

    void insertVillage(const QString& code, const QString& townshipName, const QString& name);
    void updateVillage(const QString& rowCode, const QString& townshipName, const QString& name);
    int insertTownship(const QString& name);
    void updateTownship(int code, const QString& name);

private:
    CheckResult checkTownshipChosen(const QString& townshipName);

    Tmodule& m_module;
};
