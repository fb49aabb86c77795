#include "shell/ui/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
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

QMargins drawnFrame(const QWidget* w)
{
    return w && w->windowHandle() && w->isVisible() ? w->windowHandle()->frameMargins() : QMargins();
}

// The frame the desktop draws around a window is known only once it has framed the window; until
// then the opener's frame stands for it.
QMargins frameOf(const QWidget* window)
{
    const QMargins own = drawnFrame(window);
    return own.isNull() ? drawnFrame(QApplication::activeWindow()) : own;
}

int keptInside(int start, int length, int areaStart, int areaLength)
{
    return std::clamp(start, areaStart, areaStart + std::max(0, areaLength - length));
}

// Sizes the window to the area less its frame and moves it inside, centred when asked.
void place(QWidget* window, QRect area, QMargins frame, bool centred)
{
    const QSize room = area.size().shrunkBy(frame);
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));

    const QSize outer = window->size().grownBy(frame);
    QPoint at = window->pos();
    if (centred)
        at = area.topLeft() + QPoint((area.width() - outer.width()) / 2, (area.height() - outer.height()) / 2);
    at.setX(keptInside(at.x(), outer.width(), area.x(), area.width()));
    at.setY(keptInside(at.y(), outer.height(), area.y(), area.height()));
    window->move(at);
}

// A window manager frames a window only after it is shown, and its frame may differ from the
// opener's that stood for it: once the frame is known, the window is fitted again with it.
class RefitWhenFramed : public QObject {
public:
    RefitWhenFramed(QWidget* window, QRect area, QMargins assumed, bool centred)
        : QObject(window), m_window(window), m_area(area), m_assumed(assumed), m_centred(centred)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::WindowActivate && t != QEvent::Show)
            return false;
        const QMargins frame = drawnFrame(m_window);
        if (frame.isNull())
            return false;
        m_window->removeEventFilter(this);
        deleteLater();
        if (frame != m_assumed) {
            // Out of the event that told of the frame, so that the desktop's own move is done.
            QTimer::singleShot(0, m_window, [window = QPointer<QWidget>(m_window), area = m_area, frame,
                                             centred = m_centred] {
                if (window && !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
                    place(window, area, frame, centred);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    QRect m_area;
    QMargins m_assumed;
    bool m_centred;
};

} // namespace

void ScreenFit::fitIntoScreen(QWidget* window)
{
    const QScreen* screen = screenFor(window);
    if (!screen || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const bool centred = !window->testAttribute(Qt::WA_Moved);
    place(window, area, frame, centred);
    if (drawnFrame(window).isNull())
        new RefitWhenFramed(window, area, frame, centred);
}
