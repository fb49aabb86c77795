/*
 * Builds the four A4 print layouts: the constructor picks the image box and, for the certified
 * kinds, the footer parts, and a printing window then sets the picture, box and options before the
 * page is drawn. Positions stay in band-relative design pixels at 96 per inch. rectMm and
 * pictureRectMm turn them into millimetres from the paper's corner, and pixelBox turns those into
 * whole device pixels. render has PdfPrint::page draw the finished layout as one image of the
 * whole sheet and paints that image onto the device's page. PageFit fits an image's size into a
 * box, keeping the aspect ratio when the image is too large.
 */
#include "shell/printlayout.h"

#include "platform/dberror.h"
#include "shell/pdfprint.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

using Part = PrintLayout::Part;
using PK = PrintLayout::PartKind;

// Frames carry no text and a zero point size; only their rectangle and enabled flag matter.
Part frame(const char* name, QRect r)
{
    return Part{name, PK::Frame, r, {}, Qt::AlignLeft, 0, false, true};
}

Part label(const char* name, QRect r, const QString& text, Qt::Alignment a, double pt = 13, bool bold = false)
{
    return Part{name, PK::Label, r, text, a, pt, bold, true};
}

// The footer of Tprint_lw and Tprint_lh in design pixels; the texts of q_name, q_tel, DTLabel
// and Label2 are placeholders that a printing window replaces or hides.
QList<Part> footerParts(bool landscape)
{
    const QString sentence = "대장에 의하여 작성한 등본입니다.";
    // QRShape2 to QRShape5 form a two-by-two grid of cells under the outer frame QRShape1,
    // QRShape6 spans the rest of the footer's width, and each label sits a few pixels inside its
    // cell.
    if (landscape)
        return {frame("QRShape1", {22, 22, 1071, 666}), frame("QRShape2", {22, 688, 70, 38}),
                frame("QRShape3", {22, 726, 70, 38}), frame("QRShape4", {92, 688, 159, 38}),
                frame("QRShape5", {92, 726, 159, 38}), frame("QRShape6", {251, 688, 842, 76}),
                label("QRLabel1", {26, 698, 62, 18}, "담당자", Qt::AlignHCenter),
                label("QRLabel2", {26, 735, 62, 18}, "연락처", Qt::AlignHCenter),
                label("q_name", {96, 698, 151, 18}, "담당자", Qt::AlignHCenter),
                label("q_tel", {96, 735, 151, 18}, "000-0000", Qt::AlignHCenter),
                label("Label1", {258, 695, 827, 18}, sentence, Qt::AlignLeft),
                label("DTLabel", {629, 712, 190, 18}, "2004년 12월 12일", Qt::AlignRight),
                label("Label2", {258, 733, 593, 24}, "한울도 나래군수", Qt::AlignRight, 17, true)};
    // Portrait has the same parts under the same names; only the coordinates differ, and DTLabel
    // is 14 points instead of 13.
    return {frame("QRShape1", {22, 22, 742, 992}), frame("QRShape2", {22, 1014, 70, 40}),
            frame("QRShape3", {22, 1054, 70, 40}), frame("QRShape4", {92, 1014, 159, 40}),
            frame("QRShape5", {92, 1054, 159, 40}), frame("QRShape6", {251, 1014, 513, 80}),
            label("QRLabel1", {26, 1025, 62, 18}, "담당자", Qt::AlignHCenter),
            label("QRLabel2", {26, 1065, 62, 18}, "연락처", Qt::AlignHCenter),
            label("q_name", {96, 1025, 151, 18}, "담당자", Qt::AlignHCenter),
            label("q_tel", {96, 1065, 151, 18}, "000-0000", Qt::AlignHCenter),
            label("Label1", {257, 1020, 501, 18}, sentence, Qt::AlignLeft),
            label("DTLabel", {512, 1041, 208, 20}, "2004년 12월 12일", Qt::AlignRight, 14),
            label("Label2", {259, 1065, 490, 24}, "한울도 나래군수", Qt::AlignRight, 17, true)};
}

QSize pixelsAt(QSizeF mm, int dpi)
{
    // For example, 297 mm at 300 dpi is 297 / 25.4 * 300 = 3507.9, rounded to 3508.
    return QSize(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi));
}

} // namespace

PrintLayout::PrintLayout(Kind kind) : m_kind(kind)
{
    if (certified()) {
        // The certified box sits 3 design pixels (kFramePen) inside QRShape1: the frame starts at
        // 22 and is 1071 wide, ending at 1093, while the box starts at 25 and is 1065 wide, ending
        // at 1090.
        m_imageBox = landscape() ? QRect(25, 25, 1065, 659) : QRect(25, 25, 736, 986);
        m_parts = footerParts(landscape());
    } else {
        // Image-only layouts give the image the whole band.
        m_imageBox = QRect(QPoint(0, 0), bandSize());
    }
}

void PrintLayout::setPicture(const QImage& picture, QSize ownSize)
{
    m_picture = picture;
    m_ownSize = ownSize;
}

int PrintLayout::printedDpi(int setting)
{
    // Zero or negative means unset and gives 300; 900 is capped to 600; 450 passes unchanged.
    return setting <= 0 ? kDefaultPictureDpi : std::min(setting, kMaxPictureDpi);
}

QSize PrintLayout::pixelsForPaper(QSize ownSize, bool landscape, int dpi, int scalePercent)
{
    // scalePercent below 1 counts as 1, and dpi * scale / 100 is integer division, so 300 dpi at
    // 33 % gives 99. Landscape paper at 300 dpi and 100 % is 3508 x 2480: a 5000 x 3000 scan is
    // limited to that, a 2000 x 1500 one keeps its size, and nothing goes below 1 x 1.
    const QSize paper =
        pixelsAt(landscape ? QSizeF(297, 210) : QSizeF(210, 297), dpi * std::max(scalePercent, 1) / 100);
    return paper.boundedTo(ownSize).expandedTo(QSize(1, 1));
}

PrintLayout::Kind PrintLayout::forImage(QSize image, bool certified)
{
    // Equal sides do not count as wide, so a square gets a portrait kind.
    const bool wide = image.width() > image.height();
    if (certified)
        return wide ? Kind::Tprint_lw : Kind::Tprint_lh;
    return wide ? Kind::Tprint_w : Kind::Tprint_h;
}

QFont PrintLayout::labelFont(double pointSize, bool bold)
{
    // Computed once, on the first call, and kept in the listed order, so the first installed face
    // is preferred and the rest serve as fallbacks.
    static const QStringList faces = [] {
        QStringList found;
        const QStringList installed = QFontDatabase::families();
        for (const char* f : {"NanumMyeongjo", "Batang", "바탕", "Noto Serif CJK KR", "UnBatang", "Baekmuk Batang",
                                 "NanumGothic", "Noto Sans CJK KR"})
            if (installed.contains(f, Qt::CaseInsensitive))
                found << f;
        return found;
    }();
    QFont font;
    // With none of the listed faces installed, the default family stays and only the serif hint
    // applies.
    if (!faces.isEmpty())
        font.setFamilies(faces);
    font.setStyleHint(QFont::Serif);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

QString PrintLayout::name() const
{
    static const char* const names[] = {"Tprint_w", "Tprint_h", "Tprint_lw", "Tprint_lh"};
    // Indexed by the enum's value, so this array must follow the order of Kind.
    return names[int(m_kind)];
}

QSize PrintLayout::bandSize() const
{
    return landscape() ? QSize(1115, 786) : QSize(786, 1115);
}

PrintLayout::Part& PrintLayout::part(const QString& name)
{
    for (Part& p : m_parts)
        if (p.name == name)
            return p;
    // Unlike findPart, which returns null, a missing name is an error here.
    throw AppError(QString("%1에 %2이(가) 없습니다.").arg(this->name(), name));
}

const PrintLayout::Part* PrintLayout::findPart(const QString& name) const
{
    for (const Part& p : m_parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

QSizeF PrintLayout::paperMm() const
{
    return landscape() ? QSizeF(297, 210) : QSizeF(210, 297);
}

QRectF PrintLayout::rectMm(const QRect& r) const
{
    // The margin is added on the left and top only; for example, design x 25 gives 25 * 25.4 / 96
    // = 6.61 mm, plus 1 makes 7.61 mm.
    return QRectF(kMarginMm + mmOfDesign(r.left()), kMarginMm + mmOfDesign(r.top()), mmOfDesign(r.width()),
                  mmOfDesign(r.height()));
}

QRectF PrintLayout::pictureRectMm() const
{
    const QRectF box = imageBoxMm();
    // Without a picture, the box itself is returned.
    if (stretch || m_picture.isNull())
        return box;
    // pictureSize prefers the scan's own size, so a picture decoded reduced still lands at the
    // scan's full size in design pixels.
    QRectF own(0, 0, mmOfDesign(pictureSize().width()), mmOfDesign(pictureSize().height()));
    own.moveCenter(box.center());
    return own;
}

QRect PrintLayout::pixelBox(const QRectF& mm, int dpi) const
{
    const double k = dpi / 25.4 * scalePercent / 100.0;
    // Each edge is rounded on its own rather than the width, so neighbouring boxes share their
    // edges. At 300 dpi k is 11.81, so a box from 1 mm to 11 mm spans pixels 12 to 130, 118 wide;
    // a box that rounds to zero width still gets 1.
    const int x0 = qRound(mm.left() * k), y0 = qRound(mm.top() * k);
    const int x1 = qRound(mm.right() * k), y1 = qRound(mm.bottom() * k);
    return QRect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0));
}

void PrintLayout::render(QPagedPaintDevice& device) const
{
    const QPageLayout page(QPageSize(QPageSize::A4), landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    device.setPageLayout(page);
    QPainter p;
    if (!p.begin(&device))
        throw AppError("출력할 프린터 상태가 올바르지 않습니다!");
    const double dx = device.logicalDpiX() / 25.4;
    const double dy = device.logicalDpiY() / 25.4;
    // Origin at the paper's corner, whatever margins the device kept.
    const QRectF paintRect = device.pageLayout().paintRect(QPageLayout::Millimeter);
    p.translate(-paintRect.left() * dx, -paintRect.top() * dy);
    // The picture resolution is the lower of the print's configured dpi and the device's
    // horizontal dpi, and is at least 1.
    const int dpi = std::min(printedPictureDpi(), std::max(1, device.logicalDpiX()));
    const QImage drawn = PdfPrint::page(*this, dpi);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The sheet image covers the full paper in device units and is scaled smoothly to it.
    p.drawImage(QRectF(0, 0, paperMm().width() * dx, paperMm().height() * dy), drawn);
    if (!p.end())
        throw AppError("출력할 프린터 상태가 올바르지 않습니다!");
}

QRect PageFit(QSize image, const QRect& box)
{
    // 64-bit values keep products such as H * FW from overflowing for large scans.
    const qint64 W = image.width(), H = image.height();
    const qint64 FW = box.width(), FH = box.height();
    // An empty or invalid image size gives the box unchanged.
    if (W <= 0 || H <= 0)
        return box;
    QRect r = box;
    // For example, 2000 x 1000 into a 1000 x 800 box gives h = 1000 * 1000 / 2000 = 500, which
    // fits, so the result is 1000 x 500 at the box's top-left. When the height still overflows,
    // both sides are scaled again to FH and the result is centred across the box.
    if (FW < W) {
        qint64 h = H * FW / W;
        qint64 w = FW;
        if (FH < h) {
            w = FH * FW / h;
            h = FH;
            r.moveLeft(box.left() + int((FW - w) / 2));
        }
        r.setSize(QSize(int(w), int(h)));
    } else if (FH < H) {
        // W <= FW here: an image exactly as wide as the box is fitted like a narrower one.
        const qint64 w = FH * W / H;
        // For example, 1000 x 2000 into 1000 x 800 gives w = 800 * 1000 / 2000 = 400, and the left
        // edge moves by (1000 - 400) / 2 = 300.
        r.moveLeft(box.left() + int((FW - w) / 2));
        r.setSize(QSize(int(w), int(FH)));
    }
    // An image no larger than the box in either direction leaves r equal to the box, so the image
    // is stretched to fill it.
    return r;
}
