#include "shell/ui/verticalscroll.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Tall enough for a few lines of the panel, so that what it holds can be scrolled to.
constexpr int kShortestShown = 120;

} // namespace

VerticalScroll::VerticalScroll(QWidget* panel, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(panel);
    // A field the window sends the focus to (Enter, a reset) is scrolled into sight, as Tab's is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && widget() && widget()->isAncestorOf(now))
            ensureWidgetVisible(now, 0, 0);
    });
}

int VerticalScroll::sideRoom() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2 * frameWidth();
}

QSize VerticalScroll::minimumSizeHint() const
{
    const QSize panel = widget() ? widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) : QSize();
    return QSize(panel.width() + sideRoom(), std::min(panel.height(), kShortestShown));
}

QSize VerticalScroll::sizeHint() const
{
    const QSize panel = widget() ? widget()->sizeHint() : QSize();
    return QSize(panel.width() + sideRoom(), panel.height() + 2 * frameWidth());
}
