/*
 * Works out how one drawing print is set up and laid out. optionsFor turns a window's Rule and the
 * settings into Options; layoutFile loads the file through PrintPicture and passes it with those
 * Options to layout, which fits it onto the image-only page layout.
 */
#include "viewer/drawingprint.h"

#include "platform/dberror.h"
#include "shell/settings.h"
#include "viewer/printpicture.h"
#include "viewer/viewerhost.h"
#include "viewer/zoommath.h"

namespace DrawingPrint {

Rule Rule::of(const ViewerHostConfig& host)
{
    if (!host.print)
        throw AppError("이 창에는 도면 출력이 없습니다.");
    return *host.print;
}

bool kindFollowsPSize(const QString& documentKindName)
{
    // Both endings are checked because "도면" does not end in "도". For example, "지적도" and "측량도면"
    // follow psize, while other names are stretched.
    return documentKindName.endsWith(QStringLiteral("도")) || documentKindName.endsWith(QStringLiteral("도면"));
}

Options optionsFor(const Rule& rule, const Settings& settings, const QString& documentKind)
{
    Options o;
    // These are the defaults of Options: monochrome, stretched, 100 %, the printer's own quality.
    if (!rule.readsSettings)
        return o;   // black and white, stretched, at full scale
    o.colour = settings.color();
    // [print] prnqrt gives the picture's dpi under every reading rule, and the print quality only
    // when the rule asks for it.
    o.pictureDpi = settings.prnQrt();
    switch (rule.stretch) {
    case Rule::Stretch::Setting: o.stretch = settings.pSize(); break;
    case Rule::Stretch::Always: o.stretch = true; break;
    case Rule::Stretch::ByDocumentKind: o.stretch = kindFollowsPSize(documentKind) ? settings.pSize() : true; break;
    }
    if (rule.quality)
        o.quality = settings.prnQrt();
    return o;
}

int ratioPercent(const QString& zoomText)
{
    bool ok = false;
    // For example, "150 %" gives 150. "0" or text that is not a number throws.
    const int z = ZoomMath::stripZoomText(zoomText).toInt(&ok);
    if (!ok || z <= 0)
        throw AppError(QString("'%1'은(는) 올바른 배율이 아닙니다.").arg(zoomText));
    return z;
}

PrintLayout layout(const QImage& picture, QSize pageSize, const Options& options, QSize ownSize)
{
    PrintLayout out(PrintLayout::forImage(pageSize, false));
    // ownSize is passed on as given; layoutFile gives PrintPicture's own size.
    out.setPicture(picture, ownSize);
    // The fit only narrows or lowers the box; the box keeps its top edge.
    out.setImageBox(PageFit(pageSize, out.imageBox()));
    out.colorOption = options.colour ? PrintLayout::kColour : PrintLayout::kMonochrome;
    out.scalePercent = options.scalePercent;
    out.stretch = options.stretch;
    out.quality = options.quality;
    out.pictureDpi = options.pictureDpi;
    return out;
}

PrintLayout layoutFile(const QString& file, QSize pageSize, const Options& options)
{
    const PrintPicture picture =
        PrintPicture::load(file, options.pictureDpi, options.stretch, options.scalePercent, pageSize);
    return layout(picture.image, pageSize, options, picture.ownSize);
}

} // namespace DrawingPrint
