#pragma once
#include "drawings/drawingrecords.h"

#include <QObject>
#include <QString>

#include <optional>

class Tmodule;

// The drawing (or area book) open in a viewing window, as the window's panels read it: its row,
// read once when first asked, and another image of it (an attachment, an index sheet) shown in
// its place. It announces its opening and closing and each other image chosen; the panels listen
// to it rather than being filled by the window. Nothing here knows a widget; nothing is written.
class ViewedDrawing : public QObject {
    Q_OBJECT
public:
    ViewedDrawing(Tmodule& module, DrawingKind kind, QString archiveRoot);

    const DrawingDescription& kind() const { return m_desc; }
    DrawingRecords::Store store() const;
    bool isOpen() const { return m_xbun != 0; }
    qint64 xbun() const { return m_xbun; }
    // The stored row; AppError when it is gone.
    const DrawingRecords::Record& record();

    // An image shown in the drawing's place, at the zoom the clerk chose or at the viewer's own.
    struct OtherImage {
        QString file;
        QString kindText;   // what the print names it by
        bool atChosenZoom = true;
    };
    const std::optional<OtherImage>& other() const { return m_other; }

    void open(qint64 xbun);
    // Announced even when nothing was open: whoever listens starts empty.
    void close();
    void showOther(const OtherImage& image);

signals:
    void opened();
    void closed();
    void otherChosen();

private:
    Tmodule& m_module;
    const DrawingDescription& m_desc;
    QString m_root;
    qint64 m_xbun = 0;
    std::optional<DrawingRecords::Record> m_record;
    std::optional<OtherImage> m_other;
};
