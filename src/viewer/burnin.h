#pragma once
#include <QColor>

class ViewerPage;
class LayerCollection;

// Paints the visible layers into the page at one image pixel per page pixel, in collection
// order: a magnifier its magnified box, a stamp its bitmap in blend mode. An opaque colour page
// is painted in place; other pages are first drawn over the background into a new colour page.
// The caller removes the layers afterwards.
void burnLayersIntoPage(ViewerPage& page, const LayerCollection& layers, QColor background);
