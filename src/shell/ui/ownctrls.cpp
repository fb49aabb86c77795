/*
 * Draws two windowless controls by hand with QPainter: a label with a small picture before its
 * caption, and a button with rounded corners and a gradient. Both build on a shared base that
 * keeps the caption and the mouse-inside flag, and turns a left release inside the control into
 * clicked. Each setter stores its value and asks for a repaint. The label also re-measures itself
 * when AutoSize is on, and rebuilds its keyboard shortcut whenever the caption or the mnemonic
 * setting changes. Pictures come from an image list held through QPointer, so a deleted list just
 * stops being drawn.
 */
#include "shell/ui/ownctrls.h"

#include <QBitmap>
#include <QEnterEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

#include <cstdlib>

namespace {

// Rounds to the nearest integer, halves away from zero, as the gradient's arithmetic expects.
int mulDiv(int a, int b, int c)
{
    // A zero divisor gives 0 instead of dividing.
    if (c == 0)
        return 0;
    // The product is taken in 64 bits, so a colour step times a row index cannot overflow int.
    const long long n = static_cast<long long>(a) * b;
    // Rounds the magnitude half up, then puts the sign back below: 5/2 gives (10 + 2) / 4 = 3, and
    // -5/2 gives -3.
    const long long q = (2 * std::llabs(n) + std::llabs(c)) / (2 * std::llabs(c));
    return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

int blend(int top, int bottom, int y, int h)
{
    // A linear step from top to bottom over h rows: top 255, bottom 197, y 12 and h 25 give 12 *
    // -58 = -696, and -696 / 25 = -27.84 rounds to -28, so the row gets 227.
    return top + mulDiv(y, bottom - top, h);
}

// A line without its last point, the way the bevel lines were measured.
void lineTo(QPainter& p, int x1, int y1, int x2, int y2)
{
    // dx and dy are the sign of each step (-1, 0 or 1), so the end is pulled back one pixel toward
    // the start on each moving axis: lineTo(3, 1, 47, 1) draws x 3 to 46.
    const int dx = (x2 > x1) - (x2 < x1);
    const int dy = (y2 > y1) - (y2 < y1);
    // A line of zero length draws nothing.
    if (dx == 0 && dy == 0)
        return;
    p.drawLine(x1, y1, x2 - dx, y2 - dy);
}

} // namespace

// ---------------------------------------------------------------------------------------------

void TGraphicControl::setCaption(const QString& caption)
{
    // Unchanged text returns early, so captionChanged and the re-measuring it may do run only on a
    // real change.
    if (caption == m_caption)
        return;
    m_caption = caption;
    captionChanged();
}

void TGraphicControl::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The flag is set before the signal, so connected slots already read mouseInside() as true;
    // the hook runs last, letting the button repaint with the new state.
    m_mouseInside = true;
    emit mouseEnter();
    mouseInsideChanged();
}

void TGraphicControl::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouseInside = false;
    emit mouseLeave();
    mouseInsideChanged();
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button released inside the control: pressing, dragging out and
    // releasing emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}

// ---------------------------------------------------------------------------------------------

TImageList::TImageList(QSize size, QObject* parent) : QObject(parent), m_size(size) {}

int TImageList::add(const QPixmap& picture)
{
    // A picture of another size is stretched to the list's size, ignoring its shape, so every
    // entry fills the same box; the returned index is the new last position.
    m_images << (picture.size() == m_size ? picture
                                          : picture.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return m_images.size() - 1;
}

void TImageList::draw(QPainter& painter, int x, int y, int index) const
{
    // An index out of range, negative ones included, draws nothing.
    if (index >= 0 && index < m_images.size())
        painter.drawPixmap(x, y, m_images[index]);
}

// ---------------------------------------------------------------------------------------------

TImageLabel::TImageLabel(QWidget* parent) : TGraphicControl(parent)
{
    // This default size holds until AutoSize fits the label to its caption; the fill colour starts
    // as the palette's window colour.
    resize(65, 17);
    m_color = palette().color(QPalette::Window);
}

int TImageLabel::glyphOffset() const
{
    // For example, a 16-pixel-wide list starts the text at x 20 while the picture is drawn at x 2,
    // which leaves a 2-pixel gap.
    return m_imageList ? m_imageList->width() + 4 : 0;
}

void TImageLabel::captionChanged()
{
    // The shortcut is rebuilt first because its letter comes from the caption; the size is fitted
    // last.
    updateAccelerator();
    update();
    adjustBounds();
}

void TImageLabel::setImageList(TImageList* list)
{
    m_imageList = list;
    adjustBounds();
    update();
}

void TImageLabel::setImageIndex(int index)
{
    if (index != m_imageIndex) {
        m_imageIndex = index;
        update();
    }
}

void TImageLabel::setFocusControl(QWidget* control)
{
    m_focusControl = control;   // forgotten by itself when the control goes
    updateAccelerator();
}

void TImageLabel::setAlignment(Alignment alignment)
{
    if (alignment != m_alignment) {
        m_alignment = alignment;
        update();
    }
}

void TImageLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    adjustBounds();
}

void TImageLabel::setTextLayout(TextLayout layout)
{
    if (layout != m_layout) {
        m_layout = layout;
        update();
    }
}

void TImageLabel::setWordWrap(bool on)
{
    if (on != m_wordWrap) {
        m_wordWrap = on;
        adjustBounds();
        update();
    }
}

void TImageLabel::setShowAccelChar(bool on)
{
    if (on != m_showAccelChar) {
        m_showAccelChar = on;
        updateAccelerator();
        update();
    }
}

void TImageLabel::setTransparent(bool on)
{
    if (on != m_transparent) {
        m_transparent = on;
        update();
    }
}

void TImageLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

int TImageLabel::textFlags() const
{
    // No horizontal alignment is set here: paintEvent adds the chosen one, and adjustBounds
    // measures with AlignLeft.
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;   // otherwise "&" is an ordinary character
    return flags;
}

// An empty caption still measures one line high.
QString TImageLabel::measuredText() const
{
    const QString text = caption();
    // With mnemonics on, a lone '&' shows nothing, so it is padded like an empty caption; the
    // added space gives boundingRect a height of one line.
    if (text.isEmpty() || (m_showAccelChar && text == "&"))
        return text + ' ';
    return text;
}

void TImageLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int g = glyphOffset();
    if (!m_transparent)
        p.fillRect(rect(), m_color);

    // The text keeps to the label: only its left edge makes room for the picture.
    QRect textRect = rect().adjusted(g, 0, 0, 0);
    // The picture sits 2 pixels from the left and is centred vertically, but a picture taller than
    // the label is pinned to the top instead of starting above it.
    if (m_imageList && m_imageIndex >= 0)
        m_imageList->draw(p, 2, std::max(0, (height() - m_imageList->height()) / 2), m_imageIndex);

    int flags = textFlags();
    switch (m_alignment) {
    case Alignment::Left: flags |= Qt::AlignLeft; break;
    case Alignment::Right: flags |= Qt::AlignRight; break;
    case Alignment::Center: flags |= Qt::AlignHCenter; break;
    }
    // For Center and Bottom the text is measured and moved down by the space left below it: a
    // height of 17 with text ending at 13 leaves 4, so Bottom moves it 4 and Center 2.
    if (m_layout != TextLayout::Top) {
        const QRect measured = fontMetrics().boundingRect(textRect, flags, measuredText());
        const int room = height() - (measured.y() + measured.height());
        textRect.translate(0, m_layout == TextLayout::Bottom ? room : room / 2);
    }
    drawText(p, textRect, flags);
}

void TImageLabel::drawText(QPainter& p, const QRect& r, int flags)
{
    if (isEnabled()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, flags, caption());
        return;
    }
    // Disabled text is embossed: a light copy one pixel down and right, then the dark text over
    // it.
    p.setPen(palette().color(QPalette::Light));
    p.drawText(r.translated(1, 1), flags, caption());
    p.setPen(palette().color(QPalette::Dark));
    p.drawText(r, flags, caption());
}

void TImageLabel::adjustBounds()
{
    if (!m_autoSize)
        return;
    // With a list set, the label stays at least as tall as the picture plus 2.
    const int listFloor = m_imageList ? m_imageList->height() + 2 : 0;
    QRect r(0, 0, width(), std::max(height(), listFloor));
    r.translate(glyphOffset(), 0);
    // The measuring box starts at the glyph offset, so the right edge already includes the
    // picture's room: offset 20, text 40 by 13 and a 16-pixel list give 60 by 18.
    const QRect m = fontMetrics().boundingRect(r, textFlags() | Qt::AlignLeft, measuredText());
    // The picture's room counts in the width: the measured right edge is the new width.
    resize(m.x() + m.width(), std::max(m.y() + m.height(), listFloor));
}

void TImageLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font changes the measured size; enabling or disabling switches between plain and
    // embossed text.
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    else if (event->type() == QEvent::EnabledChange)
        update();
}

void TImageLabel::updateAccelerator()
{
    // The previous shortcut is deleted first, so at most one exists per label.
    delete m_accelerator;
    m_accelerator = nullptr;
    // A shortcut is made only when mnemonics are shown, a focus target is set and the caption
    // holds an '&' letter; otherwise the label keeps none.
    const QKeySequence key = QKeySequence::mnemonic(caption());
    if (!m_showAccelChar || !m_focusControl || key.isEmpty())
        return;
    // Parented to the label, the shortcut is deleted along with it.
    m_accelerator = new QShortcut(key, this);
    connect(m_accelerator, &QShortcut::activated, this, &TImageLabel::accelerate);
}

void TImageLabel::accelerate()
{
    // Focus moves only when the label and its target are both enabled and the target takes focus
    // at all.
    if (isEnabled() && m_focusControl && m_focusControl->isEnabled()
        && m_focusControl->focusPolicy() != Qt::NoFocus)
        m_focusControl->setFocus(Qt::ShortcutFocusReason);
}

// ---------------------------------------------------------------------------------------------

TGradRoundBtn::TGradRoundBtn(QWidget* parent) : TGraphicControl(parent)
{
    resize(50, 25);
}

void TGradRoundBtn::setColor(QColor& field, const QColor& value)
{
    // Repaints only when the colour actually changes.
    if (field != value) {
        field = value;
        update();
    }
}

void TGradRoundBtn::setBeginColor(const QColor& c) { setColor(m_beginColor, c); }
void TGradRoundBtn::setEndColor(const QColor& c) { setColor(m_endColor, c); }
void TGradRoundBtn::setHighLightLineColor(const QColor& c) { setColor(m_highLightLineColor, c); }
void TGradRoundBtn::setShadowLineColor(const QColor& c) { setColor(m_shadowLineColor, c); }

void TGradRoundBtn::setBitmap(const QPixmap& picture)
{
    m_bitmap = picture;
    update();
}

void TGradRoundBtn::setImageList(TImageList* list)
{
    m_imageList = list;
    update();
}

void TGradRoundBtn::setImageIndex(int index)
{
    // Unlike the other setters, it repaints even when the index is unchanged.
    m_imageIndex = index;
    update();
}

void TGradRoundBtn::setTextOffSetX(int x)
{
    if (x != m_textOffSetX) {
        m_textOffSetX = x;
        update();
    }
}

void TGradRoundBtn::setRoundDegree(int r)
{
    // A radius outside 0 to 10 is ignored and the current one stays.
    if (r < 0 || r > 10)
        return;
    m_roundDegree = r;
    update();
}

QPoint TGradRoundBtn::captionPos() const
{
    const QFontMetrics fm = fontMetrics();
    const int tw = fm.horizontalAdvance(caption());
    const int th = fm.height();
    // Text narrower than the button is centred, then shifted by the offset: width 50, text 30 and
    // offset 0 give x 10. Wider text starts at 2 plus the offset.
    const int x = tw < width() ? (width() - tw) / 2 + m_textOffSetX : 2 + m_textOffSetX;
    const int y = th < height() ? (height() - th) / 2 : 2;
    return {x, y};
}

void TGradRoundBtn::paintGradient(QPainter& p, const QColor& top, const QColor& bottom) const
{
    const int w = width();
    const int h = height();
    const int r = m_roundDegree;
    // With r 3, rows 0, 1 and 2 run from x 3, 2 and 1 to w-3, w-2 and w-1. With h 25, rows 23 and
    // 24 are inset by 1 and 2, while row 22 is full.
    for (int y = 0; y < h; ++y) {
        int from = 0;
        int to = w;
        if (y < r) {   // the corners are cut diagonally
            from = r - y;
            to = y + w - r;
        } else if (y > h - r) {
            from = y - (h - r);
            to = w + (h - r) - y;
        }
        const QColor c(blend(top.red(), bottom.red(), y, h), blend(top.green(), bottom.green(), y, h),
                       blend(top.blue(), bottom.blue(), y, h));
        // Rows that the cut leaves without width are skipped.
        if (to > from)
            p.fillRect(QRect(from, y, to - from, 1), c);
    }
}

void TGradRoundBtn::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    const int r = m_roundDegree;

    // At rest the gradient runs from the begin to the end colour. The mouse-in colours replace it
    // under the pointer, and a press overrides both with a flat begin colour.
    QColor top = m_pressed ? m_endColor : m_beginColor;
    QColor bottom = m_pressed ? m_beginColor : m_endColor;
    if (mouseInside()) {
        top = m_mouseInBeginColor;
        bottom = m_mouseInEndColor;
    }
    if (m_pressed)
        top = bottom = m_beginColor;   // a pressed button is flat
    paintGradient(p, top, bottom);

    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // The grey border is drawn one pixel in from the right and bottom edges, so it stays inside
    // the widget.
    p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), r, r);

    // Bevel lines appear only when the button is not pressed. The highlight runs along the top and
    // left edges and across the upper-left corner. The shadow runs along the right and bottom
    // edges and across the lower-right corner.
    if (!m_pressed) {
        p.setPen(m_highLightLineColor);
        lineTo(p, r, 1, w - r, 1);
        lineTo(p, 1, r, 1, h - r);
        lineTo(p, 1, r, r, 1);
        p.setPen(m_shadowLineColor);
        lineTo(p, w - 2, r, w - 2, h - r);
        lineTo(p, r, h - 2, w - r, h - 2);
        lineTo(p, w - r - 1, h - 1, w - 1, h - r - 1);
    }

    const QPoint at = captionPos();
    p.setPen(palette().color(QPalette::WindowText));
    // drawText with a point places the baseline there, so the ascent is added to the top-left
    // corner that captionPos gives.
    p.drawText(at.x(), at.y() + fontMetrics().ascent(), caption());

    // The image list takes precedence over the bitmap. Either one is painted after the caption at
    // x 4, so it covers any text that reaches there.
    if (m_imageList) {
        m_imageList->draw(p, 4, (h - m_imageList->height()) / 2, m_imageIndex);
    } else if (!m_bitmap.isNull()) {
        // The picture's top-left pixel names its transparent colour.
        QPixmap glyph = m_bitmap;
        // The mask is made on a copy at each paint, so the stored bitmap keeps its pixels.
        glyph.setMask(glyph.createMaskFromColor(glyph.toImage().pixelColor(0, 0), Qt::MaskInColor));
        p.drawPixmap(4, (h - glyph.height()) / 2, glyph);
    }
}

void TGradRoundBtn::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The caption's position depends on the font metrics, so a new font repaints.
    if (event->type() == QEvent::FontChange)
        update();
}

void TGradRoundBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // repaint, not update, so the flat pressed look appears at once.
    repaint();
}

void TGradRoundBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only a release that follows a press here reaches the base class, which emits clicked when
    // the pointer is still inside.
    const bool wasPressed = m_pressed;
    m_pressed = false;
    repaint();
    if (wasPressed)
        TGraphicControl::mouseReleaseEvent(event);
}
