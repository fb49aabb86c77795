#pragma once
#include <QSize>
#include <QString>

// The test every picture passes before it is staged or stored: a file that is there and can be
// read, not empty, a picture format known from its content (never its name), no larger than the
// largest scan an office makes, and holding every pixel its header claims. The size is read
// from the header, so a file that claims a giant picture is refused before any memory is set
// aside for it; the data behind the header is read within a fixed budget (PictureData).
namespace PictureCheck {

// A0 (841 x 1189 mm) scanned at 600 dpi is about 19900 x 28100 pixels (560 million); a quarter
// more leaves room for scanner margins and oversize sheets.
constexpr qint64 kMaxPixels = 700'000'000;

// The message for a picture of this size when it is over the limit, empty otherwise.
QString sizeProblem(const QString& path, QSize size);

// Throws AppError with the reason for the user when the file is no picture to keep. Called on
// the window's thread, it does its work on another and keeps the windows painting meanwhile.
void require(const QString& path);

} // namespace PictureCheck
