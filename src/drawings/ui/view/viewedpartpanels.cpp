/*
 * Three tab panels fill and empty themselves from the ViewedDrawing's opened and closed signals,
 * not by calls from the window. The attachment and index-sheet panels list rows from the drawing's
 * store. When one of their rows is opened, its file goes to showOther, which puts the image in the
 * drawing's place. The remark panel shows read-only text built from the record. m_ready keeps a
 * row opened during filling from doing anything.
 */
#include "drawings/ui/view/viewedpartpanels.h"

#include "drawings/drawingsearch.h"
#include "drawings/vieweddrawing.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/guard.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace DrawingRecords;

ViewedAttachmentPanel::ViewedAttachmentPanel(ViewedDrawing& drawing, QWidget* parent)
    : QGroupBox("등록된 첨부 서류", parent), m_drawing(drawing)
{
    ygrid = new CodeGrid("ygrid", title(), {"서류종류", "name"}, this);
    ygrid->setColumnHidden(1, true);
    // The hidden second column holds the name; only the kind text is visible.
    m_rows = GridRows<Attachment>(ygrid, [](const Attachment& a) { return QStringList{attachmentKindText(a.kind), a.name}; });
    connect(ygrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { open(r); }); });
    (new QVBoxLayout(this))->addWidget(ygrid);
    connect(&drawing, &ViewedDrawing::opened, this, &ViewedAttachmentPanel::list);
    connect(&drawing, &ViewedDrawing::closed, this, &ViewedAttachmentPanel::clear);
}

void ViewedAttachmentPanel::clear()
{
    m_rows.clear();
}

void ViewedAttachmentPanel::list()
{
    m_ready = false;
    // Attachments are looked up by the drawing's xbun alone, without reading the record.
    m_rows.show(m_drawing.store().attachments(m_drawing.xbun()));
    m_ready = true;
    // The count in the title comes from the rows just shown, so an empty drawing reads "(0건)".
    setTitle(QString("등록된 첨부 서류 (%1건)").arg(m_rows.size()));
}

// The back side at the zoom the clerk chose, an attached paper at the viewer's own.
void ViewedAttachmentPanel::open(int row)
{
    if (!m_ready || !m_rows.contains(row))
        return;
    const Attachment& a = m_rows.at(row);
    // atChosenZoom is true exactly when the attachment kind is 0; every other kind opens at the
    // viewer's zoom.
    m_drawing.showOther({m_drawing.store().attachmentFile(m_drawing.record(), a), attachmentKindText(a.kind), a.kind == 0});
}

ViewedRemarkPanel::ViewedRemarkPanel(ViewedDrawing& drawing, QWidget* parent)
    : QGroupBox("등록된 좌표 및 비고", parent)
{
    remark = new QPlainTextEdit(this);
    remark->setObjectName("remark");
    remark->setReadOnly(true);
    (new QVBoxLayout(this))->addWidget(remark);
    connect(&drawing, &ViewedDrawing::opened, this,
            [this, &drawing] { remark->setPlainText(DrawingSearch::remarkText(drawing.record())); });
    connect(&drawing, &ViewedDrawing::closed, this, &ViewedRemarkPanel::clear);
}

void ViewedRemarkPanel::clear()
{
    remark->clear();
}

ViewedIndexPanel::ViewedIndexPanel(ViewedDrawing& drawing, QWidget* parent)
    : QGroupBox("등록된 색인표", parent), m_drawing(drawing)
{
    igrid = new CodeGrid("igrid", title(), {"서류종류", "name"}, this);
    igrid->setColumnHidden(1, true);
    m_rows = GridRows<IndexSheet>(igrid, [](const IndexSheet& sheet) { return QStringList{"색인표", sheet.name}; });
    connect(igrid, &CodeGrid::rowOpened, this, [this](int r) { guarded([&] { open(r); }); });
    (new QVBoxLayout(this))->addWidget(igrid);
    connect(&drawing, &ViewedDrawing::opened, this, &ViewedIndexPanel::list);
    connect(&drawing, &ViewedDrawing::closed, this, &ViewedIndexPanel::clear);
}

void ViewedIndexPanel::clear()
{
    m_rows.clear();
}

void ViewedIndexPanel::list()
{
    m_ready = false;
    // Index sheets belong to the volume, so they are found by the record's xno. This reads the
    // record if no other listener has done so yet.
    m_rows.show(m_drawing.store().indexSheets(m_drawing.record().xno));
    m_ready = true;
}

void ViewedIndexPanel::open(int row)
{
    if (!m_ready || !m_rows.contains(row))
        return;
    // Index sheets always open at the chosen zoom and go to the print as "색인표".
    m_drawing.showOther({m_drawing.store().indexSheetFile(m_rows.at(row)), "색인표", true});
}
