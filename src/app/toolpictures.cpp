#include "app/toolpictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

enum class Shape { Page, Folder };

struct KindPicture {
    const char* toolButton;
    Shape shape;
    QColor colour;
    const char* letter;
};

const QList<KindPicture>& kinds()
{
    static const QList<KindPicture> table = {
        {"ToolButton1", Shape::Page, QColor(0x1f, 0x6f, 0xb5), "토"},     // 토지대장
        {"ToolButton6", Shape::Page, QColor(0x2e, 0x8b, 0x3e), "이"},     // 이동결의서
        {"ToolButton11", Shape::Page, QColor(0xc0, 0x5a, 0x12), "환"},    // 환지계획서
        {"ToolButton12", Shape::Page, QColor(0x7b, 0x3f, 0xa0), "면"},    // 면적측정부
        {"ToolButton7", Shape::Folder, QColor(0xd9, 0xa4, 0x1e), "측"},   // 측량결과도
        {"ToolButton18", Shape::Folder, QColor(0x3a, 0x9c, 0xa8), "최"},  // 최초지적원도
        {"ToolButton14", Shape::Folder, QColor(0xb8, 0x3b, 0x4f), "세"},  // 세부측량원도
    };
    return table;
}

void drawPage(QPainter& p, const QColor& colour)
{
    // A sheet with its top right corner folded over, a band of the kind's colour at its head.
    const qreal fold = 8;
    QPainterPath sheet;
    sheet.moveTo(6, 2);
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
    p.drawRect(QRectF(6.6, 2.6, 29 - fold - 6.6, 5));
    p.setBrush(colour.lighter(160));
    p.drawPolygon(QPolygonF({QPointF(29 - fold, 2), QPointF(29 - fold, 2 + fold), QPointF(29, 2 + fold)}));
}

void drawFolder(QPainter& p, const QColor& colour)
{
    // A folder with its tab, in the kind's colour.
    p.setPen(QPen(colour.darker(160), 1.2));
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
    p.drawRoundedRect(QRectF(2, 13, 31, 18), 2, 2);
}

QPixmap draw(const KindPicture& kind)
{
    QPixmap picture(ToolPictures::kSize, ToolPictures::kSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QRectF letterBox;
    if (kind.shape == Shape::Page) {
        drawPage(p, kind.colour);
        letterBox = QRectF(6, 9, 23, 24);
        p.setPen(kind.colour.darker(130));
    } else {
        drawFolder(p, kind.colour);
        letterBox = QRectF(2, 13, 31, 18);
        p.setPen(Qt::white);
    }
    QFont font("NanumGothic");
    font.setBold(true);
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(letterBox, Qt::AlignCenter, QString::fromUtf8(kind.letter));
    return picture;
}

} // namespace

QIcon ToolPictures::of(const QString& toolButton)
{
    for (const KindPicture& kind : kinds())
        if (toolButton == QLatin1String(kind.toolButton))
            return QIcon(draw(kind));
    return {};
}
