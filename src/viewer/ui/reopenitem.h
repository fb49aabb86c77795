#pragma once
#include <functional>

class ImageViewerPane;
class QObject;

// The viewer menu's "다시 열기" (N7): the window reads its selected row's file again. Windows
// whose menu begins with it put it first; the others add it after the viewer's own items.
enum class ReopenPlace { First, Last };
void addReopenItem(ImageViewerPane* pane, QObject* context, std::function<void()> reopen,
                   ReopenPlace place = ReopenPlace::Last);
