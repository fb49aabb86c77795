/*
 * Edits the attributes of the page the viewed volume has chosen: its document kind, then either a
 * change type or district and serial numbers (chosen by the kind's planned flag), the owner's name
 * and resident number, and a list of lots. The constructor builds the boxes, chains Enter through
 * the fields and connects ViewedVolume::pageChosen to loadChosenPage, which clears the fields and
 * refills them from the listed page. "입력" and "수정" gather the fields into an Entry, run the checks
 * and soft questions, write the page and emit reopenRequested so the window opens the volume
 * again. The owner fields and lot buttons are enabled only while f_xkindChange finds an owner kind
 * chosen.
 */
#include "resolutions_plans/ui/input/pageinputpanel.h"

#include "lots/ui/regionpicker.h"
#include "resolutions_plans/documentkinds.h"
#include "resolutions_plans/ui/volumefields.h"
#include "resolutions_plans/viewedvolume.h"
#include "resolutions_plans/volumesearch.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "shell/ui/formkit.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/imageviewerpane.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace PageInput;

namespace {

// Column indexes into jgrid and into the text lists made by lotRow and lotTexts; their order must
// match the header list given to jgrid, where Zipcode is the hidden "xcode" column.
enum LotColumn { Township, Village, Land, Main, Sub, Side, Zipcode };
// Kind name of a listed page that has not been entered yet; loadPage leaves the kind chooser alone
// for such a page and zeroes its serial numbers.
const QString kStandby = "자료없음";
// Shown in f_oreg when there is no number; entry() turns it back into an empty string and
// askSoftQuestions reports it as missing.
const QString kNoResidentNo = "000000-0000000";

// The validator takes 0 to 9999, so at most four digits; the box starts at "0" rather than empty.
QLineEdit* numberBox(const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit("0", parent);
    e->setObjectName(name);
    e->setValidator(new QIntValidator(0, 9999, e));
    return e;
}

} // namespace

PageInputPanel::PageInputPanel(Tmodule& module, const ViewedVolume& volume, ImageViewerPane* viewer, QWidget* parent)
    : QWidget(parent), m_module(module), m_volume(volume), m_kind(volume.kind()), m_viewer(viewer)
{
    // The boxes are made in the order the focus moves through them.
    QGroupBox* kindBox = buildKindBox();
    QGroupBox* lotBox = buildLotBox();
    auto* fixBox = new QGroupBox("서류 정보 수정", this);
    auto* modify = FormKit::button("suiButton4", "수정", fixBox);
    connect(modify, &QPushButton::clicked, this, guard([this] { ModifyPageAttributes(); }));
    (new QHBoxLayout(fixBox))->addWidget(modify);
    // Must run after both boxes are built, because it reads f_oreg, the district and serial boxes,
    // xjuso3 and m_addLot.
    orderEnter();

    auto* column = new QVBoxLayout(this);
    column->addWidget(kindBox);
    column->addWidget(lotBox, 1);
    column->addWidget(fixBox);
    // Sets the owner inputs' enabled state for the starting kind; the viewer and focus steps are
    // skipped because the panel is not visible yet.
    f_xkindChange();
    connect(&volume, &ViewedVolume::pageChosen, this, [this] { loadChosenPage(); });
}

QGroupBox* PageInputPanel::buildKindBox()
{
    const VolumeKind& t = m_kind;
    auto* kindBox = new QGroupBox("서류 종류 입력/수정", this);
    auto* form = new QFormLayout(kindBox);
    f_xkind = new QComboBox(kindBox);
    f_xkind->setObjectName("f_xkind");
    form->addRow("서류종류 :", f_xkind);
    connect(f_xkind, &QComboBox::currentTextChanged, this, guard([this] { f_xkindChange(); }));
    // Replotting pages carry district and serial numbers; change-resolution pages a change type.
    if (!t.planned) {
        f_gkind = new QComboBox(kindBox);
        f_gkind->setObjectName("f_gkind");
        form->addRow("이동종목 :", f_gkind);
        // Unlike the district and serial boxes, the change type is disabled together with the
        // owner fields for a kind without an owner.
        m_ownerInputs << f_gkind;
    } else {
        f_zcode1 = numberBox("f_zcode1", kindBox);
        f_zcode2 = numberBox("f_zcode2", kindBox);
        f_ct1 = numberBox("f_ct1", kindBox);
        f_ct2 = numberBox("f_ct2", kindBox);
        form->addRow("지구번호 :", FormKit::inRow({f_zcode1, new QLabel("-", kindBox), f_zcode2}));
        form->addRow("연번 :", FormKit::inRow({f_ct1, new QLabel("-", kindBox), f_ct2}));
    }
    // 50 is a byte limit; the hint gives it as 25 Hangul characters, two bytes per character.
    f_oname = FormKit::byteLimitedEdit(t.ownerField, 50, kindBox, "최대 한글 25자리");
    f_oreg = new DigitsMaskBox(DigitsMaskBox::Kind::ResidentNo, t.ownerNumberField, kindBox);
    form->addRow("성명 :", f_oname);
    form->addRow("주민등록번호 :", f_oreg);
    m_ownerInputs << f_oname << f_oreg;
    auto* input = FormKit::button("suiButton2", "입력", kindBox);
    connect(input, &QPushButton::clicked, this, guard([this] { InputPageAttributes(); }));
    form->addRow(input);
    return kindBox;
}

QGroupBox* PageInputPanel::buildLotBox()
{
    const VolumeKind& t = m_kind;
    auto* lotBox = new QGroupBox(t.lotBoxTitle, this);
    lotBox->setObjectName("p_jibun");
    jusock = new QButtonGroup(this);
    // Button ids 0 and 1: lotInput marks a lot as after when id 1 is checked, and LoadPageLot
    // checks button 1 for such a lot.
    for (int side = 0; side < 2; ++side) {
        auto* b = new QRadioButton(sideName(t, side == 1), lotBox);
        b->setObjectName(QString("jusock%1").arg(side));
        jusock->addButton(b, side);
    }
    jusock->button(0)->setChecked(true);
    m_region = new RegionPicker(m_module, this, "xjuso1", "xjuso2");
    mjuso = new QLabel("00000", lotBox);
    mjuso->setObjectName("mjuso");
    m_region->setCodeLabel(mjuso);
    xsan = new QCheckBox("산", lotBox);
    xsan->setObjectName("xsan");
    xjuso3 = numberBox("xjuso3", lotBox);
    xjuso4 = numberBox("xjuso4", lotBox);
    m_region->setNextField(xjuso3);
    m_addLot = FormKit::button("suiButton10", "추가", lotBox);
    auto* remove = FormKit::button("suiButton11", "취소", lotBox);
    auto* change = FormKit::button("suiButton3", "수정", lotBox);
    connect(m_addLot, &QPushButton::clicked, this, guard([this] { AddPageLot(); }));
    connect(remove, &QPushButton::clicked, this, guard([this] { RemovePageLot(); }));
    connect(change, &QPushButton::clicked, this, guard([this] { ModifyPageLot(); }));
    // Choosing a side sends the focus straight to the main lot number.
    connect(jusock, &QButtonGroup::idClicked, this, [this] { xjuso3->setFocus(); });
    // The lot buttons are owner inputs too, so lots can be edited only for an owner kind.
    m_ownerInputs << m_addLot << remove << change;
    jgrid = new CodeGrid("jgrid", "지번", {"구읍면", "동리", "구분", "본번", "부번", "구분", "xcode"}, lotBox);
    jgrid->setColumnHidden(Zipcode, true);
    // Rows are drawn through lotTexts, so typed and corrected rows show their numbers as typed.
    m_lots = std::make_unique<GridRows<ListedLot>>(jgrid, [this](const ListedLot& row) { return lotTexts(row); });
    m_lots->setColour(CodeGrid::lighterRow());
    connect(jgrid, &CodeGrid::rowChosen, this, [this](int r) { guarded([&] { LoadPageLot(r); }); });
    auto* lotColumn = new QVBoxLayout(lotBox);
    lotColumn->addLayout(FormKit::inRow({new QLabel("구분 :", lotBox), jusock->button(0), jusock->button(1)}));
    lotColumn->addLayout(FormKit::inRow({new QLabel("지역 :", lotBox), m_region->township(), m_region->village(), mjuso}));
    lotColumn->addLayout(FormKit::inRow({new QLabel("지번 :", lotBox), xsan, xjuso3, new QLabel("-", lotBox), xjuso4}));
    lotColumn->addLayout(FormKit::inRow({m_addLot, remove, change}));
    lotColumn->addWidget(jgrid, 1);
    return lotBox;
}

void PageInputPanel::orderEnter()
{
    // Planned kinds chain the resident number, district and serial numbers to xjuso3; the others
    // chain the change type to the name. Both then go main number, sub number, "추가".
    const bool numbered = m_kind.planned;
    auto* enter = new EnterOrder(this);
    if (numbered)
        enter->add({f_oreg, f_zcode1, f_zcode2, f_ct1, f_ct2, xjuso3});
    else
        enter->add({f_gkind, f_oname});
    enter->add({xjuso3, xjuso4, m_addLot});
    // Return in the name looks up the resident number and leaves the focus on f_oreg whether or
    // not one was found.
    connect(f_oname, &QLineEdit::returnPressed, this, guard([this] { FillOwnerIdByName(); }));
    if (!numbered)
        connect(f_oreg, &QLineEdit::returnPressed, this, [this] { xjuso3->setFocus(); });
}

void PageInputPanel::fillChoosers()
{
    Tmodule& module = m_module;
    // Refilling the chooser may change its current kind, so f_xkindChange is called again below to
    // match the enabled state to it.
    fillKindChooser(f_xkind, DocumentKinds(module, m_kind.kind).kindsByName());
    if (f_gkind)
        fillKindChooser(f_gkind, DocumentKinds::changeTypesByName(module));
    m_region->fillTownships();
    f_xkindChange();
}

void PageInputPanel::fillVillages()
{
    m_region->townshipSelect();
}

// Clears owner, lots and lot numbers only; the kind, district and serial numbers and the region
// stay as they were.
void PageInputPanel::ClearPageAttributes()
{
    m_lots->clear();
    m_lotsLoaded = false;
    xjuso3->setText("0");
    xjuso4->setText("0");
    f_oname->clear();
    f_oreg->setText(kNoResidentNo);
}

void PageInputPanel::clear()
{
    ClearPageAttributes();
    // Only the planned layout has serial boxes; in the other layout both pointers are null and are
    // skipped.
    for (QLineEdit* serial : {f_ct1, f_ct2})
        if (serial)
            serial->setText("0");
}

void PageInputPanel::loadChosenPage()
{
    const VolumeSearch::ListedPage* listed = m_volume.chosenPage();
    // A page without an image path or name leaves the fields as they are.
    if (!listed || listed->page.path.isEmpty() || listed->page.name.isEmpty())
        return;
    ClearPageAttributes();
    // A tab page other than the current one is hidden.
    loadPage(*listed, !isHidden());
}

void PageInputPanel::loadPage(const VolumeSearch::ListedPage& listed, bool inputTabActive)
{
    const VolumePage& stored = listed.page;
    const QString& kind = listed.kindName;
    // For a standby page the kind chooser keeps its current choice. The signal blocker stops
    // currentTextChanged from running f_xkindChange; it is run only when the input tab is showing.
    // findData returning -1 leaves the chooser with no item.
    if (kind != kStandby) {
        const QSignalBlocker quiet(f_xkind);
        f_xkind->setCurrentIndex(f_xkind->findData(stored.xkind));
        if (inputTabActive)
            f_xkindChange();
    }
    if (f_zcode1) {
        if (kind != kStandby) {
            f_zcode1->setText(QString::number(stored.zcode1));
            f_zcode2->setText(QString::number(stored.zcode2));
            f_ct1->setText(QString::number(stored.ct1));
            f_ct2->setText(QString::number(stored.ct2));
        } else {
            f_ct1->setText("0");
            f_ct2->setText("0");
        }
    }
    // For a kind without an owner, the owner, change type and lots are not read and keep the
    // cleared values.
    if (!isOwnerKind(m_module, m_kind, stored.xkind))
        return;
    Tmodule& module = m_module;
    if (f_gkind)
        f_gkind->setCurrentIndex(f_gkind->findData(stored.gkind));
    PageOwner owner;
    // When no owner is found the name stays empty and the number keeps the placeholder.
    if (ownerOf(module, m_kind, stored.xcode, stored.fcode, owner)) {
        f_oname->setText(owner.oname);
        f_oreg->setText(owner.oreg.isEmpty() ? kNoResidentNo : P8_Lib::FormatResidentNo(owner.oreg));
    }
    // Kept false while the grid is refilled so LoadPageLot ignores any row choice made during the
    // refill.
    m_lotsLoaded = false;
    QList<ListedLot> rows;
    for (const PageLot& lot : lotsOf(module, m_kind, stored.xcode, stored.fcode))
        rows << ListedLot{lot, false, {}, {}};
    m_lots->show(rows);
    m_lotsLoaded = true;
}

void PageInputPanel::chooseKind(const QString& name)
{
    f_xkind->setCurrentIndex(f_xkind->findText(name));
    f_xkindChange();
}

void PageInputPanel::toggleSide()
{
    jusock->button(jusock->checkedId() == 0 ? 1 : 0)->setChecked(true);
}

// Part 1 raises f_ct1, any other part f_ct2, e.g. "12" becomes "13"; a text that is not a number
// counts as 0 and becomes "1". Nothing happens in the change-resolution layout.
void PageInputPanel::bumpSerial(int part)
{
    QLineEdit* box = part == 1 ? f_ct1 : f_ct2;
    if (box)
        box->setText(QString::number(box->text().toInt() + 1));
}

void PageInputPanel::f_xkindChange()
{
    const bool owner = isOwnerKind(m_module, m_kind, f_xkind->currentData().toInt());
    for (QWidget* w : m_ownerInputs)
        w->setEnabled(owner);
    // The viewer reset and focus move happen only for an owner kind and only while the panel is
    // visible.
    if (!owner || !isVisible())
        return;
    m_viewer->SelectZoomItem(m_kind.fullSizeZoomItem);
    // The owner stands at the top left of an application or a plan.
    m_viewer->view()->horizontalScrollBar()->setValue(0);
    m_viewer->view()->verticalScrollBar()->setValue(0);
    // The change type takes the focus when it exists; otherwise the name does, with its text
    // selected.
    EnterOrder::focusField(f_gkind ? static_cast<QWidget*>(f_gkind) : f_oname, !f_gkind);
}

Entry PageInputPanel::entry() const
{
    Entry e;
    e.xkind = f_xkind->currentData().toInt();
    if (f_gkind)
        e.gkind = f_gkind->currentData().toInt();
    if (f_zcode1) {
        e.zcode1 = f_zcode1->text().toInt();
        e.zcode2 = f_zcode2->text().toInt();
        e.ct1 = f_ct1->text().toInt();
        e.ct2 = f_ct2->text().toInt();
    }
    const QString reg = f_oreg->value();
    // The placeholder number becomes an empty string; any other is passed through
    // UnformatResidentNo.
    e.owner = PageOwner{f_oname->text().trimmed(), reg == kNoResidentNo ? QString() : P8_Lib::UnformatResidentNo(reg)};
    e.lots = listedLots();
    return e;
}

QStringList PageInputPanel::lotTexts(const ListedLot& row) const
{
    QStringList texts = lotRow(m_module, m_kind, row.lot);
    // Typed rows replace only the main and sub texts; the other columns come from lotRow in both
    // cases.
    if (row.typed) {
        texts[Main] = row.main;
        texts[Sub] = row.sub;
    }
    return texts;
}

QList<PageLot> PageInputPanel::listedLots() const
{
    QList<PageLot> lots;
    for (const ListedLot& row : m_lots->rows())
        lots << row.lot;
    return lots;
}

bool PageInputPanel::askSoftQuestions(const Entry& e)
{
    QList<Refusal> questions;
    // Planned layout only: a serial of 0 is asked about first, before the questions from
    // softQuestions.
    if (f_ct1 && e.ct1 == 0)
        questions << Refusal{"연번이 입력되지 않았습니다! 입력하겠습니까?", "f_ct1", true};
    questions += softQuestions(m_module, m_kind, e, f_oreg->value() == kNoResidentNo);
    // Questions are asked in order; the first one declined focuses its field, if it names one, and
    // stops the write.
    for (const Refusal& q : questions) {
        if (Dialogs::current().question(q.message, "확인"))
            continue;
        if (!q.field.isEmpty())
            EnterOrder::focusField(findChild<QWidget*>(q.field), q.selectText);
        return false;
    }
    return true;
}

ShownPage PageInputPanel::shownPage() const
{
    const VolumeSearch::ListedPage* page = m_volume.chosenPage();
    ShownPage shown;
    // listed needs a chosen page with a path and name; entered means its stored kind is not 0.
    shown.listed = page && !page->page.path.isEmpty() && !page->page.name.isEmpty();
    shown.imageShown = !m_viewer->isEmpty();
    shown.entered = page && page->page.xkind != 0;
    return shown;
}

void PageInputPanel::InputPageAttributes()
{
    if (m_volume.pageCount() == 0)
        return;
    // A set CheckResult means the page is refused; the clerk is sent to the page list instead.
    if (const CheckResult r = checkInput(shownPage(), f_xkind->currentText())) {
        Dialogs::current().message(r->message);
        emit pageListWanted();
        return;
    }
    const VolumePage page = m_volume.chosenPage()->page;
    if (!Dialogs::current().question("선택한 서류를 입력하겠습니까?", "확인"))
        return;
    const Entry e = entry();
    if (!askSoftQuestions(e))
        return;
    inputPage(m_module, m_kind, page, e);
    // After writing an owner kind with lots, kinds with inputResetsSide go back to the first side.
    if (m_kind.inputResetsSide && isOwnerKind(m_module, m_kind, e.xkind) && !e.lots.isEmpty())
        jusock->button(0)->setChecked(true);
    // -1 lets the reopening choose the page itself, unlike the modify path, which asks for the
    // same row again.
    emit reopenRequested(-1);
}

void PageInputPanel::ModifyPageAttributes()
{
    if (m_volume.pageCount() == 0)
        return;
    if (const CheckResult r = checkModify(shownPage())) {
        Dialogs::current().message(r->message);
        emit pageListWanted();
        return;
    }
    const VolumePage page = m_volume.chosenPage()->page;
    if (!Dialogs::current().question("선택한 서류를 수정하겠습니까?", "확인"))
        return;
    // The row is remembered before writing so the reopened volume chooses the same page again.
    const int remembered = m_volume.chosenRow();
    const Entry e = entry();
    if (!askSoftQuestions(e))
        return;
    modifyPage(m_module, m_kind, page, e);
    if (m_kind.inputResetsSide && isOwnerKind(m_module, m_kind, e.xkind) && !e.lots.isEmpty())
        jusock->button(0)->setChecked(true);
    Dialogs::current().message("수정이 완료되었습니다.");
    emit reopenRequested(remembered);
}

PageLot PageInputPanel::lotInput() const
{
    // san is stored as 1 or 0, and empty number boxes become 0.
    return PageLot{m_region->regionCode(), xsan->isChecked() ? 1 : 0, xjuso3->text().trimmed().toInt(),
                   xjuso4->text().trimmed().toInt(), jusock->checkedId() == 1};
}

bool PageInputPanel::refuseLot()
{
    // Refusals return true after the message and leave the focus on the township.
    if (m_region->villageText().isEmpty() || xjuso3->text().trimmed().isEmpty()) {
        Dialogs::current().message("등록할 주소를 입력하십시오!");
        EnterOrder::focusField(m_region->township());
        return true;
    }
    // The selected row itself counts as listed on "수정": an unchanged row is refused.
    if (isLotListed(listedLots(), lotInput())) {
        Dialogs::current().message("이미 추가된 주소 중복입니다! 확인하십시오.");
        EnterOrder::focusField(m_region->township(), true);
        return true;
    }
    return false;
}

void PageInputPanel::AddPageLot()
{
    if (refuseLot())
        return;
    m_lots->append(typedLot());
    // The appended row is the last one and is selected.
    jgrid->selectRow(int(m_lots->size()) - 1);
    xjuso3->setFocus();
}

void PageInputPanel::ModifyPageLot()
{
    const int r = jgrid->selectedIndex();
    // contains also fails when no row is selected, so the button does nothing then.
    if (!m_lots->contains(r) || refuseLot())
        return;
    // Rewritten in place, so the row stays selected for the next correction.
    m_lots->update(r, typedLot());
    xjuso3->setFocus();
}

PageInputPanel::ListedLot PageInputPanel::typedLot() const
{
    return ListedLot{lotInput(), true, xjuso3->text().trimmed(), xjuso4->text().trimmed()};
}

void PageInputPanel::RemovePageLot()
{
    const int r = jgrid->selectedIndex();
    if (!m_lots->contains(r))
        return;
    m_lots->removeAt(r);
    if (!m_lots->isEmpty()) {
        jgrid->selectRow(0);
        jgrid->selectRow(int(m_lots->size()) - 1);
    }
}

void PageInputPanel::LoadPageLot(int r)
{
    // Rows are not loaded into the fields while loadPage is replacing them.
    if (!m_lots->contains(r) || !m_lotsLoaded)
        return;
    const PageLot& lot = m_lots->at(r).lot;
    const QStringList shown = lotTexts(m_lots->at(r));
    m_region->township()->setCurrentText(shown[Township]);
    // Run between the two texts so the village list belongs to the township before the village is
    // set.
    m_region->townshipSelect();
    m_region->village()->setCurrentText(shown[Village]);
    xsan->setChecked(lot.san != 0);
    xjuso3->setText(shown[Main]);
    xjuso4->setText(shown[Sub]);
    jusock->button(lot.after ? 1 : 0)->setChecked(true);
    EnterOrder::focusField(xjuso3, true);
}

void PageInputPanel::FillOwnerIdByName()
{
    // An empty result keeps the number already shown.
    const QString reg = residentNoOfOwner(m_module, m_kind, f_oname->text());
    if (!reg.isEmpty())
        f_oreg->setText(reg);
    f_oreg->setFocus();
}
