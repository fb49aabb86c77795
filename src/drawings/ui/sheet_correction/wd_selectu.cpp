/*
 * Builds the sheet correction window: a viewer beside a search form, a grid of found sheets and an
 * edit form. SearchSheets fills m_rows from the search region and range. Choosing a row loads its
 * file into the viewer, and its region, number, scale and remark into the edit form. ModifySheet
 * and RestoreSheet act on the selected row and then search again, so the grid shows the stored
 * result. Both actions need the login's output permission, which firstShow also uses to hide their
 * buttons.
 */
#include "drawings/ui/sheet_correction/wd_selectu.h"

#include "drawings/ui/sheetfields.h"
#include "lots/ui/regionpicker.h"
#include "platform/dberror.h"
#include "shell/ui/runsettings.h"
#include "shell/archivepath.h"
#include "shell/dialogs.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/refuseentry.h"
#include "viewer/cadlink.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/reopenitem.h"
#include "viewer/ui/viewformoutput.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kNoRestoreFolder = "복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.";
}

Twd_select::Twd_select(const WindowContext& context, MapSheets::Kind kind)
    : ChildWindow(context, MapSheets::info(kind).shortName + "_select", MapSheets::info(kind).noun + " 수정"),
      m_kind(kind)
{
    RunSettings run(this);
    Settings& settings = run.settings;
    m_archiveRoot = settings.saveDir(MapSheets::info(kind).docKind);
    // The restore folder is checked once the window is built. When it is not a directory it is
    // emptied, and RestoreSheet then refuses with the same message.
    m_restoreFolder = settings.reDir(MapSheets::info(kind).docKind);
    buildWindow();
    if (!QFileInfo(m_restoreFolder).isDir()) {
        Dialogs::current().message(kNoRestoreFolder);
        m_restoreFolder.clear();
    }
    m_viewer->SelectZoomItem(9);
    // The window starts with an empty viewer, an empty grid and reset edit fields.
    ResetSearchView();
    // The search picker is filled first, because the edit picker takes its townships from it.
    guarded([this] {
        RegionPicker* search = m_search->region();
        search->fillTownships();
        m_edit->fillTownships(*search);
    });
    // F5 to F8 are handed to the viewer's own key handling.
    for (int key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void Twd_select::buildWindow()
{
    const QString noun = MapSheets::info(m_kind).noun;
    resize(1280, 900);
    m_viewer = new ImageViewerPane(
        viewerBehaviour(), this);
    addReopenItem(m_viewer, this, [this] { ReopenSelectedRow(); });

    m_search = new SheetSearchFields(module(), this, [this] { SearchSheets(); });
    auto* enter = new EnterOrder(this);
    m_search->addEnterOrder(enter);

    m_resultPanel = new QGroupBox("검색된 " + noun, this);
    xgrid = sheetGrid(m_resultPanel->title(), m_resultPanel);
    m_rows = GridRows<MapSheets::Row>(xgrid, sheetGridRow);
    m_rows.setColour(CodeGrid::lighterRow());
    // A chosen row is loaded inside guarded, and LoadSheetForEdit itself ignores rows while the
    // list is still being filled.
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { LoadSheetForEdit(r); }); });
    ingbar = new QProgressBar(m_resultPanel);
    ingbar->setObjectName("ingbar");
    ingbar->setRange(0, 100);
    auto* resultColumn = new QVBoxLayout(m_resultPanel);
    resultColumn->addWidget(xgrid);
    resultColumn->addWidget(ingbar);

    auto* editBox = new QGroupBox(noun + " 정보 수정", this);
    m_edit = new RegionPicker(module(), this, "rexjuso1", "rexjuso2", RegionPicker::Shape::Sheet);
    mdoho = sheetNumberBox("mdoho", "최대 숫자3자리", editBox);
    mdoho->setAccessibleName("도호");
    mscale = scaleChooser("mscale", editBox);
    mscale->setAccessibleName("축척");
    remark = remarkMemo(editBox);
    // The edit picker hands on to mdoho, and picking a scale moves the focus to the remark.
    m_edit->setNextField(mdoho);
    connect(mscale, &QComboBox::activated, this, [this] { remark->setFocus(); });
    enter->add({mdoho, mscale});
    auto* form = new QFormLayout(editBox);
    auto* regionLabel = FormKit::captionFor("지역 :", m_edit->township());
    auto* regionRow = new QHBoxLayout;
    regionRow->addWidget(m_edit->township());
    regionRow->addWidget(m_edit->village());
    form->addRow(regionLabel, regionRow);
    for (auto [caption, field] : {std::pair<QString, QWidget*>{"도호 :", mdoho}, {"축척 :", mscale}, {"비고 :", remark}})
        FormKit::addCaptionedRow(form, caption, field);
    auto* modify = new QPushButton("수정", editBox);
    modify->setObjectName("suiButton15");
    connect(modify, &QPushButton::clicked, this, guard([this] { ModifySheet(); }));
    auto* restore = new QPushButton("복구", editBox);
    restore->setObjectName("suiButton26");
    restore->setToolTip("입력 폴더로 복구");
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreSheet(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(modify);
    buttons->addWidget(restore);
    form->addRow(buttons);

    using Op = ViewFormOutput::Op;
    ViewFormOutput::Config outputs;
    // The viewer output offers only a capture print button, which sits at the bottom beside the
    // close button.
    outputs.buttons = {{Op::CapturePrint, "suiButton1"}};
    outputs.captions = {{Op::CapturePrint, "출력"}};
    m_output = new ViewFormOutput(this, m_viewer, outputs);

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(m_search->panel());
    rightColumn->addWidget(m_resultPanel, 1);
    rightColumn->addWidget(editBox);
    auto* bottom = new QHBoxLayout;
    for (QToolButton* b : m_output->buttons())
        bottom->addWidget(b);
    bottom->addStretch(1);
    auto* closeButton = FormKit::closeButton("closeButton", this);
    bottom->addWidget(closeButton);
    rightColumn->addLayout(bottom);

    layOutBesideViewer(this, m_viewer, right);
}

void Twd_select::firstShow()
{
    // Without output permission, the modify and restore buttons are hidden. Both methods check the
    // permission again, so they also refuse when called directly.
    if (!ViewFormOutput::permitted(loginPower(this))) {
        part<QPushButton>("suiButton15")->hide();
        part<QPushButton>("suiButton26")->hide();
    }
    guarded([this] {
        m_search->region()->townshipSelect();
        m_edit->townshipSelect();
        m_search->region()->township()->setFocus();
    });
}

void Twd_select::closeEvent(QCloseEvent* event)
{
    // The viewer's CAD link files are deleted before the base class closes the window.
    CadLink::DeleteCadLinkFiles();
    ChildWindow::closeEvent(event);
}

void Twd_select::ResetEditFields()
{
    // The sheet number goes back to 0 and the remark is emptied; the region and scale keep their
    // last values.
    mdoho->setText("0");
    remark->clear();
}

void Twd_select::ResetSearchView()
{
    m_viewer->Reset();
    m_viewer->ClearViewer();
    ingbar->setValue(0);
    m_rows.clear();
    ResetEditFields();
}

void Twd_select::SearchSheets()
{
    const MapSheets::SheetRange range = m_search->range();
    // A range the check refuses is reported, and the current list stays as it was.
    if (const CheckResult r = MapSheets::rangeCheck(range)) {
        refuseEntry(this, *r);
        return;
    }
    const QList<MapSheets::Row> rows =
        MapSheets::searchSheets(module(), m_kind, m_search->region()->regionCode(), range);
    // The view is reset only after the search has returned, so an exception from searchSheets
    // leaves the previous list in place.
    ResetSearchView();
    // m_listReady is false while the rows go into the grid, so a row chosen during filling is not
    // loaded.
    m_listReady = false;
    m_rows.show(rows);
    ingbar->setValue(rows.isEmpty() ? 0 : 100);
    m_listReady = true;
    // The count goes into the title: three rows give the noun followed by (3건).
    m_resultPanel->setTitle(QString("검색된 %1 (%2건)").arg(MapSheets::info(m_kind).noun).arg(rows.size()));
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
    // A single found sheet has its cell made current, so it is selected without a click.
    if (rows.size() == 1)
        xgrid->setCurrentCell(0, 0);
}

const MapSheets::Row* Twd_select::selectedSheet() const
{
    // A negative selected row means no selection, and the nullptr that follows makes both actions
    // stop.
    return xgrid->selectedRow() < 0 ? nullptr : m_rows.selected();
}

void Twd_select::LoadSheetForEdit(int r)
{
    // Rows chosen while m_listReady is false, or rows outside the list, are ignored.
    if (!m_listReady || !m_rows.contains(r))
        return;
    const MapSheets::Row& row = m_rows.at(r);
    // The file sits under the archive root, in the row's path and under the row's name, and is
    // shown at the zoom chosen in the viewer.
    showAtChosenZoom(m_viewer, ArchivePath::fileIn(m_archiveRoot, row.path, row.name));
    ResetEditFields();
    // The edit region takes the search region's township and village. The township is selected
    // first, and only then is the village text shown.
    m_edit->township()->setCurrentText(m_search->region()->townshipText());
    m_edit->townshipSelect();
    m_edit->village()->showText(m_search->region()->villageText());
    mdoho->setText(row.doho);
    mscale->setCurrentIndex(row.xscale);
    remark->setPlainText(row.remark);
    if (m_viewer->ScaleCombo)
        m_viewer->ScaleCombo->setFocus();
}

void Twd_select::ReopenSelectedRow()
{
    // With nothing in the viewer there is no sheet to reopen.
    if (m_viewer->isEmpty())
        return;
    LoadSheetForEdit(xgrid->selectedRow());
}

void Twd_select::ModifySheet()
{
    const MapSheets::Row* current = selectedSheet();
    // Nothing happens without a shown sheet, a selected row and output permission.
    if (m_viewer->isEmpty() || !current || !ViewFormOutput::permitted(loginPower(this)))
        return;
    if (!Dialogs::current().question("선택한 " + MapSheets::info(m_kind).nounObject + " 수정하겠습니까?", "확인"))
        return;
    const MapSheets::Fields changed{m_edit->regionCode(), QString::number(numberOf(mdoho)), mscale->currentIndex(),
                                   remark->toPlainText()};
    const MapSheets::Row row = *current;
    // The viewer lets go of the file first, because a sheet given another region moves into that
    // region's folder.
    m_viewer->ClearViewer();
    told(MapSheets::modifySheet(module(), m_kind, m_archiveRoot, row, changed, loginMemberCode(this)));
    Dialogs::current().message("수정이 완료되었습니다.");
    // Searching again with the unchanged search fields reloads the list from the store.
    SearchSheets();
}

void Twd_select::RestoreSheet()
{
    const MapSheets::Row* current = selectedSheet();
    if (!current || !ViewFormOutput::permitted(loginPower(this)))
        return;
    // The restore folder is checked again here, since it may have been removed after the window
    // opened.
    if (m_restoreFolder.isEmpty() || !QFileInfo(m_restoreFolder).isDir()) {
        Dialogs::current().message(kNoRestoreFolder);
        return;
    }
    if (!Dialogs::current().question("선택한 " + MapSheets::info(m_kind).nounObject + " 복구하겠습니까?", "확인"))
        return;
    const MapSheets::Row row = *current;
    // The viewer is cleared before the restore, so it no longer holds the sheet's file.
    m_viewer->ClearViewer();
    told(MapSheets::restoreSheet(module(), m_kind, m_archiveRoot, m_restoreFolder, row));
    Dialogs::current().message("복구가 완료되었습니다.");
    SearchSheets();
}
