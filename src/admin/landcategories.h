#pragma once
#include "shell/refusal.h"

#include <QList>
#include <QString>

class Tmodule;

// The land categories (c_zimok): a code typed by the office (a whole number from 1 to 99, kept
// as typed, so "5" and "05" are two codes), a one-syllable name and a detail text. The checks run
// in the order of the category window; codes are never changed once registered.
class LandCategories {
public:
    struct Category {
        QString code;
        QString name;
        QString mark;
    };

    explicit LandCategories(Tmodule& module) : m_module(module) {}

    QList<Category> categories();   // by code as text: "10" comes before "2"

    // A code that is not one to two digits from 1 to 99, or a code or name already registered.
    bool categoryTaken(const QString& code, const QString& name);
    bool nameTaken(const QString& name);

    CheckResult checkRegister(const QString& code, const QString& name);
    // rowCode: the code of the selected row. Its own name counts as taken, so a modification
    // must change the name.
    CheckResult checkModify(const QString& rowCode, const QString& code, const QString& name);

    void insert(const QString& code, const QString& name, const QString& mark);
    void update(const QString& rowCode, const QString& name, const QString& mark);

    static bool isCategoryCode(const QString& code);

private:
    Tmodule& m_module;
};
