/*
 * Draws the fixed-size splash and about picture and tracks the open instance in g_start. The
 * constructor centres it on the primary screen and registers it; closeEvent emits closed and
 * unregisters it, and WA_DeleteOnClose then deletes it, the destructor clearing g_start again if
 * it still points here.
 */
#include "shell/ui/startu.h"

#include "shell/apptitle.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
// Set by each constructor, so a newer picture replaces an older one; cleared only by the instance
// it points to.
Tstart* g_start = nullptr;
constexpr int kWidth = 567;
constexpr int kHeight = 358;
}

Tstart::Tstart(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("start");
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    setAccessibleName(kMainCaption);
    setFocusPolicy(Qt::StrongFocus);
    // Available area's centre less the widget's own: a 1920x1040 area from (0, 0) puts the top
    // left at (959 - 283, 519 - 178) = (676, 341).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    g_start = this;
}

Tstart::~Tstart()
{
    if (g_start == this)
        g_start = nullptr;
}

Tstart* Tstart::current()
{
    return g_start;
}

void Tstart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    sky.setColorAt(1, QColor(0x7f, 0xb3, 0xd5));
    p.fillRect(rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    // Lines every 27 pixels from 0: 21 vertical across 567 pixels and 14 horizontal across 358.
    for (int x = 0; x < kWidth; x += 27)   // a faint cadastral grid
        p.drawLine(x, 0, x, kHeight);
    for (int y = 0; y < kHeight; y += 27)
        p.drawLine(0, y, kWidth, y);
    p.setPen(Qt::white);
    QFont title("NanumGothic", 22, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(0, 110, kWidth, 60), Qt::AlignCenter, kMainCaption);
    p.setFont(QFont("NanumGothic", 11));
    p.drawText(QRect(0, 175, kWidth, 30), Qt::AlignCenter, "토지 기록 문서 보관 · 열람");
    p.setPen(QPen(Qt::white, 2));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void Tstart::mousePressEvent(QMouseEvent*)
{
    close();
}

void Tstart::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Tstart::closeEvent(QCloseEvent* event)
{
    emit closed();
    if (g_start == this)
        g_start = nullptr;
    event->accept();
}
