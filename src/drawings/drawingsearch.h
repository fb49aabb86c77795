#pragma once
#include "drawings/drawingrecords.h"
#include "lots/lotstep.h"
#include "shell/refusal.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tmodule;

// The search of the drawing and area book views: the drawings (books) that show one lot, with
// an optional survey kind and range of years, and the rows the views list. Widget-free.
namespace DrawingSearch {

// What the search panel names.
struct Query {
    QString regionCode;
    bool san = false;
    QString main;
    QString sub;            // "0" counts as none
    bool kindFilter = false;
    int kind = 0;           // c_ckkind code
    bool yearFilter = false;
    QString fromYear;       // four digits, "0000" for none
    QString toYear;
};

// One drawing (book) of the answer.
struct Found {
    qint64 xbun = 0;
    QString xdate;
    int xkind = 0;
    int xscale = 0;
    QString doho;
    QString path;
    QString name;
};

// "검색": the village and main number named, the years in order, the numbers digits only.
// The fields named are the windows' components.
CheckResult searchCheck(const QString& village, const QString& main, const QString& sub, bool yearFilter,
                        const QString& fromYear, const QString& toYear);
// With the year range ticked, the first year may not lie after the last (searches and arrows).
CheckResult yearsCheck(bool yearFilter, const QString& fromYear, const QString& toYear);

// The arrows of the views: a village named ("지역을 선택하십시오!"), then the years in order
// (yearsCheck), then the numbers with "0" for an empty field, digits only.
inline StepRules stepRules()
{
    return StepRules{};
}

// The drawings (books) with a lot equal to the query's, ordered by key and year; an empty
// sub-number finds only lots stored without one.
QList<Found> search(Tmodule& module, DrawingKind kind, const Query& query);

// The result grid's row: 연도, 종목, 축척, 도호, 지번 (the drawing's lot count), xbun, path, name.
QStringList resultRow(Tmodule& module, DrawingKind kind, const Found& found);

// The lots of every registered drawing (book) passing the query's kind and year filters: what
// the arrows step over.
LotSource lotSource(DrawingKind kind, const Query& query);

// The lot grid's row: 구읍면, 동리, 구분, 본번, 부번, 목 (지목), xv, yv.
QStringList lotRow(Tmodule& module, const DrawingRecords::Lot& lot);

// The first lot equal to the searched one, -1 when none is.
int searchedLot(const QList<DrawingRecords::Lot>& lots, const Query& query);

// "권 번호 : " + the volume number, an empty line and the remark.
QString remarkText(const DrawingRecords::Record& drawing);

// A survey kind as the kind boxes offer it: the name shown and the code it stands for.
struct SurveyKind {
    int code = 0;
    QString name;
};
QList<SurveyKind> kinds(Tmodule& module);   // by code
QStringList kindNames(Tmodule& module);      // their names, in the same order
// The code of a kind picked from a box while a kind still has it, otherwise 0: a kind removed
// since the box was filled counts as none.
int listedKindCode(Tmodule& module, int code);

} // namespace DrawingSearch
