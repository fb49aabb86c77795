// Runs one archive operation against the database and folders of a test's program folder, so
// that the test can kill it (NURIDOC_FAULT_POINT) at a chosen instant and check what recovery
// makes of the remains. Its clock stands still and its names are drawn from the generator's state 0,
// so two drivers draw the same stored names. Usage: crashdriver APPDIR OPERATION ARGS...
//   card-register  ROOT SOURCE...      (one registration per source)
//   card-batch     ROOT SOURCE...      (one batch of them all, as the registration window makes)
//   card-batch-same-name ROOT SOURCE... (the same, its first two pages drawing the same name)
//   card-modify    ROOT XBUN
//   card-restore   ROOT RESTORE XBUN
//   volume-register ROOT SOURCE...
//   volume-year    ROOT XCODE YEAR
//   sheet-register ROOT SOURCE
//   sheet-modify   ROOT XBUN                    (to region 41002)
//   sheet-restore  ROOT RESTORE XBUN
//   page-insert    ROOT XCODE SOURCE            (at page 1)
//   page-restore   ROOT RESTORE XCODE           (its page 1)
//   volume-restore ROOT RESTORE XCODE
//   drawing-register ROOT SOURCE ATTACHMENT...  (survey drawing, attachments as documents)
//   drawing-year   ROOT XBUN YEAR
//   drawing-restore ROOT RESTORE XBUN
//   attachment-register ROOT XBUN SOURCE
//   attachment-restore ROOT RESTORE XBUN        (its first attachment)
//   index-register ROOT SOURCE                  (volume 12)
//   index-restore  ROOT RESTORE                 (the first index sheet of volume 12)
//   card-batch-copy ROOT TARGET                 (every land-register page into TARGET/복사데이터)
//   move-chain     ROOT A B                     (A into ROOT as x.jpg, then B to where A was)
// And: crashdriver draws    (eight names' random parts as a program starting now draws them)
#include "drawings/drawingcorrection.h"
#include "drawings/mapsheets.h"
#include "land_registers/cardpages.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "resolutions_plans/volumemaintenance.h"
#include "resolutions_plans/volumes.h"
#include "shell/archiveoperation.h"
#include "shell/dbconfig.h"
#include "shell/p8_lib.h"
#include "shell/storednames.h"
#include "shell/tmodule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include <cstdio>

namespace {

const auto kClock = [] { return QDateTime(QDate(2012, 3, 4), QTime(12, 5, 6)); };

// The page of lot 41001-7 (where the test files it) with this key.
CardPages::Row cardRow(Tmodule& module, qint64 xbun)
{
    for (const CardPages::Row& row : CardPages::pagesOfLot(module, "41001", "7", "", ""))
        if (row.xbun == xbun)
            return row;
    throw AppError("no such page");
}

MapSheets::Row sheetRow(Tmodule& module, qint64 xbun)
{
    for (const MapSheets::Row& row : MapSheets::searchSheets(module, MapSheets::Kind::Wd, "41001", {}))
        if (row.xbun == xbun)
            return row;
    throw AppError("no such sheet");
}

// The operations on survey drawings, their attachments and index sheets.
bool runDrawing(Tmodule& module, const QString& op, const QStringList& a)
{
    const QString root = a.value(1);
    const QString restore = op.endsWith("-restore") ? a.value(2) : QString();
    DrawingCorrection::Corrector corrector(module, DrawingKind::Ck, root, restore, kClock);
    DrawingRecords::Store& store = corrector.store();
    if (op == "drawing-register") {
        DrawingRecords::Record r;
        r.xdate = "1985";
        r.xkind = 1;
        r.xscale = 3;
        r.doho = "7";
        QList<DrawingRecords::AttachmentSource> attachments;
        for (const QString& file : a.mid(3))
            attachments << DrawingRecords::AttachmentSource{2, file};
        store.registerBundle(r, {DrawingRecords::Lot{"41001", false, "10", "", "08", 30, 20}}, a.value(2), attachments, 1);
    } else if (op == "drawing-year") {
        DrawingRecords::Record edited = store.record(a.value(2).toLongLong());
        edited.xdate = a.value(3);
        corrector.modifyBundle(edited, 1);
    } else if (op == "drawing-restore") {
        corrector.restoreBundle(a.value(3).toLongLong());
    } else if (op == "attachment-register") {
        corrector.addAttachment(a.value(2).toLongLong(), 1, a.value(3));
    } else if (op == "attachment-restore") {
        corrector.restoreAttachment(store.attachments(a.value(3).toLongLong()).value(0));
    } else if (op == "index-register") {
        store.registerIndexSheet(12, a.value(2), 1);
    } else if (op == "index-restore") {
        corrector.restoreIndexSheet(store.indexSheets(12).value(0));
    } else {
        return false;
    }
    return true;
}

void run(Tmodule& module, const QStringList& a)
{
    const QString op = a.value(0);
    const QString root = a.value(1);
    if (op == "card-register") {
        CardPages::Fields f;
        f.xcode = "41001";
        f.juso1 = "12";
        for (const QString& source : a.mid(2))
            CardPages::registerPage(module, root, f, source, kClock);
    } else if (op == "card-batch" || op == "card-batch-same-name") {
        CardPages::Fields f;
        f.xcode = "41001";
        f.juso1 = "12";
        QList<CardPages::Staged> pages;
        for (const QString& source : a.mid(2))
            pages.append({f, source});
        // Each name asks the clock before drawing its random part: for the same name, the first
        // two start from the same state.
        int asked = 0;
        const auto clock = [&asked, same = op.endsWith("same-name")] {
            if (same && ++asked <= 2)
                P8_Lib::RestartRandom();
            return kClock();
        };
        CardPages::registerPages(module, root, pages, {}, clock);
    } else if (op == "card-modify") {
        const CardPages::Row row = cardRow(module, a.value(2).toLongLong());
        CardPages::Fields changed = row;
        changed.xcode = "41002";
        CardPages::modifyPage(module, root, row, changed, CardPages::Layout::ByRegion, kClock);
    } else if (op == "card-restore") {
        CardPages::restorePage(module, root, a.value(2), cardRow(module, a.value(3).toLongLong()), kClock);
    } else if (op == "card-batch-copy") {
        CardPages::batchCopy(module, root, a.value(2), {});
    } else if (op == "move-chain") {
        // Two moves where the second takes the name the first freed: undone only last to first.
        ArchiveOperation::run(module, "연쇄 이동", root, [&](ArchiveOperation& chain) {
            chain.moves().move(a.value(2), QDir(root).filePath("x.jpg"));
            chain.moves().move(a.value(3), a.value(2));
            DbTransaction tx(module);
            chain.commit(tx);
        });
    } else if (op == "volume-register") {
        Volume v;
        v.sdate = "2005";
        v.kname = "A-1";
        v.bname = "결의서";
        Volumes::registerVolume(module, VolumeKind::of(DocKind::Idn), root, v, a.mid(2), kClock);
    } else if (op == "volume-year") {
        const VolumeKind& t = VolumeKind::of(DocKind::Idn);
        Volume listed;
        if (!Volumes::volumeOf(module, t, a.value(2).toLongLong(), listed))
            throw AppError("no such volume");
        Volume edited = listed;
        edited.sdate = a.value(3);
        VolumeMaintenance::modifyVolume(module, t, root, listed, edited);
    } else if (op == "sheet-register") {
        MapSheets::registerSheet(module, MapSheets::Kind::Wd, root, MapSheets::Fields{"41001", "12", 3, ""}, a.value(2), 7,
                                 kClock);
    } else if (op == "sheet-modify") {
        const MapSheets::Row row = sheetRow(module, a.value(2).toLongLong());
        MapSheets::Fields changed = row;
        changed.xcode = "41002";
        MapSheets::modifySheet(module, MapSheets::Kind::Wd, root, row, changed, 7, kClock);
    } else if (op == "sheet-restore") {
        MapSheets::restoreSheet(module, MapSheets::Kind::Wd, root, a.value(2), sheetRow(module, a.value(3).toLongLong()),
                                kClock);
    } else if (op == "page-insert") {
        Volumes::insertPageAt(module, VolumeKind::of(DocKind::Idn), root, a.value(2).toLongLong(), 1, a.value(3), 0, kClock);
    } else if (op == "page-restore") {
        const VolumeKind& t = VolumeKind::of(DocKind::Idn);
        VolumeMaintenance::restorePage(module, t, root, a.value(2), Volumes::pagesOf(module, t, a.value(3).toLongLong()).value(0),
                                       kClock);
    } else if (op == "volume-restore") {
        VolumeMaintenance::restoreVolume(module, VolumeKind::of(DocKind::Idn), root, a.value(2), a.value(3).toLongLong(), kClock);
    } else if (!runDrawing(module, op, a)) {
        throw AppError("unknown operation: " + op);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == "draws") {
        for (int i = 0; i < 8; ++i)
            std::printf("%s ", qPrintable(StoredNames::randomPair()));
        return 0;
    }
    P8_Lib::RestartRandom();
    const QString appDir = QDir(args.value(0)).absolutePath() + '/';
    IniFile ini(appDir + "zovizez.ini");
    JournalFile::setFolder(appDir + "journal/");
    Tmodule module;
    if (!module.openDatabase(DbConfig::fromIni(ini, appDir))) {
        std::fprintf(stderr, "%s\n", qPrintable(module.lastError()));
        return 2;
    }
    try {
        run(module, args.mid(1));
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
