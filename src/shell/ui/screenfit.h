#pragma once

class QWidget;

namespace ScreenFit {

// Makes a top-level window about to be shown lie inside the available area of the screen it opens
// on (its opener's screen): its own size where that fits, else shrunk to the area; centred on the
// area unless something placed it already, and moved inside the area when placed partly outside.
// The frame is the one the window manager drew; a window not framed yet is fitted with its
// opener's frame and fitted again once the manager has framed it.
// A minimum size larger than the area is the window's own fault and is left to its layout.
void fitIntoScreen(QWidget* window);

} // namespace ScreenFit
