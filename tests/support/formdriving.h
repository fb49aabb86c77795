#pragma once
#include "app/mainu.h"
#include "shell/refusal.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/listchooser.h"

#include <QKeyEvent>
#include <QtTest>

#include <memory>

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

// Shows a window and makes it the active one, so that the focus can be checked.
inline bool showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A new window of that class, shown and active.
template <class W>
std::unique_ptr<W> openActive()
{
    // Built as the main window builds its windows: handed the running session, if there is one.
    const Session none;
    const ChildWindow::SessionHanding handing(Tmain::instance() ? Tmain::instance()->session() : none);
    auto w = std::make_unique<W>();
    if (!showActive(w.get()))
        qFatal("window not active");
    return w;
}

// A check's outcome as one comparable text.
inline QString describe(const CheckResult& r)
{
    return r ? QString("%1 [%2%3]").arg(r->message, r->field, r->selectText ? ", selected" : "") : "accepted";
}
