/*
 * Builds the standard fields and buttons of the windows and holds two edit classes.
 * CheckedLeaveEdit runs settle() and then badValueMessage() each time the focus leaves, and a
 * non-empty message sends the focus back with the text selected. YearBox fills that pair: it turns
 * blanks into zeros as they are typed, pads a masked entry before the check, and reports a bad
 * year.
 */
#include "shell/ui/formkit.h"

#include "shell/dialogs.h"
#include "shell/p8_lib.h"
#include "shell/textwidth.h"
#include "shell/ui/enterorder.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace FormKit {

QHBoxLayout* inRow(std::initializer_list<QWidget*> widgets)
{
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets)
        if (w)
            r->addWidget(w);
    return r;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QPushButton* closeButton(const QString& name, QWidget* window, QWidget* parent)
{
    QPushButton* b = button(name, "닫기", parent ? parent : window);
    QObject::connect(b, &QPushButton::clicked, window, &QWidget::close);
    return b;
}

QLabel* captionFor(const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, field->parentWidget());
    label->setBuddy(field);
    if (field->accessibleName().isEmpty()) {
        QString name = caption.trimmed();
        // Example: the caption "Year :" keeps "Year :" after trimming, loses its colon to "Year ",
        // and is trimmed again to "Year".
        if (name.endsWith(':'))
            name.chop(1);
        field->setAccessibleName(name.trimmed());
    }
    return label;
}

QLabel* addCaptionedRow(QFormLayout* form, const QString& caption, QWidget* field)
{
    QLabel* label = captionFor(caption, field);
    form->addRow(label, field);
    return label;
}

QLineEdit* byteLimitedEdit(const QString& name, int bytes, QWidget* parent, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    // The validator is parented to the edit, so it is deleted with it.
    e->setValidator(new ByteLimitValidator(bytes, e));
    return e;
}

QLineEdit* shownText(const QString& name, const QString& accessibleName, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAccessibleName(accessibleName);
    return e;
}

} // namespace FormKit

void CheckedLeaveEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // settle runs after the base handler and before the check, so the check sees the text as
    // leaving has made it.
    settle();
    if (!m_checked || m_refusing)
        return;
    const QString message = badValueMessage();
    if (message.isEmpty())
        return;
    // The message box takes the focus away again; that second leaving is not checked.
    m_refusing = true;
    Dialogs::current().message(message);
    // The text comes back selected, so the refused entry can be retyped at once.
    EnterOrder::focusField(this, true);
    m_refusing = false;
}

YearBox::YearBox(const QString& name, QWidget* parent, bool checkedOnLeave) : CheckedLeaveEdit(parent)
{
    setObjectName(name);
    setMaxLength(4);
    // Only digits and blanks can be typed, and zeroBlanks turns every blank into a zero.
    setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9 ]*"), this));
    setCheckedOnLeave(checkedOnLeave);
    setText(QString::number(QDate::currentDate().year()));
    connect(this, &QLineEdit::textChanged, this, &YearBox::zeroBlanks);
}

QString YearBox::value() const
{
    // Example: a masked "19" gives "1900"; an unmasked box returns its text unchanged.
    return m_masked ? text().leftJustified(4, '0', true) : text();
}

void YearBox::settle()
{
    if (m_masked && text() != value())
        setText(value());
}

QString YearBox::badValueMessage() const
{
    return P8_Lib::IsBadYear(value()) ? "잘못된 연도 형식입니다! 확인하십시오." : QString();
}

void YearBox::zeroBlanks()
{
    QString t = text();
    const int last = int(t.lastIndexOf(' '));
    if (last < 0)
        return;
    t.replace(' ', '0');
    setText(t);   // changes again, with no blank left
    // Example: "19 5" has its last blank at 2, becomes "1905", and the caret goes to 3. The
    // setText above fires textChanged again, which finds no blank and returns.
    setCursorPosition(last + 1);
}
