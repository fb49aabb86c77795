/*
 * Prepares a database and a demo program folder. This covers checking for and creating the role-0
 * officer and updating a member's name and telephone. It also seeds the reference tables once,
 * linking each row to the keys returned by earlier inserts. For the demo folders, it fills unset
 * archive and restore folders in the settings and draws sample scan pages into a new open folder.
 */
#include "shell/setup.h"

#include "platform/archiveroot.h"
#include "platform/inifile.h"
#include "platform/passwordhash.h"
#include "shell/settings.h"
#include "shell/tmodule.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace Setup {

bool hasOfficer(Tmodule& module)
{
    DbQuery q(module, "FuncQuery");
    // Role 0 is the officer in charge; the count covers every member with that role.
    q.setSql({"select count(xcode) as officers from c_member", " where xpower = :xpower"});
    q.bind(":xpower", 0);
    q.open();
    return q.integer("officers") > 0;
}

bool createOfficer(Tmodule& module, const QString& id, const QString& name, const QString& password,
                   const QString& tel)
{
    // When an officer already exists, nothing is inserted and the call returns false.
    if (hasOfficer(module))
        return false;
    DbQuery q(module, "ExeQuery");
    q.setSql({"insert into c_member (xname, xid, xpass, xmark, xtel, xpower)",
              " values (:xname, :xid, :xpass, :xmark, :xtel, :xpower)"});
    q.bind(":xname", name);
    q.bind(":xid", id);
    // Only the hash of the password is stored in xpass; the plain text is never written.
    q.bind(":xpass", PasswordHash::hash(password));
    q.bind(":xmark", QString());
    q.bind(":xtel", tel);
    q.bind(":xpower", 0);
    q.execute();
    return true;
}

bool setMemberContact(Tmodule& module, const QString& id, const QString& name, const QString& tel)
{
    DbQuery exists(module, "FuncQuery");
    exists.setSql({"select count(xcode) as members from c_member", " where xid = :xid"});
    exists.bind(":xid", id);
    exists.open();
    // A missing id returns false before any transaction is opened.
    if (exists.integer("members") == 0)
        return false;
    DbTransaction tx(module);
    for (const auto& [column, value] : {std::pair{QString("xname"), name}, std::pair{QString("xtel"), tel}}) {
        // An empty value leaves its column untouched, so passing two empty values commits a
        // transaction with no updates and still returns true.
        if (value.isEmpty())
            continue;
        DbQuery q(module, "ExeQuery");
        // The column name comes only from the fixed pair list above, never from the caller.
        q.setSql({"update c_member set " + column + " = :value", " where xid = :xid"});
        q.bind(":value", value);
        q.bind(":xid", id);
        q.execute();
    }
    tx.commit();
    return true;
}

namespace {

// An insert of these columns' values into table, each bound by its column's name.
void prepareInsert(DbQuery& q, const QString& table, const QStringList& columns, const QVariantList& values)
{
    q.setSql(ColumnList::insertLines(table, columns));
    // Each value binds to ":" plus the column at the same index, so columns must have at least as
    // many entries as values.
    for (int i = 0; i < values.size(); ++i)
        q.bind(":" + columns[i], values[i]);
}

void insertRow(Tmodule& module, const QString& table, const QStringList& columns, const QVariantList& values)
{
    DbQuery q(module, "ExeQuery");
    prepareInsert(q, table, columns, values);
    q.execute();
}

qint64 insertName(Tmodule& module, const QString& table, const QString& key, const QStringList& columns,
                  const QVariantList& values)
{
    DbQuery q(module, "ExeQuery");
    prepareInsert(q, table, columns, values);
    // Returns the generated key column of the new row, which the caller uses as a parent
    // reference.
    return q.insertReturningKey(key);
}

} // namespace

void addDemoReferenceData(Tmodule& module)
{
    DbQuery count(module, "FuncQuery");
    count.setSql({"select count(xcode) as n from c_umgu"});
    count.open();
    // Only c_umgu is checked: any township row means the whole seeding is skipped, including the
    // tables below.
    if (count.integer("n") > 0)
        return;

    DbTransaction tx(module);
    const QList<QPair<QString, QStringList>> townships = {
        {"가온읍", {"41001:중앙리", "41002:동문리", "41003:서문리"}},
        {"누리면", {"41011:상리", "41012:하리"}},
        {"한들면", {"41021:원촌리", "41022:신촌리"}},
    };
    for (const auto& [township, villages] : townships) {
        const qint64 umgu = insertName(module, "c_umgu", "xcode", {"umguname"}, {township});
        // A village string holds "code:name": section(':', 0, 0) takes the code, such as "41001",
        // and section(':', 1) takes the rest as the name.
        for (const QString& v : villages)
            insertRow(module, "c_zipcode", {"xcode", "umgucode", "ridongname"},
                      {v.section(':', 0, 0), umgu, v.section(':', 1)});
    }

    // Each entry splits into three fields: "01:…:…" gives xcode "01", with the second and third
    // fields becoming xname and xmark.
    const QStringList categories = {"01:전:밭", "02:답:논", "05:임:임야", "08:대:대지", "14:도:도로"};
    for (const QString& c : categories)
        insertRow(module, "c_zimok", {"xcode", "xname", "xmark"},
                  {c.section(':', 0, 0), c.section(':', 1, 1), c.section(':', 2)});

    for (const char* kind : {"지적확정측량", "분할측량", "경계복원측량"})
        insertName(module, "c_ckkind", "xcode", {"xname"}, {QString(kind)});

    // Land registers: land and forest, each with its card branch ("카드") and its book branch.
    // The level-1 names are what a certified copy names: "토지대장에 의하여 ...".
    const qint64 land = insertName(module, "c_gubun1", "code1", {"name1"}, {QString("토지")});
    const qint64 forest = insertName(module, "c_gubun1", "code1", {"name1"}, {QString("임야")});
    const QList<std::tuple<qint64, QString, QString>> leaves = {
        {land, "카드", "토지카드"}, {forest, "카드", "임야카드"},
        {land, "부책", "토지대장부"}, {forest, "부책", "임야대장부"}};
    // Every level-2 branch is inserted under its parent's code, and its level-3 leaf is inserted
    // under the code2 just returned, so the order inside each tuple matters.
    for (const auto& [parent, branch, leaf] : leaves) {
        const qint64 code2 = insertName(module, "c_gubun2", "code2", {"code1", "name2"}, {parent, branch});
        insertName(module, "c_gubun3", "code3", {"code2", "name3"}, {code2, leaf});
    }
    tx.commit();
}

void prepareDemoFolders(const QString& appDir)
{
    IniFile ini(appDir + "zovizez.ini");
    Settings settings(ini);
    for (int k = 0; k < kDocKindCount; ++k) {
        const DocKind kind = static_cast<DocKind>(k);
        const QString section = Settings::sectionOf(kind);
        // An empty savedir gets appDir/archive/<section>/, with a trailing slash; a folder the
        // user has already set is left alone.
        if (settings.saveDir(kind).isEmpty()) {
            QDir().mkpath(appDir + "archive/" + section);
            settings.setSaveDir(kind, appDir + "archive/" + section + "/");
        }
        // The demo's own archive folders are set up here, including those of an earlier run.
        if (settings.saveDir(kind).startsWith(appDir + "archive/"))
            ArchiveRoot::adopt(settings.saveDir(kind));
        // orgwd has no restore folder, matching its savedir-only keys.
        if (kind != DocKind::Orgwd && settings.reDir(kind).isEmpty()) {
            QDir().mkpath(appDir + "restore/" + section);
            settings.setReDir(kind, appDir + "restore/" + section + "/");
        }
    }
    // Once the card open folder is set, the pages are not drawn again, so a later run keeps the
    // user's files.
    if (!settings.openDir(DocKind::Card).isEmpty())
        return;
    const QString scans = appDir + "scans/card/";
    QDir().mkpath(scans);
    settings.setOpenDir(DocKind::Card, scans);
    // Pages that look like ruled register cards, each a little different, at a scanner's size.
    for (int n = 1; n <= 6; ++n) {
        QImage page(1240, 1754, QImage::Format_RGB32);
        // The blue channel drops by 4 for each page: page 1 gets 231 and page 6 gets 211, so the
        // pages differ slightly in tint.
        page.fill(QColor(250, 247, 235 - n * 4));
        QPainter p(&page);
        p.setPen(QPen(QColor(60, 60, 90), 3));
        p.drawRect(80, 80, 1080, 1594);
        // Row spacing depends on n % 3: page 1 uses 80, page 2 uses 90 and page 3 uses 70,
        // repeating for pages 4 to 6.
        for (int y = 240; y < 1674; y += 70 + (n % 3) * 10)
            p.drawLine(80, y, 1160, y);
        for (int x : {300, 520, 760, 980})
            p.drawLine(x, 240, x, 1674);
        // The shaded header block widens by 40 per page, from 340 on page 1 to 540 on page 6.
        p.fillRect(120, 110, 300 + n * 40, 90, QColor(60, 60, 90, 60));
        p.end();
        // The pages are saved as scan1.jpg through scan6.jpg at JPEG quality 85.
        page.save(scans + QString("scan%1.jpg").arg(n), "JPG", 85);
    }
}

} // namespace Setup
