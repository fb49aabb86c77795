#pragma once
#include <QList>
#include <QObject>

class QWidget;

// Enter moves the focus along a window's fields, as the office's windows always did: from an
// edit to the next field, from a chooser once a value is picked, and Enter on a focused button
// presses it.
class EnterOrder : public QObject {
    Q_OBJECT
public:
    explicit EnterOrder(QObject* parent) : QObject(parent) {}

    void add(const QList<QWidget*>& order);

    // Gives a field the focus, its text selected when asked (a refused entry, ready to retype).
    static void focusField(QWidget* field, bool selectText = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QList<QWidget*>> m_orders;
};
