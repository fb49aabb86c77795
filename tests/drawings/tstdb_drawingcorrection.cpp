/*
 * Exercises the drawing corrector against a live test database and a scratch archive on disk,
 * checking after each step both the table rows and the files that result. Every test runs between
 * init and cleanup, so it starts from a fresh fixture: it registers drawings through the store,
 * then drives a Corrector to search, change attributes, edit lots and attachments, and restore
 * drawings out of the archive. Each corrector gets a fixed clock, so the timestamp prefix used
 * whenever a target file name is already taken can be predicted. Injected database failures check
 * that files and rows end up consistent with each other after an error.
 */
#include "drawings/drawingcorrection.h"
#include "lots/lotstep.h"
#include "platform/dberror.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"

#include "archivefixture.h"
#include "testdb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace DrawingRecords;
using namespace DrawingCorrection;
using DLot = DrawingRecords::Lot;

namespace {
// The clock handed to every corrector, so the stamps on renamed files are the same on every run.
const QDateTime kNoon(QDate(2012, 3, 4), QTime(12, 5, 6));
// The prefix the tests expect the corrector to derive from kNoon: two-digit year, month, day,
// hour, minute and second, 12 03 04 12 05 06.
const QString kStamp = "120304120506";
}

class TestDrawingCorrection : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveDbFixture> m_dir;
    // Borrowed from the fixture; cleanup clears it before the fixture is destroyed, so it never
    // outlives the module it points to.
    Tmodule* m_module = nullptr;

    QString archive() const { return m_dir->archive(); }
    QString scans() const { return m_dir->scans(); }
    QString restored() const { return m_dir->restore(); }

    // Writes an 8x6 BMP of one colour through the fixture and returns its path; different colours
    // give different bytes, so a moved file can be told from one that was already in place.
    QString scan(const QString& name, QRgb colour = qRgb(200, 10, 10))
    {
        return m_dir->scan(name, QSize(8, 6), colour, "BMP");
    }

    QByteArray bytes(const QString& path)
    {
        return Scans::bytes(path);
    }

    Corrector corrector(DrawingKind kind)
    {
        // Every corrector shares the current fixture's module, archive and restore folders, plus
        // the fixed clock.
        return Corrector(*m_module, kind, archive(), restored(), [] { return kNoon; });
    }

    // Its xdate picks the archive year folder, as the expected "1985\\" paths show; the eight
    // corner values reach ltx through lby.
    Record drawing(const QString& year = "1985", int xno = 12)
    {
        Record r;
        r.xdate = year;
        r.xkind = 2;
        r.xscale = 3;
        r.doho = "7";
        r.xno = xno;
        r.corners = {"1", "2", "3", "4", "5", "6", "7", "8"};
        r.remark = "비고";
        return r;
    }

    QList<DLot> twoLots()
    {
        // Field order matches the c_ckjuso columns xcode, san, juso1, juso2, zimok, xv, yv. The
        // second lot carries the san flag and a sub-number.
        return {DLot{"41001", false, "12", "", "08", 1200, 850}, DLot{"41002", true, "3", "4", "05", 10, 20}};
    }

    // A drawing with a back side and an attached document, stored as registration stores it.
    Record storeDrawing(Corrector& c, const QString& name = "d.jpg", const QString& year = "1985", int xno = 12,
                        bool attachments = true)
    {
        // Kind 0 is a back side and kind 2 a document; the back_ and doc_ prefixes are the names
        // these files keep in the archive beside the drawing.
        QList<AttachmentSource> extra;
        if (attachments)
            extra = {{0, scan("x/back_" + name, qRgb(1, 1, 1))}, {2, scan("x/doc_" + name, qRgb(2, 2, 2))}};
        // The registrant number is 7 throughout, and the tests compare against it later.
        return c.store().registerBundle(drawing(year, xno), twoLots(), scan(name), extra, 7).value;
    }

    QStringList files(const QString& root)
    {
        // The expected lists in the tests are written in name order with '/' separators, relative
        // to the given root.
        return Scans::filesUnder(root);
    }

    // Joins each row's columns with '|', so a null column shows as an empty field. A failing query
    // returns a single "failed:" entry, so the error shows in the comparison instead of looking
    // like an empty result.
    QStringList rows(const QString& sql)
    {
        QSqlQuery q(m_module->ParzDB());
        if (!q.exec(sql))
            return {"failed: " + sql};
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join('|');
        }
        return out;
    }

    // Makes every statement of one kind on a table fail, as a lost connection would.
    void failOn(const QString& table, const QString& op)
    {
        QSqlQuery q(m_module->ParzDB());
        // PostgreSQL needs a trigger function that raises; SQLite can abort inside the trigger
        // body itself.
        if (TestDb::engine() == DbConfig::Engine::Postgresql) {
            QVERIFY(q.exec("create or replace function nope() returns trigger language plpgsql as"
                           " $$ begin raise exception 'refused'; end $$"));
            QVERIFY(q.exec("create trigger nope_t before " + op + " on " + table +
                           " for each row execute function nope()"));
        } else {
            QVERIFY(q.exec("create trigger nope_t before " + op + " on " + table +
                           " begin select raise(abort, 'refused'); end"));
        }
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<ArchiveDbFixture>();
        m_module = &m_dir->module();
        // Restores write into this folder, so it has to exist before any test restores.
        QDir().mkpath(restored());
        P8_Lib::RestartRandom();
    }

    void cleanup()
    {
        m_module = nullptr;
        m_dir.reset();
    }

    // ------------------------------------------------------------ search

    void lotSearchListsEachDrawingOnceWithinTheYears()
    {
        // Both drawings carry lot 41001-12, which lets the year filter be told apart from the lot
        // match.
        Corrector c = corrector(DrawingKind::Ck);
        const Record a = storeDrawing(c, "a.jpg", "1985", 12, false);
        const Record b = storeDrawing(c, "b.jpg", "1990", 12, false);
        // Gives drawing a a second row for the same lot; the search must still list a only once.
        c.addLot(a.xbun, DLot{"41001", false, "12", "", "09", 1, 1});   // the lot twice on one drawing
        const LotQuery lot{"중앙리", "41001", false, "12", "0"};        // "0" searches no sub-number
        // With no year range both drawings come back, in registration order. Limiting the range to
        // 1986–1990 drops the 1985 drawing.
        QList<Record> found = c.searchByLot(lot, {});
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].xbun, a.xbun);
        QCOMPARE(found[1].xbun, b.xbun);
        found = c.searchByLot(lot, {true, "1986", "1990"});
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].xbun, b.xbun);
        QCOMPARE(c.searchByKind(2, {true, "1985", "1985"}).size(), 1);
        // "a" matches but "a.jpg" does not, so the extension is not part of what the name search
        // compares.
        QCOMPARE(c.searchByFileName("a", {}).size(), 1);
        QCOMPARE(c.searchByFileName("a.jpg", {}).size(), 0);
    }

    // The correction window's result row ends in the volume number where the kind keeps volumes;
    // a book's row stops at the file name.
    void resultRowEndsInTheVolumeWhereTheKindKeepsOne()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record a = c.store().record(storeDrawing(c, "a.jpg", "1985", 12, false).xbun);
        const DrawingDescription& drawing = DrawingDescription::of(DrawingKind::Ck);
        const DrawingDescription& book = DrawingDescription::of(DrawingKind::Mz);
        // The first seven columns are common to both kinds; only what follows them differs.
        QCOMPARE(resultHeadings(drawing).mid(7), (QStringList{"name", "xno"}));
        QCOMPARE(resultHeadings(book).mid(7), QStringList{"name"});
        QCOMPARE(resultRow(*m_module, drawing, a).mid(7), (QStringList{a.name, "12"}));
        QCOMPARE(resultRow(*m_module, book, a).mid(7), QStringList{a.name});
    }

    void steppingSkipsLotsOfDrawingsOutsideTheYears()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record a = storeDrawing(c, "a.jpg", "1985", 12, false);
        const Record b = storeDrawing(c, "b.jpg", "1990", 12, false);
        c.addLot(a.xbun, DLot{"41001", false, "20", "", "08", 1, 1});
        c.addLot(b.xbun, DLot{"41001", false, "30", "", "08", 1, 1});
        // With no year limit, the next main number above 12 for region 41001 is 20, from drawing
        // a. Limiting to 1990 skips a's 20 and lands on b's 30, and nothing lies above 30.
        auto up = LotStep::higher(*m_module, c.lotSource(false, {}), "41001", "12", "0");
        QVERIFY(up);
        QCOMPARE(up->main, QString("20"));
        up = LotStep::higher(*m_module, c.lotSource(false, {true, "1990", "1990"}), "41001", "12", "0");
        QVERIFY(up);
        QCOMPARE(up->main, QString("30"));
        QVERIFY(!LotStep::higher(*m_module, c.lotSource(false, {true, "1990", "1990"}), "41001", "30", "0"));
        // All these lots have san false, so a source asking for san lots finds nothing to step to.
        QVERIFY(!LotStep::higher(*m_module, c.lotSource(true, {}), "41001", "12", "0"));   // forest flag kept
    }

    // ------------------------------------------------------------ attributes

    void sameYearRewritesTheRowAndLeavesTheFile()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        Record e = r;
        e.xkind = 3;
        e.xno = 40;
        e.doho = "9";
        e.corners = {"a", "b", "c", "d", "e", "f", "g", "h"};
        e.remark = "고침";
        e.iuser = 99;   // the registrant is the row's own: a correction never rewrites it
        e.idate = "20000101";
        c.modifyBundle(e, 7);
        // The path and name stay at 1985\\d.jpg; only ltx and lby, the first and last corners, are
        // checked.
        QCOMPARE(rows("select xdate, xkind, xscale, doho, xno, ltx, lby, remark, path, name from c_ckfile"),
                 QStringList({"1985|3|3|9|40|a|h|고침|1985\\|d.jpg"}));
        // The stored registrant, date and time are still those from registration, even though e
        // carried 99 and another date.
        QCOMPARE(rows("select iuser, idate, itime from c_ckfile"), QStringList({"7|" + r.idate + "|" + r.itime}));
        QCOMPARE(files(archive()), QStringList({"1985/back_d.jpg", "1985/d.jpg", "1985/doc_d.jpg"}));

        e.xkind = 0;   // a kind name that no longer resolves
        QVERIFY_THROWS_EXCEPTION(AppError, c.modifyBundle(e, 7));
        // The refused change leaves the previous value 3 in place.
        QCOMPARE(rows("select xkind from c_ckfile"), QStringList({"3"}));
    }

    void bookOfSameYearKeepsItsPlace()
    {
        Corrector c = corrector(DrawingKind::Mz);
        // A book is registered without attachments.
        const Record r = c.store().registerBundle(drawing(), twoLots(), scan("m.jpg"), {}, 7).value;
        Record e = r;
        e.xscale = 5;
        e.doho = "3";
        c.modifyBundle(e, 7);
        // Scale and doho change, while path and name stay as registered.
        QCOMPARE(rows("select xdate, xkind, xscale, doho, remark, path, name from c_mzfile"),
                 QStringList({"1985|2|5|3|비고|" + r.path + "|" + r.name}));
        QVERIFY(QFile::exists(c.store().imageFile(r)));
        // The extra lot is refused, and the book keeps its two lots.
        QVERIFY_THROWS_EXCEPTION(AppError, c.addLot(r.xbun, DLot{"41001", false, "99", "", "00", 0, 0}));
        QCOMPARE(c.store().lotCount(r.xbun), 2);
    }

    void newYearMovesDrawingAndAttachmentsStampingTakenNames()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        // Puts other images at 1990/d.jpg and 1990/doc_d.jpg, so the move must stamp those two
        // names. back_d.jpg is still free in 1990 and keeps its name.
        QDir().mkpath(archive() + "1990");
        QFile::copy(scan("taken1.jpg"), archive() + "1990/d.jpg");
        QFile::copy(scan("taken2.jpg"), archive() + "1990/doc_d.jpg");
        const QByteArray front = bytes(archive() + "1985/d.jpg");
        Record e = r;
        e.xdate = "1990";
        const Record now = c.modifyBundle(e, 7).value;
        QCOMPARE(now.path, QString("1990\\"));
        QCOMPARE(now.name, kStamp + "_d.jpg");
        QCOMPARE(files(archive()), QStringList({"1990/" + kStamp + "_d.jpg", "1990/" + kStamp + "_doc_d.jpg",
                                                "1990/back_d.jpg", "1990/d.jpg", "1990/doc_d.jpg"}));
        // The stamped copy holds the original front scan, not the image that already sat at the
        // target name.
        QCOMPARE(bytes(archive() + "1990/" + kStamp + "_d.jpg"), front);
        QCOMPARE(rows("select xdate, path, name from c_ckfile"), QStringList({"1990|1990\\|" + kStamp + "_d.jpg"}));
        // Only the document's row takes the stamped name; the back side's row keeps back_d.jpg.
        QCOMPARE(rows("select kind, name from c_ckextfile order by kind"),
                 QStringList({"0|back_d.jpg", "2|" + kStamp + "_doc_d.jpg"}));
    }

    void failedRowsPutTheFilesBack()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        // Every update of c_ckfile now fails. The test expects the files moved for the new year to
        // be back under 1985 afterwards.
        failOn("c_ckfile", "update");
        Record e = r;
        e.xdate = "1990";
        QVERIFY_THROWS_EXCEPTION(DbError, c.modifyBundle(e, 7));
        QCOMPARE(files(archive()), QStringList({"1985/back_d.jpg", "1985/d.jpg", "1985/doc_d.jpg"}));
        QCOMPARE(rows("select xdate, path, name from c_ckfile"), QStringList({"1985|1985\\|d.jpg"}));
    }

    void failedMoveWritesNothing()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        // With one attachment missing, the year change is refused, and the files still present
        // stay in 1985.
        QFile::remove(archive() + "1985/doc_d.jpg");   // an attachment lost from the archive
        Record e = r;
        e.xdate = "1990";
        QVERIFY_THROWS_EXCEPTION(AppError, c.modifyBundle(e, 7));
        QCOMPARE(files(archive()), QStringList({"1985/back_d.jpg", "1985/d.jpg"}));
        QCOMPARE(rows("select xdate, path, name from c_ckfile"), QStringList({"1985|1985\\|d.jpg"}));
    }

    void bookOfNewYearGetsAGeneratedNameUnderItsFirstRegion()
    {
        Corrector c = corrector(DrawingKind::Mz);
        Record r = drawing();
        r = c.store().registerBundle(r, twoLots(), scan("m.jpg"), {}, 7).value;
        Record e = r;
        e.xdate = "1990";
        e.remark = "새 비고";
        const Record now = c.modifyBundle(e, 7).value;
        // The book's path is its first lot's region, then the year: 41001\\1990\\.
        QCOMPARE(now.path, QString("41001\\1990\\"));
        // The generated name starts with the stamp and then 7, the user number these calls pass.
        QVERIFY(now.name.startsWith(kStamp + "_7_") && now.name.endsWith(".jpg"));
        QVERIFY(QFile::exists(c.store().imageFile(now)));
        QCOMPARE(rows("select xdate, remark, path from c_mzfile"), QStringList({"1990|새 비고|41001\\1990\\"}));

        // With every lot gone there is no region to take, and the path uses 00000 in its place.
        QSqlQuery(m_module->ParzDB()).exec("delete from c_mzjuso");   // a book without lots
        e = now;
        e.xdate = "1991";
        QCOMPARE(c.modifyBundle(e, 7).value.path, QString("00000\\1991\\"));
    }

    // ------------------------------------------------------------ lots

    void lotsAreAddedChangedAndDeletedByTheirStoredValues()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c, "d.jpg", "1985", 12, false);
        const DLot first = twoLots()[0];
        QVERIFY(c.isLotRegistered(r.xbun, first));
        // Adding a lot that is already registered is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, c.addLot(r.xbun, first));
        DLot sub0 = first;
        // A sub-number of "0" counts as none, so this is the same lot as one with an empty
        // sub-number.
        sub0.juso2 = "0";   // "0" is none: the same lot
        QVERIFY(c.isLotRegistered(r.xbun, sub0));

        DLot recat = first;
        recat.zimok = "09";   // only the category changes
        c.modifyLot(r.xbun, first, recat);
        // A change that leaves every field the same is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, c.modifyLot(r.xbun, recat, recat));   // nothing changed
        QCOMPARE(rows("select xcode, san, juso1, juso2, zimok, xv, yv from c_ckjuso order by xcode"),
                 QStringList({"41001|0|12||09|1200|850", "41002|1|3|4|05|10|20"}));

        c.deleteLot(r.xbun, twoLots()[1]);
        QCOMPARE(c.store().lotCount(r.xbun), 1);
        // A drawing always keeps at least one lot, so deleting the only remaining lot is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, c.deleteLot(r.xbun, recat));   // the last lot stays
        QCOMPARE(c.store().lotCount(r.xbun), 1);

        c.addLot(r.xbun, DLot{"41002", true, "5", "0", "05", 3, 4});
        // The "0" sub-number is stored as empty.
        QCOMPARE(rows("select juso2, xv from c_ckjuso where juso1 = '5'"), QStringList({"|3"}));
    }

    void batchChangesEveryLotOfTheDocument()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c, "d.jpg", "1985", 12, false);
        const Record other = storeDrawing(c, "o.jpg", "1985", 12, false);
        // Both batch calls rewrite only r's lots; the other drawing's rows keep their regions.
        c.batchRegion(r.xbun, "41003");
        c.batchSan(r.xbun, true);
        QCOMPARE(rows("select xcode, san from c_ckjuso where xbun = " + QString::number(r.xbun)),
                 QStringList({"41003|1", "41003|1"}));
        QCOMPARE(rows("select xcode from c_ckjuso where xbun = " + QString::number(other.xbun) + " order by xcode"),
                 QStringList({"41001", "41002"}));
    }

    // ------------------------------------------------------------ attachments

    void attachmentIsAddedUnderAFreeNameAndReKinded()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        // The source is named like an existing attachment, so it is stored under the stamped name.
        const QString src = scan("y/back_d.jpg", qRgb(9, 9, 9));
        const Attachment a = c.addAttachment(r.xbun, 1, src).value;
        QCOMPARE(a.name, kStamp + "_back_d.jpg");
        // The source scan is moved into the archive, not copied.
        QVERIFY(!QFile::exists(src));
        // Changing the kind leaves the name alone.
        c.changeAttachmentKind(a, 2);
        QCOMPARE(rows("select kind, name from c_ckextfile order by kind, name"),
                 QStringList({"0|back_d.jpg", "2|" + kStamp + "_back_d.jpg", "2|doc_d.jpg"}));
    }

    // ------------------------------------------------------------ restore

    void bundleLeavesTheArchiveWholeAndNeverOverwrites()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        const Record keep = storeDrawing(c, "k.jpg", "1985", 13, false);
        // Takes the name the back side would restore to, so restore must pick another name rather
        // than overwrite.
        QFile::copy(scan("old.jpg", qRgb(5, 5, 5)), restored() + "re_back_d.jpg");
        const QByteArray old = bytes(restored() + "re_back_d.jpg");
        const QStringList out = c.restoreBundle(r.xbun).value;
        // Front, back side and document come out in that order. The front gets re_ plus its name,
        // and the back side gets a stamped name instead.
        QCOMPARE(out.size(), 3);
        QCOMPARE(out[0], restored() + "re_d.jpg");
        QVERIFY(QFileInfo(out[1]).fileName().startsWith("re_" + kStamp));
        QCOMPARE(bytes(restored() + "re_back_d.jpg"), old);
        // Four files: the pre-existing one plus the three restored.
        QCOMPARE(files(restored()).size(), 4);
        // Only the untouched drawing's file remains in the archive, and its row likewise remains.
        QCOMPARE(files(archive()), QStringList({"1985/k.jpg"}));
        const QString key = QString::number(r.xbun);
        QCOMPARE(rows("select xbun from c_ckfile"), QStringList({QString::number(keep.xbun)}));
        QCOMPARE(rows("select xbun from c_ckjuso where xbun = " + key), QStringList());
        QCOMPARE(rows("select xbun from c_ckextfile"), QStringList());
    }

    void failedRestoreLeavesEverythingInPlace()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        // Deleting lots fails, so the whole restore must leave files and rows as they were.
        failOn("c_ckjuso", "delete");
        QVERIFY_THROWS_EXCEPTION(DbError, c.restoreBundle(r.xbun));
        QCOMPARE(files(archive()), QStringList({"1985/back_d.jpg", "1985/d.jpg", "1985/doc_d.jpg"}));
        QCOMPARE(files(restored()), QStringList());
        QCOMPARE(rows("select count(*) from c_ckextfile"), QStringList({"2"}));

        QFile::remove(archive() + "1985/doc_d.jpg");   // a missing file stops before any row goes
        // This time the restore stops on the missing file, and the drawing row is still there.
        QVERIFY_THROWS_EXCEPTION(AppError, c.restoreBundle(r.xbun));
        QCOMPARE(files(archive()), QStringList({"1985/back_d.jpg", "1985/d.jpg"}));
        QCOMPARE(rows("select count(*) from c_ckfile"), QStringList({"1"}));
    }

    void attachmentAndIndexSheetGoUnderTheRestoredNameRule()
    {
        Corrector c = corrector(DrawingKind::Ck);
        const Record r = storeDrawing(c);
        // The sheet is filed under volume 12, and the next line takes its restore name in advance.
        const IndexSheet s = c.store().registerIndexSheet(12, scan("idx.jpg"), 7).value;
        QFile::copy(scan("old.jpg"), restored() + "re_12_idx.jpg");
        const Attachment back = c.store().attachments(r.xbun).first();
        // With the name free, the back side restores as re_back_d.jpg, and its row goes.
        QCOMPARE(c.restoreAttachment(back).value, restored() + "re_back_d.jpg");
        QCOMPARE(rows("select name from c_ckextfile"), QStringList({"doc_d.jpg"}));
        const QString sheet = c.restoreIndexSheet(s).value;
        // re_12_idx.jpg is taken, so the sheet is restored under a stamped name, and the old file
        // survives.
        QVERIFY(QFileInfo(sheet).fileName().startsWith("re_" + kStamp));
        QVERIFY(QFile::exists(sheet));
        QVERIFY(QFile::exists(restored() + "re_12_idx.jpg"));
        QCOMPARE(c.store().indexSheets(12).size(), 0);
    }

    void volumeRestoreTakesItsDrawingsAndLeavesItsIndexSheets()
    {
        Corrector c = corrector(DrawingKind::Ck);
        storeDrawing(c, "a.jpg", "1985", 12);
        storeDrawing(c, "b.jpg", "1986", 12, false);
        const Record other = storeDrawing(c, "c.jpg", "1985", 13, false);
        c.store().registerIndexSheet(12, scan("idx.jpg"), 7);
        QList<int> steps;
        // Volume 12 holds two drawings, a with two attachments and b without. Progress is reported
        // per drawing as 50 and then 100, and the count of drawings restored is returned.
        QCOMPARE(c.restoreVolume(12, [&](int p) { steps << p; }).value, 2);
        QCOMPARE(steps, QList<int>({50, 100}));
        // Volume 13's drawing stays, and so does the index sheet under 색인표: a volume restore does
        // not take sheets.
        QCOMPARE(files(archive()), QStringList({"1985/c.jpg", "색인표/12_idx.jpg"}));
        // Three files come from a and one from b.
        QCOMPARE(files(restored()).size(), 4);
        QCOMPARE(rows("select xbun from c_ckfile"), QStringList({QString::number(other.xbun)}));
        QCOMPARE(c.store().indexSheets(12).size(), 1);
        steps.clear();
        // An unknown volume restores nothing and never reports progress.
        QCOMPARE(c.restoreVolume(99, [&](int p) { steps << p; }).value, 0);
        QVERIFY(steps.isEmpty());
    }

    void bookRestoreTakesFileAndLots()
    {
        Corrector c = corrector(DrawingKind::Mz);
        const Record r = c.store().registerBundle(drawing(), twoLots(), scan("m.jpg"), {}, 7).value;
        const QStringList out = c.restoreBundle(r.xbun).value;
        // A book without attachments restores just its one file, and both its file row and its lot
        // rows go.
        QCOMPARE(out, QStringList({restored() + "re_" + r.name}));
        QCOMPARE(rows("select count(*) from c_mzfile"), QStringList({"0"}));
        QCOMPARE(rows("select count(*) from c_mzjuso"), QStringList({"0"}));
    }
};

NURI_DB_TEST_MAIN(TestDrawingCorrection)
#include "tstdb_drawingcorrection.moc"
