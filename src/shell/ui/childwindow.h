#pragma once
#include "shell/windowcontext.h"

#include <QWidget>

#include <functional>

// A window the main window opens: modeless and one at a time. Closing it frees it and hands
// control back to its opener, which then closes the shared queries. F12 opens its help topic
// (none for a window without one).
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    // The window is handed its context by the window table that makes it.
    ChildWindow(const WindowContext& context, const QString& formName, const QString& caption);

    QString helpTopic() const { return m_helpTopic; }
    // How the window's viewer pane behaves, from its row of the window table; only a window
    // whose row carries a pane asks.
    // Only a window whose row of the window table names viewer values has them: asking for them
    // elsewhere is a mistake in the program, stopped with the window's name.
    const ViewerHostConfig& viewerBehaviour() const;

    // A function key of the window, wherever the focus is inside it; its handler is guarded.
    void addFunctionKey(int key, std::function<void()> handler);

    const Session& session() const { return m_session; }
    // The data module the window works with; panels inside the window are handed it.
    Tmodule& module() const { return m_module; }
    // The session of the window a widget sits in; an empty one outside any child window.
    static const Session& sessionOf(const QWidget* widget);
    static const MainState* stateOf(const QWidget* widget) { return sessionOf(widget).state; }
    // The settings file and the login of the run a widget's window belongs to; empty outside
    // any child window, so a window built bare in a test reads the defaults.
    static QString iniFileOf(const QWidget* widget);
    static QString loginIdOf(const QWidget* widget);

    // Enter on a focused push or tool button presses it, as Space does. Fields keep their own
    // Enter (an edit or chooser that takes Enter never passes it on to its window). Answers
    // whether the key was taken.
    static bool pressFocusedButton(QWidget* window, class QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Runs once, when the window is first shown.
    virtual void firstShow() {}

private:
    Tmodule& m_module;
    QString m_helpTopic;
    Session m_session;
    const ViewerHostConfig* m_viewer;
    bool m_shown = false;
};
