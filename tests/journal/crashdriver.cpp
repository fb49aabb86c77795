// Runs one archive operation against the database and folders of a test's program folder, so
// that the test can kill it (NURIDOC_FAULT_POINT) at a chosen instant and check what recovery
// makes of the remains. Its clock stands still, so two drivers draw the same stored names. Usage: crashdriver APPDIR OPERATION ARGS...
//   card-register  ROOT SOURCE...      (one registration per source)
//   card-modify    ROOT XBUN
//   card-restore   ROOT RESTORE XBUN
//   volume-register ROOT SOURCE...
//   volume-year    ROOT XCODE YEAR
//   sheet-register ROOT SOURCE
#include "drawings/mapsheets.h"
#include "land_registers/cardpages.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "platform/journalfile.h"
#include "resolutions_plans/volumemaintenance.h"
#include "resolutions_plans/volumes.h"
#include "shell/dbconfig.h"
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
    } else if (op == "card-modify") {
        const CardPages::Row row = cardRow(module, a.value(2).toLongLong());
        CardPages::Fields changed = row;
        changed.xcode = "41002";
        CardPages::modifyPage(module, root, row, changed, CardPages::Layout::ByRegion, kClock);
    } else if (op == "card-restore") {
        CardPages::restorePage(module, root, a.value(2), cardRow(module, a.value(3).toLongLong()), kClock);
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
    } else {
        throw AppError("unknown operation: " + op);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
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
