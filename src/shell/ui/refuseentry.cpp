/*
 * Reports a refused entry through the current dialogs, then focuses the refused field by object
 * name.
 */
#include "shell/ui/refuseentry.h"

#include "shell/dialogs.h"
#include "shell/refusal.h"
#include "shell/ui/enterorder.h"

#include <QWidget>

void refuseEntry(QWidget* window, const Refusal& r)
{
    Dialogs::current().message(r.message);
    EnterOrder::focusField(window->findChild<QWidget*>(r.field), r.selectText);
}
