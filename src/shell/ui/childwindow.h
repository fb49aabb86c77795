#pragma once
#include <QWidget>

#include <functional>

// A window the main window opens: modeless and one at a time. Closing it frees it and enables
// and re-activates the main window, which then closes the shared queries. F12 opens its help
// topic (none for a window without one).
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    ChildWindow(const QString& formName, const QString& caption, const QString& helpTopic,
                QWidget* parent = nullptr);

    QString helpTopic() const { return m_helpTopic; }

    // A function key of the window, wherever the focus is inside it; its handler is guarded.
    void addFunctionKey(int key, std::function<void()> handler);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString m_helpTopic;
};
