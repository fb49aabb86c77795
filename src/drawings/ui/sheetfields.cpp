/*
 * Builds the pieces the map sheet windows share: number boxes, the scale chooser, the result grid
 * with its row texts, the search panel, the remark memo, login lookups and the
 * viewer-beside-panels layout. SheetSearchFields keeps its QFormLayout so that windows can add
 * rows through addRow. Its search button is added as the last row, and addRow depends on that.
 */
#include "drawings/ui/sheetfields.h"

#include "lots/ui/regionpicker.h"
#include "shell/p8_lib.h"
#include "shell/textwidth.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/codegrid.h"
#include "shell/ui/enterorder.h"
#include "shell/ui/formkit.h"
#include "shell/ui/guard.h"
#include "shell/ui/listchooser.h"
#include "viewer/ui/imageviewerpane.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A drop-down list that only the mouse or the arrow keys change.
class KeySink : public QObject {
public:
    using QObject::QObject;

protected:
    // Only key presses are filtered. Returning true swallows the press, so every key except the
    // arrows, Enter, Tab, Backtab, Escape and F4 is dropped; all other events pass on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        return !(key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter
                 || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_F4);
    }
};

} // namespace

// The validator accepts zero to three digits, and an empty box is accepted; leaving it empty sets
// it back to "0".
QLineEdit* sheetNumberBox(const QString& name, const QString& hint, QWidget* parent)
{
    auto* e = new QLineEdit("0", parent);
    e->setObjectName(name);
    e->setMaxLength(3);
    e->setToolTip(hint);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), e));
    QObject::connect(e, &QLineEdit::editingFinished, e, [e] {
        if (e->text().isEmpty())
            e->setText("0");
    });
    return e;
}

// toInt gives 0 for empty or non-numeric text, so an empty box reads as sheet number 0.
int numberOf(const QLineEdit* box)
{
    return box->text().toInt();
}

// Items 0 to 7 are added in order, so an item's index equals the scale code that ScaleText was
// given for it. The filter is parented to the combo and goes away with it.
QComboBox* scaleChooser(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (int i = 0; i < 8; ++i)
        c->addItem(P8_Lib::ScaleText(i));
    c->installEventFilter(new KeySink(c));
    return c;
}

// Columns 3, 4 and 5 are xbun, path and name, hidden but filled by sheetGridRow in the same order.
CodeGrid* sheetGrid(const QString& caption, QWidget* parent)
{
    auto* grid = new CodeGrid("xgrid", caption, {"도호", "축척", "비고", "xbun", "path", "name"}, parent);
    for (int c : {3, 4, 5})
        grid->setColumnHidden(c, true);
    return grid;
}

QStringList sheetGridRow(const MapSheets::Row& r)
{
    return {r.doho, P8_Lib::ScaleText(r.xscale), r.remark, QString::number(r.xbun), r.path, r.name};
}

// Parented to the window as a QObject, so it is deleted with it. The region picker is created on
// the window and then placed into the panel's form. It hands on to f_doho1 as its next field. The
// search callback is wrapped in guard. The rows added here are region, doho range, then the button
// last.
SheetSearchFields::SheetSearchFields(Tmodule& module, QWidget* window, std::function<void()> search) : QObject(window)
{
    m_panel = new QGroupBox("검색", window);
    m_region = new RegionPicker(module, window, "xjuso1", "xjuso2", RegionPicker::Shape::Sheet);
    dohock = new QCheckBox(" 도호범위 :", m_panel);
    dohock->setObjectName("dohock");
    f_doho1 = sheetNumberBox("f_doho1", "도호 3자리", m_panel);
    f_doho2 = sheetNumberBox("f_doho2", "도호 3자리", m_panel);
    f_doho1->setAccessibleName("시작 도호");
    f_doho2->setAccessibleName("끝 도호");
    m_region->setNextField(f_doho1);
    m_search = new QPushButton("검색", m_panel);
    m_search->setObjectName("suiButton18");
    connect(m_search, &QPushButton::clicked, this, guard(std::move(search)));
    m_form = new QFormLayout(m_panel);
    auto* regionLabel = FormKit::captionFor("지역 :", m_region->township());
    m_form->addRow(regionLabel, FormKit::inRow({m_region->township(), m_region->village()}));
    m_form->addRow(dohock, FormKit::inRow({f_doho1, new QLabel("~", m_panel), f_doho2}));
    m_form->addRow(m_search);
}

// rowCount() - 1 is the search button's row, so new rows go just above it. With region, doho and
// button at 0 to 2, the first call inserts at 2 and the second at 3.
void SheetSearchFields::addRow(QCheckBox* tick, QWidget* from, QWidget* to)
{
    m_form->insertRow(m_form->rowCount() - 1, tick, FormKit::inRow({from, new QLabel("~", m_panel), to}));
}

void SheetSearchFields::addEnterOrder(EnterOrder* enter) const
{
    enter->add({f_doho1, f_doho2, m_search});
}

// The doho tick and both bounds, each empty box reading as 0.
MapSheets::SheetRange SheetSearchFields::range() const
{
    return {dohock->isChecked(), numberOf(f_doho1), numberOf(f_doho2)};
}

// After any edit the text is cut to 100 bytes. Setting the cut text raises textChanged again, but
// that pass finds nothing to cut and stops. The cursor is then put back at the end.
QPlainTextEdit* remarkMemo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName("remark");
    memo->setAccessibleName("비고");
    memo->setMaximumHeight(80);
    // A remark is one short line of text: Tab moves on to the next control, as in the fields.
    memo->setTabChangesFocus(true);
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        const QString cut = TextWidth::cutToBytes(text, 100);
        if (cut != text) {
            memo->setPlainText(cut);
            memo->moveCursor(QTextCursor::End);
        }
    });
    return memo;
}

// Looks up the member code of the window's login id.
int loginMemberCode(const ChildWindow* w)
{
    return P8_Lib::MemberCodeOfId(w->module(), ChildWindow::loginIdOf(w));
}

// Falls back to 2 when the widget has no main state.
int loginPower(const QWidget* w)
{
    const MainState* main = ChildWindow::stateOf(w);
    return main ? main->LoginPower : 2;
}

// The zoom item is read before the load and applied after it. When the pane has no scale combo,
// the viewer's own scale is used.
void showAtChosenZoom(ImageViewerPane* pane, const QString& file)
{
    const int zoom = pane->ScaleCombo ? pane->ScaleCombo->currentIndex() : pane->viewerScale();
    pane->ShowWaitPicture();
    pane->LoadFile(file);
    pane->SelectZoomItem(zoom);
}

// Stretch factor 1 on the viewer gives it any spare width when the window grows.
void layOutBesideViewer(QWidget* window, ImageViewerPane* pane, QWidget* right)
{
    auto* split = new QSplitter(window);
    split->addWidget(pane);
    split->addWidget(right);
    split->setStretchFactor(0, 1);
    (new QVBoxLayout(window))->addWidget(split);
}
