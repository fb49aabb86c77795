#include "drawings/ui/drawing_insertu.h"

#include "drawings/drawingentry.h"
#include "drawings/lotmarkers.h"
#include "drawings/ui/regionpicker.h"
#include "land_registers/cardentry.h"
#include "platform/inifile.h"
#include "shell/dberror.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/mainu.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerhost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DrawingRecords;

namespace {

// Drawings add the marker columns xp, yp; the hidden region code is always the last column.
enum LotColumn { Township, Village, Gubun, Main, Sub, Category, Xp, Yp };
enum AttachmentColumn { KindText, Folder, FileName, KindIndex };
const QString kLand = "토지";
const QString kForest = "임야";
const QString kBadFile = "올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!";
const QString kFilter = "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp;|JPEG Image File (*.jpg)|*.jpg|"
                        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp";

QString iniPath()
{
    const Tmain* main = Tmain::instance();
    return main ? main->state().IniFileName : QString();
}

QLineEdit* digitsEdit(const QString& name, int length, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(length);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

QLineEdit* readOnlyEdit(const QString& name, const QString& caption, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAccessibleName(caption);
    return e;
}

QComboBox* listBox(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

void addRow(QFormLayout* form, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    form->addRow(label, field);
}

QStringList namesOf(const QString& table)
{
    SharedQuery& q = Tmodule::instance()->TempQuery;
    q.setSql({"select * from " + table + " order by xcode"});
    q.open();
    QStringList names;
    for (; !q.eof(); q.next())
        names << q.text("xname");
    return names;
}

void addGridRow(CodeGrid* grid, const QStringList& cells)
{
    const int row = grid->rowCount() - 1;
    grid->insertRow(row);
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setBackground(CodeGrid::lightRow());
        grid->setItem(row, c, item);
    }
}

void setCell(CodeGrid* grid, int row, int column, const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setBackground(CodeGrid::lightRow());
    grid->setItem(row, column, item);
}

void emptyGrid(CodeGrid* grid)
{
    while (grid->hasData())
        grid->removeRow(0);
}

} // namespace

DrawingInsert::DrawingInsert(DrawingKind kind, QWidget* parent)
    : ChildWindow(kind == DrawingKind::Ck ? "ck_insert" : "mz_insert",
                  kind == DrawingKind::Ck ? "측량결과도 등록" : "면적측정부 등록", "3_14", parent),
      m_kind(kind)
{
    IniFile ini(iniPath());
    Settings settings(ini);
    const DocKind doc = isCk() ? DocKind::Ck : DocKind::Mz;
    m_sourceFolder = settings.openDir(doc);
    m_archiveRoot = settings.saveDir(doc);
    m_previewDialog = settings.view(doc);
    buildWindow();
    if (dminsck)
        dminsck->setChecked(settings.ckDmins());
    if (!isCk())
        mdate->setText(QString::number(QDate::currentDate().year()));
    ResetRegistration();
    guarded([this] {
        m_region->fillTownships();
        mxkind->addItems(namesOf("c_ckkind"));
        zimok->addItems(namesOf("c_zimok"));
        zimok->setCurrentIndex(0);
    });
    addFunctionKeys();
}

void DrawingInsert::addFunctionKeys()
{
    addFunctionKey(Qt::Key_F1, [this] { xjuso3->setText(CardEntry::incremented(xjuso3->text())); });
    addFunctionKey(Qt::Key_F2, [this] { xjuso3->setText(DrawingEntry::decremented(xjuso3->text())); });
    addFunctionKey(Qt::Key_F3, [this] { xjuso4->clear(); });
    addFunctionKey(Qt::Key_F5, [this] { xjuso4->setText(CardEntry::incremented(xjuso4->text())); });
    addFunctionKey(Qt::Key_F6, [this] { AddLotToList(); });
    if (isCk()) {
        addFunctionKey(Qt::Key_F7, [this] { StartLotMarker(); });
        addFunctionKey(Qt::Key_F8, [this] { ApplyLotMarker(); });
    }
    addFunctionKey(Qt::Key_F9, [this] { xjuso4->setText(DrawingEntry::decremented(xjuso4->text())); });
    for (int key : {Qt::Key_F10, Qt::Key_F11})
        addFunctionKey(key, [this, key] { m_viewer->HandleFunctionKey(key); });
}

void DrawingInsert::buildWindow()
{
    resize(1280, 900);
    m_viewer = new ImageViewerPane(viewerHostConfig(isCk() ? ViewerHost::Tck_insert : ViewerHost::Tmz_insert), this);
    connect(m_viewer, &ImageViewerPane::toolCancelled, this, [this] { endPendingMarker(); });

    sel = new QTabWidget(this);
    sel->setObjectName("sel");
    sel->addTab(buildFrontTab(), "앞면");
    if (isCk()) {
        sel->addTab(buildAttachmentTab(), "뒷면, 첨부서류");
        sel->addTab(buildIndexTab(), "색인표");
    }

    m_runPanel = new QGroupBox("실행", this);
    m_runPanel->setObjectName("Panel_run");
    auto* registerButton = button("suiButton1", "등록", m_runPanel);
    auto* restart = button("suiButton2", "신규", m_runPanel);
    auto* closeButton = button("suiButton3", "닫기", m_runPanel);
    connect(registerButton, &QPushButton::clicked, this, guard([this] { RegisterBundle(); }));
    connect(restart, &QPushButton::clicked, this, guard([this] { suiButton2Click(); }));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* runRow = new QHBoxLayout(m_runPanel);
    runRow->addWidget(registerButton);
    runRow->addWidget(restart);
    runRow->addWidget(closeButton);
    connect(sel, &QTabWidget::currentChanged, this, [this](int page) { m_runPanel->setVisible(page != 2); });

    auto* right = new QWidget(this);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(sel, 1);
    rightColumn->addWidget(m_runPanel);
    auto* split = new QSplitter(this);
    split->addWidget(m_viewer);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

QWidget* DrawingInsert::buildFrontTab()
{
    auto* page = new QWidget(this);
    auto* pick = button("suiButton7", "도면선택", page);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickDrawingFile(); }));
    pathname = readOnlyEdit("pathname", "폴더", page);
    imgname = readOnlyEdit("imgname", "파일 이름", page);

    xsel = new QTabWidget(page);
    xsel->setObjectName("xsel");
    auto* info = new QWidget(xsel);
    auto* infoForm = new QFormLayout(info);
    mdate = digitsEdit("mdate", 4, info);
    mxkind = listBox("mxkind", info);
    mdoho = digitsEdit("mdoho", 3, info);
    mscale = listBox("mscale", info);
    for (int i = 0; i < 8; ++i)
        mscale->addItem(P8_Lib::ScaleText(i));
    addRow(infoForm, "연도 :", mdate);
    addRow(infoForm, "종목 :", mxkind);
    addRow(infoForm, "도호 :", mdoho);
    addRow(infoForm, "축척 :", mscale);
    xsel->addTab(info, "도면정보");
    remark = new QLineEdit(xsel);
    remark->setObjectName("remark");
    remark->setValidator(new ByteLimitValidator(100, remark));
    remark->setAccessibleName("비고");
    if (isCk()) {
        mxno = digitsEdit("mxno", 3, info);
        addRow(infoForm, "권번 :", mxno);
        const char* names[8] = {"mltx", "mlty", "mrtx", "mrty", "mrbx", "mrby", "mlbx", "mlby"};
        for (const char* n : names)
            m_corners << digitsEdit(n, 7, xsel);
        auto* top = new QWidget(xsel);
        auto* topForm = new QFormLayout(top);
        addRow(topForm, "좌 X좌표 :", m_corners[0]);
        addRow(topForm, "좌 Y좌표 :", m_corners[1]);
        addRow(topForm, "우 X좌표 :", m_corners[2]);
        addRow(topForm, "우 Y좌표 :", m_corners[3]);
        xsel->addTab(top, "상단좌표");
        auto* bottom = new QWidget(xsel);
        auto* bottomForm = new QFormLayout(bottom);
        addRow(bottomForm, "좌 X좌표 :", m_corners[6]);
        addRow(bottomForm, "좌 Y좌표 :", m_corners[7]);
        addRow(bottomForm, "우 X좌표 :", m_corners[4]);
        addRow(bottomForm, "우 Y좌표 :", m_corners[5]);
        xsel->addTab(bottom, "하단좌표");
    }
    xsel->addTab(remark, "비고");
    if (isCk()) {
        auto* setup = new QWidget(xsel);
        auto* setupForm = new QFormLayout(setup);
        dminsck = new QCheckBox(" 도면정보 자동입력", setup);
        dminsck->setObjectName("dminsck");
        setupForm->addRow(dminsck);
        xdtgu = listBox("xdtgu", setup);
        xdtgu->addItems(DrawingEntry::eraNames());
        xdt = digitsEdit("xdt", 4, setup);
        auto* convert = button("suiButton12", "입력", setup);
        connect(convert, &QPushButton::clicked, this, guard([this] { ConvertEraYear(); }));
        addRow(setupForm, "연호 :", xdtgu);
        addRow(setupForm, "연도 :", xdt);
        setupForm->addRow(convert);
        xsel->addTab(setup, "환경설정");
    }
    connect(xsel, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 0)
            EnterOrder::focusField(mdate, true);
        else if (isCk() && tab == 1)
            EnterOrder::focusField(m_corners[0], true);
        else if (isCk() && tab == 2)
            EnterOrder::focusField(m_corners[6], true);
        else if (xsel->widget(tab) == remark)
            remark->setFocus();
    });

    // The lot entry.
    auto* entry = new QGroupBox("지번 입력", page);
    auto* entryForm = new QFormLayout(entry);
    m_region = new RegionPicker(this, "xjuso1", "xjuso2");
    auto* regionRow = new QHBoxLayout;
    regionRow->addWidget(m_region->township());
    regionRow->addWidget(m_region->village());
    auto* regionLabel = new QLabel("주소 :", entry);
    regionLabel->setBuddy(m_region->township());
    entryForm->addRow(regionLabel, regionRow);
    san = new QCheckBox("산", entry);
    san->setObjectName("san");
    xjuso3 = digitsEdit("xjuso3", 4, entry);
    xjuso3->setValidator(nullptr);   // typed freely: the check says what is wrong
    xjuso4 = new QLineEdit(entry);
    xjuso4->setObjectName("xjuso4");
    xjuso4->setMaxLength(4);
    xjuso4->setAccessibleName("부번");
    auto* lotRow = new QHBoxLayout;
    lotRow->addWidget(san);
    lotRow->addWidget(xjuso3);
    lotRow->addWidget(new QLabel("-", entry));
    lotRow->addWidget(xjuso4);
    auto* lotLabel = new QLabel("지번 :", entry);
    lotLabel->setBuddy(xjuso3);
    entryForm->addRow(lotLabel, lotRow);
    m_region->setNextField(xjuso3);
    zimok = listBox("zimok", entry);
    addRow(entryForm, "지목 :", zimok);
    auto* add = button("suiButton4", "추가", entry);
    auto* remove = button("suiButton5", "취소", entry);
    connect(add, &QPushButton::clicked, this, guard([this] { AddLotToList(); }));
    connect(remove, &QPushButton::clicked, this, guard([this] { RemoveLotFromList(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    if (isCk()) {
        auto* start = button("suiButton6", "마커", entry);
        auto* apply = button("suiButton16", "적용", entry);
        connect(start, &QPushButton::clicked, this, guard([this] { StartLotMarker(); }));
        connect(apply, &QPushButton::clicked, this, guard([this] { ApplyLotMarker(); }));
        buttons->addWidget(start);
        buttons->addWidget(apply);
        vx = readOnlyEdit("vx", "마커 X", entry);
        vy = readOnlyEdit("vy", "마커 Y", entry);
        auto* markerRow = new QHBoxLayout;
        markerRow->addWidget(vx);
        markerRow->addWidget(vy);
        entryForm->addRow(new QLabel("마커 좌표 :", entry), markerRow);
    }
    entryForm->addRow(buttons);
    connect(zimok, &QComboBox::activated, this, [add] { add->setFocus(); });

    QStringList headings = {"구읍면", "동리", "구분", "본번", "부번", isCk() ? "목" : "지목"};
    if (isCk())
        headings << "xp" << "yp";
    headings << "xcode";
    jusogrid = new CodeGrid("jusogrid", "지번 목록", headings, page);
    jusogrid->setColumnHidden(headings.size() - 1, true);
    connect(jusogrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { jusogridClick(row); }); });

    m_enter = new EnterOrder(this);
    if (isCk()) {
        m_enter->add({mdate, mxkind, mdoho, mscale, mxno});
        m_enter->add({m_corners[0], m_corners[1], m_corners[2], m_corners[3]});
        m_enter->add({m_corners[6], m_corners[7], m_corners[4], m_corners[5]});
        m_enter->add({xjuso3, xjuso4, add});
        m_enter->add({xdtgu, xdt});
    } else {
        m_enter->add({mdate, mxkind, mdoho, mscale});
        m_enter->add({xjuso3, xjuso4, zimok});
    }
    m_enter->add({zimok, add});

    auto* column = new QVBoxLayout(page);
    column->addWidget(pick);
    column->addWidget(pathname);
    column->addWidget(imgname);
    column->addWidget(xsel);
    column->addWidget(entry);
    column->addWidget(jusogrid, 1);
    if (isCk()) {
        auto* legend = new QLabel(" F1 : 본번 증가\n F2 : 본번 감소\n F3 : 부번 삭제\n F5 : 부번 증가\n F6 : 지번 추가\n"
                                  " F7 : 마커 시작\n F8 : 마커 적용\n F9 : 부번 감소\n F10 : 뷰어 확대\n"
                                  " F11 : 뷰어 축소\n F12 : 도움말",
                                  page);
        legend->setObjectName("suiMemo1");
        column->addWidget(legend);
    }
    return page;
}

QWidget* DrawingInsert::buildAttachmentTab()
{
    auto* page = new QWidget(this);
    auto* pick = button("suiButton11", "도면선택", page);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickAttachmentFile(); }));
    pathname2 = readOnlyEdit("pathname2", "폴더", page);
    imgname2 = readOnlyEdit("imgname2", "파일 이름", page);
    kindbox = listBox("kindbox", page);
    for (int k = 0; k < 3; ++k)
        kindbox->addItem(attachmentKindText(k));
    kindbox->setAccessibleName("서류 종류");
    suiButton15 = button("suiButton15", "추가", page);
    auto* remove = button("suiButton10", "취소", page);
    connect(suiButton15, &QPushButton::clicked, this, guard([this] { AddAttachmentToList(); }));
    connect(remove, &QPushButton::clicked, this, guard([this] { RemoveAttachmentFromList(); }));
    xgrid = new CodeGrid("xgrid", "첨부 목록", {"서류 종류", "경로", "파일명", "ckdoc"}, page);
    xgrid->setColumnHidden(KindIndex, true);
    connect(xgrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { xgridClick(row); }); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kindbox);
    buttons->addWidget(suiButton15);
    buttons->addWidget(remove);
    auto* column = new QVBoxLayout(page);
    column->addWidget(pick);
    column->addWidget(pathname2);
    column->addWidget(imgname2);
    column->addLayout(buttons);
    column->addWidget(xgrid, 1);
    return page;
}

QWidget* DrawingInsert::buildIndexTab()
{
    auto* page = new QWidget(this);
    auto* pick = button("suiButton17", "도면선택", page);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickIndexSheetFile(); }));
    pathname3 = readOnlyEdit("pathname3", "폴더", page);
    imgname3 = readOnlyEdit("imgname3", "파일 이름", page);
    idxno = digitsEdit("idxno", 3, page);
    idxno->setText("0");
    auto* reg = button("suiButton18", "등록", page);
    connect(reg, &QPushButton::clicked, this, guard([this] { RegisterIndexSheet(); }));
    auto* form = new QFormLayout;
    addRow(form, "권번 :", idxno);
    m_enter->add({idxno, reg});
    auto* column = new QVBoxLayout(page);
    column->addWidget(pick);
    column->addWidget(pathname3);
    column->addWidget(imgname3);
    column->addLayout(form);
    column->addWidget(reg);
    column->addStretch(1);
    return page;
}

void DrawingInsert::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    guarded([this] {
        m_region->townshipChosen();
        part<QPushButton>("suiButton7")->setFocus();
    });
}

void DrawingInsert::closeEvent(QCloseEvent* event)
{
    guarded([this] {
        IniFile ini(iniPath());
        Settings settings(ini);
        if (!m_lastPickedFolder.isEmpty())
            settings.setOpenDir(isCk() ? DocKind::Ck : DocKind::Mz, m_lastPickedFolder);
        if (isCk())
            settings.setCkDmins(dminsck->isChecked());
    });
    ChildWindow::closeEvent(event);
}

void DrawingInsert::refuse(const Refusal& r)
{
    Dialogs::current().message(r.message);
    EnterOrder::focusField(findChild<QWidget*>(r.field), r.selectText);
}

QString DrawingInsert::pickFile()
{
    const QString start = QFileInfo(m_sourceFolder).isDir() ? m_sourceFolder : QDir::rootPath();
    const QString file = Dialogs::current().openFile("등록할 측량 결과도 선택", start, kFilter);
    if (!file.isEmpty())
        m_lastPickedFolder = QFileInfo(file).absolutePath() + '/';
    return file;
}

// Shows a picked or listed file; a file that is no picture leaves the message and false.
bool DrawingInsert::showPicked(const QString& file)
{
    m_viewer->ShowWaitPicture();
    try {
        m_viewer->ShowFile(file);
    } catch (const AppError&) {
        Dialogs::current().message(kBadFile);
        return false;
    }
    return true;
}

void DrawingInsert::PickDrawingFile()
{
    const bool listed = jusogrid->hasData() || (xgrid && xgrid->hasData());
    const bool rowsListed = isCk() ? listed : jusogrid->hasData();
    if (const CheckResult r = DrawingEntry::pickDrawingCheck(rowsListed)) {
        refuse(*r);
        return;
    }
    xsel->setCurrentIndex(0);
    const QString file = pickFile();
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    pathname->setText(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    imgname->setText(info.fileName());
    if (!showPicked(file))
        return;
    if (isCk() && dminsck->isChecked()) {
        mdate->setText(DrawingEntry::ParseStandbyFileName(info.fileName(), DrawingEntry::NamePart::Year));
        mxno->setText(DrawingEntry::ParseStandbyFileName(info.fileName(), DrawingEntry::NamePart::Volume));
    }
    EnterOrder::focusField(mdate, true);
}

bool DrawingInsert::IsLotListed() const
{
    const QString entered =
        DrawingEntry::lotListKey(m_region->townshipText(), m_region->villageText(), san->isChecked() ? kForest : kLand,
                                 xjuso3->text(), xjuso4->text(), zimok->currentText());
    for (int r = 0; r < jusogrid->dataRowCount(); ++r)
        if (DrawingEntry::lotListKey(jusogrid->cell(r, Township), jusogrid->cell(r, Village), jusogrid->cell(r, Gubun),
                                     jusogrid->cell(r, Main), jusogrid->cell(r, Sub), jusogrid->cell(r, Category))
            == entered)
            return true;
    return false;
}

void DrawingInsert::AddLotToList()
{
    const bool picked = !imgname->text().isEmpty();
    if (const CheckResult r = DrawingEntry::addLotCheck(picked, m_region->villageText(), xjuso3->text(),
                                                        xjuso4->text(), picked && IsLotListed())) {
        refuse(*r);
        return;
    }
    QStringList cells = {m_region->townshipText(), m_region->villageText(), san->isChecked() ? kForest : kLand,
                         xjuso3->text(), xjuso4->text(), zimok->currentText()};
    if (isCk())
        cells << QString() << QString();
    cells << m_region->regionCode();
    addGridRow(jusogrid, cells);
    jusogrid->selectRow(jusogrid->dataRowCount() - 1);
    EnterOrder::focusField(xjuso3, true);
}

int DrawingInsert::selectedLotRow() const
{
    return jusogrid->selectedRow();
}

void DrawingInsert::RemoveLotFromList()
{
    const int row = selectedLotRow();
    if (row < 0)
        return;
    if (m_markerPending) {
        m_viewer->CancelTool();
        return;
    }
    if (!Dialogs::current().question("지번을 취소하겠습니까?", "확인"))
        return;
    if (isCk() && !jusogrid->cell(row, Xp).isEmpty()) {
        PositionedLayer* layer = m_viewer->CreateCenteredLayer();
        layer->setPainter(LotMarkers::strikeThroughPainter(
            QPoint(jusogrid->cell(row, Xp).toInt(), jusogrid->cell(row, Yp).toInt()),
            jusogrid->cell(row, Gubun) != kLand));
        m_viewer->SelectLayer(layer);
        m_viewer->FlattenLayers();
    }
    jusogrid->removeRow(row);
    if (jusogrid->hasData())
        jusogrid->selectRow(jusogrid->dataRowCount() - 1);
}

QString DrawingInsert::pendingLabel() const
{
    const int row = selectedLotRow();
    if (row < 0)
        return QString();
    return LotMarkers::lotLabel(jusogrid->cell(row, Township), jusogrid->cell(row, Village),
                                jusogrid->cell(row, Gubun) == kForest,
                                LotMarkers::lotText(jusogrid->cell(row, Main), jusogrid->cell(row, Sub),
                                                    jusogrid->cell(row, Category)));
}

void DrawingInsert::StartLotMarker()
{
    const int row = selectedLotRow();
    if (imgname->text().isEmpty() || m_markerPending || m_attachmentShown || row < 0
        || !jusogrid->cell(row, Xp).isEmpty())
        return;
    m_viewer->PanMode = 0;
    m_markerPending = true;
    PositionedLayer* layer = m_viewer->CreateCenteredLayer();
    layer->setLocation(LotMarkers::markerLocation(layer->location().center()));
    const QString label = pendingLabel();
    layer->setPainter(LotMarkers::pendingLotMarkerPainter([label] { return label; }, [this](int x, int y) {
        vx->setText(QString::number(x));
        vy->setText(QString::number(y));
    }));
    m_viewer->SelectLayer(layer);
}

void DrawingInsert::ApplyLotMarker()
{
    const int row = selectedLotRow();
    if (vx->text().isEmpty() || vy->text().isEmpty() || !m_markerPending || row < 0
        || !jusogrid->cell(row, Xp).isEmpty())
        return;
    m_viewer->FlattenLayers();   // burns the marker in and leaves its image-pixel centre in vx, vy
    setCell(jusogrid, row, Xp, vx->text());
    setCell(jusogrid, row, Yp, vy->text());
    vx->clear();
    vy->clear();
    m_markerPending = false;
    if (row + 1 < jusogrid->dataRowCount())
        jusogrid->selectRow(row + 1);
}

void DrawingInsert::endPendingMarker()
{
    if (!m_markerPending)
        return;
    vx->clear();
    vy->clear();
    m_markerPending = false;
}

bool DrawingInsert::HasUnmarkedLot() const
{
    for (int r = 0; r < jusogrid->dataRowCount(); ++r)
        if (jusogrid->cell(r, Xp).isEmpty())
            return true;
    return false;
}

void DrawingInsert::showFrontAgain()
{
    if (!m_attachmentShown)
        return;
    showPicked(pathname->text() + imgname->text());
    pathname2->clear();
    imgname2->clear();
    m_attachmentShown = false;
}

void DrawingInsert::jusogridClick(int row)
{
    if (!isCk())
        return;
    showFrontAgain();
    if (!jusogrid->cell(row, Xp).isEmpty())
    {
        const QPointF target(jusogrid->cell(row, Xp).toInt(), jusogrid->cell(row, Yp).toInt());
        const QPointF shift = (target - m_viewer->view()->viewportCenterInImage()) * m_viewer->scale();
        m_viewer->view()->scrollBy(qRound(shift.x()), qRound(shift.y()));
    }
}

void DrawingInsert::xgridClick(int row)
{
    if (showPicked(xgrid->cell(row, Folder) + xgrid->cell(row, FileName)))
        m_attachmentShown = true;
}

void DrawingInsert::PickAttachmentFile()
{
    if (const CheckResult r = DrawingEntry::pickAttachmentCheck(jusogrid->hasData())) {
        refuse(*r);
        return;
    }
    const QString file = pickFile();
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    pathname2->setText(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    imgname2->setText(info.fileName());
    if (!showPicked(file))
        return;
    suiButton15->setEnabled(true);
    m_attachmentShown = true;
}

void DrawingInsert::AddAttachmentToList()
{
    if (imgname2->text().isEmpty())
        return;
    const QString file = pathname2->text() + imgname2->text();
    bool listed = file == pathname->text() + imgname->text();
    for (int r = 0; r < xgrid->dataRowCount() && !listed; ++r)
        listed = xgrid->cell(r, Folder) + xgrid->cell(r, FileName) == file;
    if (listed) {
        Dialogs::current().message("이미 추가한 도면입니다! 확인하십시오.");
        pathname2->clear();
        imgname2->clear();
        part<QPushButton>("suiButton11")->setFocus();
        return;
    }
    addGridRow(xgrid, {kindbox->currentText(), pathname2->text(), imgname2->text(),
                       QString::number(kindbox->currentIndex())});
    xgrid->selectRow(xgrid->dataRowCount() - 1);
    suiButton15->setEnabled(false);
    pathname2->clear();
    imgname2->clear();
}

void DrawingInsert::RemoveAttachmentFromList()
{
    const int row = xgrid->selectedRow();
    if (row < 0 || !Dialogs::current().question("추가한 첨부 서류를 취소하겠습니까?", "확인"))
        return;
    xgrid->removeRow(row);
    if (xgrid->hasData())
        xgrid->selectRow(xgrid->dataRowCount() - 1);
}

void DrawingInsert::ConvertEraYear()
{
    if (xdt->text().isEmpty())
        xdt->setText("0");
    mdate->setText(QString::number(DrawingEntry::ConvertEraYear(xdtgu->currentIndex(), xdt->text().toInt())));
    xsel->setCurrentIndex(0);
    mdate->setFocus();
}

void DrawingInsert::RegisterBundle()
{
    sel->setCurrentIndex(0);
    Tmodule& module = *Tmodule::instance();
    DrawingEntry::Bundle b;
    b.filePicked = !imgname->text().isEmpty();
    b.lotCount = jusogrid->dataRowCount();
    b.year = mdate->text();
    b.unmarkedLot = isCk() && HasUnmarkedLot();
    b.kindCode = P8_Lib::CkKindCode(module, mxkind->currentText());
    QList<Lot> lots;
    for (int r = 0; r < jusogrid->dataRowCount(); ++r) {
        Lot lot{jusogrid->cell(r, jusogrid->columnCount() - 1), jusogrid->cell(r, Gubun) != kLand, jusogrid->cell(r, Main),
                jusogrid->cell(r, Sub), P8_Lib::ZimokCodeOfName(module, jusogrid->cell(r, Category))};
        if (isCk()) {
            lot.xv = jusogrid->cell(r, Xp).toInt();
            lot.yv = jusogrid->cell(r, Yp).toInt();
        }
        b.unknownCategory = b.unknownCategory || lot.zimok == "00";
        lots << lot;
    }
    const int thisYear = QDate::currentDate().year();
    const CheckResult refused =
        isCk() ? DrawingEntry::registerDrawingCheck(b, thisYear) : DrawingEntry::registerBookCheck(b, thisYear);
    if (refused) {
        refuse(*refused);
        return;
    }
    const QString question = isCk() ? "측량결과도 한 묶음을 등록합니다. 등록하겠습니까?"
                                    : "입력한 면적측정부를 등록합니다. 등록하겠습니까?";
    if (!Dialogs::current().question(question, "확인"))
        return;

    Record record;
    record.xdate = mdate->text();
    record.xkind = b.kindCode;
    record.xscale = mscale->currentIndex();
    record.doho = mdoho->text();
    record.remark = remark->text();
    QList<AttachmentSource> attachments;
    int member = 0;
    if (isCk()) {
        record.xno = mxno->text().toInt();
        for (int i = 0; i < 8; ++i)
            record.corners[i] = m_corners[i]->text();
        for (int r = 0; r < xgrid->dataRowCount(); ++r)
            attachments << AttachmentSource{xgrid->cell(r, KindIndex).toInt(),
                                            xgrid->cell(r, Folder) + xgrid->cell(r, FileName)};
        member = Tmain::instance() ? Tmain::instance()->state().LoginCode : 0;
    } else {
        member = P8_Lib::MemberCodeOfId(module, Tmain::instance() ? Tmain::instance()->state().LoginId : QString());
    }
    Store(module, m_kind, m_archiveRoot)
        .registerBundle(record, lots, pathname->text() + imgname->text(), attachments, member);
    Dialogs::current().message("등록이 완료되었습니다.");
    if (isCk())
        ResetAfterRegistration();
    else
        clearEntry();
    part<QPushButton>("suiButton7")->setFocus();
}

void DrawingInsert::suiButton2Click()
{
    ResetRegistration();
    part<QPushButton>("suiButton7")->setFocus();
}

// What every reset empties: the pick, the viewer, the lot entry and the lists.
void DrawingInsert::clearEntry()
{
    m_viewer->CancelTool();
    m_viewer->PanMode = 1;
    m_markerPending = false;
    m_attachmentShown = false;
    pathname->clear();
    imgname->clear();
    if (!m_viewer->isEmpty())
        m_viewer->ClearViewer();
    xjuso3->clear();
    xjuso4->clear();
    remark->clear();
    emptyGrid(jusogrid);
    if (isCk()) {
        vx->clear();
        vy->clear();
        for (QLineEdit* c : m_corners)
            c->setText("0");
        pathname2->clear();
        imgname2->clear();
        emptyGrid(xgrid);
        kindbox->setCurrentIndex(0);
        suiButton15->setEnabled(false);
        sel->setCurrentIndex(0);
    } else {
        mdoho->setText("0");
    }
    xsel->setCurrentIndex(0);
}

void DrawingInsert::ResetRegistration()
{
    clearEntry();
    if (isCk()) {
        mdate->setText("0");
        mdoho->setText("0");
        mxno->setText("0");
        mscale->setCurrentIndex(0);
    }
}

void DrawingInsert::ResetAfterRegistration()
{
    clearEntry();
}

void DrawingInsert::PickIndexSheetFile()
{
    const QString file = pickFile();
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    pathname3->setText(QDir::toNativeSeparators(info.absolutePath()) + QDir::separator());
    imgname3->setText(info.fileName());
    if (showPicked(file))
        EnterOrder::focusField(idxno, true);
}

void DrawingInsert::RegisterIndexSheet()
{
    if (const CheckResult r = DrawingEntry::indexSheetCheck(!imgname3->text().isEmpty(), idxno->text())) {
        refuse(*r);
        return;
    }
    if (!Dialogs::current().question("측량결과도 색인표를 등록합니다. 등록하겠습니까?", "확인"))
        return;
    const int member = Tmain::instance() ? Tmain::instance()->state().LoginCode : 0;
    Store(*Tmodule::instance(), m_kind, m_archiveRoot)
        .registerIndexSheet(idxno->text().toInt(), pathname3->text() + imgname3->text(), member);
    Dialogs::current().message("등록이 완료되었습니다.");
    pathname3->clear();
    imgname3->clear();
    idxno->setText("0");
    m_viewer->ClearViewer();
    part<QPushButton>("suiButton17")->setFocus();
}
