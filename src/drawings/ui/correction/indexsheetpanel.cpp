/*
 * Lists the index sheets of one volume number and lets one be shown or restored. SearchIndexSheets
 * checks the number and fills igrid through m_indexSheets. Choosing a row shows that sheet's file
 * in the correction view. Restoring asks first, restores through the drawing's corrector, clears
 * the viewer and searches again so the list follows the restore. m_indexReady is false while the
 * grid is refilled, so any row choice arriving then is ignored.
 */
#include "drawings/ui/correction/indexsheetpanel.h"

#include "drawings/opendrawing.h"
#include "drawings/ui/correction/correctionview.h"
#include "shell/dialogs.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/refuseentry.h"
#include "viewer/ui/imageviewerpane.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using DrawingRecords::IndexSheet;

IndexSheetPanel::IndexSheetPanel(CorrectionView& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    auto* column = new QVBoxLayout(this);
    auto* searchPanel = new QGroupBox("권 번호 검색", this);
    idxno = new QLineEdit(searchPanel);
    idxno->setObjectName("idxno");
    idxno->setMaxLength(3);
    // The number starts at "0" and is limited to three characters.
    idxno->setText("0");
    auto* search = FormKit::button("suiButton17", "검색", searchPanel);
    connect(search, &QPushButton::clicked, this, guard([this] { SearchIndexSheets(); }));
    connect(idxno, &QLineEdit::returnPressed, search, [search] { EnterOrder::focusField(search); });
    auto* f = new QFormLayout(searchPanel);
    f->addRow("권 번호 :", FormKit::inRow({idxno, search}));
    column->addWidget(searchPanel);
    igrid = new CodeGrid("igrid", "등록된 색인표", {"서류종류", "name", "xbun"}, this);
    // Only the kind column is visible; the name and xbun are kept in hidden columns.
    igrid->setColumnHidden(1, true);
    igrid->setColumnHidden(2, true);
    // Each row shows the fixed kind text, the sheet name and xbun as text, in the grid's column
    // order.
    m_indexSheets = GridRows<IndexSheet>(igrid, [](const IndexSheet& sheet) {
        return QStringList{"색인표", sheet.name, QString::number(sheet.xbun)};
    });
    connect(igrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { ShowIndexSheet(r); }); });
    auto* listPanel = new QGroupBox("등록된 색인표", this);
    auto* l = new QVBoxLayout(listPanel);
    l->addWidget(igrid);
    auto* restore = FormKit::button("suiButton19", "복구", listPanel);
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreIndexSheet(); }));
    l->addWidget(restore);
    column->addWidget(listPanel, 1);
}

void IndexSheetPanel::SearchIndexSheets()
{
    if (const CheckResult r = DrawingCorrection::indexSearchCheck(idxno->text()))
        return refuseEntry(window(), *r);
    // The flag brackets the refill, so ShowIndexSheet ignores rows chosen while the list changes.
    m_indexReady = false;
    m_indexSheets.show(m_view.drawing.store().indexSheets(idxno->text().toInt()));
    m_indexReady = true;
}

void IndexSheetPanel::ShowIndexSheet(int row)
{
    // Rows chosen before any search, or rows outside the current list, are ignored.
    if (!m_indexReady || !m_indexSheets.contains(row))
        return;
    // The file path comes from the store for that sheet, and the view keeps its present zoom.
    m_view.showOther(m_view.drawing.store().indexSheetFile(m_indexSheets.at(row)), 60, CorrectionView::ZoomAfter::Kept);
}

void IndexSheetPanel::RestoreIndexSheet()
{
    // This acts on the grid's current selection, not on the last row chosen; a row not in the list
    // returns without asking.
    const int row = igrid->selectedRow();
    if (!m_indexSheets.contains(row))
        return;
    if (!Dialogs::current().question("선택한 색인표를 복구하겠습니까?", "확인"))
        return;
    const QString restored = told(m_view.drawing.corrector().restoreIndexSheet(m_indexSheets.at(row)));
    Dialogs::current().message(m_view.drawing.restoredMessage(restored));
    // After a restore the shown sheet is cleared and the list is searched again with the same
    // number.
    m_view.viewer->ClearViewer();
    SearchIndexSheets();
}
