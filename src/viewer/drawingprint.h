#pragma once
#include "shell/printlayout.h"

#include <QImage>
#include <QSize>
#include <QString>

class Settings;
struct ViewerHostConfig;

// The drawing print of the viewing windows: one document page on the image-only A4 layout,
// landscape for a page wider than high, portrait otherwise, fitted into the layout's image box
// with its proportions kept. Orientation and fit follow the page as the view shows it (a page
// turned in the view is laid out turned), while the file printed is printed as stored.
namespace DrawingPrint {

// How one print is set up; the windows fill it from the settings and their own rules.
struct Options {
    bool colour = false;        // [print] color not "0"; false prints in black and white
    bool stretch = true;        // false: drawn at its own size, centred in the box, cut off
    int scalePercent = 100;     // the ratio option: the whole layout at the zoom of the view
    int quality = 0;            // print resolution in dpi; 0: the printer's own
    int pictureDpi = PrintLayout::kDefaultPictureDpi;   // [print] prnqrt
};

// How the windows differ in their print button.
struct Rule {
    enum class Source {
        StoredFile,        // the stored file of the selected row (or the shown attachment)
        EditedOrStored,    // the page as shown when "수정출력" is ticked, else the stored file
        ViewedPage         // always the page as shown, through ScratchImage
    };
    enum class Stretch { Setting, Always, ByDocumentKind };

    bool needsListRows = true;      // nothing happens while the window's list is empty
    bool asks = true;               // "대용량 이미지 출력입니다. 출력하겠습니까?" first
    bool readsSettings = true;      // false: black and white, whatever [print] color says
    Source source = Source::StoredFile;
    Stretch stretch = Stretch::Setting;
    bool ratioOption = false;       // the window carries the ratio check box
    bool quality = false;           // the print resolution from [print] prnqrt
    bool reportsPrinterFailure = false;

    bool operator==(const Rule&) const = default;

    // The rule a window's viewer values carry. Throws AppError for a window that has no
    // drawing print.
    static Rule of(const ViewerHostConfig& host);
};

inline const QString kLargePrintQuestion = QStringLiteral("대용량 이미지 출력입니다. 출력하겠습니까?");
inline const QString kPrinterFailure = QStringLiteral("출력할 프린터 상태가 올바르지 않습니다!");
// The kind of attachment that asks before it prints: the back of the drawing.
inline const QString kBackSide = QStringLiteral("뒷면");

// The options of a print under a rule: colour, stretch and quality as the settings say.
// documentKind: the page's document kind name, for the windows that stretch by kind.
Options optionsFor(const Rule& rule, const Settings& settings, const QString& documentKind = QString());

// A document kind whose name ends in "도" or "도면" is a drawing and follows [print] psize;
// pages of other kinds always fill the box.
bool kindFollowsPSize(const QString& documentKindName);

// The ratio option: the zoom box's text without "%" and blanks, as a whole number of per cent.
// Throws AppError when that is not a positive whole number.
int ratioPercent(const QString& zoomText);

// Lays out a picture for a page of pageSize pixels (the page as the view shows it).
PrintLayout layout(const QImage& picture, QSize pageSize, const Options& options, QSize ownSize = QSize());

// Reads the file to print (any registered picture format) and lays it out. Throws AppError
// when the file cannot be read; nothing is laid out then.
PrintLayout layoutFile(const QString& file, QSize pageSize, const Options& options);

} // namespace DrawingPrint
