#pragma once
#include <QPixmap>

// The connection picture of the main window's tool bar, drawn by the program so that it never
// depends on a picture file being shipped.
namespace ConnectionPicture {

constexpr int kSize = 41;

QPixmap connected();   // the server reached: a white tick on green
QPixmap error();       // the server or an archive folder not reached: a white cross on red

} // namespace ConnectionPicture
