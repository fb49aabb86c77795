#pragma once
#include "drawings/drawingrecords.h"
#include "platform/archiveroot.h"
#include "shell/tmodule.h"

#include "archivefixture.h"

#include <QDir>

// The drawings and books the search and view tests find: registered through the records core
// into an archive under root, from scans of distinct sizes. Region 41001 (가온읍 중앙리) unless
// said otherwise; survey kinds 1 지적확정측량, 2 분할측량 of the demo reference data.
//
//   A 1985 kind 1 scale 3 doho "7":  10, 10-10, 11          (1200 x 900, back side and a document)
//   B 1990 kind 2 scale 1 doho "12": 10, 10-1               (1100 x 800)
//   C 1980 kind 1 scale 2 doho "3":  10-9, 산 10            (1000 x 700)
//   D 2000 kind 2 scale 3 doho "9":  41002 10               (900 x 600)
struct DrawingFixture {
    using Lot = DrawingRecords::Lot;
    DrawingRecords::Record a, b, c, d;

    static QString scan(const QString& folder, const QString& name, QSize size, QRgb colour)
    {
        return Scans::write(folder + name, size, colour, "BMP");
    }

    static DrawingRecords::Record record(const QString& year, int kind, int scale, const QString& doho)
    {
        DrawingRecords::Record r;
        r.xdate = year;
        r.xkind = kind;
        r.xscale = scale;
        r.doho = doho;
        r.xno = 12;
        r.remark = "비고";
        return r;
    }

    DrawingFixture(Tmodule& module, DrawingKind kind, const QString& archive, const QString& scans)
    {
        QDir().mkpath(archive);
        ArchiveRoot::adopt(archive);
        DrawingRecords::Store s(module, kind, archive);
        const auto reg = [&](const DrawingRecords::Record& r, const QList<Lot>& lots, const QString& name, QSize size,
                             const QList<DrawingRecords::AttachmentSource>& extra = {}) {
            return s.registerBundle(r, lots, scan(scans, name, size, qRgb(240, 240, 240)), extra, 1).value;
        };
        QList<DrawingRecords::AttachmentSource> aExtra;
        if (kind == DrawingKind::Ck)
            aExtra = {{0, scan(scans + "x/", "a_back.bmp", QSize(640, 480), qRgb(10, 200, 10))},
                      {2, scan(scans + "x/", "a_doc.bmp", QSize(320, 240), qRgb(10, 10, 200))}};
        a = reg(record("1985", 1, 3, "7"),
                {Lot{"41001", false, "10", "", "08", 300, 200}, Lot{"41001", false, "10", "10", "08", 600, 400},
                 Lot{"41001", false, "11", "", "01", 900, 600}},
                "a.bmp", QSize(1200, 900), aExtra);
        b = reg(record("1990", 2, 1, "12"),
                {Lot{"41001", false, "10", "", "08", 100, 100}, Lot{"41001", false, "10", "1", "02", 200, 200}},
                "b.bmp", QSize(1100, 800));
        c = reg(record("1980", 1, 2, "3"),
                {Lot{"41001", false, "10", "9", "08", 100, 100}, Lot{"41001", true, "10", "", "05", 200, 200}},
                "c.bmp", QSize(1000, 700));
        d = reg(record("2000", 2, 3, "9"), {Lot{"41002", false, "10", "", "08", 100, 100}}, "d.bmp",
                QSize(900, 600));
        if (kind == DrawingKind::Ck)
            s.registerIndexSheet(12, scan(scans + "x/", "index.bmp", QSize(500, 300), qRgb(200, 200, 10)), 1);
    }
};
