#pragma once
#include "shell/mainstate.h"
#include "shell/storednames.h"

#include <QString>
#include <QStringList>

#include <functional>

class DbQuery;
class Tmodule;

// The two kinds of surveyed document kept alike: survey result drawings and area measurement books.
enum class DrawingKind { Ck, Mz };

// The optional parts of a drawing kind, each a panel of its windows (or a part of one).
enum class DrawingPanel {
    Markers,          // the marker position of each lot on the image
    Attachments,      // the back side and attached papers
    IndexSheets,      // the index sheets of a volume
    VolumeNumber,     // the volume number, and restoring a whole volume
    Corners,          // the corner coordinates of the sheet
    FileNameSearch,   // finding a document again by its file name
    ForestBatch,      // all lots of a document turned to land or forest at once
};

namespace DrawingRecords {
struct Record;
struct Lot;
}

// Everything that tells one drawing kind from the other, in one place: where its rows and files
// are kept, which columns its rows have, how a stored file is placed and named, the texts a person
// reads, and which optional parts it has. Code that serves both kinds asks this description
// instead of asking which kind it holds, so a difference between the kinds is written once.
struct DrawingDescription {
    DrawingKind kind;
    DocKind archive;             // archive folder, restore folder, open folder and view switch

    QString fileTable;
    QString lotTable;
    QString attachmentTable;     // empty when the kind has no attachments
    QString indexTable;          // empty when the kind has no index sheets
    QStringList fileColumns;     // the file row's columns except its key
    QStringList lotColumns;      // the lot row's columns except its key

    // The parts the kind's windows are built of beyond the attributes and the lot list; a window
    // makes the panel of each part listed here, its tabs in this order, and nothing else asks which
    // kind it holds.
    QList<DrawingPanel> panels;
    bool has(DrawingPanel panel) const { return panels.contains(panel); }
    bool hasRegistrant = false;    // iuser, idate, itime kept on the row
    bool checksDigitsFirst = false;   // a lot search checks the numbers before the year range

    // Texts that differ between the kinds.
    QString shortName;             // "ck" / "mz": the windows' object names ("ck_view") and classes ("Tck_view")
    QString noun;                  // "측량결과도" / "면적측정부"
    QString zimokHeading;          // the land-category column heading of a lot grid
    QString noLotToAdd;            // refusal of a lot added without region or main number
    QString registerQuestion;      // asked before a registration
    QString deleteLotQuestion;     // asked before a stored lot is deleted
    QString lotTabCaption;         // the correction window's lot tab
    QString printCaption;          // the view window's print button

    // How the windows of the kind answer.
    bool sendsToCad = false;          // the view window sends the shown image to the CAD program
    bool keepsZoomOnOpen = false;     // a document opens at the zoom chosen, not at the default one
    bool opensOnDoubleClick = false;  // a click selects a result (for the overlay), a double click opens it
    bool reopensFromMenu = false;     // "다시 열기" in the viewer's menu; otherwise the brightness preset
                                      // turned off reopens the document
    bool printsToScreenRatio = false; // the view offers printing at the screen's proportions ("□출력")
    // Registration starts at this year and keeps it between entries, each entry starting at sheet
    // "0"; otherwise year, sheet and volume start at "0" on "신규" and stay after a registration.
    bool entryKeepsYear = false;
    bool registrantIsLoginCode = false;   // the registering member is the login's code, not looked up by id

    // The stored folder of a document of this year whose first lot lies in this region.
    QString folderFor(const QString& firstRegionCode, const QString& year) const;
    // The name drawer of a stored document picked as pickedName and registered by memberCode.
    std::function<QString()> namesFor(const QString& pickedName, int memberCode,
                                      const StoredNames::Clock& clock) const;

    // The file row's columns as the binds (":" + column) of an insert or update, and read back.
    // Insert, update and select all go through these two, so a column is mapped in one place.
    void bindRow(DbQuery& q, const DrawingRecords::Record& r) const;
    DrawingRecords::Record readRow(const DbQuery& q) const;
    void bindLot(DbQuery& q, const DrawingRecords::Lot& lot) const;
    DrawingRecords::Lot readLot(const DbQuery& q) const;

    // The number of lot rows of a document.
    int lotCount(Tmodule& module, qint64 xbun) const { return parcelCount(module, int(xbun)); }
    int (*parcelCount)(Tmodule&, int) = nullptr;

    static const DrawingDescription& of(DrawingKind kind);
};
