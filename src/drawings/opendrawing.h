#pragma once
#include "drawings/drawingcorrection.h"

#include <QObject>
#include <QString>

#include <optional>

class Tmodule;

// The drawing (or area book) open in a correction window, as the window's panels work on it: the
// stored row as it was read when opened, its row in the result list and the operations on it.
// It announces its opening, closing and rewrites; each panel listens to this record rather than
// being driven by the window, so a panel can be made and driven on its own; nothing here knows a
// widget.
class OpenDrawing : public QObject {
    Q_OBJECT
public:
    OpenDrawing(Tmodule& module, DrawingKind kind, QString archiveRoot, QString restoreFolder);

    Tmodule& module() const { return m_module; }
    const DrawingDescription& kind() const { return m_desc; }
    DrawingCorrection::Corrector& corrector() { return m_corrector; }
    DrawingRecords::Store& store() { return m_corrector.store(); }
    const QString& restoreFolder() const { return m_restore; }

    // "… 로 복구가 완료되었습니다." of a file restored into the restore folder.
    QString restoredMessage(const QString& restoredFile) const;

    bool isOpen() const { return m_record.xbun != 0; }
    const DrawingRecords::Record& record() const { return m_record; }
    qint64 xbun() const { return m_record.xbun; }
    int resultRow() const { return m_resultRow; }

    // The stored row read (store().record) and shown, listed at resultRow of the results; found
    // by searchedLot where it was found by a lot.
    void open(const DrawingRecords::Record& stored, int resultRow,
              std::optional<DrawingRecords::Lot> searchedLot = std::nullopt);
    // The lot of the drawing's lots it was found by (its region, "산" and numbers).
    bool isSearched(const DrawingRecords::Lot& lot) const;
    // Announced even when nothing was open: whoever listens starts empty.
    void close();

    // The open drawing's attributes rewritten (a changed year moves its files) and read back.
    Saved<void> modify(const DrawingRecords::Record& edited, int memberCode);

    // Another image (an attachment, an index sheet, a picked file) is shown in the drawing's place.
    bool otherImageShown = false;

    // What a panel asks of whoever finds and shows drawings: a drawing found first (none is
    // open), or the open one shown again in place of another image.
    void askForDrawing() { emit drawingAsked(); }
    void askToShowAgain() { emit showAgainAsked(); }

    enum class Part { Attributes };

signals:
    void opened();
    void closed();
    void changed(OpenDrawing::Part part);
    void drawingAsked();
    void showAgainAsked();

private:
    Tmodule& m_module;
    const DrawingDescription& m_desc;
    QString m_restore;
    DrawingCorrection::Corrector m_corrector;
    DrawingRecords::Record m_record;   // xbun 0 when none is open
    int m_resultRow = -1;
    std::optional<DrawingRecords::Lot> m_searched;
};
