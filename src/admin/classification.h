#pragma once
#include "shell/refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// The three-level land-register classification (c_gubun1 > c_gubun2 > c_gubun3): the lists, the
// checks and the writes of the classification window. A name is unique among the children of one
// parent (level 1: over the table); names are compared exactly, without surrounding blanks.
class Classification {
public:
    struct Row {
        int code = 0;
        QStringList names;   // from level 1 down to the row's own name
    };

    explicit Classification(Tmodule& module) : m_module(module) {}

    // Level 3 by parent code and code, level 2 by parent code (then code), level 1 by code.
    QList<Row> rows(int level);
    QStringList level1Names();                      // by code
    QStringList level2Names(const QString& name1);  // the children of a level-1 entry, by code

    // The parent of an entry of level 2 (parentNames = {name1}) or 3 ({name1, name2}); 0 when
    // the names lead to no entry. Level 1 has no parent: always 0.
    int parentCode(int level, const QStringList& parentNames);
    bool nameTaken(int level, int parent, const QString& name);

    // The same check for register and modify: the parent must exist, the name be free under it.
    CheckResult check(int level, const QStringList& parentNames, const QString& name);

    int insert(int level, const QStringList& parentNames, const QString& name);
    void update(int level, int code, const QStringList& parentNames, const QString& name);

private:
    Tmodule& m_module;
};
