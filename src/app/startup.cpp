/*
 * Creates the start window with no owner and forces its first paint through the event loop before
 * returning, then sets the display name.
 */
#include "app/startup.h"

#include "shell/apptitle.h"
#include "shell/ui/startu.h"

#include <QApplication>

void showSplashAndTitle()
{
    auto* start = new Tstart;
    start->show();
    start->repaint();
    QApplication::processEvents();
    QApplication::setApplicationDisplayName(kApplicationTitle);
}
