#pragma once
#include "viewer/cadlink.h"

class ImageViewerPane;

// The button "MicroStation으로 보내기" (suiButton2) of a viewing window: the page state and the
// texts come from the pane, [public] msurl and the program folder from the running program. The
// window fills the rest of the click:
//
//     CadLinkClick(m_viewer, {!xgrid->cell(row, 0).isEmpty(), false, storedFile(row)});
//
// and calls CadLink::DeleteCadLinkFiles() when it closes.
void CadLinkClick(ImageViewerPane* pane, CadLink::Click click);
