/*
 * Builds and drives the correction window for one drawing kind. The search tabs find records;
 * choosing a result opens its image and fills the attribute, lot and attachment panels, and the
 * buttons rewrite, add, delete or restore through the Corrector. The DrawingDescription flags
 * decide which tabs, columns, keys and widgets exist, so many widget pointers stay null and are
 * tested before use. m_open and m_openRow hold the drawing being edited; each *Ready flag is false
 * while its grid is refilled, and the row handlers return when it is false. Lot markers are viewer
 * layers that get flattened into the shown bitmap.
 */
#include "drawings/ui/ck_selectu.h"

#include "drawings/drawingsearch.h"
#include "drawings/lotmarkers.h"
#include "drawings/ui/pageloading.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/lotsearchpanel.h"
#include "lots/ui/regionpicker.h"
#include "platform/dberror.h"
#include "platform/inifile.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/sourcebrowser.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/refuseentry.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace DrawingRecords;
using namespace DrawingCorrection;

namespace {

// Column indices of the result grid. Xbun and every later column are hidden.
enum ResultColumn { Year, KindName, ScaleName, Doho, LotCount, Xbun, Path, Name, Xno };

// The list index is the stored xscale. LoadBundleForEdit clamps stored values into 0..7.
const QStringList kScales{"0", "1/500", "1/600", "1/1000", "1/1200", "1/2400", "1/3000", "1/6000"};
const QStringList kAttachmentKinds{"뒷면", "첨부 도면", "첨부 서류"};
// The order of this list is the order of the record's corners. The first letter is dropped to make
// the form label.
const QStringList kCornerNames{"mltx", "mlty", "mrtx", "mrty", "mrbx", "mrby", "mlbx", "mlby"};
const QString kBadFile = "올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!";
constexpr int kPickedFileZoom = 6;   // "60%": a file picked to be attached

// Dereferences the shared instance without a check, so the instance must exist before the window
// is built.
Tmodule& db()
{
    return *Tmodule::instance();
}

// A maxLength of 0 leaves Qt's default length limit.
QLineEdit* edit(const QString& name, QWidget* parent, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox* combo(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

using FormKit::button;

QGroupBox* panelOf(const QString& caption, QWidget* parent, QWidget* content)
{
    auto* box = new QGroupBox(caption, parent);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

bool ask(const QString& question)
{
    return Dialogs::current().question(question, "확인");
}

} // namespace

// The settings are read before buildWindow, and the Corrector is made after it. The lambdas
// buildSearchTab installs use m_corrector only when they run, not while they are being set up.
Tck_select::Tck_select(DrawingKind kind, QWidget* parent)
    : ChildWindow(DrawingDescription::of(kind).shortName + "_select", DrawingDescription::of(kind).noun + " 수정",
                  "3_15", parent),
      m_desc(DrawingDescription::of(kind))
{
    IniFile ini(ChildWindow::iniFileOf(this));
    Settings settings(ini);
    const DocKind doc = m_desc.archive;
    m_root = settings.saveDir(doc);
    m_restore = settings.reDir(doc);
    buildWindow();
    // A missing restore folder falls back to the drive root. This happens before the Corrector is
    // made, so the Corrector and restoredText use the same folder.
    if (!QDir(m_restore).exists()) {
        Dialogs::current().message("복구할 디렉토리가 존재하지 않습니다! 환경설정을 확인하십시오.");
        m_restore = "C:\\";
    }
    m_corrector = std::make_unique<Corrector>(db(), m_desc.kind, m_root, m_restore);
    if (marked)
        marked->setChecked(settings.ckMarked());
    const MainState* main = ChildWindow::stateOf(this);
    // Restoring a whole volume is for the managing administrator only.
    if (m_desc.hasVolumeNumber && main && main->LoginPower != 0)
        xsel->setTabVisible(3, false);
    // With keepsZoomOnOpen, zoom item 9 is chosen; otherwise the viewer's own configured scale.
    m_viewer->SelectZoomItem(m_desc.keepsZoomOnOpen ? 9 : m_viewer->viewerScale());
    // Starts with cleared results and default edit fields before the combo boxes are filled.
    ResetSearchView();
    guarded([this] {
        m_search->fillTownships();
        m_edit->fillTownships();
        const QStringList kinds = DrawingSearch::kindNames(db());
        xkind->addItems(kinds);
        mxkind->addItems(kinds);
        zimok2->addItems(P8_Lib::ZimokNames(db()));
        // The codes line up with zimok2's items by index. LoadLotForEdit and lotEntry convert
        // between code and item through that shared index.
        m_categoryCodes = P8_Lib::ZimokCodes(db());
    });

    // F1 and F2 step the main number of the lot entry, F3 clears the sub-number, and F5 and F9
    // step the sub-number.
    addFunctionKey(Qt::Key_F1, [this] { LotNumberKeys::countUp(rexjuso3); });
    addFunctionKey(Qt::Key_F2, [this] { LotNumberKeys::countDown(rexjuso3); });
    addFunctionKey(Qt::Key_F3, [this] { rexjuso4->clear(); });
    addFunctionKey(Qt::Key_F5, [this] { LotNumberKeys::countUp(rexjuso4); });
    addFunctionKey(Qt::Key_F9, [this] { LotNumberKeys::countDown(rexjuso4); });
    if (m_desc.hasMarkers)
        addFunctionKey(Qt::Key_F7, [this] { StartLotMarker(); });
    addFunctionKey(Qt::Key_F8, [this] { AddRegisteredLot(); });
    // F10 and F11 are passed on to the viewer.
    for (int key : {Qt::Key_F10, Qt::Key_F11})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

Tck_select::~Tck_select() = default;

void Tck_select::buildWindow()
{
    resize(1280, 900);
    m_viewer = new ImageViewerPane(viewerHostConfig(m_desc.selectHost), this);
    // A cancelled viewer tool also ends a pending marker, so vx and vy do not keep a stale centre.
    connect(m_viewer, &ImageViewerPane::toolCancelled, this, [this] { endPendingMarker(); });
    // Only kinds with markers put the view above ImgBar. Resets and loads check ImgBar for null
    // before using it.
    QWidget* viewColumn = m_desc.hasMarkers ? PageLoading::viewWithBar(m_viewer, ImgBar, this) : m_viewer;
    m_output = new ViewFormOutput(this, m_viewer, ViewFormOutput::Config{});

    xsel = new QTabWidget(this);
    xsel->setObjectName("xsel");
    auto* first = new QWidget(xsel);
    auto* column = new QVBoxLayout(first);
    column->addWidget(buildSearchTab());
    m_resultPanel = new QGroupBox("검색된 " + m_desc.noun, first);
    QStringList headings{"연도", "종목", "축척", "도호", "지번수", "xbun", "path", "name"};
    if (m_desc.hasVolumeNumber)
        headings << "xno";
    xgrid = new CodeGrid("xgrid", m_resultPanel->title(), headings, m_resultPanel);
    // Hides Xbun, Path, Name and, where present, Xno. They stay in the grid as data.
    for (int c = Xbun; c < headings.size(); ++c)
        xgrid->setColumnHidden(c, true);
    // Each row's texts come from DrawingSearch::resultRow. The volume number is added as the last,
    // hidden cell.
    m_results = GridRows<Record>(xgrid, [this](const Record& r) {
        QStringList row = DrawingSearch::resultRow(
            db(), m_desc.kind, DrawingSearch::Found{r.xbun, r.xdate, r.xkind, r.xscale, r.doho, r.path, r.name});
        if (m_desc.hasVolumeNumber)
            row << QString::number(r.xno);
        return row;
    });
    m_results.setColour(CodeGrid::lighterRow());
    // Choosing a result row opens that drawing, with errors handled by guarded.
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { LoadBundleForEdit(r); }); });
    (new QVBoxLayout(m_resultPanel))->addWidget(xgrid);
    column->addWidget(m_resultPanel, 1);
    column->addWidget(buildAttributePanel());
    xsel->addTab(first, "조회/정보수정");
    xsel->addTab(buildLotTab(), m_desc.lotTabCaption);
    if (m_desc.hasAttachments)
        xsel->addTab(buildAttachmentTab(), "뒤/첨부");
    if (m_desc.hasVolumeNumber)
        xsel->addTab(buildVolumeTab(), "일괄");
    if (m_desc.hasIndexSheets)
        xsel->addTab(buildIndexTab(), "색인표");

    auto* run = new QGroupBox("실행", this);
    m_runPanel = run;
    auto* restore = button("suiButton26", "복구", run);
    restore->setToolTip("입력 폴더로 복구");
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreBundle(); }));
    (new QVBoxLayout(run))->addWidget(restore);
    // The run panel with the bundle restore button is visible only while the current tab index is
    // below 3.
    connect(xsel, &QTabWidget::currentChanged, this, [this](int tab) { m_runPanel->setVisible(tab < 3); });

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(xsel, 1);
    auto* print = button("suiButton1", "출력", right);
    connect(print, &QPushButton::clicked, this, guard([this] { m_output->CapturePrint(); }));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(run, 1);
    bottom->addWidget(print, 0, Qt::AlignBottom);
    rightColumn->addLayout(bottom);
    auto* split = new QSplitter(this);
    split->addWidget(viewColumn);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(this))->addWidget(split);
}

QWidget* Tck_select::buildSearchTab()
{
    sel = new QTabWidget(this);
    sel->setObjectName("sel");
    LotPanelConfig config;
    config.sanName = "san";
    config.rules = DrawingCorrection::stepRules();
    // These callbacks read the san box and the year range when the panel calls them, not when they
    // are installed.
    config.source = [this] { return m_corrector->lotSource(san->isChecked(), years()); };
    config.kindCheck = [this] { return DrawingSearch::yearsCheck(extck->isChecked(), fdate->text(), rdate->text()); };
    // Each step of the lot number runs the search again with the new number.
    config.afterStep = [this] { SearchBundlesToEdit(); };
    m_lot = new LotSearchPanel(this, sel, config);
    QWidget* lotPage = m_lot->widget();
    m_search = m_lot->region();
    san = m_lot->san();
    xjuso3 = m_lot->main();
    xjuso4 = m_lot->sub();
    sel->addTab(lotPage, "지번검색");

    auto* kindPage = new QWidget(sel);
    xkind = combo("xkind", kindPage);
    (new QFormLayout(kindPage))->addRow("종목 :", xkind);
    sel->addTab(kindPage, "등록종목검색");
    if (m_desc.hasFileNameSearch) {
        auto* namePage = new QWidget(sel);
        finddate = edit("finddate", namePage);
        (new QFormLayout(namePage))->addRow("파일명 :", finddate);
        sel->addTab(namePage, "파일명");
    }

    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->addRow(sel);
    extck = new QCheckBox(" 연도 범위 :", box);
    extck->setObjectName("extck");
    fdate = new YearBox("fdate", box);
    rdate = new YearBox("rdate", box);
    auto* search = button("suiButton18", "검색", box);
    connect(search, &QPushButton::clicked, this, guard([this] { SearchBundlesToEdit(); }));
    form->addRow(extck, FormKit::inRow({fdate, new QLabel("~", box), rdate}));
    if (m_desc.hasMarkers) {
        marked = new QCheckBox(" 검색 지번 마커 표기", box);
        marked->setObjectName("marked");
        form->addRow(marked, search);
    } else {
        form->addRow(new QWidget(box), search);
    }
    // The marker option applies only to lot searching. Focus goes to the first field of the chosen
    // tab, and finddate is used for any tab after the second.
    connect(sel, &QTabWidget::currentChanged, this, [this](int tab) {
        if (marked)
            marked->setVisible(tab == 0);
        QWidget* focus = tab == 0 ? static_cast<QWidget*>(m_search->township()) : tab == 1 ? static_cast<QWidget*>(xkind) : finddate;
        EnterOrder::focusField(focus);
    });

    auto* enter = new EnterOrder(this);
    enter->add({xjuso3, xjuso4, search});
    enter->add({xkind, search});
    if (finddate)
        enter->add({finddate, search});
    // Enter on a bad four-digit year keeps focus in that box. A valid year moves on to next.
    const auto yearEnter = [this](QLineEdit* year, QWidget* next) {
        connect(year, &QLineEdit::returnPressed, this, [year, next] {
            EnterOrder::focusField(P8_Lib::IsBadYear4(year->text()) ? year : next, true);
        });
    };
    yearEnter(fdate, rdate);
    yearEnter(rdate, search);
    return box;
}

QWidget* Tck_select::buildAttributePanel()
{
    auto* panel = new QGroupBox(m_desc.noun + " 정보 수정", this);
    auto* tabs = new QTabWidget(panel);
    tabs->setObjectName("suiPageControl1");
    auto* info = new QWidget(tabs);
    auto* form = new QFormLayout(info);
    mdate = new YearBox("mdate", info);
    mxkind = combo("mxkind", info);
    mdoho = edit("mdoho", info, 3);
    mscale = combo("mscale", info);
    mscale->addItems(kScales);
    form->addRow("연도 :", mdate);
    form->addRow("종목 :", mxkind);
    form->addRow("도호 :", mdoho);
    form->addRow("축척 :", mscale);
    if (m_desc.hasVolumeNumber) {
        mxno = edit("mxno", info, 3);
        form->addRow("권 번호 :", mxno);
    }
    tabs->addTab(info, "도면정보");
    // The eight boxes are made in kCornerNames order and then re-parented onto the two tabs.
    // m_corners[i] therefore always belongs to corner i, whatever order the tabs show them in.
    if (m_desc.hasCorners) {
        for (const QString& name : kCornerNames)
            m_corners << edit(name, tabs, 7);
        for (int half = 0; half < 2; ++half) {
            auto* page = new QWidget(tabs);
            auto* f = new QFormLayout(page);
            // the upper tab holds ltx lty rtx rty, the lower one lbx lby rbx rby
            const QList<int> order = half == 0 ? QList<int>{0, 1, 2, 3} : QList<int>{6, 7, 4, 5};
            for (int i : order) {
                m_corners[i]->setParent(page);
                // For example, "mlbx" is shown with the label "lbx :".
                f->addRow(kCornerNames[i].mid(1) + " :", m_corners[i]);
            }
            tabs->addTab(page, half == 0 ? "상단좌표" : "하단좌표");
        }
    }
    remark = new QPlainTextEdit(tabs);
    remark->setObjectName("remark");
    remark->setTabChangesFocus(true);   // Tab moves on, as in the other fields
    tabs->addTab(remark, "비고");

    auto* modify = button("suiButton15", "수정", panel);
    connect(modify, &QPushButton::clicked, this, guard([this] { ModifyBundle(); }));
    auto* enter = new EnterOrder(this);
    enter->add({mdoho, mscale});
    connect(mdate, &QLineEdit::returnPressed, this, [this] {
        EnterOrder::focusField(P8_Lib::IsBadYear4(mdate->text()) ? static_cast<QWidget*>(mdate) : mxkind, true);
    });
    auto* column = new QVBoxLayout(panel);
    column->addWidget(tabs);
    column->addWidget(modify);
    return panel;
}

QWidget* Tck_select::buildLotTab()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    QStringList headings{"구읍면", "동리", "구분", "본번", "부번", m_desc.zimokHeading};
    if (m_desc.hasMarkers)
        headings << "xp" << "yp";
    zgrid = new CodeGrid("zgrid", "등록된 지번", headings, page);
    m_lots = GridRows<DrawingRecords::Lot>(zgrid, [this](const DrawingRecords::Lot& lot) {
        // lotRow may return more cells than the grid has columns. Cutting them to columnCount
        // keeps xp and yp only where those columns exist.
        return DrawingSearch::lotRow(db(), lot).mid(0, zgrid->columnCount());
    });
    m_lots.setColour(CodeGrid::lighterRow());
    connect(zgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { LoadLotForEdit(r); }); });
    m_lotPanel = panelOf("등록된 지번", page, zgrid);
    column->addWidget(m_lotPanel, 1);

    auto* entry = new QGroupBox("지번 추가", page);
    auto* form = new QFormLayout(entry);
    const LotFields lot = LotFields::build(this, "rex", "resan", entry);
    m_edit = lot.region;
    resan = lot.san;
    rexjuso3 = lot.main;
    rexjuso4 = lot.sub;
    zimok2 = combo("zimok2", entry);
    form->addRow("지역 :", FormKit::inRow({m_edit->township(), m_edit->village()}));
    form->addRow("지번 :", FormKit::inRow({resan, rexjuso3, new QLabel("-", entry), rexjuso4}));
    form->addRow("지목 :", zimok2);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = nullptr;
    if (m_desc.hasMarkers) {
        add = button("suiButton7", "마커", entry);
        connect(add, &QPushButton::clicked, this, guard([this] { StartLotMarker(); }));
        buttons->addWidget(add);
        auto* apply = button("suiButton4", "적용", entry);
        connect(apply, &QPushButton::clicked, this, guard([this] { AddRegisteredLot(); }));
        buttons->addWidget(apply);
        vx = edit("vx", entry);
        vy = edit("vy", entry);
        vx->setReadOnly(true);
        vy->setReadOnly(true);
        form->addRow("마커 좌표 :", FormKit::inRow({vx, vy}));
    } else {
        add = button("suiButton4", "추가", entry);
        connect(add, &QPushButton::clicked, this, guard([this] { AddRegisteredLot(); }));
        buttons->addWidget(add);
    }
    auto* modify = button("suiButton5", "수정", entry);
    connect(modify, &QPushButton::clicked, this, guard([this] { ModifyRegisteredLot(); }));
    auto* remove = button("suiButton10", "삭제", entry);
    connect(remove, &QPushButton::clicked, this, guard([this] { DeleteRegisteredLot(); }));
    auto* batch = button("suiButton6", "일괄수정", entry);
    connect(batch, &QPushButton::clicked, this, guard([this] { BatchModifyLots(); }));
    buttons->addWidget(modify);
    buttons->addWidget(remove);
    buttons->addWidget(batch);
    form->addRow(buttons);
    // m_batchRegion exists only with this option. BatchModifyLots treats a null button as region
    // mode.
    if (m_desc.hasForestBatch) {
        auto* batck = new QGroupBox(entry);
        batck->setObjectName("batck");
        m_batchRegion = new QRadioButton("지역일괄", batck);
        m_batchRegion->setChecked(true);
        auto* sanMode = new QRadioButton("토지/임야 일괄", batck);
        sanMode->setObjectName("batckSan");
        auto* r = new QHBoxLayout(batck);
        r->addWidget(m_batchRegion);
        r->addWidget(sanMode);
        form->addRow(batck);
    }
    auto* enter = new EnterOrder(this);
    enter->add({rexjuso3, rexjuso4, zimok2});
    if (add)
        enter->add({zimok2, add});
    column->addWidget(entry);
    return page;
}

QWidget* Tck_select::buildAttachmentTab()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    ygrid = new CodeGrid("ygrid", "등록된 뒷면, 첨부서류", {"서류종류", "name"}, page);
    ygrid->setColumnHidden(1, true);
    // The stored kind index is turned into its text. The name sits in the hidden second column.
    m_attachments = GridRows<Attachment>(ygrid, [](const Attachment& a) { return QStringList{attachmentKindText(a.kind), a.name}; });
    m_attachments.setColour(CodeGrid::lighterRow());
    connect(ygrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { ShowAttachmentForEdit(r); }); });
    m_attachmentPanel = panelOf("등록된 뒷면, 첨부서류", page, ygrid);
    column->addWidget(m_attachmentPanel, 1);
    auto* box = new QWidget(page);
    auto* form = new QFormLayout(box);
    pathname2 = edit("pathname2", box);
    imgname2 = edit("imgname2", box);
    pathname2->setReadOnly(true);
    imgname2->setReadOnly(true);
    kindbox = combo("kindbox", box);
    kindbox->addItems(kAttachmentKinds);
    auto* pick = button("suiButton11", "도면선택", box);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickAttachmentFile(); }));
    m_addAttachment = button("suiButton12", "추가", box);
    connect(m_addAttachment, &QPushButton::clicked, this, guard([this] { AddAttachmentToBundle(); }));
    auto* change = button("suiButton3", "수정", box);
    connect(change, &QPushButton::clicked, this, guard([this] { ChangeAttachmentKind(); }));
    auto* restore = button("suiButton2", "복구", box);
    restore->setToolTip("입력 폴더로 복구");
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreAttachment(); }));
    form->addRow("폴더 :", pathname2);
    form->addRow("파일 :", imgname2);
    form->addRow("종류 :", kindbox);
    form->addRow(FormKit::inRow({pick, m_addAttachment, change, restore}));
    column->addWidget(box);
    return page;
}

QWidget* Tck_select::buildVolumeTab()
{
    auto* panel = new QGroupBox("권 일괄 삭제 (복구)", this);
    auto* form = new QFormLayout(panel);
    // "0" stands for no volume; RestoreBundlesOfVolume does nothing for that exact text.
    batxno = edit("batxno", panel, 3);
    batxno->setText("0");
    batxno->setToolTip("최대 숫자3자리");
    auto* run = button("suiButton16", "일괄복구", panel);
    run->setToolTip("입력 폴더로 복구");
    connect(run, &QPushButton::clicked, this, guard([this] { RestoreBundlesOfVolume(); }));
    suiProgressBar1 = new QProgressBar(panel);
    suiProgressBar1->setObjectName("suiProgressBar1");
    suiProgressBar1->setRange(0, 100);
    form->addRow("권 번호 :", FormKit::inRow({batxno, run}));
    form->addRow(suiProgressBar1);
    return panel;
}

QWidget* Tck_select::buildIndexTab()
{
    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    auto* searchPanel = new QGroupBox("권 번호 검색", page);
    idxno = edit("idxno", searchPanel, 3);
    idxno->setText("0");
    auto* search = button("suiButton17", "검색", searchPanel);
    connect(search, &QPushButton::clicked, this, guard([this] { SearchIndexSheets(); }));
    // Enter in the volume box moves focus to the search button.
    connect(idxno, &QLineEdit::returnPressed, search, [search] { EnterOrder::focusField(search); });
    auto* f = new QFormLayout(searchPanel);
    f->addRow("권 번호 :", FormKit::inRow({idxno, search}));
    column->addWidget(searchPanel);
    igrid = new CodeGrid("igrid", "등록된 색인표", {"서류종류", "name", "xbun"}, page);
    igrid->setColumnHidden(1, true);
    igrid->setColumnHidden(2, true);
    m_indexSheets = GridRows<IndexSheet>(igrid, [](const IndexSheet& sheet) {
        return QStringList{"색인표", sheet.name, QString::number(sheet.xbun)};
    });
    connect(igrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { ShowIndexSheet(r); }); });
    auto* listPanel = new QGroupBox("등록된 색인표", page);
    auto* l = new QVBoxLayout(listPanel);
    l->addWidget(igrid);
    auto* restore = button("suiButton19", "복구", listPanel);
    connect(restore, &QPushButton::clicked, this, guard([this] { RestoreIndexSheet(); }));
    l->addWidget(restore);
    column->addWidget(listPanel, 1);
    return page;
}

void Tck_select::firstShow()
{
    guarded([this] {
        // Selecting each township fills its villages before the window takes focus.
        m_edit->townshipSelect();
        m_search->townshipSelect();
        xsel->setCurrentIndex(0);
        sel->setCurrentIndex(0);
        m_search->township()->setFocus();
    });
}

void Tck_select::closeEvent(QCloseEvent* event)
{
    // The marker option is written back to the same ini file the constructor read it from.
    if (marked) {
        IniFile ini(ChildWindow::iniFileOf(this));
        Settings(ini).setCkMarked(marked->isChecked());
    }
    ChildWindow::closeEvent(event);
}

// --- Resets -------------------------------------------------------------------------------

void Tck_select::ResetEditFields()
{
    // Cancels any viewer tool and pending marker, then forgets the open drawing. Every edit field
    // goes back to its default: the current year, sheet number "0", scale item 0 and corners "0".
    m_viewer->CancelTool();
    m_viewer->PanMode = 1;
    endPendingMarker();
    m_otherImage = false;
    m_open = Record();
    m_openRow = -1;
    m_viewer->ClearViewer();
    if (ImgBar) {
        ImgBar->setValue(0);
        ImgBar->hide();
    }
    mdate->setText(QString::number(QDate::currentDate().year()));
    mdoho->setText("0");
    mscale->setCurrentIndex(0);
    for (QLineEdit* c : m_corners)
        c->setText("0");
    remark->clear();
    m_lots.clear();
    rexjuso3->clear();
    rexjuso4->clear();
    // The attachment widgets exist only when ygrid does, so this one check covers all of them.
    if (ygrid) {
        m_attachments.clear();
        pathname2->clear();
        imgname2->clear();
        m_pickedFile.clear();
        kindbox->setCurrentIndex(0);
        m_addAttachment->setEnabled(false);
    }
}

void Tck_select::ResetSearchView()
{
    if (suiProgressBar1)
        suiProgressBar1->setValue(0);
    m_results.clear();
    ResetEditFields();
}

bool Tck_select::refused(const CheckResult& r)
{
    // Shows the refusal and returns true when the check produced one. Otherwise it returns false
    // and shows nothing.
    if (r)
        refuseEntry(this, *r);
    return bool(r);
}

// --- Search -------------------------------------------------------------------------------

YearRange Tck_select::years() const
{
    return YearRange{extck->isChecked(), fdate->text(), rdate->text()};
}

void Tck_select::SearchBundlesToEdit()
{
    const auto tab = SearchTab(sel->currentIndex());
    // On the lot tab a sub-number of "0" counts as none and is cleared before the query is built.
    if (tab == SearchTab::Lot && xjuso4->text() == "0")
        xjuso4->clear();
    const LotQuery lot{m_search->villageText(), m_search->regionCode(), san->isChecked(), xjuso3->text(),
                       xjuso4->text()};
    if (refused(searchCheck(m_desc.kind, tab, lot, years(), finddate ? finddate->text() : QString())))
        return;
    // The view is cleared before searching. If the search throws, the list stays empty and
    // m_resultsReady stays false.
    ResetSearchView();
    m_resultsReady = false;
    QList<Record> found;
    if (tab == SearchTab::Lot)
        found = m_corrector->searchByLot(lot, years());
    else if (tab == SearchTab::Kind)
        found = m_corrector->searchByKind(P8_Lib::CkKindCode(db(), xkind->currentText()), years());
    else
        found = m_corrector->searchByFileName(finddate->text(), years());
    m_results.show(found);
    m_resultsReady = true;
    m_resultPanel->setTitle(QString("검색된 %1 (%2건)").arg(m_desc.noun).arg(found.size()));
    // A single result is selected at once. Larger lists wait for the clerk's choice.
    if (found.size() == 1)
        xgrid->selectRow(0);
    m_viewer->setFocus();
}

void Tck_select::StepToHigherLot()
{
    m_lot->StepToHigherLot();
}

void Tck_select::StepToLowerLot()
{
    m_lot->StepToLowerLot();
}

// --- Opening and attributes ---------------------------------------------------------------

void Tck_select::LoadBundleForEdit(int row)
{
    if (!m_resultsReady || !m_results.contains(row))
        return;
    ResetEditFields();
    // The record is read afresh from the store by its xbun, not taken from the result row.
    const Record opened = m_corrector->store().record(m_results.at(row).xbun);
    // The drawing behind the wait picture, at the zoom the clerk had chosen; the bar runs on
    // while the lots are read.
    PageLoading loading(*m_viewer, ImgBar);
    // The bar runs from 30 before the image loads, through 30 to 90 while lots are read, to 100 at
    // the end.
    loading.step(30);
    loading.load(m_corrector->store().imageFile(opened));
    loading.restoreZoom();
    m_open = opened;
    m_openRow = row;
    mdate->setText(m_open.xdate);
    // The kind name comes from the result row's code. A name missing from mxkind leaves the combo
    // as it was.
    const int kindItem = mxkind->findText(P8_Lib::CkKindName(db(), m_results.at(row).xkind));
    if (kindItem >= 0)
        mxkind->setCurrentIndex(kindItem);
    // An out-of-range scale is clamped, so 9 shows item 7 and -1 shows item 0.
    mscale->setCurrentIndex(qBound(0, m_open.xscale, int(kScales.size()) - 1));
    mdoho->setText(m_open.doho);
    if (mxno)
        mxno->setText(QString::number(m_open.xno));
    for (int i = 0; i < m_corners.size(); ++i)
        m_corners[i]->setText(m_open.corners[i]);
    remark->setPlainText(m_open.remark);
    ReloadLotGrid(&loading);
    ReloadAttachmentGrid();
    loading.step(100);
    // Only a lot search selects the searched lot in ReloadLotGrid, so the marker is drawn only
    // from the first search tab.
    if (marked && marked->isChecked() && sel->currentIndex() == 0)
        markSearchedLot();
    RefreshCountCaptions();
}

// The searched lot's marker burnt into the shown bitmap, never into the file.
void Tck_select::markSearchedLot()
{
    // Uses the selected lot row, which is either the searched lot or row 0.
    const int row = zgrid->selectedRow();
    if (row < 0 || !m_lots.contains(row) || m_viewer->isEmpty())
        return;
    const DrawingRecords::Lot& lot = m_lots.at(row);
    const QStringList cells = DrawingSearch::lotRow(db(), lot);
    const QString label =
        LotMarkers::lotLabel(cells[0], cells[1], lot.san, LotMarkers::lotText(lot.juso1, lot.juso2, cells[5]));
    PositionedLayer* layer = m_viewer->CreateCenteredLayer();
    // Cells 0, 1 and 5 are the township, village and category texts, in the lot grid's heading
    // order. The layer is centred on the stored image point and flattened at once.
    layer->setLocation(LotMarkers::markerLocation(QPointF(lot.xv, lot.yv)));
    layer->setPainter(LotMarkers::lotMarkerPainter(QPoint(lot.xv, lot.yv), label));
    m_viewer->SelectLayer(layer);
    m_viewer->FlattenLayers();
}

void Tck_select::ModifyBundle()
{
    if (!documentOpen() || m_viewer->isEmpty())
        return;
    // The year format is refused with its own message before modifyCheck sees the kind code.
    if (P8_Lib::IsBadYear4(mdate->text()))
        return refuseEntry(this, Refusal{"수정할 연도의 형식이 잘못 입력되었습니다! 확인하십시오.", "mdate", true});
    const int kindCode = P8_Lib::CkKindCode(db(), mxkind->currentText());
    if (refused(modifyCheck(mdate->text(), kindCode)))
        return;
    if (!ask(m_desc.noun + " 정보를 수정합니다. 수정하겠습니까?"))
        return;
    Record edited = m_open;
    edited.xdate = mdate->text();
    edited.xkind = kindCode;
    edited.xscale = mscale->currentIndex();
    edited.doho = mdoho->text();
    if (mxno)
        edited.xno = mxno->text().toInt();
    for (int i = 0; i < m_corners.size(); ++i)
        edited.corners[i] = m_corners[i]->text();
    edited.remark = remark->toPlainText();
    const MainState* main = ChildWindow::stateOf(this);
    // Without a main state the member code is 0.
    const int member = main ? P8_Lib::MemberCodeOfId(db(), main->LoginId) : 0;
    m_corrector->modifyBundle(edited, member);
    Dialogs::current().message("수정이 완료되었습니다.");
    // Running the search again resets the edit fields, closes the drawing and lists the rewritten
    // values.
    SearchBundlesToEdit();
}

// --- Lots ---------------------------------------------------------------------------------

void Tck_select::ReloadLotGrid(PageLoading* loading)
{
    // Clicks on the grid are ignored until the new lots are shown.
    m_lotsReady = false;
    rexjuso3->clear();
    rexjuso4->clear();
    const QList<DrawingRecords::Lot> lots = m_corrector->store().lots(m_open.xbun);
    int searched = -1;
    for (int i = 0; i < lots.size(); ++i) {
        const DrawingRecords::Lot& lot = lots[i];
        // Matched only against the lot tab's search fields. When several lots match, the last one
        // wins.
        if (sel->currentIndex() == 0 && lot.san == san->isChecked() && lot.xcode == m_search->regionCode()
            && lot.juso1 == xjuso3->text() && lot.juso2 == xjuso4->text())
            searched = i;
        // For 4 lots the bar reaches 45, 60, 75 and 90. The division runs only inside the loop, so
        // an empty list never divides.
        if (loading)
            loading->step(30 + (i + 1) * 60 / int(lots.size()));
    }
    m_lots.show(lots);
    m_lotsReady = true;
    // Selects the searched lot, or the first row when none matched.
    if (!m_lots.isEmpty())
        zgrid->selectRow(searched < 0 ? 0 : searched);
}

void Tck_select::RefreshCountCaptions()
{
    m_lotPanel->setTitle(QString("등록된 지번 (%1건)").arg(m_lots.size()));
    if (m_attachmentPanel)
        m_attachmentPanel->setTitle(QString("등록된 뒷면, 첨부서류 (%1건)").arg(m_attachments.size()));
}

void Tck_select::LoadLotForEdit(int row)
{
    if (!m_lotsReady || !m_lots.contains(row))
        return;
    // While another image is shown, a lot click first reopens the drawing through its result row,
    // then selects the clicked row again, because the lot is located on the drawing.
    if (m_otherImage && documentOpen()) {
        // The drawing opened again, as its result row opens it, with the clicked lot chosen anew.
        if (pathname2) {
            pathname2->clear();
            imgname2->clear();
            m_pickedFile.clear();
        }
        LoadBundleForEdit(m_openRow);
        zgrid->selectRow(row);
        return;
    }
    const DrawingRecords::Lot& lot = m_lots.at(row);
    const QStringList cells = DrawingSearch::lotRow(db(), lot);
    m_edit->township()->setCurrentText(cells[0]);
    m_edit->townshipSelect();
    m_edit->village()->setCurrentText(cells[1]);
    resan->setChecked(lot.san);
    rexjuso3->setText(lot.juso1);
    rexjuso4->setText(lot.juso2);
    // The category item is found through the index of its code. An unknown code leaves zimok2 as
    // it was.
    if (const int category = int(m_categoryCodes.indexOf(lot.zimok)); category >= 0)
        zimok2->setCurrentIndex(category);
    // Scrolls so the lot's image point sits in the middle of the viewport. For example, xv 1000 at
    // scale 0.5 in an 800-pixel-wide viewport scrolls to 500 - 400 = 100.
    if (m_desc.hasMarkers && !m_viewer->isEmpty()) {
        ImageView* view = m_viewer->view();
        const double scale = view->scale();
        const QSize port = view->viewport()->size();
        view->setScroll(QPoint(int(std::lround(lot.xv * scale - port.width() / 2.0)),
                               int(std::lround(lot.yv * scale - port.height() / 2.0))));
    }
}

LotEntry Tck_select::lotEntry() const
{
    DrawingRecords::Lot lot;
    lot.xcode = m_edit->regionCode();
    lot.san = resan->isChecked();
    lot.juso1 = rexjuso3->text();
    lot.juso2 = rexjuso4->text();
    // The code of the picked item (two categories may share a name), while it still names one.
    const QString category = m_categoryCodes.value(zimok2->currentIndex());
    lot.zimok = P8_Lib::ZimokCodes(db()).contains(category) ? category : QString("00");
    return LotEntry{m_edit->villageText(), lot};
}

DrawingRecords::Lot Tck_select::selectedLot() const
{
    const int row = zgrid->selectedRow();
    return m_lots.contains(row) ? m_lots.at(row) : DrawingRecords::Lot();
}

void Tck_select::endPendingMarker()
{
    m_markerPending = false;
    if (vx) {
        vx->clear();
        vy->clear();
    }
}

void Tck_select::StartLotMarker()
{
    // Only one marker can be pending at a time. A second start is ignored until the first is
    // applied or cancelled.
    if (!m_desc.hasMarkers || !documentOpen() || m_viewer->isEmpty() || m_markerPending)
        return;
    const LotEntry e = lotEntry();
    // Checked as an addition, with whether the lot is already registered on this drawing.
    if (refused(lotEntryCheck(m_desc.kind, true, e, m_corrector->isLotRegistered(m_open.xbun, e.lot))))
        return;
    // Pan mode is turned off while the marker is placed. Applying or cancelling sets it back to 1.
    m_viewer->PanMode = 0;
    m_markerPending = true;
    PositionedLayer* layer = m_viewer->CreateCenteredLayer();
    // The layer first lands at the view's centre and is then resized to the marker's square around
    // that centre.
    layer->setLocation(LotMarkers::markerLocation(layer->location().center()));
    const QString label =
        LotMarkers::lotLabel(m_edit->townshipText(), m_edit->villageText(), e.lot.san,
                             LotMarkers::lotText(e.lot.juso1, e.lot.juso2, zimok2->currentText()));
    // The label is fixed when the marker starts. AddRegisteredLot reads the entry fields again on
    // apply, so the stored lot follows the fields as they are at that moment.
    layer->setPainter(LotMarkers::pendingLotMarkerPainter([label] { return label; }, [this](int x, int y) {
        vx->setText(QString::number(x));
        vy->setText(QString::number(y));
    }));
    m_viewer->SelectLayer(layer);
}

void Tck_select::AddRegisteredLot()
{
    if (!documentOpen() || m_viewer->isEmpty())
        return;
    if (m_desc.hasMarkers) {
        // Needs a pending marker that has already reported its centre into vx and vy.
        if (!m_markerPending || vx->text().isEmpty() || vy->text().isEmpty())
            return;
        m_markerPending = false;
        DrawingRecords::Lot lot = lotEntry().lot;
        // The duplicate check runs again, because the entry fields may have changed since the
        // marker was started.
        if (m_corrector->isLotRegistered(m_open.xbun, lot)) {
            Dialogs::current().message("이미 마킹된 지번입니다! 확인하십시오.");
            m_viewer->CancelTool();
            m_viewer->PanMode = 1;
            endPendingMarker();
            EnterOrder::focusField(rexjuso3);
            return;
        }
        m_viewer->FlattenLayers();   // burns the marker in and leaves its image-pixel centre in vx, vy
        m_viewer->PanMode = 1;
        // vx and vy are read only after flattening. Before it they would hold buffer pixels rather
        // than image pixels.
        lot.xv = vx->text().toInt();
        lot.yv = vy->text().toInt();
        m_corrector->addLot(m_open.xbun, lot);
        endPendingMarker();
        Dialogs::current().message("지번이 추가되었습니다.");
        ReloadLotGrid();
        RefreshCountCaptions();
        EnterOrder::focusField(m_edit->township());
        return;
    }
    // Kinds without markers check the entry and ask for confirmation; the stored position stays at
    // the Lot's defaults.
    const LotEntry e = lotEntry();
    if (refused(lotEntryCheck(m_desc.kind, true, e, m_corrector->isLotRegistered(m_open.xbun, e.lot))))
        return;
    if (!ask("선택한 지번을 추가하겠습니까?"))
        return;
    m_corrector->addLot(m_open.xbun, e.lot);
    Dialogs::current().message("추가되었습니다.");
    ReloadLotGrid();
    RefreshCountCaptions();
    EnterOrder::focusField(m_edit->township());
}

void Tck_select::ModifyRegisteredLot()
{
    if (!documentOpen() || m_viewer->isEmpty() || m_lots.isEmpty() || zgrid->selectedRow() < 0)
        return;
    const LotEntry e = lotEntry();
    // Checked as a change to the selected lot, not as an addition.
    if (refused(lotEntryCheck(m_desc.kind, false, e, m_corrector->isLotRegistered(m_open.xbun, e.lot))))
        return;
    if (!ask("선택한 지번을 수정하겠습니까?"))
        return;
    // The selected row is the lot being replaced. The new values come from the entry fields.
    m_corrector->modifyLot(m_open.xbun, selectedLot(), e.lot);
    Dialogs::current().message("수정되었습니다.");
    ReloadLotGrid();
    EnterOrder::focusField(m_edit->township());
}

void Tck_select::DeleteRegisteredLot()
{
    if (!documentOpen() || m_lots.isEmpty() || zgrid->selectedRow() < 0)
        return;
    if (refused(deleteLotCheck(m_lots.size())))
        return;
    if (!ask(m_desc.deleteLotQuestion))
        return;
    m_corrector->deleteLot(m_open.xbun, selectedLot());
    Dialogs::current().message("삭제 되었습니다.");
    ReloadLotGrid();
    RefreshCountCaptions();
    EnterOrder::focusField(m_edit->township());
}

void Tck_select::BatchModifyLots()
{
    if (!documentOpen() || m_viewer->isEmpty() || m_lots.isEmpty())
        return;
    if (refused(batchCheck(m_edit->villageText())))
        return;
    if (!ask("입력한 지역으로 일괄 수정하겠습니까?"))
        return;
    // Region mode applies when there is no mode choice or region mode is chosen. Otherwise every
    // lot's san flag is set from resan.
    if (!m_batchRegion || m_batchRegion->isChecked())
        m_corrector->batchRegion(m_open.xbun, m_edit->regionCode());
    else
        m_corrector->batchSan(m_open.xbun, resan->isChecked());
    Dialogs::current().message("일괄 수정되었습니다.");
    ReloadLotGrid();
    EnterOrder::focusField(m_edit->township());
}

// --- Attachments --------------------------------------------------------------------------

void Tck_select::ReloadAttachmentGrid()
{
    if (!ygrid)
        return;
    // The picked file and the kind box are reset along with the list, so a pick never carries over
    // to another drawing.
    m_attachmentsReady = false;
    pathname2->clear();
    imgname2->clear();
    m_pickedFile.clear();
    kindbox->setCurrentIndex(0);
    m_attachments.show(m_corrector->store().attachments(m_open.xbun));
    m_attachmentsReady = true;
}

// An attachment, an index sheet or a picked file shown in the drawing's place behind the wait
// picture; afterwards the zoom the clerk had, the default zoom, or 60% for a picked file, the box
// saying so. Whether it loads or not, the drawing is no longer shown.
void Tck_select::showOtherImage(const QString& file, int barFrom, ZoomAfter zoom)
{
    PageLoading loading(*m_viewer, ImgBar);
    loading.step(barFrom);
    // The flag is set before loading, so a load that throws still marks the drawing as replaced.
    // LoadLotForEdit then reopens the drawing.
    m_otherImage = true;
    loading.load(file);
    if (zoom == ZoomAfter::Kept)
        loading.restoreZoom();
    else
        loading.zoomItem(zoom == ZoomAfter::Default ? m_viewer->viewerScale() : kPickedFileZoom);
    loading.step(100);
}

void Tck_select::ShowAttachmentForEdit(int row)
{
    if (!m_attachmentsReady || !m_attachments.contains(row))
        return;
    const Attachment& shown = m_attachments.at(row);
    // The kind is clamped to kindbox's three items.
    kindbox->setCurrentIndex(qBound(0, shown.kind, 2));
    // The back of the drawing keeps the zoom it is compared at; other papers open at the default.
    showOtherImage(m_corrector->store().attachmentFile(m_open, shown), 60,
                   shown.kind == 0 ? ZoomAfter::Kept : ZoomAfter::Default);
}

void Tck_select::PickAttachmentFile()
{
    if (!documentOpen() || m_viewer->isEmpty()) {
        Dialogs::current().message("수정할 측량결과도를 먼저 선택하십시오!");
        xsel->setCurrentIndex(0);
        EnterOrder::focusField(m_search->village());
        return;
    }
    IniFile ini(ChildWindow::iniFileOf(this));
    const Settings settings(ini);
    // The filter uses "|" to separate each description from its patterns.
    const QString file = Dialogs::current().openScan(
        settings.view(DocKind::Ck), "등록할 측량 결과도 선택", settings.openDir(DocKind::Ck),
        "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|"
        "Bitmaps (*.bmp)|*.bmp");
    if (file.isEmpty())
        return;
    pathname2->clear();
    imgname2->clear();
    m_pickedFile.clear();
    m_addAttachment->setEnabled(false);
    // Only an AppError from loading is caught. The boxes stay cleared and adding stays disabled.
    try {
        showOtherImage(file, 50, ZoomAfter::PickedFile);
    } catch (const AppError&) {
        Dialogs::current().message(kBadFile);
        return;
    }
    showPickedFile(pathname2, imgname2, file);
    // The absolute path is what gets registered. The two boxes only display it.
    m_pickedFile = QFileInfo(file).absoluteFilePath();
    m_addAttachment->setEnabled(true);
}

void Tck_select::AddAttachmentToBundle()
{
    if (!documentOpen() || m_pickedFile.isEmpty())
        return;
    if (!ask("선택한 첨부 서류를 추가하겠습니까?"))
        return;
    // kindbox's item index is passed as the attachment kind, matching the index shown in the grid.
    m_corrector->addAttachment(m_open.xbun, kindbox->currentIndex(), m_pickedFile);
    Dialogs::current().message("추가가 완료되었습니다.");
    m_addAttachment->setEnabled(false);
    ReloadAttachmentGrid();
    RefreshCountCaptions();
}

void Tck_select::ChangeAttachmentKind()
{
    const int row = ygrid->selectedRow();
    if (!documentOpen() || !m_attachments.contains(row))
        return;
    if (!ask("선택한 첨부 서류 종류를 수정하겠습니까?"))
        return;
    m_corrector->changeAttachmentKind(m_attachments.at(row), kindbox->currentIndex());
    Dialogs::current().message("수정이 완료되었습니다.");
    ReloadAttachmentGrid();
}

// --- Restore ------------------------------------------------------------------------------

QString Tck_select::restoredText(const QString& restoredFile) const
{
    return m_restore + QFileInfo(restoredFile).fileName() + " 로 복구가 완료되었습니다.";
}

void Tck_select::RestoreBundle()
{
    if (!documentOpen())
        return;
    if (!ask("선택한 " + m_desc.noun + " 한 묶음을 복구하겠습니까?"))
        return;
    // Searching again drops the restored bundle from the list and closes it.
    m_corrector->restoreBundle(m_open.xbun);
    Dialogs::current().message("한 묶음의 복구가 완료되었습니다.");
    xsel->setCurrentIndex(0);
    SearchBundlesToEdit();
}

void Tck_select::RestoreAttachment()
{
    const int row = ygrid->selectedRow();
    if (!documentOpen() || !m_attachments.contains(row))
        return;
    if (!ask("선택한 첨부 서류를 복구하겠습니까?"))
        return;
    const QString restored = m_corrector->restoreAttachment(m_attachments.at(row));
    Dialogs::current().message(restoredText(restored));
    ReloadAttachmentGrid();
    RefreshCountCaptions();
    // The viewer is cleared, since the image shown may be the file just moved out.
    m_viewer->ClearViewer();
}

void Tck_select::RestoreBundlesOfVolume()
{
    if (batxno->text() == "0")
        return;
    if (!ask("입력한 권번호를 일괄 복구하겠습니까?"))
        return;
    // The corrector reports percentages, which go straight into the 0..100 bar.
    m_corrector->restoreVolume(batxno->text().toInt(), [this](int percent) { suiProgressBar1->setValue(percent); });
    Dialogs::current().message("한 권의 일괄복구가 완료되었습니다.");
}

void Tck_select::SearchIndexSheets()
{
    if (refused(indexSearchCheck(idxno->text())))
        return;
    // Row choices are ignored while the index list is being refilled.
    m_indexReady = false;
    m_indexSheets.show(m_corrector->store().indexSheets(idxno->text().toInt()));
    m_indexReady = true;
}

void Tck_select::ShowIndexSheet(int row)
{
    if (!m_indexReady || !m_indexSheets.contains(row))
        return;
    showOtherImage(m_corrector->store().indexSheetFile(m_indexSheets.at(row)), 60, ZoomAfter::Kept);
}

void Tck_select::RestoreIndexSheet()
{
    const int row = igrid->selectedRow();
    if (!m_indexSheets.contains(row))
        return;
    if (!ask("선택한 색인표를 복구하겠습니까?"))
        return;
    const QString restored = m_corrector->restoreIndexSheet(m_indexSheets.at(row));
    Dialogs::current().message(restoredText(restored));
    // The list is read again so that the restored index sheet disappears from it.
    m_viewer->ClearViewer();
    SearchIndexSheets();
}
