/*
 * Moves the focus along fixed field orders when Enter is pressed. add() records each order and
 * wires its fields: a ListChooser moves on through its picked signal, and every other field gets
 * this object as event filter. eventFilter presses a focused button, or focuses the next field of
 * the first order that holds the watched widget and has a field after it.
 */
#include "shell/ui/enterorder.h"

#include "shell/ui/listchooser.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

void EnterOrder::add(const QList<QWidget*>& order)
{
    m_orders.append(order);
    for (int i = 0; i < order.size(); ++i) {
        if (auto* c = qobject_cast<ListChooser*>(order[i])) {
            if (i + 1 < order.size()) {
                QWidget* next = order[i + 1];
                // The last chooser in an order gets no connection, so a pick there leaves the
                // focus where it is.
                connect(c, &ListChooser::picked, this, [next] { focusField(next); });
            }
        } else {
            order[i]->installEventFilter(this);
        }
    }
}

void EnterOrder::focusField(QWidget* field, bool selectText)
{
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(field); e && selectText)
        e->selectAll();
}

bool EnterOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
        b->click();
        return true;
    }
    for (const QList<QWidget*>& order : std::as_const(m_orders)) {
        const qsizetype i = order.indexOf(static_cast<QWidget*>(watched));
        if (i >= 0 && i + 1 < order.size()) {
            focusField(order[i + 1]);
            return true;
        }
    }
    return false;
}
