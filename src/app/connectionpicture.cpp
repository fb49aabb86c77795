/*
 * Draws the two connection pictures on a transparent square of kSize. A filled disc with a rim is
 * painted first, then a white mark is painted over it with a second painter. Both pictures start
 * from the same disc, so they differ only in colours and mark.
 */
#include "app/connectionpicture.h"

#include <QPainter>

namespace {

QPixmap disc(const QColor& fill, const QColor& rim)
{
    QPixmap p(ConnectionPicture::kSize, ConnectionPicture::kSize);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill);
    painter.setPen(QPen(rim, 2));
    // A 29-pixel circle at 6,6 leaves 6 pixels of margin on every side of the 41-pixel square.
    painter.drawEllipse(QRectF(6, 6, 29, 29));
    return p;
}

} // namespace

QPixmap ConnectionPicture::connected()
{
    QPixmap p = disc(QColor(0x2e, 0xa0, 0x4b), QColor(0x1b, 0x5e, 0x2c));
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(QPointF(14, 21), QPointF(19, 26));
    painter.drawLine(QPointF(19, 26), QPointF(28, 15));
    return p;
}

QPixmap ConnectionPicture::error()
{
    QPixmap p = disc(QColor(0xc8, 0x2a, 0x2a), QColor(0x7a, 0x14, 0x14));
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(15, 15), QPointF(26, 26));
    painter.drawLine(QPointF(26, 15), QPointF(15, 26));
    return p;
}
