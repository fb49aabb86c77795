#pragma once
#include <QString>
#include <QStringList>

class Tmodule;

// What a region picker reads of the code tables: townships (c_umgu) and their villages
// (c_zipcode), both by code, as every picker of every window lists them.
namespace RegionLookup {

// The townships with their codes, so a picker lists the villages of the one picked even where
// two share a name.
struct Township {
    int code = 0;
    QString name;
};
QList<Township> townships(Tmodule& module);
QStringList townshipNames(Tmodule& module);
QStringList villageNames(Tmodule& module, const QString& townshipName);   // none for an unknown township
// The villages of a township with their region codes, so a picker keeps each one's code with
// its name.
struct Village {
    QString name;
    QString code;
};
QList<Village> villages(Tmodule& module, int townshipCode);
// The township code of a village's region code; 0 for a code no village has.
int townshipOfRegion(Tmodule& module, const QString& regionCode);
bool townshipNameTaken(Tmodule& module, const QString& name);
// Every lot stores the region code as five digits, so nothing else is a code.
bool isRegionCode(const QString& code);

} // namespace RegionLookup
