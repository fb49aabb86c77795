/*
 * Reads and writes the document-kind table of one volume kind, chosen at construction through
 * VolumeKind. Lookups list the kinds by code or by name. checkAdd and checkRename return a Refusal
 * for the window to show, and add and rename run the width check again, so a caller that skipped
 * the checks still cannot store a name that is too wide. Every comparison and write uses
 * entryName(name), so a typed name and a stored one are compared in the same form.
 */
#include "resolutions_plans/documentkinds.h"

#include "platform/dberror.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"

namespace {

const QString kTakenOrWrong = QStringLiteral("이미 등록된 문서코드/명이거나 잘못된 입력입니다! 확인하십시오.");

const VolumeKind& volumeKind(DocKind kind)
{
    // Any other DocKind throws before a reference is taken, so m_kind only ever refers to the Idn
    // or Hz entry of VolumeKind.
    if (kind != DocKind::Idn && kind != DocKind::Hz)
        throw AppError("문서 종류는 이동결의서와 환지계획서에만 있습니다.");
    return VolumeKind::of(kind);
}

} // namespace

DocumentKinds::DocumentKinds(Tmodule& module, DocKind kind) : m_module(module), m_kind(volumeKind(kind)) {}

QString DocumentKinds::table() const
{
    return m_kind.documentKinds;
}

namespace {

QList<DocumentKinds::Kind> byName(Tmodule& module, const QString& table)
{
    DbQuery q(module, "TempQuery");
    // Sorting by name and then by code keeps kinds with equal names in a fixed order from one call
    // to the next.
    q.setSql({"select xcode, xname from " + table, " order by xname, xcode"});
    q.open();
    QList<DocumentKinds::Kind> out;
    for (; !q.eof(); q.next())
        out.append({int(q.integer("xcode")), q.text("xname")});
    return out;
}

} // namespace

QList<DocumentKinds::Kind> DocumentKinds::kindsByName()
{
    return byName(m_module, table());
}

QList<DocumentKinds::Kind> DocumentKinds::changeTypesByName(Tmodule& module)
{
    // c_idngubun does not depend on the volume kind, so this is static and reads the same table
    // for either window.
    return byName(module, "c_idngubun");
}

QList<DocumentKinds::Kind> DocumentKinds::kinds()
{
    DbQuery q(m_module, "TempQuery");
    // These are the same rows as kindsByName, ordered by code alone.
    q.setSql({"select xcode, xname from " + table() + " order by xcode"});
    q.open();
    QList<Kind> out;
    for (; !q.eof(); q.next())
        out.append({int(q.integer("xcode")), q.text("xname")});
    return out;
}

bool DocumentKinds::codeOrNameExists(int code, const QString& name)
{
    // Code 0 and a blank name count as taken without any query, so checkAdd refuses them with the
    // same message as a real duplicate.
    if (code == 0 || entryName(name).isEmpty())
        return true;
    DbQuery q(m_module, "FuncQuery");
    q.setSql({"select xcode, xname from " + table() + " ", " where xcode = :xcode or xname = :xname"});
    q.bind(":xcode", code);
    q.bind(":xname", entryName(name));
    q.open();
    // One row matching either column is enough: adding code 5 named "A" is refused when a row (5,
    // "B") exists, and so is adding code 6 named "B".
    return !q.eof();
}

bool DocumentKinds::nameExists(const QString& name)
{
    // As in codeOrNameExists, a blank name counts as existing and no query runs.
    if (entryName(name).isEmpty())
        return true;
    DbQuery q(m_module, "FuncQuery");
    q.setSql({"select xcode, xname from " + table() + " ", " where xname = :xname"});
    q.bind(":xname", entryName(name));
    q.open();
    return !q.eof();
}

bool DocumentKinds::nameTooWide(const QString& name) const
{
    // For example, with a nameBytes() of 20, ten Hangul syllables (two CP949 bytes each) pass and
    // eleven are refused.
    return TextWidth::cp949Bytes(entryName(name)) > nameBytes();
}

CheckResult DocumentKinds::checkAdd(int code, const QString& name)
{
    // selectText is true, so the code box's text is selected and can be typed over.
    if (nameTooWide(name) || codeOrNameExists(code, name))
        return Refusal{kTakenOrWrong, "zcode", true};
    return std::nullopt;
}

CheckResult DocumentKinds::checkRename(const QString& rowCode, const QString& typedCode, const QString& name)
{
    // A changed code is refused before the name is looked at, and the code's text is left
    // unselected.
    if (rowCode != typedCode)
        return Refusal{"코드는 변경할 수 없습니다! 레코드를 삭제 후 재등록하십시오.", "zcode", false};
    if (nameTooWide(name) || nameExists(name))
        return Refusal{kTakenOrWrong, "zcode", true};
    return std::nullopt;
}

void DocumentKinds::refuseTooWide(const QString& name) const
{
    // The width is the old code page's: PostgreSQL counts characters and SQLite nothing, so
    // without this a name twice the office's width would be stored.
    if (nameTooWide(name))
        throw AppError(kTakenOrWrong);
}

void DocumentKinds::add(int code, const QString& name)
{
    refuseTooWide(name);
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"insert into " + table() + " (xcode, xname)", " values (:xcode, :xname)"});
    q.bind(":xcode", code);
    q.bind(":xname", entryName(name));
    q.execute();
}

void DocumentKinds::rename(int code, const QString& name)
{
    refuseTooWide(name);
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"update " + table() + " set ", " xname = :xname ", " where xcode = :xcode"});
    q.bind(":xname", entryName(name));
    q.bind(":xcode", code);
    q.execute();
}

void DocumentKinds::remove(int code)
{
    // Only the volume kind's kindsDelete flag decides. Pages still coded with the deleted kind are
    // left as they are.
    if (!deletes())
        throw AppError("환지계획서 문서 종류는 삭제할 수 없습니다.");
    DbQuery q(m_module, "ExeQuery");
    q.setSql({"delete from " + table() + " ", " where xcode = :xcode"});
    q.bind(":xcode", code);
    q.execute();
}
