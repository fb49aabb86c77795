#include "drawings/ui/drawing_insertu.h"

#include "drawings/drawingentry.h"
#include "drawings/ui/attachmentlistpanel.h"
#include "drawings/ui/indexsheetentrypanel.h"
#include "drawings/ui/lotmarkerpanel.h"
#include "drawings/ui/pageloading.h"
#include "lots/ui/regionpicker.h"
#include "shell/p8_lib.h"
#include "shell/textwidth.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/verticalscroll.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/ui/viewformoutput.h"
#include "viewer/viewerhost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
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

// The form of the registration windows: the components by the names the handlers and tests use.

using namespace DrawingRecords;

namespace {

QLineEdit* digitsEdit(const QString& name, int length, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(length);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

QComboBox* listBox(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

using FormKit::button;

// Enter leaves the year only when it is a usable year; installed after the Enter order, it is asked first.
class YearEnterGuard : public QObject {
public:
    explicit YearEnterGuard(QLineEdit* year) : QObject(year), m_year(year) { year->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_year || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return (key == Qt::Key_Return || key == Qt::Key_Enter)
               && !DrawingEntry::isGoodYear(m_year->text(), QDate::currentDate().year());
    }

private:
    QLineEdit* m_year;
};

} // namespace

void DrawingInsert::buildWindow()
{
    resize(1280, 900);
    m_viewer = new ImageViewerPane(viewerHostConfig(m_desc.insertHost), this);
    m_output = new ViewFormOutput(this, m_viewer, ViewFormOutput::Config{});
    connect(m_viewer, &ImageViewerPane::capturePrintRequested, this, guard([this] { CapturePrint(); }));

    sel = new QTabWidget(this);
    sel->setObjectName("sel");
    // The lot entry is dense: on a short screen it scrolls, and the run panel stays in sight below.
    sel->addTab(new VerticalScroll(buildFrontTab(), sel), "앞면");
    if (m_desc.has(DrawingPanel::Attachments)) {
        m_attachments = new AttachmentListPanel(sel);
        m_attachments->pickFile = [this] { return pickFile(); };
        m_attachments->showFile = [this](const QString& file, bool listed) {
            return listed ? showPicked(file, ZoomAfter::HundredPercent, 60) : showPicked(file, ZoomAfter::Kept);
        };
        m_attachments->lotsListed = [this] { return !m_lots.isEmpty(); };
        m_attachments->pickedDrawing = [this] { return m_pickedDrawing; };
        m_attachments->attachmentShown = [this] { m_attachmentShown = true; };
        sel->addTab(m_attachments, "뒷면, 첨부서류");
    }
    if (m_desc.has(DrawingPanel::IndexSheets)) {
        m_indexSheets = new IndexSheetEntryPanel(module(), m_desc, m_archiveRoot, m_viewer, sel);
        m_indexSheets->pickFile = [this] { return pickFile(); };
        m_indexSheets->showPicked = [this](const QString& file) { return showPicked(file, ZoomAfter::Kept); };
        sel->addTab(m_indexSheets, "색인표");
    }

    m_runPanel = new QGroupBox("실행", this);
    m_runPanel->setObjectName("Panel_run");
    auto* registerButton = button("suiButton1", "등록", m_runPanel);
    auto* restart = button("suiButton2", "신규", m_runPanel);
    auto* closeButton = FormKit::closeButton("closeButton", this, m_runPanel);
    connect(registerButton, &QPushButton::clicked, this, guard([this] { RegisterBundle(); }));
    connect(restart, &QPushButton::clicked, this, guard([this] { suiButton2Click(); }));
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
    rightColumn->addLayout(buildPrintRow());
    auto* split = new QSplitter(this);
    split->addWidget(m_desc.has(DrawingPanel::Markers) ? PageLoading::viewWithBar(m_viewer, ImgBar, this) : m_viewer);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
}

// "출력": the drawing window prints the captured view while " 캡쳐출력" is ticked, otherwise the page.
QLayout* DrawingInsert::buildPrintRow()
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    if (m_desc.has(DrawingPanel::Markers)) {
        capck = new QCheckBox(" 캡쳐출력", this);
        capck->setObjectName("capck");
        row->addWidget(capck);
    }
    auto* print = button("suiButton3", "출력", this);
    connect(print, &QPushButton::clicked, this, guard([this] { CapturePrint(); }));
    row->addWidget(print);
    return row;
}

QWidget* DrawingInsert::buildFrontTab()
{
    auto* page = new QWidget(this);
    auto* pick = button("suiButton7", "도면선택", page);
    connect(pick, &QPushButton::clicked, this, guard([this] { PickDrawingFile(); }));
    pathname = FormKit::shownText("pathname", "폴더", page);
    imgname = FormKit::shownText("imgname", "파일 이름", page);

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
    FormKit::addCaptionedRow(infoForm, "연도 :", mdate);
    FormKit::addCaptionedRow(infoForm, "종목 :", mxkind);
    FormKit::addCaptionedRow(infoForm, "도호 :", mdoho);
    FormKit::addCaptionedRow(infoForm, "축척 :", mscale);
    xsel->addTab(info, "도면정보");
    remark = FormKit::byteLimitedEdit("remark", 100, xsel);
    remark->setAccessibleName("비고");
    if (m_desc.has(DrawingPanel::VolumeNumber)) {
        mxno = digitsEdit("mxno", 3, info);
        FormKit::addCaptionedRow(infoForm, "권번 :", mxno);
    }
    if (m_desc.has(DrawingPanel::Corners)) {
        const char* names[8] = {"mltx", "mlty", "mrtx", "mrty", "mrbx", "mrby", "mlbx", "mlby"};
        for (const char* n : names)
            m_corners << digitsEdit(n, 7, xsel);
        auto* top = new QWidget(xsel);
        auto* topForm = new QFormLayout(top);
        FormKit::addCaptionedRow(topForm, "좌 X좌표 :", m_corners[0]);
        FormKit::addCaptionedRow(topForm, "좌 Y좌표 :", m_corners[1]);
        FormKit::addCaptionedRow(topForm, "우 X좌표 :", m_corners[2]);
        FormKit::addCaptionedRow(topForm, "우 Y좌표 :", m_corners[3]);
        xsel->addTab(top, "상단좌표");
        auto* bottom = new QWidget(xsel);
        auto* bottomForm = new QFormLayout(bottom);
        FormKit::addCaptionedRow(bottomForm, "좌 X좌표 :", m_corners[6]);
        FormKit::addCaptionedRow(bottomForm, "좌 Y좌표 :", m_corners[7]);
        FormKit::addCaptionedRow(bottomForm, "우 X좌표 :", m_corners[4]);
        FormKit::addCaptionedRow(bottomForm, "우 Y좌표 :", m_corners[5]);
        xsel->addTab(bottom, "하단좌표");
    }
    xsel->addTab(remark, "비고");
    // The automatic entry reads the year and the volume number from the picked name.
    if (m_desc.has(DrawingPanel::VolumeNumber)) {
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
        FormKit::addCaptionedRow(setupForm, "연호 :", xdtgu);
        FormKit::addCaptionedRow(setupForm, "연도 :", xdt);
        setupForm->addRow(convert);
        xsel->addTab(setup, "환경설정");
    }
    connect(xsel, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 0)
            EnterOrder::focusField(mdate, true);
        else if (m_desc.has(DrawingPanel::Corners) && tab == 1)
            EnterOrder::focusField(m_corners[0], true);
        else if (m_desc.has(DrawingPanel::Corners) && tab == 2)
            EnterOrder::focusField(m_corners[6], true);
        else if (xsel->widget(tab) == remark)
            remark->setFocus();
    });

    // The lot entry.
    auto* entry = new QGroupBox("지번 입력", page);
    auto* entryForm = new QFormLayout(entry);
    m_region = new RegionPicker(module(), this, "xjuso1", "xjuso2");
    auto* regionRow = new QHBoxLayout;
    regionRow->addWidget(m_region->township());
    regionRow->addWidget(m_region->village());
    auto* regionLabel = FormKit::captionFor("주소 :", m_region->township());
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
    auto* lotLabel = FormKit::captionFor("지번 :", xjuso3);
    entryForm->addRow(lotLabel, lotRow);
    m_region->setNextField(xjuso3);
    zimok = listBox("zimok", entry);
    FormKit::addCaptionedRow(entryForm, "지목 :", zimok);
    auto* add = button("suiButton4", "추가", entry);
    auto* remove = button("suiButton5", "취소", entry);
    connect(add, &QPushButton::clicked, this, guard([this] { AddLotToList(); }));
    connect(remove, &QPushButton::clicked, this, guard([this] { RemoveLotFromList(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    if (m_desc.has(DrawingPanel::Markers)) {
        m_markers = new LotMarkerPanel(m_viewer, {"suiButton6", "suiButton16"}, entry);
        connect(m_markers->startButton(), &QPushButton::clicked, this, guard([this] { StartLotMarker(); }));
        connect(m_markers->applyButton(), &QPushButton::clicked, this, guard([this] { ApplyLotMarker(); }));
        buttons->addWidget(m_markers->startButton());
        buttons->addWidget(m_markers->applyButton());
        entryForm->addRow(new QLabel("마커 좌표 :", entry), FormKit::inRow({m_markers->xBox(), m_markers->yBox()}));
    }
    entryForm->addRow(buttons);
    connect(zimok, &QComboBox::activated, this, [add] { add->setFocus(); });

    QStringList headings = {"구읍면", "동리", "구분", "본번", "부번", m_desc.zimokHeading};
    if (m_markers)
        headings << "xp" << "yp";
    headings << "xcode";
    jusogrid = new CodeGrid("jusogrid", "지번 목록", headings, page);
    jusogrid->setColumnHidden(headings.size() - 1, true);
    connect(jusogrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { jusogridClick(row); }); });
    m_lots = GridRows<ListedLot>(jusogrid, [this](const ListedLot& l) { return lotTexts(l); });

    m_enter = new EnterOrder(this);
    QList<QWidget*> infoOrder = {mdate, mxkind, mdoho, mscale};
    if (mxno)
        infoOrder << mxno;
    m_enter->add(infoOrder);
    if (m_desc.has(DrawingPanel::Corners)) {
        m_enter->add({m_corners[0], m_corners[1], m_corners[2], m_corners[3]});
        m_enter->add({m_corners[6], m_corners[7], m_corners[4], m_corners[5]});
    }
    // Where every lot gets a marker, Enter goes from the sub-number straight to "추가" and the
    // category is picked apart; elsewhere the category follows the numbers.
    if (m_markers)
        m_enter->add({xjuso3, xjuso4, add});
    else
        m_enter->add({xjuso3, xjuso4, zimok, add});
    if (xdtgu)
        m_enter->add({xdtgu, xdt, findChild<QPushButton*>("suiButton12")});
    if (m_markers)
        m_enter->add({zimok, add});
    new YearEnterGuard(mdate);

    auto* column = new QVBoxLayout(page);
    column->addWidget(pick);
    column->addWidget(pathname);
    column->addWidget(imgname);
    column->addWidget(xsel);
    column->addWidget(entry);
    column->addWidget(jusogrid, 1);
    if (m_markers) {
        auto* legend = new QLabel(" F1 : 본번 증가\n F2 : 본번 감소\n F3 : 부번 삭제\n F5 : 부번 증가\n F6 : 지번 추가\n"
                                  " F7 : 마커 시작\n F8 : 마커 적용\n F9 : 부번 감소\n F10 : 뷰어 확대\n"
                                  " F11 : 뷰어 축소\n F12 : 도움말",
                                  page);
        legend->setObjectName("suiMemo1");
        column->addWidget(legend);
    }
    return page;
}
