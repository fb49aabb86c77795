/*
 * Turns land-register rows into the texts the view lists and decides which listed rows a print
 * takes with the selected one: otherSide pairs a card's front and back, bundle gathers every row
 * of a classification. listed feeds both, and its Listed rows carry the row key that otherSide
 * orders by. monochrome, leftHalf and rightHalf prepare the page images the prints are made from.
 */
#include "land_registers/cardview.h"

#include "shell/dbquery.h"
#include "shell/p8_lib.h"

#include <QHash>

#include <algorithm>

namespace CardView {

namespace {

bool sameCard(const Listed& a, const Listed& b)
{
    return a.gubun1 == b.gubun1 && a.gubun2 == b.gubun2 && a.gubun3 == b.gubun3 && a.name == b.name;
}

QString classification(const Listed& r)
{
    return r.gubun1 + r.gubun2 + r.gubun3;
}

} // namespace

Listed listed(Tmodule& m, const CardPages::Row& p)
{
    return {P8_Lib::GubunNameOfLevel(m, p.gubun, 1), P8_Lib::GubunNameOfLevel(m, p.gubun, 2),
            P8_Lib::GubunNameOfLevel(m, p.gubun, 3), p.frck ? kBack : kFront, p.juso3, p.xbun};
}

// Names are looked up once per gubun and cached; side, name and key are then overwritten per page,
// since the cached entry carries those of the first page seen.
QList<Listed> listed(Tmodule& m, const QList<CardPages::Row>& pages)
{
    QHash<int, Listed> named;
    QList<Listed> out;
    for (const CardPages::Row& p : pages) {
        auto it = named.find(p.gubun);
        if (it == named.end())
            it = named.insert(p.gubun, listed(m, p));
        Listed row = *it;
        row.side = p.frck ? kBack : kFront;
        row.name = p.juso3;
        row.key = p.xbun;
        out << row;
    }
    return out;
}

QList<Level3> level3Choices(Tmodule& m, const QString& name1, const QString& name2)
{
    const int code2 = P8_Lib::Gubun2Code(m, name1, name2);
    DbQuery q(m, "TempQuery");
    q.setSql({"select code3, name3 from c_gubun3 ", " where code2 = :code2 order by code3"});
    q.bind(":code2", code2);
    q.open();
    QList<Level3> out;
    for (; !q.eof(); q.next())
        out << Level3{int(q.integer("code3")), q.text("name3")};
    return out;
}

int otherSide(const QList<Listed>& rows, int selected)
{
    if (selected < 0 || selected >= rows.size())
        return -1;
    QList<int> card;
    for (int i = 0; i < rows.size(); ++i)
        if (sameCard(rows[i], rows[selected]))
            card << i;
    // Example with one card's rows keyed 10 front, 11 back, 12 front: selecting 10 gives partner
    // 11, a back, so it is returned; selecting 12 looks past the end and gets -1; selecting 11
    // looks back to 10, a front.
    std::stable_sort(card.begin(), card.end(), [&](int a, int b) { return rows[a].key < rows[b].key; });
    const qsizetype at = card.indexOf(selected);
    const bool front = rows[selected].side == kFront;
    const qsizetype partner = front ? at + 1 : at - 1;
    if (partner < 0 || partner >= card.size())
        return -1;
    const int row = card[partner];
    return rows[row].side == (front ? kBack : kFront) ? row : -1;
}

QList<int> bundle(const QList<Listed>& rows, int selected)
{
    QList<int> out;
    if (selected < 0 || selected >= rows.size())
        return out;
    // Unlike otherSide, the name is ignored here, so a bundle spans every building or roster of
    // the classification.
    const QString key = classification(rows[selected]);
    for (int i = 0; i < rows.size(); ++i)
        if (classification(rows[i]) == key)
            out << i;
    return out;
}

QImage monochrome(const QImage& page)
{
    QImage out(page.size(), QImage::Format_Mono);
    out.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    out.setDotsPerMeterX(page.dotsPerMeterX());
    out.setDotsPerMeterY(page.dotsPerMeterY());
    // Colour index 0 is black, so the image starts black and only bright pixels are set.
    out.fill(0);
    // In strips, so that a large scan is never held twice at 32 bits a pixel.
    constexpr int kStrip = 256;
    for (int top = 0; top < page.height(); top += kStrip) {
        const QImage strip =
            page.copy(0, top, page.width(), std::min(kStrip, page.height() - top)).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < strip.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
            uchar* bits = out.scanLine(top + y);
            for (int x = 0; x < strip.width(); ++x)
                if (qGray(in[x]) >= 128)
                    bits[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return out;
}

QImage leftHalf(const QImage& page)
{
    return page.copy(0, 0, page.width() / 2, page.height());
}

QImage rightHalf(const QImage& page)
{
    const int w2 = page.width() / 2;
    const QImage right = page.copy(w2, 0, page.width() - w2, page.height());
    // Example: width 7 gives w2 = 3 and a right part of 4 columns scaled down to 3; an even width
    // is returned as copied, and a width of 1 is not scaled to zero columns.
    if (right.width() == w2 || w2 == 0)
        return right;
    return right.scaled(w2, page.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace CardView
