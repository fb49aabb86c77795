#include "lots/regionlookup.h"

#include "shell/p8_lib.h"
#include "shell/refusal.h"
#include "shell/tmodule.h"

namespace RegionLookup {

QStringList townshipNames(Tmodule& module)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select umguname from c_umgu order by xcode"});
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.text("umguname");
    return out;
}

QStringList villageNames(Tmodule& module, const QString& townshipName)
{
    QStringList out;
    for (const Village& v : villages(module, townshipName))
        out << v.name;
    return out;
}

QList<Village> villages(Tmodule& module, const QString& townshipName)
{
    const int umgu = P8_Lib::UmguCodeOfName(module, townshipName);
    if (umgu == 0)
        return {};
    DbQuery q(module, "TempQuery");
    q.setSql({"select ridongname, xcode from c_zipcode ", " where umgucode = :umgucode order by xcode"});
    q.bind(":umgucode", umgu);
    q.open();
    QList<Village> out;
    for (; !q.eof(); q.next())
        out << Village{q.text("ridongname"), q.text("xcode")};
    return out;
}

bool townshipNameTaken(Tmodule& module, const QString& name)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select umguname from c_umgu ", " where umguname = :umguname"});
    q.bind(":umguname", entryName(name));
    q.open();
    return !q.eof();
}

bool isRegionCode(const QString& code)
{
    return code.size() == 5 && !P8_Lib::HasNonDigit(code);
}

} // namespace RegionLookup
