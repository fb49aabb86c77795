#pragma once
// Rows for the tests of the work tools, written straight into the tables.
#include "admin/reportrow.h"
#include "shell/p8_lib.h"
#include "shell/setup.h"
#include "shell/tmodule.h"
#include "testrows.h"

#include <QVariantList>

// Report rows as texts: cells joined by "|", a subtotal marked "S ", a total "T ".
inline QStringList texts(const QList<ReportRow>& rows)
{
    QStringList out;
    for (const ReportRow& r : rows)
        out << QString(r.kind == ReportRow::Kind::Total ? "T " : r.kind == ReportRow::Kind::Subtotal ? "S " : "") +
                   r.cells.join('|');
    return out;
}

// A drawing registered by a member on a day at a time, with its attachments and lots.
inline qint64 addDrawing(Tmodule& m, const QString& year, int iuser, const QString& idate, const QString& itime,
                         int attachments, int lots)
{
    const qint64 xbun = runSql(m, "insert into c_ckfile (xdate, path, name, iuser, idate, itime) "
                                  "values (:aa, :bb, :cc, :dd, :ee, :ff)",
                               {year, year + "\\", QString("d%1%2.jpg").arg(idate, itime), iuser, idate, itime}, "xbun");
    for (int i = 0; i < attachments; ++i)
        runSql(m, "insert into c_ckextfile (xbun, kind, name) values (:aa, :bb, :cc)",
               {xbun, 1, QString("e%1.jpg").arg(i)});
    for (int i = 0; i < lots; ++i)
        runSql(m, "insert into c_ckjuso (xbun, xcode, san, juso1, juso2, zimok) values (:aa, :bb, :cc, :dd, :ee, :ff)",
               {xbun, "41001", 0, QString::number(i + 1), QString(), "01"});
    return xbun;
}

// The small archive the counting reports are tested on: the demo regions and classification
// (카드: 토지카드, 임야카드; 부책: 토지대장부, 임야대장부), a level-3 entry "고아" whose parent
// is missing, and a few documents of every counted kind.
inline void addCountingFixture(Tmodule& m)
{
    Setup::addDemoReferenceData(m);
    DbTransaction tx(m);
    const int orphan = int(runSql(m, "insert into c_gubun3 (code2, name3) values (:aa, :bb)", {999, "고아"}, "code3"));
    const int landCard = P8_Lib::Gubun3Code(m, "토지", "카드", "토지카드");
    const int landBook = P8_Lib::Gubun3Code(m, "토지", "부책", "토지대장부");
    const QList<std::tuple<QString, int, int>> pages = {
        {"41001", landCard, 0}, {"41001", landCard, 1}, {"41001", landCard, 0}, {"41001", landBook, 0},
        {"41011", landCard, 0}, {"41011", orphan, 0},   {"41002", 999, 0},
    };
    for (const auto& [xcode, gubun, frck] : pages)
        runSql(m, "insert into c_cardfile (xcode, gubun, juso1, frck, path, name) values (:aa, :bb, :cc, :dd, :ee, :ff)",
               {xcode, gubun, "1", frck, xcode + "\\", "p.jpg"});

    // Change-resolution volumes: 2001 with 3 and 0 pages, 2003 with 2; one replotting volume of 1999.
    for (const auto& [year, count] : QList<QPair<QString, int>>{{"2001", 3}, {"2001", 0}, {"2003", 2}}) {
        const qint64 volume = runSql(m, "insert into c_idnbook (sdate, kname) values (:aa, :bb)", {year, "권"}, "xcode");
        for (int p = 1; p <= count; ++p)
            runSql(m, "insert into c_idnfile (xcode, fcode, name) values (:aa, :bb, :cc)", {volume, p, "f.jpg"});
    }
    const qint64 plan = runSql(m, "insert into c_hzbook (sdate, zname) values (:aa, :bb)", {"1999", "지구"}, "xcode");
    runSql(m, "insert into c_hzfile (xcode, fcode, name) values (:aa, :bb, :cc)", {plan, 1, "h.jpg"});

    for (const char* year : {"2010", "2011", "2010"})
        runSql(m, "insert into c_mzfile (xdate, name) values (:aa, :bb)", {QString(year), "m.jpg"});
    addDrawing(m, "2005", 1, "20050101", "0900", 2, 1);
    addDrawing(m, "2006", 1, "20060101", "0900", 1, 1);
    addDrawing(m, "2005", 1, "20050102", "0900", 0, 1);
    for (const char* xcode : {"41011", "41001", "41001"})
        runSql(m, "insert into c_wdfile (xcode, doho, name) values (:aa, :bb, :cc)", {QString(xcode), "1", "w.jpg"});
    tx.commit();
}
