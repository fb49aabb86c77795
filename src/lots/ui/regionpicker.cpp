/*
 * Joins an editable township combo box and a village ListChooser into a picker that reads its
 * lists through RegionLookup and reports a region code. Picking a township, or a host call to
 * townshipSelect, lists that township's villages with their codes and records the township as
 * listed. regionCode compares the current text against that record to choose between the carried
 * code and a lookup by names. An event filter on the combo, its line edit and the village box
 * turns Enter into the typed-code path or a focus move, and reacts when focus leaves each box.
 */
#include "lots/ui/regionpicker.h"

#include "lots/regionlookup.h"
#include "shell/ui/listchooser.h"
#include "shell/p8_lib.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace {

const QString kUnregistered = QStringLiteral("미등록");

// The township box's edit: typing stops at the limit, as a text box's own limit does, while a
// longer township name chosen from the list is shown whole.
class TypedLimitEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Zero or less turns the check off; setTypedLimit writes it.
    int limit = 5;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Only printable key text is counted, so Backspace, arrows and shortcuts still work when
        // the box is full.
        if (!e->text().isEmpty() && e->text().at(0).isPrint() && growsBeyond(e->text())) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        // Committed input-method text is checked the same way; preedit text is not counted.
        if (growsBeyond(e->commitString())) {
            e->accept();
            return;
        }
        QLineEdit::inputMethodEvent(e);
    }

private:
    bool growsBeyond(const QString& typed) const
    {
        // Selected text will be replaced, so it is subtracted: with limit 5, typing "6" over all
        // of a selected "12345" gives 5 - 5 + 1 = 1, which is allowed, while typing it with
        // nothing selected gives 6, which is refused.
        return limit > 0 && !typed.isEmpty() && text().size() - selectedText().size() + typed.size() > limit;
    }
};

bool isEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Both the main Return key and the keypad Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

RegionPicker::RegionPicker(Tmodule& module, QWidget* host, const QString& townshipName, const QString& villageName,
                           Shape shape)
    : QObject(host), m_module(module), m_shape(shape)
{
    m_township = new QComboBox(host);
    m_township->setObjectName(townshipName);
    m_township->setEditable(true);
    // Typing is capped in key events only, so setEditText and choices made from the list can show
    // a longer name.
    m_township->setLineEdit(new TypedLimitEdit(m_township));
    // With no insertion and no completer, typed text such as a region code stays out of the item
    // list and is not auto-completed.
    m_township->setInsertPolicy(QComboBox::NoInsert);
    m_township->setCompleter(nullptr);
    m_township->setAccessibleName("구·읍·면");
    m_township->setToolTip("구·읍·면을 고르거나 지역 코드 5자리를 입력하고 Enter");
    m_village = new ListChooser(villageName, host);
    m_village->setAccessibleName("동·리");

    // Both the combo and its line edit are filtered, so Enter is caught whichever of them receives
    // the key.
    m_township->installEventFilter(this);
    m_township->lineEdit()->installEventFilter(this);
    m_village->installEventFilter(this);
    // activated comes only from a user's choice, not from the setCurrentIndex calls made in this
    // code.
    connect(m_township, &QComboBox::activated, this, guard([this] { townshipSelect(); }));
    connect(m_village, &ListChooser::picked, this, [this] { villageChange(); });
}

void RegionPicker::setTypedLimit(int characters)
{
    // The cast holds because the constructor installed a TypedLimitEdit as the line edit.
    static_cast<TypedLimitEdit*>(m_township->lineEdit())->limit = characters;
}

void RegionPicker::fillTownships()
{
    // Signals are blocked while the list is rebuilt, so clearing and refilling emit nothing to the
    // box's listeners.
    const QSignalBlocker quiet(m_township);
    m_township->clear();
    for (const RegionLookup::Township& t : RegionLookup::townships(m_module))
        m_township->addItem(t.name, t.code);
    // An index of -1 shows no township when the table has none.
    m_township->setCurrentIndex(m_township->count() > 0 ? 0 : -1);
}

void RegionPicker::fillTownships(const RegionPicker& other)
{
    const QSignalBlocker quiet(m_township);
    m_township->clear();
    for (int i = 0; i < other.m_township->count(); ++i)
        m_township->addItem(other.m_township->itemText(i), other.m_township->itemData(i));
    m_township->setCurrentIndex(m_township->count() > 0 ? 0 : -1);
}

int RegionPicker::townshipCode() const
{
    // A name typed over the one picked is looked up as typed.
    const int i = m_township->currentIndex();
    // The item's stored code is used only while the edit text still equals the item's text;
    // otherwise the shown text is looked up by name.
    if (i >= 0 && m_township->itemText(i) == m_township->currentText())
        return m_township->itemData(i).toInt();
    return P8_Lib::UmguCodeOfName(m_module, m_township->currentText());
}

void RegionPicker::townshipSelect()
{
    // This is recorded before listing, so regionCode can tell a later edit of the township box
    // from the township that was listed.
    m_listedTownship = m_township->currentText();
    QStringList names;
    QVariantList codes;
    for (const RegionLookup::Village& v : RegionLookup::villages(m_module, townshipCode())) {
        names << v.name;
        codes << v.code;
    }
    m_village->fill(names, codes);
    m_village->setFocus(Qt::OtherFocusReason);
}

QString RegionPicker::townshipText() const
{
    return m_township->currentText();
}

QString RegionPicker::villageText() const
{
    return m_village->currentText();
}

QString RegionPicker::regionCode() const
{
    // A township typed over without Enter pairs its name with the village shown, as stored rows
    // are found by the pair of names.
    if (townshipText() != m_listedTownship)
        return P8_Lib::RegionCode(m_module, townshipText(), villageText());
    // With no current village the result is "00000"; otherwise it is the code carried with the
    // village item, with no query.
    return m_village->currentIndex() < 0 ? QStringLiteral("00000") : m_village->currentCode().toString();
}

void RegionPicker::townshipKeyPress()
{
    const QString typed = m_township->currentText();
    // Anything other than a five-digit code empties the village list and returns to the township
    // box with its text selected.
    if (!RegionLookup::isRegionCode(typed)) {
        m_village->fill({});
        backToTownship();
        return;
    }
    // The region's township code is matched against the item data; when no item carries it, the
    // name that P8_Lib::RegionName gives is written into the edit instead.
    if (const int i = m_township->findData(RegionLookup::townshipOfRegion(m_module, typed)); i >= 0)
        m_township->setCurrentIndex(i);
    else
        m_township->setEditText(P8_Lib::RegionName(m_module, typed, 1));
    // townshipSelect then lists villages by townshipCode(), which takes the item's code or looks
    // up the written name.
    townshipSelect();
    m_village->showText(P8_Lib::RegionName(m_module, typed, 2));
    // An unregistered code, or a village whose township is gone, leaves nothing to pick.
    if (m_village->currentIndex() < 0)
        backToTownship();
    else
        focusNextField();
}

void RegionPicker::townshipExit()
{
    // A name not in c_umgu pulls the focus back. The single-shot timer defers this to the event
    // loop, after the current focus change is done, and tying it to the combo stops it from firing
    // once the combo is gone.
    if (!RegionLookup::townshipNameTaken(m_module, m_township->currentText()))
        QTimer::singleShot(0, m_township, [box = m_township] { box->setFocus(Qt::OtherFocusReason); });
}

void RegionPicker::villageChange()
{
    focusNextField();
}

void RegionPicker::villageKeyPress()
{
    focusNextField();
}

void RegionPicker::villageExit()
{
    // The label is held by a QPointer, so a deleted label reads as null here and is skipped.
    if (m_codeLabel)
        m_codeLabel->setText(regionCode());
}

void RegionPicker::focusNextField()
{
    if (!m_next)
        return;
    m_next->setFocus(Qt::OtherFocusReason);
    // Only Sheet pickers select the text, and only when the next field is a QLineEdit.
    if (auto* e = qobject_cast<QLineEdit*>(m_next.data()); e && m_shape == Shape::Sheet)
        e->selectAll();
}

void RegionPicker::backToTownship()
{
    m_township->setFocus(Qt::OtherFocusReason);
    m_township->lineEdit()->selectAll();
}

bool RegionPicker::eventFilter(QObject* watched, QEvent* event)
{
    const bool townshipBox = watched == m_township || watched == m_township->lineEdit();
    // Returning true stops the event here, so the box does not also handle this Enter itself.
    if (townshipBox && isEnter(event)) {
        guarded([this] { townshipKeyPress(); });
        return true;
    }
    if (watched == m_township && event->type() == QEvent::FocusOut) {
        // Leaving for the box's own list or another program is not leaving the box.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason)
            guarded([this] { townshipExit(); });
    }
    if (watched == m_village && isEnter(event)) {
        villageKeyPress();
        return true;
    }
    // The label is checked here as well, so villageExit runs only for pickers that have a code
    // label.
    if (watched == m_village && event->type() == QEvent::FocusOut && m_codeLabel)
        guarded([this] { villageExit(); });
    return QObject::eventFilter(watched, event);
}
