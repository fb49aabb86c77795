/*
 * Builds and runs the front page of the registration window. It holds the pick button, the picked
 * file's folder and name, a tab widget of description pages and the lot entry. Under them is the
 * grid of lots, with a legend of function keys when the kind places markers. The lots live in the
 * shared draft: the panel adds, replaces and removes them there, and redraws the grid from the
 * draft's changed and cleared signals. Markers go through LotMarkerTool: a placed marker is burnt
 * into the viewer image and its centre is stored in the lot. The window reads bundle, record and
 * lots when it registers.
 */
#include "drawings/ui/registration/drawingfrontpanel.h"

#include "drawings/drawingsearch.h"
#include "drawings/lotmarkers.h"
#include "drawings/ui/landcategorybox.h"
#include "drawings/ui/lotmarkertool.h"
#include "drawings/ui/registration/registrationview.h"
#include "drawings/ui/surveykindbox.h"
#include "lots/ui/lotnumberkeys.h"
#include "lots/ui/regionpicker.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/settings.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/refuseentry.h"
#include "shell/ui/sourcebrowser.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace DrawingRecords;
using FormKit::button;

namespace {

// These are the "구분" texts. A lot with san checked shows 임야 and any other shows 토지, both in the
// grid and in the key that finds a lot listed twice.
const QString kLand = "토지";
const QString kForest = "임야";

// The validator takes only digits, and empty text too, since "[0-9]*" matches zero digits. The
// length caps the count, for example four digits for "mdate".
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

// Enter leaves the year only when it is a usable year; installed after the Enter order, it is asked first.
class YearEnterGuard : public QObject {
public:
    // The guard is a child of the year field, so it goes away with the field.
    explicit YearEnterGuard(QLineEdit* year) : QObject(year), m_year(year) { year->installEventFilter(this); }

protected:
    // Only key presses on the year field are looked at; every other event passes on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_year || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true swallows Enter, so the Enter order never moves on while the year is not
        // one DrawingEntry accepts for this year; other keys and a good year pass.
        return (key == Qt::Key_Return || key == Qt::Key_Enter)
               && !DrawingEntry::isGoodYear(m_year->text(), QDate::currentDate().year());
    }

private:
    QLineEdit* m_year;
};

} // namespace

// The order of the build steps matters. The description creates mdate and the other info fields.
// The lot entry creates m_markers, which decides the grid's marker columns. The Enter order needs
// every field to exist.
DrawingFrontPanel::DrawingFrontPanel(RegistrationView& view, QWidget* parent) : QWidget(parent), m_view(view)
{
    m_pick = button("suiButton7", "도면선택", this);
    connect(m_pick, &QPushButton::clicked, this, guard([this] { PickDrawingFile(); }));
    pathname = FormKit::shownText("pathname", "폴더", this);
    imgname = FormKit::shownText("imgname", "파일 이름", this);
    QTabWidget* description = buildDescription();
    QGroupBox* entry = buildLotEntry();
    buildLotList();
    addEnterOrder();
    // For kinds that keep the year, entry starts at the current year; startNewSeries never zeroes
    // it for those kinds.
    if (m_view.kind.entryKeepsYear)
        mdate->setText(QString::number(QDate::currentDate().year()));

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_pick);
    column->addWidget(pathname);
    column->addWidget(imgname);
    column->addWidget(description);
    column->addWidget(entry);
    column->addWidget(jusogrid, 1);
    // The key legend is shown only where lots get markers, since F7 and F8 exist only there.
    if (m_markers) {
        auto* legend = new QLabel(" F1 : 본번 증가\n F2 : 본번 감소\n F3 : 부번 삭제\n F5 : 부번 증가\n F6 : 지번 추가\n"
                                  " F7 : 마커 시작\n F8 : 마커 적용\n F9 : 부번 감소\n F10 : 뷰어 확대\n"
                                  " F11 : 뷰어 축소\n F12 : 도움말",
                                  this);
        legend->setObjectName("suiMemo1");
        column->addWidget(legend);
    }
}

void DrawingFrontPanel::restore(const Settings& settings)
{
    // The automatic-entry box exists only for kinds with a volume number, so other kinds neither
    // read nor write this setting.
    if (dminsck)
        dminsck->setChecked(settings.ckDmins());
}

void DrawingFrontPanel::keep(Settings& settings) const
{
    if (dminsck)
        settings.setCkDmins(dminsck->isChecked());
}

QTabWidget* DrawingFrontPanel::buildDescription()
{
    const DrawingDescription& kind = m_view.kind;
    xsel = new QTabWidget(this);
    xsel->setObjectName("xsel");
    auto* info = new QWidget(xsel);
    auto* infoForm = new QFormLayout(info);
    mdate = digitsEdit("mdate", 4, info);
    mxkind = listBox("mxkind", info);
    mdoho = digitsEdit("mdoho", 3, info);
    mscale = listBox("mscale", info);
    // There are eight scale entries, and the record stores the chosen index, not the text.
    for (int i = 0; i < 8; ++i)
        mscale->addItem(P8_Lib::ScaleText(i));
    FormKit::addCaptionedRow(infoForm, "연도 :", mdate);
    FormKit::addCaptionedRow(infoForm, "종목 :", mxkind);
    FormKit::addCaptionedRow(infoForm, "도호 :", mdoho);
    FormKit::addCaptionedRow(infoForm, "축척 :", mscale);
    xsel->addTab(info, "도면정보");
    m_infoPage = info;
    // m_firstField maps each description page to the field that takes the focus when that page is
    // chosen.
    m_firstField.insert(info, mdate);
    // The remark field is itself a page of xsel; it is added after the corner pages so it follows
    // them.
    remark = FormKit::byteLimitedEdit("remark", 100, xsel);
    remark->setAccessibleName("비고");
    if (kind.has(DrawingPanel::VolumeNumber)) {
        mxno = digitsEdit("mxno", 3, info);
        FormKit::addCaptionedRow(infoForm, "권번 :", mxno);
    }
    if (kind.has(DrawingPanel::Corners)) {
        // The eight corner fields are held in m_corners in this order, as four x/y pairs at
        // indexes 0–1, 2–3, 4–5 and 6–7.
        const char* names[8] = {"mltx", "mlty", "mrtx", "mrty", "mrbx", "mrby", "mlbx", "mlby"};
        for (const char* n : names)
            m_corners << digitsEdit(n, 7, xsel);
        // Each tab lists its two corners left before right, as the sheet is read.
        for (const auto& [caption, first] : {std::pair<const char*, int>{"상단좌표", 0}, {"하단좌표", 6}}) {
            auto* side = new QWidget(xsel);
            auto* form = new QFormLayout(side);
            // The top page shows pair 0 as left and pair 2 as right. The bottom page starts at 6,
            // so it shows pair 6 (indexes 6, 7) as left and pair 4 (indexes 4, 5) as right.
            const int right = first == 0 ? 2 : 4;
            FormKit::addCaptionedRow(form, "좌 X좌표 :", m_corners[first]);
            FormKit::addCaptionedRow(form, "좌 Y좌표 :", m_corners[first + 1]);
            FormKit::addCaptionedRow(form, "우 X좌표 :", m_corners[right]);
            FormKit::addCaptionedRow(form, "우 Y좌표 :", m_corners[right + 1]);
            xsel->addTab(side, caption);
            m_firstField.insert(side, m_corners[first]);
        }
    }
    xsel->addTab(remark, "비고");
    // The automatic entry reads the year and the volume number from the picked name.
    if (kind.has(DrawingPanel::VolumeNumber)) {
        auto* setup = new QWidget(xsel);
        auto* setupForm = new QFormLayout(setup);
        dminsck = new QCheckBox(" 도면정보 자동입력", setup);
        dminsck->setObjectName("dminsck");
        setupForm->addRow(dminsck);
        xdtgu = listBox("xdtgu", setup);
        xdtgu->addItems(DrawingEntry::eraNames());
        xdt = digitsEdit("xdt", 4, setup);
        m_convert = button("suiButton12", "입력", setup);
        connect(m_convert, &QPushButton::clicked, this, guard([this] { ConvertEraYear(); }));
        FormKit::addCaptionedRow(setupForm, "연호 :", xdtgu);
        FormKit::addCaptionedRow(setupForm, "연도 :", xdt);
        setupForm->addRow(m_convert);
        xsel->addTab(setup, "환경설정");
    }
    // A page chosen puts the focus on its first field, its text selected; the remark is taken as it is.
    connect(xsel, &QTabWidget::currentChanged, this, [this] {
        if (QWidget* field = m_firstField.value(xsel->currentWidget()))
            EnterOrder::focusField(field, true);
        else if (xsel->currentWidget() == remark)
            remark->setFocus();
    });
    return xsel;
}

QGroupBox* DrawingFrontPanel::buildLotEntry()
{
    auto* entry = new QGroupBox("지번 입력", this);
    auto* entryForm = new QFormLayout(entry);
    // The township and village boxes come from the region picker and carry the names "xjuso1" and
    // "xjuso2".
    m_region = new RegionPicker(m_view.module, this, "xjuso1", "xjuso2");
    entryForm->addRow(FormKit::captionFor("주소 :", m_region->township()),
                      FormKit::inRow({m_region->township(), m_region->village()}));
    san = new QCheckBox("산", entry);
    san->setObjectName("san");
    xjuso3 = digitsEdit("xjuso3", 4, entry);
    xjuso3->setValidator(nullptr);   // typed freely: the check says what is wrong
    xjuso4 = new QLineEdit(entry);
    xjuso4->setObjectName("xjuso4");
    xjuso4->setMaxLength(4);
    xjuso4->setAccessibleName("부번");
    entryForm->addRow(FormKit::captionFor("지번 :", xjuso3),
                      FormKit::inRow({san, xjuso3, new QLabel("-", entry), xjuso4}));
    // Finishing the village moves on to the main number.
    m_region->setNextField(xjuso3);
    zimok = listBox("zimok", entry);
    FormKit::addCaptionedRow(entryForm, "지목 :", zimok);
    m_add = button("suiButton4", "추가", entry);
    auto* remove = button("suiButton5", "취소", entry);
    connect(m_add, &QPushButton::clicked, this, guard([this] { AddLotToList(); }));
    connect(remove, &QPushButton::clicked, this, guard([this] { RemoveLotFromList(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(remove);
    if (m_view.kind.has(DrawingPanel::Markers)) {
        // The marker tool is built over m_view.viewer, which the window has set before this panel
        // exists.
        m_markers = new LotMarkerTool(m_view.viewer, {"suiButton6", "suiButton16"}, entry);
        connect(m_markers->startButton(), &QPushButton::clicked, this, guard([this] { StartLotMarker(); }));
        connect(m_markers->applyButton(), &QPushButton::clicked, this, guard([this] { ApplyLotMarker(); }));
        buttons->addWidget(m_markers->startButton());
        buttons->addWidget(m_markers->applyButton());
        entryForm->addRow(new QLabel("마커 좌표 :", entry), FormKit::inRow({m_markers->xBox(), m_markers->yBox()}));
    }
    entryForm->addRow(buttons);
    // Only a pick made by the user moves the focus to "추가". Programmatic index changes, as in
    // fillChoosers, do not fire activated.
    connect(zimok, &QComboBox::activated, this, [this] { m_add->setFocus(); });
    return entry;
}

void DrawingFrontPanel::buildLotList()
{
    // The column order must match lotTexts. With markers there are nine columns (xcode at index
    // 8), without them seven (xcode at index 6).
    QStringList headings = {"구읍면", "동리", "구분", "본번", "부번", m_view.kind.zimokHeading};
    if (m_markers)
        headings << "xp" << "yp";
    headings << "xcode";
    jusogrid = new CodeGrid("jusogrid", "지번 목록", headings, this);
    // The last column, the region code, is kept in the grid but hidden.
    jusogrid->setColumnHidden(headings.size() - 1, true);
    connect(jusogrid, &CodeGrid::rowChosen, this, [this](int row) { guarded([&] { jusogridClick(row); }); });
    m_lots = GridRows<ListedLot>(jusogrid, [this](const ListedLot& l) { return lotTexts(l); });
    // Changes to other parts of the draft, such as attachments, leave the lot grid alone.
    connect(&m_view.draft, &DrawingDraft::changed, this, [this](DrawingDraft::Part part) {
        if (part == DrawingDraft::Part::Lots)
            showLots();
    });
    // Clearing the draft empties the grid through showLots, since the draft then has no lots.
    connect(&m_view.draft, &DrawingDraft::cleared, this, &DrawingFrontPanel::showLots);
}

// The draft's lots listed; a lot rewritten in place keeps the grid's selection.
void DrawingFrontPanel::showLots()
{
    const QList<ListedLot>& lots = m_view.draft.lots();
    // A different count means a lot was added or removed, so the whole list is shown again. The
    // same count means one was rewritten in place, for example when a marker is applied, so the
    // rows are updated one by one.
    if (lots.size() != m_lots.size()) {
        m_lots.show(lots);
        return;
    }
    for (int i = 0; i < lots.size(); ++i)
        m_lots.update(i, lots[i]);
}

void DrawingFrontPanel::addEnterOrder()
{
    auto* enter = new EnterOrder(this);
    // The info fields form one Enter chain, and the volume number joins it only where the kind has
    // one.
    QList<QWidget*> infoOrder = {mdate, mxkind, mdoho, mscale};
    if (mxno)
        infoOrder << mxno;
    enter->add(infoOrder);
    if (!m_corners.isEmpty()) {
        // Each corner page is its own chain, in the order the page shows them. The top page goes
        // 0, 1, 2, 3 and the bottom page goes 6, 7, 4, 5.
        enter->add({m_corners[0], m_corners[1], m_corners[2], m_corners[3]});
        enter->add({m_corners[6], m_corners[7], m_corners[4], m_corners[5]});
    }
    // Where every lot gets a marker, Enter goes from the sub-number straight to "추가" and the
    // category is picked apart; elsewhere the category follows the numbers.
    if (m_markers)
        enter->add({xjuso3, xjuso4, m_add});
    else
        enter->add({xjuso3, xjuso4, zimok, m_add});
    if (xdtgu)
        enter->add({xdtgu, xdt, m_convert});
    // With markers the category is left out of the number chain, so it gets a chain of its own
    // that ends at "추가".
    if (m_markers)
        enter->add({zimok, m_add});
    new YearEnterGuard(mdate);
}

QList<DrawingFrontPanel::FunctionKey> DrawingFrontPanel::functionKeys()
{
    // The number keys come first, on the main and sub-number fields. F6 adds the lot, and F7 and
    // F8 are added only where markers exist.
    QList<FunctionKey> keys = LotNumberKeys::numberKeys(xjuso3, xjuso4);
    keys << FunctionKey{Qt::Key_F6, [this] { AddLotToList(); }};
    if (m_markers)
        keys << FunctionKey{Qt::Key_F7, [this] { StartLotMarker(); }} << FunctionKey{Qt::Key_F8, [this] { ApplyLotMarker(); }};
    return keys;
}

void DrawingFrontPanel::fillChoosers()
{
    m_region->fillTownships();
    SurveyKindBox::fill(mxkind, DrawingSearch::kinds(m_view.module));
    LandCategoryBox::fill(zimok, P8_Lib::Zimoks(m_view.module));
    // The first category is chosen after filling, so a lot always has one to take.
    zimok->setCurrentIndex(0);
}

void DrawingFrontPanel::startEntry()
{
    m_region->townshipSelect();
    m_pick->setFocus();
}

void DrawingFrontPanel::clear()
{
    ImageViewerPane* viewer = m_view.viewer;
    viewer->CancelTool();   // a pending marker ends with the tool
    viewer->PanMode = 1;
    pathname->clear();
    imgname->clear();
    // Clearing the draft sends cleared, which empties the lot grid and lets the panels that follow
    // the draft reset.
    m_view.draft.clear();
    // The viewer is cleared only when it holds an image.
    if (!viewer->isEmpty())
        viewer->ClearViewer();
    xjuso3->clear();
    xjuso4->clear();
    remark->clear();
    // The corner fields go back to "0" rather than empty.
    for (QLineEdit* c : m_corners)
        c->setText("0");
    // Kinds that keep the year reset only the drawing number here. Other kinds keep both the year
    // and the drawing number until startNewSeries.
    if (m_view.kind.entryKeepsYear)
        mdoho->setText("0");
    // The info page is shown again.
    xsel->setCurrentWidget(m_infoPage);
}

void DrawingFrontPanel::startNewSeries()
{
    clear();
    // A new series also zeroes the year and drawing number for kinds that do not keep the year,
    // and the volume number wherever there is one.
    if (!m_view.kind.entryKeepsYear) {
        mdate->setText("0");
        mdoho->setText("0");
    }
    if (mxno)
        mxno->setText("0");
}

DrawingEntry::Bundle DrawingFrontPanel::bundle() const
{
    DrawingEntry::Bundle b;
    // A file counts as picked only once the viewer has shown it, because PickDrawingFile stores
    // the path only after a successful show.
    b.filePicked = !m_view.draft.pickedDrawing().isEmpty();
    // The lot count is taken from the grid, which showLots keeps in step with the draft.
    b.lotCount = int(m_lots.size());
    b.year = mdate->text();
    b.kindCode = SurveyKindBox::chosenCode(m_view.module, mxkind);
    // A category removed since the lot was listed no longer counts as one.
    const QStringList categories = P8_Lib::ZimokCodes(m_view.module);
    for (const ListedLot& l : m_view.draft.lots()) {
        // These flags are set for any lot with no marker or whose category code is missing from
        // the current list, whatever the kind.
        b.unmarkedLot = b.unmarkedLot || !l.marked;
        b.unknownCategory = b.unknownCategory || !categories.contains(l.lot.zimok);
    }
    return b;
}

Record DrawingFrontPanel::record(const DrawingEntry::Bundle& checked) const
{
    Record r;
    // The kind code comes from the checked bundle, so the record carries the code that passed the
    // check.
    r.xdate = mdate->text();
    r.xkind = checked.kindCode;
    r.xscale = mscale->currentIndex();
    r.doho = mdoho->text();
    r.remark = remark->text();
    // The volume number and corners are written only for kinds that have those fields.
    if (mxno)
        r.xno = mxno->text().toInt();
    for (int i = 0; i < m_corners.size(); ++i)
        r.corners[i] = m_corners[i]->text();
    return r;
}

QList<DrawingRecords::Lot> DrawingFrontPanel::lots() const
{
    QList<DrawingRecords::Lot> lots;
    for (const ListedLot& l : m_view.draft.lots())
        lots << l.lot;
    return lots;
}

void DrawingFrontPanel::PickDrawingFile()
{
    // Lots and attachments belong to the file already picked, so no new file may be picked while
    // any are listed.
    const bool rowsListed = !m_view.draft.lots().isEmpty() || !m_view.draft.attachments().isEmpty();
    if (const CheckResult r = DrawingEntry::pickDrawingCheck(rowsListed)) {
        refuseEntry(window(), *r);
        return;
    }
    xsel->setCurrentWidget(m_infoPage);
    // An empty result, such as a cancelled picker, leaves the current pick and fields untouched.
    const QString file = m_view.pickFile();
    if (file.isEmpty())
        return;
    // A refused file is not taken: no lot can be listed or marked on it, and it is never stored.
    pathname->clear();
    imgname->clear();
    // The draft lets go of the old file before the new one is shown. If showing fails, nothing
    // stays picked and the viewer is emptied.
    m_view.draft.pickDrawing(QString());
    // A newly picked drawing keeps the zoom the clerk had.
    if (!m_view.show(file, RegistrationView::ZoomAfter::Kept)) {
        m_view.viewer->ClearViewer();
        return;
    }
    showPickedFile(pathname, imgname, file);
    // The draft keeps the absolute path with native separators; that path is stored on
    // registration.
    m_view.draft.pickDrawing(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    // The box exists only with a volume number, so mxno exists whenever this runs. Year and volume
    // number are read from the file name.
    if (dminsck && dminsck->isChecked()) {
        const QString name = QFileInfo(file).fileName();
        mdate->setText(DrawingEntry::ParseStandbyFileName(name, DrawingEntry::NamePart::Year));
        mxno->setText(DrawingEntry::ParseStandbyFileName(name, DrawingEntry::NamePart::Volume));
    }
    EnterOrder::focusField(mdate, true);
}

QStringList DrawingFrontPanel::lotTexts(const ListedLot& l) const
{
    // The texts follow the grid headings. The marker columns stay blank until the lot is marked,
    // and the hidden region code comes last.
    QStringList texts = {l.township, l.village, l.lot.san ? kForest : kLand, l.lot.juso1, l.lot.juso2, l.category};
    if (m_markers)
        texts << (l.marked ? QString::number(l.lot.xv) : QString()) << (l.marked ? QString::number(l.lot.yv) : QString());
    return texts << l.lot.xcode;
}

bool DrawingFrontPanel::IsLotListed() const
{
    // The key is built from the shown texts of township, village, 구분, numbers and category name,
    // and each listed lot is keyed the same way. Two lots that differ only in category code but
    // share a category name count as the same.
    const QString entered =
        DrawingEntry::lotListKey(m_region->townshipText(), m_region->villageText(), san->isChecked() ? kForest : kLand,
                                 xjuso3->text(), xjuso4->text(), zimok->currentText());
    for (const ListedLot& l : m_view.draft.lots())
        if (DrawingEntry::lotListKey(l.township, l.village, l.lot.san ? kForest : kLand, l.lot.juso1, l.lot.juso2,
                                     l.category)
            == entered)
            return true;
    return false;
}

void DrawingFrontPanel::AddLotToList()
{
    const bool picked = !m_view.draft.pickedDrawing().isEmpty();
    // The duplicate search runs only when a file is picked.
    if (const CheckResult r = DrawingEntry::addLotCheck(picked, m_region->villageText(), xjuso3->text(),
                                                        xjuso4->text(), picked && IsLotListed())) {
        refuseEntry(window(), *r);
        return;
    }
    ListedLot l;
    l.lot.xcode = m_region->regionCode();
    l.lot.san = san->isChecked();
    l.lot.juso1 = xjuso3->text();
    l.lot.juso2 = xjuso4->text();
    // The code of the picked item: two categories may share a name.
    l.lot.zimok = LandCategoryBox::chosenCode(zimok, "00");
    l.township = m_region->townshipText();
    l.village = m_region->villageText();
    l.category = zimok->currentText();
    // The grid is refreshed from the draft's change signal, which is why the last grid row below
    // is the new lot.
    m_view.draft.addLot(l);
    // The new lot is selected, ready for F7 to start its marker.
    jusogrid->selectRow(int(m_lots.size()) - 1);
    // The focus goes back to the main number for the next lot.
    EnterOrder::focusField(xjuso3, true);
}

const DrawingFrontPanel::ListedLot* DrawingFrontPanel::selectedLot() const
{
    // Gives null when no row is selected.
    return jusogrid->selectedRow() < 0 ? nullptr : m_lots.selected();
}

void DrawingFrontPanel::RemoveLotFromList()
{
    const int row = jusogrid->selectedRow();
    if (row < 0)
        return;
    // While a marker is being placed, "취소" only cancels the marker; a second press removes the
    // lot.
    if (markerPending()) {
        m_view.viewer->CancelTool();
        return;
    }
    if (!Dialogs::current().question("지번을 취소하겠습니까?", "확인"))
        return;
    // The lot is read before removal, because its marker position is needed for the
    // strike-through.
    const ListedLot& l = m_lots.at(row);
    // A marked lot's marker is already burnt into the image. A strike-through is drawn over it on
    // a centred layer and flattened in, so the image shows the lot as cancelled.
    if (l.marked) {
        PositionedLayer* layer = m_view.viewer->CreateCenteredLayer();
        layer->setPainter(LotMarkers::strikeThroughPainter(QPoint(l.lot.xv, l.lot.yv), l.lot.san));
        m_view.viewer->SelectLayer(layer);
        m_view.viewer->FlattenLayers();
    }
    m_view.draft.removeLot(row);
    // After a removal the last remaining lot is selected, if any remain.
    if (!m_lots.isEmpty())
        jusogrid->selectRow(int(m_lots.size()) - 1);
}

bool DrawingFrontPanel::markerPending() const
{
    return m_markers && m_markers->isPending();
}

void DrawingFrontPanel::StartLotMarker()
{
    const ListedLot* l = selectedLot();
    // A marker starts only where the kind has markers, a drawing is picked, no marker is in
    // progress, the drawing (not an attachment) is on screen, and the selected lot is not yet
    // marked.
    if (!m_markers || m_view.draft.pickedDrawing().isEmpty() || m_markers->isPending() || m_view.draft.attachmentShown() || !l
        || l->marked)
        return;
    // The marker's label is built from the lot's township, village, san flag, numbers and
    // category.
    m_markers->start(LotMarkers::lotLabel(l->township, l->village, l->lot.san,
                                          LotMarkers::lotText(l->lot.juso1, l->lot.juso2, l->category)));
}

void DrawingFrontPanel::ApplyLotMarker()
{
    const int row = jusogrid->selectedRow();
    // Nothing is applied unless a marker is placed and the selected lot is still unmarked.
    if (!m_markers || !m_markers->isPlaced() || row < 0 || m_lots.at(row).marked)
        return;
    // burnIn draws the marker into the image and gives its centre. jusogridClick later scrolls to
    // that point as an image position.
    const QPoint centre = m_markers->burnIn();
    ListedLot marked = m_lots.at(row);
    marked.lot.xv = centre.x();
    marked.lot.yv = centre.y();
    marked.marked = true;
    // Replacing keeps the lot count, so showLots rewrites the row in place and the selection
    // stays.
    m_view.draft.replaceLot(row, marked);
    m_markers->end();
    // The selection moves to the next lot so markers can be placed lot after lot; on the last lot
    // it stays.
    if (row + 1 < m_lots.size())
        jusogrid->selectRow(row + 1);
}

void DrawingFrontPanel::showDrawingAgain()
{
    // Nothing happens while the drawing itself is on screen.
    if (!m_view.draft.attachmentShown())
        return;
    // The drawing comes back at 100%, not at the zoom the attachment had.
    m_view.show(m_view.draft.pickedDrawing(), RegistrationView::ZoomAfter::HundredPercent);
    m_view.draft.setAttachmentShown(false);
}

// A lot chosen brings the drawing back where an attachment stood, and a marked lot into the
// middle of the view.
void DrawingFrontPanel::jusogridClick(int row)
{
    // A row outside the list is ignored.
    if (!m_lots.contains(row))
        return;
    showDrawingAgain();
    const ListedLot& l = m_lots.at(row);
    if (l.marked) {
        ImageViewerPane* viewer = m_view.viewer;
        const QPointF target(l.lot.xv, l.lot.yv);
        // The offset from the view's centre to the marker is in image units; multiplied by the
        // scale it becomes viewport pixels. For example, marker (500, 300), centre (400, 300) and
        // scale 0.5 give a scroll of (50, 0).
        const QPointF shift = (target - viewer->view()->viewportCenterInImage()) * viewer->scale();
        viewer->view()->scrollBy(qRound(shift.x()), qRound(shift.y()));
    }
}

void DrawingFrontPanel::ConvertEraYear()
{
    // An empty era year is taken as 0 and written back into the field.
    if (xdt->text().isEmpty())
        xdt->setText("0");
    // The era is passed as its index in the era list, with the year within that era, and the
    // result becomes the year.
    mdate->setText(QString::number(DrawingEntry::ConvertEraYear(xdtgu->currentIndex(), xdt->text().toInt())));
    xsel->setCurrentWidget(m_infoPage);
    mdate->setFocus();
}
