/*
 * Base of the main window's child windows. It takes the module, help topic, session and viewer
 * values from the window table's context. Static helpers walk up a widget's parents to the nearest
 * ChildWindow and read its session, or an empty one. On the first show the window is fitted to the
 * screen, then firstShow runs once. An accepted close calls the session's childClosed, and the
 * window then frees itself.
 */
#include "shell/ui/childwindow.h"

#include "shell/help.h"
#include "shell/ui/guard.h"
#include "shell/ui/screenfit.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

ChildWindow::ChildWindow(const WindowContext& context, const QString& formName, const QString& caption)
    : QWidget(nullptr, Qt::Window), m_module(context.module), m_helpTopic(context.helpTopic),
      m_session(context.session), m_viewer(context.viewer)
{
    setObjectName(formName);
    setWindowTitle(caption);
    // Each close destroys the window, so the opener must build a new one to show it again.
    setAttribute(Qt::WA_DeleteOnClose);
    if (!m_helpTopic.isEmpty()) {
        // A window shortcut, so F12 works wherever the focus is inside the window.
        auto* help = new QShortcut(QKeySequence(Qt::Key_F12), this);
        connect(help, &QShortcut::activated, this, guard([this] {
            // With no state the help is opened with an empty program folder.
            Help::open(m_session.state ? m_session.state->AppDir : QString(), m_helpTopic);
        }));
    }
}

const Session& ChildWindow::sessionOf(const QWidget* widget)
{
    // A static empty session lets a reference be returned for widgets outside any child window.
    static const Session none;
    // The walk starts at the widget itself, so the nearest enclosing ChildWindow's session wins.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* child = qobject_cast<const ChildWindow*>(w))
            return child->m_session;
    }
    return none;
}

QString ChildWindow::iniFileOf(const QWidget* widget)
{
    const MainState* state = stateOf(widget);
    return state ? state->IniFileName : QString();
}

QString ChildWindow::loginIdOf(const QWidget* widget)
{
    const MainState* state = stateOf(widget);
    return state ? state->LoginId : QString();
}

void ChildWindow::addFunctionKey(int key, std::function<void()> handler)
{
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, guard(std::move(handler)));
}

bool ChildWindow::pressFocusedButton(QWidget* window, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(window->focusWidget());
    // Checkable, disabled and other kinds of buttons are left to their own key handling, so Enter
    // never toggles a check box.
    if (!button || button->isCheckable() || !button->isEnabled() ||
        !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
        return false;
    button->click();
    return true;
}

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    if (pressFocusedButton(this, event))
        return;
    QWidget::keyPressEvent(event);
}

void ChildWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_shown stops a window that is hidden and shown again from being refitted or set up twice.
    if (m_shown)
        return;
    m_shown = true;
    ScreenFit::fitIntoScreen(this);
    firstShow();
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A close a subclass refused leaves the opener's childClosed uncalled, so control stays with
    // this window.
    if (!event->isAccepted())
        return;
    if (m_session.childClosed)
        m_session.childClosed();
}

const ViewerHostConfig& ChildWindow::viewerBehaviour() const
{
    // qFatal ends the program, so the dereference below is reached only with viewer values
    // present.
    if (!m_viewer)
        qFatal("%s has no viewer values in its row of the window table", metaObject()->className());
    return *m_viewer;
}
