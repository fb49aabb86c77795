/*
 * Reads and writes the three classification tables c_gubun1 to c_gubun3, where each row holds its
 * own code and name and, below level 1, its parent's code. Every public method first rejects a
 * level outside 1 to 3 with an AppError. Parents are resolved from names through parentCode, so
 * check, insert and update resolve the same names to the same parent. insert and update do no
 * checking of their own; the refusals for a missing parent or a taken name come only from check.
 */
#include "admin/classification.h"

#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

namespace {

void requireLevel(int level)
{
    // Thrown rather than clamped: table and column names are built from the level, so any other
    // value would address a table that is not one of the three.
    if (level < 1 || level > 3)
        throw AppError(QString("구분 단계 %1은(는) 없습니다.").arg(level));
}

QString n(int level)
{
    // The digit in table and column names; for example, level 3 gives c_gubun3, code3 and name3,
    // and code2 for its parent.
    return QString::number(level);
}

} // namespace

QList<Classification::Row> Classification::rows(int level)
{
    requireLevel(level);
    DbQuery q(m_module, "TempQuery");
    if (level == 3)
        q.setSql({"select * from c_gubun3 order by code2, code3"});
    else if (level == 2)
        q.setSql({"select * from c_gubun2 order by code1, code2"});
    else
        q.setSql({"select * from c_gubun1 order by code1"});
    q.open();
    QList<Row> out;
    // The names of the ancestors are looked up while these rows are walked.
    for (; !q.eof(); q.next()) {
        // The row's own code column follows its level, so a level-3 row reads code3.
        Row r{int(q.integer("code" + n(level))), {}};
        if (level == 3) {
            const int code2 = int(q.integer("code2"));
            // Each level-3 row costs two more lookups on its code2, and each level-2 row costs
            // one, so a long list means many extra queries.
            r.names << P8_Lib::Gubun2Name(m_module, code2, 2) << P8_Lib::Gubun2Name(m_module, code2, 1);
        } else if (level == 2) {
            r.names << P8_Lib::Gubun1Name(m_module, int(q.integer("code1")));
        }
        // The row's own name always comes last, after any ancestor names.
        r.names << q.text("name" + n(level));
        out.append(r);
    }
    return out;
}

QStringList Classification::level1Names()
{
    return P8_Lib::Gubun1Names(m_module);
}

QStringList Classification::level2Names(const QString& name1)
{
    return P8_Lib::Gubun2Names(m_module, name1);
}

int Classification::parentCode(int level, const QStringList& parentNames)
{
    requireLevel(level);
    // value() yields an empty string for a missing entry, so a short list is looked up with empty
    // names instead of going out of range.
    if (level == 3)
        return P8_Lib::Gubun2Code(m_module, parentNames.value(0), parentNames.value(1));
    if (level == 2)
        return P8_Lib::Gubun1Code(m_module, parentNames.value(0));
    return 0;
}

bool Classification::nameTaken(int level, int parent, const QString& name)
{
    requireLevel(level);
    DbQuery q(m_module, "TempQuery");
    if (level == 1) {
        // Level 1 has no parent column, so the name is checked over the whole table and parent is
        // ignored.
        q.setSql({"select * from c_gubun1 ", " where name1 = :name1"});
        q.bind(":name1", entryName(name));
    } else {
        // For level 2 this gives where code1 = :code and name2 = :name.
        q.setSql({"select * from c_gubun" + n(level) + " ",
                  " where code" + n(level - 1) + " = :code and name" + n(level) + " = :name"});
        q.bind(":code", parent);
        q.bind(":name", entryName(name));
    }
    q.open();
    // True when at least one row matches.
    return !q.eof();
}

CheckResult Classification::check(int level, const QStringList& parentNames, const QString& name)
{
    requireLevel(level);
    const int parent = parentCode(level, parentNames);
    // An entry under parent 0 would hang under nothing and never be offered again.
    if (level == 3 && parent == 0)
        return Refusal{"등록된 구분2명을 선택하십시오!", "skind2", false};
    // Each Refusal carries a message and a field name; the last flag is true only for the
    // taken-name case.
    if (level == 2 && parent == 0)
        return Refusal{"등록된 구분1명을 선택하십시오!", "xkind1", false};
    // Level 1 reaches this point with parent 0, which nameTaken ignores for that level.
    if (nameTaken(level, parent, name))
        return Refusal{"이미 등록된 구분" + n(level) + "명입니다! 확인하십시오.", "gname" + n(level), true};
    return std::nullopt;
}

int Classification::insert(int level, const QStringList& parentNames, const QString& name)
{
    requireLevel(level);
    DbQuery q(m_module, "ExeQuery");
    if (level == 1) {
        q.setSql({"insert into c_gubun1 (name1)", " values (:name1)"});
        q.bind(":name1", entryName(name));
    } else {
        // A parent of 0 is written as it is; only check refuses it.
        const int parent = parentCode(level, parentNames);
        q.setSql({"insert into c_gubun" + n(level) + " (code" + n(level - 1) + ", name" + n(level) + ")",
                  " values (:code, :name)"});
        q.bind(":code", parent);
        q.bind(":name", entryName(name));
    }
    // Returns the new row's generated code, read from the column code<level>.
    return int(q.insertReturningKey("code" + n(level)));
}

void Classification::update(int level, int code, const QStringList& parentNames, const QString& name)
{
    requireLevel(level);
    DbQuery q(m_module, "ExeQuery");
    if (level == 1) {
        q.setSql({"update c_gubun1 set name1 = :name ", " where code1 = :code"});
        q.bind(":name", entryName(name));
        q.bind(":code", code);
    } else {
        // Updating level 2 or 3 also moves the entry under whatever parent the names now lead to.
        const int parent = parentCode(level, parentNames);
        q.setSql({"update c_gubun" + n(level) + " set code" + n(level - 1) + " = :parent, name" + n(level) + " = :name ",
                  " where code" + n(level) + " = :code"});
        q.bind(":parent", parent);
        q.bind(":name", entryName(name));
        q.bind(":code", code);
    }
    q.execute();
}
