#pragma once
#include "app/mainu.h"
#include "app/windowtable.h"
#include "shell/refusal.h"
#include "shell/tmodule.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/listchooser.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QtTest>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

// Driving a window as a user does, for the tests of the windows.

// Types any text, one key press per character: QTest::keyClicks takes ASCII only, and the
// windows are typed into in Hangul.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A named component of a window; a missing one ends the test run.
template <class T>
T* child(QWidget* window, const QString& name)
{
    T* c = window->findChild<T*>(name);
    if (!c)
        qFatal("no component %s", qPrintable(name));
    return c;
}

// Picks a value from a chooser's list as the user does.
inline void pick(QComboBox* chooser, const QString& text)
{
    const int i = chooser->findText(text);
    if (i < 0)
        qFatal("%s does not offer %s", qPrintable(chooser->objectName()), qPrintable(text));
    chooser->setCurrentIndex(i);
    emit chooser->activated(i);
}

// Chooses an item of a box's list with the mouse: a click on the box's arrow opens the list, a
// click on the item takes it. The list ignores a release that comes too soon after it opened (a
// double click's second half), so the test waits as a person would.
inline void clickListItem(QComboBox* box, const QString& text)
{
    const int item = box->findText(text);
    if (item < 0)
        qFatal("%s does not offer %s", qPrintable(box->objectName()), qPrintable(text));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitForWindowExposed(list->window()))
        qFatal("the list of %s did not open", qPrintable(box->objectName()));
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    list->scrollTo(box->model()->index(item, 0));   // the list shows ten items at a time
    const QPoint at = list->visualRect(box->model()->index(item, 0)).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Clicks a data row of a grid where a person would: in its first visible cell.
inline void clickRow(QTableWidget* grid, int row)
{
    int column = 0;
    while (grid->isColumnHidden(column))
        ++column;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
}

// Ticks or unticks a check box with a click on its box, where a person clicks.
inline void clickCheckBox(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

// Shows a window and makes it the active one, so that the focus can be checked.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A new window of that class on this data module, shown and active.
template <class W>
std::unique_ptr<W> openActive(Tmodule& module)
{
    // Built as the window table builds it: handed the data module, the running session (if
    // there is one), and the help topic and viewer values of its row, found by the C++ class
    // name (a window of a kind may have no meta-object of its own).
    Tmain* main = Tmain::instance();
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(W).name(), nullptr, nullptr, &status);
    const QString windowClass = QString::fromLatin1(name);
    std::free(name);
    auto w = std::make_unique<W>(WindowTable::contextOf(windowClass, module, main ? main->session() : Session()));
    if (!showActive(w.get()))
        qFatal("window not active");
    return w;
}

// A check's outcome as one comparable text.
inline QString describe(const CheckResult& r)
{
    return r ? QString("%1 [%2%3]").arg(r->message, r->field, r->selectText ? ", selected" : "") : "accepted";
}
