#include "platform/koreanqt.h"
#include "app/mainu.h"
#include "app/startup.h"
#include "platform/boundedio.h"
#include "shell/tmodule.h"
#include "shell/ui/guard.h"
#include "shell/ui/qtdialogs.h"

#include <QImageReader>

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    app.setApplicationName("nuridoc");
    speakKorean();
    // Scans of A1 drawings at 300 dpi are far above Qt's default decoder limit of 128 MB.
    QImageReader::setAllocationLimit(2048);
    Dialogs::install(new QtDialogs);
    // A file operation on the archive share that takes a while shows the busy cursor.
    BoundedIo::setBusySign([](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            QApplication::restoreOverrideCursor();
    });

    showSplashAndTitle();
    Tmodule module;
    Tmain mainWindow(module);
    mainWindow.showMaximized();   // the main window fills the work area
    return app.exec();
}
