#pragma once
#include "app/windowtable.h"

// The viewer values a window's row of the window table gives its pane.
inline ViewerHostConfig viewerOfWindow(const QString& windowClass)
{
    const WindowRow* row = WindowTable::find(windowClass);
    if (!row || !row->viewer)
        qFatal("no viewer pane in the row of %s", qPrintable(windowClass));
    return *row->viewer;
}
