#pragma once
#include <QComboBox>

// A chooser filled from a table: its value is picked from the list, never typed. Typed
// characters (Enter included) are discarded; the arrow keys and the list still pick.
class ListChooser : public QComboBox {
    Q_OBJECT
public:
    explicit ListChooser(const QString& objectName, QWidget* parent = nullptr);

    // Replaces the items and selects the first one.
    void fill(const QStringList& items);
    // The same, each item carrying its code (item data), so a pick is never turned back into a
    // code from the name it shows.
    void fill(const QStringList& items, const QVariantList& codes);
    // The code of the item shown; an invalid value when none is shown.
    QVariant currentCode() const { return currentData(); }
    // Shows the item of that text, or no item at all when the list does not hold it.
    void showText(const QString& text);

signals:
    // The user picked a value; the window moves the focus to the next field.
    void picked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
