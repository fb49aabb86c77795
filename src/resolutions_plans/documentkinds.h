#pragma once
#include "resolutions_plans/volumekind.h"
#include "shell/refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// The document kinds of the pages of one volume kind: c_idnkind for change resolutions,
// c_hzkind for replotting plans. A kind has a code typed by the office (never 0, which marks a
// page in standby, and never changed) and a unique name, stored without surrounding blanks.
// Kinds are deleted without looking for pages that use them; the lookups then show "자료없음".
// Only change-resolution kinds can be deleted at all.
class DocumentKinds {
public:
    struct Kind {
        int code = 0;
        QString name;
    };

    // kind: DocKind::Idn or DocKind::Hz.
    DocumentKinds(Tmodule& module, DocKind kind);

    bool deletes() const { return m_kind.kindsDelete; }
    // The widest name in CP949 bytes.
    int nameBytes() const { return m_kind.kindNameBytes; }

    QList<Kind> kinds();   // by code
    // The kinds as the page windows offer them: by name, then code.
    QList<Kind> kindsByName();
    // The change types (c_idngubun, filled outside the system) in the same order; two may share
    // a name, so a chooser keeps each one's code.
    static QList<Kind> changeTypesByName(Tmodule& module);
    // Code 0, a blank name, or a code or name already stored.
    bool codeOrNameExists(int code, const QString& name);
    // A blank name or a name already stored.
    bool nameExists(const QString& name);

    // A name wider than nameBytes() is refused as a wrong input, by the checks and by the writes.
    bool nameTooWide(const QString& name) const;
    CheckResult checkAdd(int code, const QString& name);
    // rowCode: the code of the selected row, as the grid shows it; typedCode: the code box.
    CheckResult checkRename(const QString& rowCode, const QString& typedCode, const QString& name);

    void add(int code, const QString& name);
    void rename(int code, const QString& name);
    void remove(int code);   // AppError for replotting-plan kinds

private:
    QString table() const;
    void refuseTooWide(const QString& name) const;

    Tmodule& m_module;
    const VolumeKind& m_kind;
};
