#pragma once
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>


class QPagedPaintDevice;
class QPainter;

// The four page layouts that every print of the system fills: one A4 sheet with one image.
// Tprint_w and Tprint_h (landscape, portrait) carry the image only; Tprint_lw and Tprint_lh put
// it in a frame above the certified-copy footer. A printing window makes one for each print,
// fills it (picture, image box through PageFit, footer, colour) and hands it to the printer or
// the preview; nothing is kept between prints.
//
// Positions are kept as the layouts' design pixels (96 per inch) relative to the band, which
// the fit rules compute with; millimetres for the paper are derived from them.
class PrintLayout {
public:
    enum class Kind { Tprint_w, Tprint_h, Tprint_lw, Tprint_lh };
    enum class PartKind { Frame, Label };

    // A shape or label of the certified-copy footer (none in the image-only layouts).
    struct Part {
        QString name;
        PartKind kind = PartKind::Label;
        QRect design;                       // band-relative design pixels
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft;
        double pointSize = 13;
        bool bold = false;
        bool enabled = true;                // a disabled part is not printed
    };

    static constexpr double kMarginMm = 1.0;
    static constexpr int kFramePen = 3;     // design pixels
    static constexpr int kColour = 2;       // colour options of the printer
    static constexpr int kMonochrome = 1;

    explicit PrintLayout(Kind kind);

    // The first step of every print: landscape when the image is wider than high, otherwise
    // portrait (a square prints portrait); with or without the certified-copy footer.
    static Kind forImage(QSize image, bool certified);
    static double mmOfDesign(double designPixels) { return designPixels * 25.4 / 96.0; }
    // The serif face of the labels ("바탕" in the office): the first installed of a list.
    static QFont labelFont(double pointSize, bool bold);

    Kind kind() const { return m_kind; }
    bool landscape() const { return m_kind == Kind::Tprint_w || m_kind == Kind::Tprint_lw; }
    bool certified() const { return m_kind == Kind::Tprint_lw || m_kind == Kind::Tprint_lh; }
    QString name() const;

    // The band that fills the printable area, in design pixels of the page.
    QSize bandSize() const;
    // QRImage1, band-relative: the layout's box, which the printing window moves and resizes.
    QRect imageBox() const { return m_imageBox; }
    void setImageBox(const QRect& box) { m_imageBox = box; }
    // Stretched (the default): the picture fills the box. Otherwise it is drawn at its own size
    // in design pixels, centred in the box and cut off at the box's edges.
    bool stretch = true;

    QList<Part>& parts() { return m_parts; }
    const QList<Part>& parts() const { return m_parts; }
    // The part of that name; throws AppError for a name the layout does not hold.
    Part& part(const QString& name);
    const Part* findPart(const QString& name) const;

    // ownSize: the scan's own size when the picture was decoded reduced for the print; the
    // layout rules (orientation, fit, an unstretched picture's size) go by it.
    void setPicture(const QImage& picture, QSize ownSize = QSize());
    const QImage& picture() const { return m_picture; }
    QSize pictureSize() const { return m_ownSize.isValid() ? m_ownSize : m_picture.size(); }

    // The job's name in the printer's queue, as the clerk knows the print: the kind and the lot
    // ("토지대장 등본 가온면 가온리 123-4"). A window that sets none gets the layout's use.
    QString jobTitle;
    QString title() const
    {
        if (!jobTitle.isEmpty())
            return jobTitle;
        return certified() ? QStringLiteral("등본 출력") : QStringLiteral("문서 출력");
    }

    int colorOption = kMonochrome;
    int quality = 0;                        // print resolution in dpi; 0: the printer's own
    int scalePercent = 100;                 // the whole layout, from the paper's top-left corner
    // The picture's pixels per inch on paper ([print] prnqrt), whatever the printer's own
    // resolution: a page carries no more of a scan than the printer can use.
    int pictureDpi = kDefaultPictureDpi;
    static constexpr int kDefaultPictureDpi = 300;
    static constexpr int kMaxPictureDpi = 600;
    // pictureDpi as printed: the default when not set, never above kMaxPictureDpi.
    int printedPictureDpi() const { return printedDpi(pictureDpi); }
    static int printedDpi(int setting);
    // The most pixels a picture of ownSize can use when stretched onto the paper at dpi and
    // scalePercent: the whole paper, landscape or portrait as laid out, but never more than
    // ownSize in either direction. A decoder that can decode reduced stops there.
    static QSize pixelsForPaper(QSize ownSize, bool landscape, int dpi, int scalePercent = 100);

    // Millimetres from the paper's top-left corner (before scalePercent).
    QSizeF paperMm() const;
    QRectF rectMm(const QRect& bandRelativeDesign) const;
    QRectF imageBoxMm() const { return rectMm(m_imageBox); }
    // Where the picture lands: the box when stretched, else its own size centred on the box
    // (partly outside it when larger; the box cuts it off).
    QRectF pictureRectMm() const;

    // A rectangle of the page (millimetres from the paper's corner, before scalePercent) in whole
    // pixels at dpi, scalePercent applied: its edges on the nearest pixel edges, so that a picture
    // reduced to its size lands one picture pixel on one device pixel.
    QRect pixelBox(const QRectF& mm, int dpi) const;

    // Sets A4 in the layout's orientation without margins on the device and paints the page as
    // PdfPrint draws it (the preview), at the print's resolution or the device's, the lower.
    // Throws AppError when the device cannot be painted on.
    void render(QPagedPaintDevice& device) const;

private:
    Kind m_kind;
    QRect m_imageBox;
    QList<Part> m_parts;
    QImage m_picture;
    QSize m_ownSize;
};

// The fit of an image of W x H pixels into a layout's image box (design pixels): an image
// larger than the box keeps its aspect, sits at the top of the box and is centred across it; an
// image no larger than the box in either direction fills it. An image exactly as wide as the box
// but higher than it keeps its aspect too.
QRect PageFit(QSize image, const QRect& box);
