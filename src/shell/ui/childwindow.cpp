#include "shell/ui/childwindow.h"

#include "shell/help.h"
#include "shell/ui/guard.h"
#include "shell/ui/mainu.h"

#include <QCloseEvent>
#include <QShortcut>

ChildWindow::ChildWindow(const QString& formName, const QString& caption, const QString& helpTopic, QWidget* parent)
    : QWidget(parent, Qt::Window), m_helpTopic(helpTopic)
{
    setObjectName(formName);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (!m_helpTopic.isEmpty()) {
        // A window shortcut, so F12 works wherever the focus is inside the window.
        auto* help = new QShortcut(QKeySequence(Qt::Key_F12), this);
        connect(help, &QShortcut::activated, this, guard([this] {
            Tmain* main = Tmain::instance();
            Help::open(main ? main->state().AppDir : QString(), m_helpTopic);
        }));
    }
}

void ChildWindow::addFunctionKey(int key, std::function<void()> handler)
{
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, guard(std::move(handler)));
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    if (Tmain* main = Tmain::instance()) {
        main->setEnabled(true);
        main->activateWindow();
        guarded([main] { main->FormActivate(); });
    }
}
