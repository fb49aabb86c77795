/*
 * A combo box filled from lists: picks by the user are reported through picked, while fill and
 * showText change the current item without emitting signals.
 */
#include "shell/ui/listchooser.h"

#include <QKeyEvent>
#include <QSignalBlocker>

ListChooser::ListChooser(const QString& objectName, QWidget* parent) : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(false);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    connect(this, &QComboBox::activated, this, &ListChooser::picked);
}

void ListChooser::fill(const QStringList& items)
{
    fill(items, {});
}

void ListChooser::fill(const QStringList& items, const QVariantList& codes)
{
    // Blocking signals keeps a refill from looking like a user pick; a code list shorter than the
    // items leaves the rest with invalid data.
    const QSignalBlocker quiet(this);
    clear();
    for (qsizetype i = 0; i < items.size(); ++i)
        addItem(items[i], codes.value(i));
    setCurrentIndex(items.isEmpty() ? -1 : 0);
}

void ListChooser::showText(const QString& text)
{
    const QSignalBlocker quiet(this);
    setCurrentIndex(findText(text, Qt::MatchExactly));
}

void ListChooser::keyPressEvent(QKeyEvent* event)
{
    // A key that carries text, Enter and Return included, is swallowed; arrows and other keys
    // without text reach QComboBox.
    if (!event->text().isEmpty()) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
