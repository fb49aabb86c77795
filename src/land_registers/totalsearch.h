#pragma once
#include "shell/mainstate.h"

#include <QList>
#include <QString>

#include <optional>

class Settings;
class Tmodule;

// The integrated lot search: every archived document of one lot across land registers, change
// resolutions (lot before and after), replotting plans (before and after), area measurement books
// and survey result drawings with their first attachment, as the rows of one result list.
namespace TotalSearch {

const QString kCard = QStringLiteral("토지대장");
const QString kIdn = QStringLiteral("이동결의서");
const QString kHz = QStringLiteral("환지계획서");
const QString kMz = QStringLiteral("면적측정부");
const QString kCk = QStringLiteral("측량결과도");

// The lot as typed: region code, forest lot ("산"), main and sub-number (the sub-number empty
// for none; the caller has emptied a sub-number "0").
struct Lot {
    QString region;
    bool forest = false;
    QString main;
    QString sub;

    int mainNumber() const { return main.toInt(); }
    int subNumber() const { return sub.toInt(); }   // 0 when empty
};

// A result row: 종류, 구분, 면, and the stored folder and name under the kind's archive root;
// forest: the "산" box of the search that found it, which names the register on a certified
// copy whatever the box says by the time the hit is printed.
struct Hit {
    QString kind, description, side, path, name;
    bool forest = false;

    bool operator==(const Hit&) const = default;
};

// The classification codes (c_gubun3.code3) of the land-register pages listed for a land lot or
// a forest lot; 19 and 20 belong to both.
QList<int> landRegisterCodes(bool forest);

QList<Hit> landRegisterHits(Tmodule& module, const Lot& lot);
// Change resolutions and replotting plans whose page lists the lot before (after = false) or
// after the change. A change-resolution page counts once however often it lists the lot; a
// replotting-plan page once for each time.
QList<Hit> changeResolutionHits(Tmodule& module, const Lot& lot, bool after);
QList<Hit> replottingPlanHits(Tmodule& module, const Lot& lot, bool after);
QList<Hit> areaBookHits(Tmodule& module, const Lot& lot);
QList<Hit> surveyDrawingHits(Tmodule& module, const Lot& lot);

// All blocks in list order: land registers, change resolutions before and after, replotting
// plans before and after, area books, survey drawings; every hit carries the lot's forest flag.
QList<Hit> search(Tmodule& module, const Lot& lot);

// The archive whose root a hit's file lies under, by the kind text of its row.
std::optional<DocKind> archiveOf(const QString& kind);
// The hit's file: its archive's root + folder + name. Throws AppError for an unknown kind or a
// stored folder or name that would leave the root.
QString storedFile(const Settings& settings, const Hit& hit);

// A plain print's scale from the zoom box's text: "%" and blanks removed, the rest a whole per
// cent; nothing (no print) when nothing or no positive whole number remains.
std::optional<int> printScalePercent(const QString& zoomText);

} // namespace TotalSearch
