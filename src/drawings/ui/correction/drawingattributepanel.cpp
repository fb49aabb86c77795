/*
 * Edits the attributes of the drawing open in a correction view. The constructor builds the form
 * once and then follows the OpenDrawing signals. Opening refills the fields from the record, and
 * closing resets them. A change refills them and reports completion. fillKinds loads the kind
 * combo on its own and picks the open record's kind again. ModifyBundle checks the year and kind
 * and asks for confirmation. It then copies the open record, overwrites it with the field values
 * and passes it with the member code to OpenDrawing::modify. The fields are refilled only when the
 * drawing signals changed, not by ModifyBundle itself.
 */
#include "drawings/ui/correction/drawingattributepanel.h"

#include "drawings/opendrawing.h"
#include "drawings/ui/correction/correctionview.h"
#include "drawings/ui/surveykindbox.h"
#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/refuseentry.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using DrawingRecords::Record;

namespace {

// The combo index is what is stored as xscale, so the position of each entry is its stored code.
// Index 0 is "0", and showOpenDrawing clamps stored values into this range.
const QStringList kScales{"0", "1/500", "1/600", "1/1000", "1/1200", "1/2400", "1/3000", "1/6000"};
// These are the object names of the eight corner fields, in m_corners order. The record's corners
// array is read and written by the same index. The labels drop the leading letter, so "mltx" shows
// as "ltx :".
const QStringList kCornerNames{"mltx", "mlty", "mrtx", "mrty", "mrbx", "mrby", "mlbx", "mlby"};

// Gives the field an object name so it can be found by name, and caps its text at maxLength
// characters.
QLineEdit* edit(const QString& name, QWidget* parent, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

DrawingAttributePanel::DrawingAttributePanel(CorrectionView& view, QWidget* parent)
    : QGroupBox(view.drawing.kind().noun + " 정보 수정", parent), m_view(view)
{
    // build must run before the connections and the first fill, because showOpenDrawing and clear
    // write into the widgets it creates.
    build();
    OpenDrawing* drawing = &view.drawing;
    connect(drawing, &OpenDrawing::opened, this, &DrawingAttributePanel::showOpenDrawing);
    connect(drawing, &OpenDrawing::closed, this, &DrawingAttributePanel::clear);
    // Listening before the window does, the panel says so before the window searches again.
    connect(drawing, &OpenDrawing::changed, this, [this] {
        showOpenDrawing();
        Dialogs::current().message("수정이 완료되었습니다.");
    });
    // A drawing already open is shown at once; otherwise the form starts from the defaults of a
    // new drawing.
    drawing->isOpen() ? showOpenDrawing() : clear();
}

void DrawingAttributePanel::build()
{
    // The kind decides which optional rows exist. Without VolumeNumber mxno stays null, and
    // without Corners m_corners stays empty. Every later null check and corner loop relies on
    // this.
    const DrawingDescription& kind = m_view.drawing.kind();
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName("suiPageControl1");
    auto* info = new QWidget(tabs);
    auto* form = new QFormLayout(info);
    mdate = new YearBox("mdate", info);
    mxkind = new QComboBox(info);
    mxkind->setObjectName("mxkind");
    mdoho = edit("mdoho", info, 3);
    mscale = new QComboBox(info);
    mscale->setObjectName("mscale");
    mscale->addItems(kScales);
    form->addRow("연도 :", mdate);
    form->addRow("종목 :", mxkind);
    form->addRow("도호 :", mdoho);
    form->addRow("축척 :", mscale);
    if (kind.has(DrawingPanel::VolumeNumber)) {
        mxno = edit("mxno", info, 3);
        form->addRow("권 번호 :", mxno);
    }
    tabs->addTab(info, "도면정보");
    if (kind.has(DrawingPanel::Corners)) {
        // The fields are created in kCornerNames order, so m_corners[i] always pairs with
        // corners[i] of the record, whichever tab shows it.
        for (const QString& name : kCornerNames)
            m_corners << edit(name, tabs, 7);
        for (int half = 0; half < 2; ++half) {
            auto* page = new QWidget(tabs);
            auto* f = new QFormLayout(page);
            // the upper tab holds ltx lty rtx rty, the lower one lbx lby rbx rby
            const QList<int> order = half == 0 ? QList<int>{0, 1, 2, 3} : QList<int>{6, 7, 4, 5};
            for (int i : order) {
                m_corners[i]->setParent(page);
                f->addRow(kCornerNames[i].mid(1) + " :", m_corners[i]);
            }
            tabs->addTab(page, half == 0 ? "상단좌표" : "하단좌표");
        }
    }
    remark = new QPlainTextEdit(tabs);
    remark->setObjectName("remark");
    remark->setTabChangesFocus(true);   // Tab moves on, as in the other fields
    tabs->addTab(remark, "비고");

    auto* modify = FormKit::button("suiButton15", "수정", this);
    connect(modify, &QPushButton::clicked, this, guard([this] { ModifyBundle(); }));
    auto* enter = new EnterOrder(this);
    enter->add({mdoho, mscale});
    // Enter in the year field keeps focus there while IsBadYear4 rejects the text, and otherwise
    // moves on to the kind combo.
    connect(mdate, &QLineEdit::returnPressed, this, [this] {
        EnterOrder::focusField(P8_Lib::IsBadYear4(mdate->text()) ? static_cast<QWidget*>(mdate) : mxkind, true);
    });
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs);
    column->addWidget(modify);
}

void DrawingAttributePanel::fillKinds(const QList<DrawingSearch::SurveyKind>& kinds)
{
    SurveyKindBox::fill(mxkind, kinds);
    // The kind list may arrive after a drawing is already shown, so the open record's kind is
    // chosen again. With nothing open, the box keeps whatever fill selected.
    if (m_view.drawing.isOpen())
        SurveyKindBox::choose(mxkind, m_view.drawing.record().xkind);
}

void DrawingAttributePanel::clear()
{
    // mxkind keeps its selection and mxno is left untouched; only the year, sheet number, scale,
    // corners and remark are reset.
    mdate->setText(QString::number(QDate::currentDate().year()));
    mdoho->setText("0");
    mscale->setCurrentIndex(0);
    for (QLineEdit* c : m_corners)
        c->setText("0");
    remark->clear();
}

void DrawingAttributePanel::showOpenDrawing()
{
    const Record& open = m_view.drawing.record();
    mdate->setText(open.xdate);
    SurveyKindBox::choose(mxkind, open.xkind);
    // With eight entries, a stored 12 shows as index 7 ("1/6000") and -1 shows as index 0.
    mscale->setCurrentIndex(qBound(0, open.xscale, int(kScales.size()) - 1));
    mdoho->setText(open.doho);
    if (mxno)
        mxno->setText(QString::number(open.xno));
    // The loop follows m_corners, so a kind without corner tabs reads no corners from the record.
    for (int i = 0; i < m_corners.size(); ++i)
        m_corners[i]->setText(open.corners[i]);
    remark->setPlainText(open.remark);
}

void DrawingAttributePanel::ModifyBundle()
{
    // Nothing happens unless the view reports a drawing shown.
    if (!m_view.drawingShown())
        return;
    // The year is checked before the kind code is worked out; the refusal names the "mdate" field.
    if (P8_Lib::IsBadYear4(mdate->text()))
        return refuseEntry(window(), Refusal{"수정할 연도의 형식이 잘못 입력되었습니다! 확인하십시오.", "mdate", true});
    OpenDrawing& drawing = m_view.drawing;
    const int kindCode = SurveyKindBox::chosenCode(drawing.module(), mxkind);
    // A non-empty CheckResult is a refusal and is handed to refuseEntry as it is.
    if (const CheckResult r = DrawingCorrection::modifyCheck(mdate->text(), kindCode))
        return refuseEntry(window(), *r);
    if (!Dialogs::current().question(drawing.kind().noun + " 정보를 수정합니다. 수정하겠습니까?", "확인"))
        return;
    // Starting from a copy of the open record keeps every field this form does not write, and
    // keeps xno when the kind has no volume row.
    Record edited = drawing.record();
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
    // Without main state the member code is 0.
    const int member = main ? P8_Lib::MemberCodeOfId(drawing.module(), main->LoginId) : 0;
    // The form is not refilled here; the changed connection made in the constructor does that.
    told(drawing.modify(edited, member));
}
