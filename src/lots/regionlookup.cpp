/*
 * Reads township and village lists and codes from the c_umgu and c_zipcode tables for the region
 * pickers. Each call runs its own query on a "TempQuery" handle of the module and returns plain
 * values. The name-based helpers build on the code-based ones: townshipNames reads townships, and
 * villageNames turns a name into a code through P8_Lib before reading villages.
 */
#include "lots/regionlookup.h"

#include "shell/p8_lib.h"
#include "shell/refusal.h"
#include "shell/tmodule.h"

namespace RegionLookup {

QList<Township> townships(Tmodule& module)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select xcode, umguname from c_umgu order by xcode"});
    q.open();
    QList<Township> out;
    for (; !q.eof(); q.next())
        out << Township{int(q.integer("xcode")), q.text("umguname")};
    return out;
}

QStringList townshipNames(Tmodule& module)
{
    QStringList out;
    for (const Township& t : townships(module))
        out << t.name;
    return out;
}

QStringList villageNames(Tmodule& module, const QString& townshipName)
{
    QStringList out;
    for (const Village& v : villages(module, P8_Lib::UmguCodeOfName(module, townshipName)))
        out << v.name;
    return out;
}

QList<Village> villages(Tmodule& module, int umgu)
{
    // Code 0 stands for no township here (townshipOfRegion returns it for an unmatched code), so
    // no query runs and the list is empty.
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

int townshipOfRegion(Tmodule& module, const QString& regionCode)
{
    DbQuery q(module, "TempQuery");
    q.setSql({"select umgucode from c_zipcode ", " where xcode = :xcode"});
    q.bind(":xcode", regionCode);
    q.open();
    // An empty result gives 0, the value villages() answers with an empty list.
    return q.eof() ? 0 : int(q.integer("umgucode"));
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
    // Exactly five characters and none that P8_Lib::HasNonDigit flags: "12345" passes, while
    // "1234" fails on length.
    return code.size() == 5 && !P8_Lib::HasNonDigit(code);
}

} // namespace RegionLookup
