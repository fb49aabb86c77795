#pragma once
#include "land_registers/totalsearch.h"
#include "shell/tmodule.h"
#include "testrows.h"

#include <QStringList>
#include <QVariantList>

// The rows the integrated lot search reads, for lot 12-3 of region 41001 and its neighbours:
// land-register pages of classifications 1 to 21, change resolutions and replotting plans listing
// the lot before and after, area books and survey drawings with attachments. Files are not made.
namespace TotalFixture {

inline void card(Tmodule& m, const QString& region, int gubun, const QString& main, const QString& sub, int frck,
                 const QString& name)
{
    insertRow(m, "c_cardfile", {"xcode", "gubun", "juso1", "juso2", "frck", "path", "name"},
           {region, gubun, main, sub, frck, "41001\\", name});
}

inline void lotRow(Tmodule& m, const QString& table, int xcode, int fcode, int san, int main, int sub)
{
    insertRow(m, table, {"xcode", "fcode", "zipcode", "san", "juso1", "juso2"}, {xcode, fcode, "41001", san, main, sub});
}

inline void lotOfDrawing(Tmodule& m, const QString& table, qint64 xbun, int san, const QString& main,
                         const QString& sub)
{
    insertRow(m, table, {"xbun", "xcode", "san", "juso1", "juso2"}, {xbun, "41001", san, main, sub});
}

inline qint64 drawing(Tmodule& m, const QString& table, const QString& year, int kind, int scale,
                      const QString& doho, const QString& path, const QString& name)
{
    return insertRow(m, table, {"xdate", "xkind", "xscale", "doho", "path", "name"},
                     {year, kind, scale, doho, path, name}, "xbun");
}

// Classification c is "토지-카드-대장c", or "임야-카드-대장c" for the forest-only codes. Over the
// demo reference data (Setup::addDemoReferenceData) the tree's first codes and the survey kinds
// are the demo's: 1 "토지-카드-토지카드", 2 "임야-카드-임야카드", kinds 1 "지적확정측량", 2 "분할측량".
inline void fill(Tmodule& m, bool overDemoData = false)
{
    if (!overDemoData) {
        insertRow(m, "c_gubun1", {"code1", "name1"}, {1, "토지"});
        insertRow(m, "c_gubun1", {"code1", "name1"}, {2, "임야"});
        insertRow(m, "c_gubun2", {"code2", "code1", "name2"}, {1, 1, "카드"});
        insertRow(m, "c_gubun2", {"code2", "code1", "name2"}, {2, 2, "카드"});
        insertRow(m, "c_ckkind", {"xcode", "xname"}, {1, "지적확정측량"});
        insertRow(m, "c_ckkind", {"xcode", "xname"}, {2, "분할측량"});
    }
    const QList<int> forestOnly{6, 7, 8, 9, 15, 16, 17, 18};
    for (int c = overDemoData ? 5 : 1; c <= 21; ++c)
        insertRow(m, "c_gubun3", {"code3", "code2", "name3"}, {c, forestOnly.contains(c) ? 2 : 1, QString("대장%1").arg(c)});

    // Land registers: a back of classification 2 stored before its front; one page of every
    // classification; pages of other lots and another region.
    card(m, "41001", 2, "12", "3", 1, "g2b.jpg");
    for (int c = 1; c <= 21; ++c)
        card(m, "41001", c, "12", "3", 0, QString("g%1.jpg").arg(c));
    card(m, "41001", 1, "12", "4", 0, "lot12-4.jpg");
    card(m, "41001", 1, "12", "", 0, "lot12.jpg");
    card(m, "41002", 1, "12", "3", 0, "other.jpg");

    // Change resolutions: page 1 lists 12-3 twice before the change (and 12 without a sub-number),
    // page 2 after; page 3 has no file row; page 4 lists the forest lot 산12-3.
    for (int c : {5, 6})
        insertRow(m, "c_idnkind", {"xcode", "xname"}, {c, c == 5 ? "분할" : "합병"});
    insertRow(m, "c_idnbook", {"xcode", "sdate", "bname"}, {1, "2011", "가온지구"});
    for (int f : {1, 2, 4})
        insertRow(m, "c_idnfile", {"xcode", "fcode", "xkind", "path", "name"},
               {1, f, f == 2 ? 6 : 5, "2011\\0001\\", QString("idn%1.jpg").arg(f)});
    lotRow(m, "c_idnbefor", 1, 1, 0, 12, 3);
    lotRow(m, "c_idnbefor", 1, 1, 0, 12, 3);
    lotRow(m, "c_idnbefor", 1, 1, 0, 12, 0);
    lotRow(m, "c_idnbefor", 1, 3, 0, 12, 3);
    lotRow(m, "c_idnbefor", 1, 4, 1, 12, 3);
    lotRow(m, "c_idnafter", 1, 2, 0, 12, 3);

    // Replotting plans: page 1 lists 12-3 twice before, page 2 after.
    insertRow(m, "c_hzkind", {"xcode", "xname"}, {3, "환지계획"});
    insertRow(m, "c_hzbook", {"xcode", "sdate", "zname"}, {1, "2010", "나래지구"});
    for (int f : {1, 2})
        insertRow(m, "c_hzfile", {"xcode", "fcode", "xkind", "path", "name"},
               {1, f, 3, "2010\\0001\\", QString("hz%1.jpg").arg(f)});
    lotRow(m, "c_hzbefor", 1, 1, 0, 12, 3);
    lotRow(m, "c_hzbefor", 1, 1, 0, 12, 3);
    lotRow(m, "c_hzafter", 1, 2, 0, 12, 3);

    // Area books: one book listing 12-3 twice and 12; a book of the forest lot.
    const qint64 book = drawing(m, "c_mzfile", "2009", 1, 1, "7", "41001\\2009\\", "mz1.jpg");
    lotOfDrawing(m, "c_mzjuso", book, 0, "12", "3");
    lotOfDrawing(m, "c_mzjuso", book, 0, "12", "3");
    lotOfDrawing(m, "c_mzjuso", book, 0, "12", "");
    const qint64 forestBook = drawing(m, "c_mzfile", "2009", 2, 2, "8", "41001\\2009\\", "mz2.jpg");
    lotOfDrawing(m, "c_mzjuso", forestBook, 1, "12", "3");

    // Survey drawings: the first with a back side and two attachments (stored in another order),
    // the second with one attached document, the third of lot 12 without attachments.
    const qint64 first = drawing(m, "c_ckfile", "2008", 2, 2, "12", "2008\\", "ck1.jpg");
    lotOfDrawing(m, "c_ckjuso", first, 0, "12", "3");
    insertRow(m, "c_ckextfile", {"xbun", "kind", "name"}, {first, 2, "ck1-doc.jpg"});
    insertRow(m, "c_ckextfile", {"xbun", "kind", "name"}, {first, 0, "ck1-back.jpg"});
    insertRow(m, "c_ckextfile", {"xbun", "kind", "name"}, {first, 1, "ck1-att.jpg"});
    const qint64 second = drawing(m, "c_ckfile", "2007", 1, 7, "3", "2007\\", "ck2.jpg");
    lotOfDrawing(m, "c_ckjuso", second, 0, "12", "3");
    lotOfDrawing(m, "c_ckjuso", second, 0, "12", "3");
    insertRow(m, "c_ckextfile", {"xbun", "kind", "name"}, {second, 2, "ck2-doc.jpg"});
    const qint64 third = drawing(m, "c_ckfile", "2006", 1, 1, "1", "2006\\", "ck3.jpg");
    lotOfDrawing(m, "c_ckjuso", third, 0, "12", "");
}

// What lot 12-3 (land) gives after the land-register pages.
inline QList<TotalSearch::Hit> otherHitsOf12_3()
{
    using H = TotalSearch::Hit;
    return {
        H{"이동결의서", "2011_분할_가온지구", "이동전", "2011\\0001\\", "idn1.jpg"},
        H{"이동결의서", "2011_합병_가온지구", "이동후", "2011\\0001\\", "idn2.jpg"},
        H{"환지계획서", "2010_나래지구_환지계획", "종전", "2010\\0001\\", "hz1.jpg"},
        H{"환지계획서", "2010_나래지구_환지계획", "종전", "2010\\0001\\", "hz1.jpg"},
        H{"환지계획서", "2010_나래지구_환지계획", "환지", "2010\\0001\\", "hz2.jpg"},
        H{"면적측정부", "2009_지적확정측량_1/500_7", "", "41001\\2009\\", "mz1.jpg"},
        H{"측량결과도", "2008-분할측량-1/600-12", "앞면", "2008\\", "ck1.jpg"},
        H{"측량결과도", "2008-분할측량-1/600-12", "뒷면", "2008\\", "ck1-back.jpg"},
        H{"측량결과도", "2007-지적확정측량-1/6000-3", "앞면", "2007\\", "ck2.jpg"},
        H{"측량결과도", "2007-지적확정측량-1/6000-3", "첨부 서류", "2007\\", "ck2-doc.jpg"},
    };
}

} // namespace TotalFixture
