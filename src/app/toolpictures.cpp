/*
 * Paints each tool icon at run time on a transparent square pixmap of ToolPictures::kSize. The
 * icon is a page or a folder in the kind's colour, with the kind's letter centred in bold 16-pixel
 * type on the page's body or the folder's front. draw wraps that pixmap in a QIcon.
 */
#include "app/toolpictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawPage(QPainter& p, const QColor& colour)
{
    // A sheet with its top right corner folded over, a band of the kind's colour at its head.
    const qreal fold = 8;
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    // The top edge stops fold short of the right side, so with fold 8 the diagonal runs from
    // (21,2) to (29,10).
    sheet.lineTo(29 - fold, 2);
    sheet.lineTo(29, 2 + fold);
    sheet.lineTo(29, 33);
    sheet.lineTo(6, 33);
    sheet.closeSubpath();
    p.setPen(QPen(colour.darker(150), 1.2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The band is inset by 0.6, about half the pen width, so it sits inside the outline. It ends
    // at x=21, where the fold begins.
    p.drawRect(QRectF(6.6, 2.6, 29 - fold - 6.6, 5));
    p.setBrush(colour.lighter(160));
    // The lighter triangle covers the corner cut off the sheet and reads as the folded flap.
    p.drawPolygon(QPolygonF({QPointF(29 - fold, 2), QPointF(29 - fold, 2 + fold), QPointF(29, 2 + fold)}));
}

void drawFolder(QPainter& p, const QColor& colour)
{
    // A folder with its tab, in the kind's colour.
    p.setPen(QPen(colour.darker(160), 1.2));
    // The back panel with its tab is a shade darker, so the front, drawn after it, looks nearer.
    p.setBrush(colour.darker(115));
    QPainterPath back;
    back.moveTo(2, 7);
    back.lineTo(13, 7);
    back.lineTo(16, 10);
    back.lineTo(33, 10);
    back.lineTo(33, 31);
    back.lineTo(2, 31);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(colour);
    // The front covers the back from y=13 down, leaving the tab and a 3-pixel strip of the back
    // showing above it.
    p.drawRoundedRect(QRectF(2, 13, 31, 18), 2, 2);
}

QPixmap paint(const ToolPicture& kind)
{
    QPixmap picture(ToolPictures::kSize, ToolPictures::kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QRectF letterBox;
    if (kind.shape == ToolPicture::Shape::Page) {
        drawPage(p, kind.colour);
        // The letter box starts at y=9, below the band that ends at 7.6.
        letterBox = QRectF(6, 9, 23, 24);
        p.setPen(kind.colour.darker(130));
    } else {
        drawFolder(p, kind.colour);
        letterBox = QRectF(2, 13, 31, 18);
        p.setPen(Qt::white);
    }
    // If this family is missing, Qt substitutes another font; the bold weight and pixel size still
    // apply.
    QFont font("NanumGothic");
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(letterBox, Qt::AlignCenter, kind.letter);
    return picture;
}

} // namespace

QIcon ToolPictures::draw(const ToolPicture& picture)
{
    return QIcon(paint(picture));
}
