#include "shell/ui/screenfit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The window opens where its opener is: the active window's screen, else its own.
QScreen* screenFor(const QWidget* window)
{
    const QWidget* opener = QApplication::activeWindow();
    if (opener && opener != window && opener->screen())
        return opener->screen();
    return window->screen();
}

// The frame the desktop draws around a window is known only once a window has been shown; until
// then the opener's frame stands for it.
QMargins frameOf(const QWidget* window)
{
    for (const QWidget* w : {window, static_cast<const QWidget*>(QApplication::activeWindow())}) {
        if (w && w->windowHandle() && w->isVisible())
            return w->windowHandle()->frameMargins();
    }
    return {};
}

int keptInside(int start, int length, int areaStart, int areaLength)
{
    return std::clamp(start, areaStart, areaStart + std::max(0, areaLength - length));
}

} // namespace

void ScreenFit::fitIntoScreen(QWidget* window)
{
    const QScreen* screen = screenFor(window);
    if (!screen || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room = area.size().shrunkBy(frame);
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));

    const QSize outer = window->size().grownBy(frame);
    QPoint at = window->pos();
    if (!window->testAttribute(Qt::WA_Moved))
        at = area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
    at.setX(keptInside(at.x(), outer.width(), area.x(), area.width()));
    at.setY(keptInside(at.y(), outer.height(), area.y(), area.height()));
    window->move(at);
}
