#pragma once
#include "drawings/drawingdraft.h"

#include <QString>

class ImageViewerPane;
class QProgressBar;
class Tmodule;
struct DrawingDescription;

// The drawing being registered, as the panels of a registration window share it: its draft (the
// scan picked, the lots and attachments listed), the viewer that shows it (or an attachment in its
// place) and the picker of scans, which remembers where the clerk picked last. Each panel holds this rather than the window, so a panel
// can be made and driven on its own.
struct RegistrationView {
    RegistrationView(Tmodule& module, const DrawingDescription& kind) : module(module), kind(kind) {}
    virtual ~RegistrationView() = default;

    Tmodule& module;
    const DrawingDescription& kind;
    ImageViewerPane* viewer = nullptr;
    QProgressBar* bar = nullptr;   // under the view while a drawing's file loads; null where none

    // What is registered; the boxes and lists of the panels only show it.
    DrawingDraft draft;

    // Where the picker opens and whether it shows a preview (the kind's settings), and the folder
    // of the last file picked, kept in the settings when the window closes.
    QString sourceFolder;
    bool previewDialog = false;
    QString lastPickedFolder;

    // The zoom item the window opens at and shows listed files at: 100%.
    static constexpr int hundredPercentItem = 9;

    // A scan picked by the clerk; empty when none was. The picking and the showing are what a
    // panel asks of the window's viewer, so they can be watched where a panel is driven alone.
    virtual QString pickFile();

    enum class ZoomAfter { Kept, HundredPercent };
    // Shows a file behind the wait picture, the bar running from barStep: a picked one at the zoom
    // the clerk had, a listed one at 100%. A file that is no whole picture leaves the message and
    // false.
    virtual bool show(const QString& file, ZoomAfter zoom, int barStep = 50) const;
};
