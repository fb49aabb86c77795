#pragma once
#include "viewer/cadlink.h"
#include "viewer/drawingprint.h"

#include <QColor>
#include <Qt>
#include <QList>
#include <QString>

#include <optional>

// Where the four magnifier controls stand.
enum class MagnifierPanel {
    Toggled,   // PnlMagn hidden at start, shown by the magnifier-panel toggle
    Never,     // PnlMagn hidden and never shown
    Side,      // PnlMagn in a side panel, visible from the start
    OnForm     // no PnlMagn: the controls stand on the form
};

enum class MagnifierToggle { None, Button, CheckBox };

// The pane operations that a pop-up item of the view runs.
enum class ViewerCommand {
    Rotate90, Rotate180, StartMagnifier, ApplyLayers, CancelTool, CapturePrint, FitToWidth,
    ToggleImagePanel, ToggleMarkerPanel, ToggleOutputPanel, BrightPreset15, ClearImage, OpenImageFile
};

struct ViewerMenuItem {
    QString text;
    ViewerCommand command;
    bool operator==(const ViewerMenuItem&) const = default;
};

// How one host window's copy of the pane differs from the others. The window table's row of
// each window carries its values; the pane reads them and never asks which window it is in.
struct ViewerHostConfig {
    // The program folder (for "Lib\msg01.jpg" and "Tools\imgtemp.bmp") and the default zoom
    // item. Left empty / negative, they are read at run time from the main window's state, or
    // from resolveAppDir() and 0 when there is no main window.
    QString appDir;
    int viewerScale = -1;
    // The stamp of "마커"; empty: AppDir + "Tools/NameMarker01.bmp".
    QString markerFile;

    // Zoom box, view and keys.
    bool fifteenPercent = true;
    QColor background = Qt::black;
    bool crossCursor = false;
    int zoomUpKey = Qt::Key_F7;     // Qt::Key, 0 for none
    int zoomDownKey = Qt::Key_F8;
    int startMagnifierKey = 0;
    int cancelToolKey = 0;
    bool interpolateFocusesZoom = false;
    bool zoomSwallowsKeys = false;

    // Magnifier.
    MagnifierPanel magnifierPanel = MagnifierPanel::Toggled;
    QString startMagnifierName = "suiButton6";
    QString cancelToolName = "suiButton5";
    bool onlyMagnificationRepaints = false;
    bool cancelHidesMagnifierPanel = false;
    bool extraRotateButtons = false;

    // Pop-up menu of the view (empty: the view has none).
    QList<ViewerMenuItem> menu;

    // Tools of the viewing windows.
    bool modifiedOutputBox = false;        // "수정출력" (CheckBox1)
    QString modifiedOutputCaption = "수정출력";
    bool applyAndStamp = false;            // "마커" and "적용"
    bool brightness = false;               // "명도:" with its spin button
    bool brightnessTicksModified = false;
    MagnifierToggle magnifierToggle = MagnifierToggle::None;
    bool fitToWidthButton = false;         // BitBtn1
    bool imagePanel = false;               // imgpan "조정" (holds the brightness)
    bool markerPanel = false;              // markpan "마커" (holds "마커" and "적용")
    bool outputPanel = false;              // prnpan "출력" (the output buttons)
    bool progressBar = false;              // ImgBar of "파일열기"
    bool overlay = false;                  // overpan "오버랩"
    bool flattenResetsPanMode = false;

    // The print button's drawing print and the texts of "MicroStation으로 보내기"; none: the
    // window has no such button.
    std::optional<DrawingPrint::Rule> print;
    std::optional<CadLink::Texts> cadLink;

    bool operator==(const ViewerHostConfig&) const = default;
};

// The pop-up menus of the view that several windows share.
namespace ViewerMenus {
QList<ViewerMenuItem> viewing();              // the land-register and volume viewing windows
QList<ViewerMenuItem> registering();          // the land-register and volume registering windows
QList<ViewerMenuItem> magnifier();            // the sheet windows and the area-book viewing window
QList<ViewerMenuItem> drawingRegistering();   // the drawing registering windows
// The search windows' menu; the lot search also shows its marker and output panels from it.
QList<ViewerMenuItem> fullView(bool markerAndOutput);
} // namespace ViewerMenus
