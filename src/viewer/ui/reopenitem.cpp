/*
 * Adds the reopen item to a pane's pop-up menu, its trigger guarded and run in context.
 */
#include "viewer/ui/reopenitem.h"

#include "shell/ui/guard.h"
#include "viewer/ui/imageviewerpane.h"

#include <QAction>
#include <QMenu>

void addReopenItem(ImageViewerPane* pane, QObject* context, std::function<void()> reopen, ReopenPlace place)
{
    QMenu* menu = pane->PopupMenu;
    if (!menu)
        return;
    auto* item = new QAction("다시 열기", menu);
    item->setObjectName("N7");
    QObject::connect(item, &QAction::triggered, context, guard(std::move(reopen)));
    // Goes before the first action; on an empty menu value(0) is null, so the item is appended.
    if (place == ReopenPlace::First)
        menu->insertAction(menu->actions().value(0), item);
    else
        menu->addAction(item);
}
