#pragma once
#include "lots/lotstep.h"
#include "shell/mainstate.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class DbQuery;
class Tmodule;
struct Volume;
struct VolumePage;

// The function keys of the page-input window: the lot side, adding a lot, entering the page,
// stepping the serial numbers (replotting plans), and choosing a document kind by name.
struct InputKeys {
    int side, addLot, input;
    QList<int> serials;
    bool sideAndLotOpenTab;   // the side and lot keys first bring the input tab forward
    QList<QPair<int, QString>> kinds;
};

// One kind of bound volume: change resolutions (c_idn...) or replotting plans (c_hz...). Every
// rule in which the two kinds differ is a value here, so the operations and windows serve both
// kinds by looking it up instead of asking which kind they hold.
struct VolumeKind {
    DocKind kind;            // also the settings section of the kind's folders
    QString book, file, before, after, owner, documentKinds;

    // A replotting plan is named by its district, dated on completion, and counts its area, lots
    // and owners; a change resolution carries a classification number and a title instead.
    bool planned;
    // Where a volume's pages are stored under its year: the district name or the volume code.
    bool foldersByDistrict;
    // The volume columns after the year, and the page columns between xkind and path.
    QStringList volumeColumns, pageColumns;

    // The two volume columns every volume list shows after the year, and their headings.
    QStringList listHeadings;
    // The name of a page's document kind by its code ("자료없음" for none or a deleted kind).
    QString (*kindName)(Tmodule&, int code);
    // How the lot arrows of the reading window check and write their boxes.
    StepRules viewLotRules;

    // The attribute searched beside the year: its column, its field, its name, the refusal when
    // it is left empty, and whether a search matches anywhere in it (else from its start).
    QString secondColumn, secondField, secondNoun, secondMissing;
    bool secondContains;

    QString noun;              // "이동결의서" / "환지계획서"
    QString beforeNoun, afterNoun;   // the two lot sides
    QString personNoun;        // who a page names: "신청인" / "소유자"
    QString ownerField, ownerNumberField;   // where the entered person is typed
    QString lotBoxTitle;       // the page-input lot panel
    // The zoom item that shows a page at full size, where the person stands at the top left.
    int fullSizeZoomItem;
    // After a page with lots is entered, the side goes back to the first.
    bool inputResetsSide;
    QStringList ownerKinds;    // the document kinds whose pages name a person and lots
    // The window where a page's details are entered, and whether a page inserted later is
    // pointed there whatever its kind (else only for the owner kinds).
    QString pageEntryWindow;
    bool insertPromptsEveryKind;
    // The lots of change resolutions are forest or land lots apart; replotting lots are not.
    bool lotsBySan;

    // The optional parts of the page-input window: rotating and saving a page's image, and
    // choosing the kind of a page inserted later (a change resolution's page then opens at once;
    // a replotting plan's page stays in standby and the volumes are searched afresh).
    bool imagesEditable;
    bool insertChoosesKind;
    QString pageNumberCaption;   // the position box of "서류 추가"
    // The page-input window: its search tab names, whether it searches by lot, its keys.
    QString attributeTabName, codeTabName;
    bool inputSearchesByLot;
    InputKeys inputKeys;
    // The reading window: whether it prints certified copies (else the drawing print of the
    // shown page), the title of its match panel, and the title an owner search gives it (none:
    // the title stays).
    bool printsCertifiedCopies;
    QString matchPanelTitle, ownerMatchTitle;
    // Staging a change resolution's folder opens its first page at once.
    bool stagingOpensFirstPage;

    // The document-kind list: whether kinds can be deleted, and the widest name in CP949 bytes.
    bool kindsDelete;
    int kindNameBytes;

    static const VolumeKind& of(DocKind kind);   // DocKind::Idn or DocKind::Hz

    // The name a volume must have before it is stored.
    QString requiredName(const Volume& v) const;
    // The LIKE pattern of a typed second attribute.
    QString secondPattern(const QString& typed) const;
    // The two list texts of a volume (a completion date dashed).
    QStringList listTexts(const Volume& v) const;
    // "sdate\district\" or "sdate\code\".
    QString folderOf(const Volume& v) const;

    // The column lists of the kind's rows: every volume column but the key (year first, the
    // registration token last), and the page columns the kind stores (key, number, kind first;
    // path and name last).
    QStringList volumeRowColumns() const;
    QStringList pageRowColumns() const;

    // The one binder and reader of each row: each listed column binds to the parameter of its
    // own name (":sdate", ":xkind", ...), so an insert, an update and a select agree by
    // construction. The reader reads the key and every column of the kind.
    static void bindVolume(DbQuery& q, const Volume& v, const QStringList& columns);
    Volume readVolume(const DbQuery& q) const;
    static void bindPage(DbQuery& q, const VolumePage& p, const QStringList& columns);
    VolumePage readPage(const DbQuery& q) const;
};

// "insert into table (a, b) values (:a, :b)" and "a = :a, b = :b" for a column list.
QStringList insertLines(const QString& table, const QStringList& columns);
QString assignments(const QStringList& columns);
