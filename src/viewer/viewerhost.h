#pragma once
#include <QColor>
#include <QList>
#include <QString>

// The 25 windows that carry the image viewer pane.
enum class ViewerHost {
    Tcard_view, Tcard_insert, Tcard_select, Tcard_sm, Ttotal_view,
    Tidn_view, Tidn_insert, Tidn_select, Thz_view, Thz_insert, Thz_select,
    Tmz_view, Tmz_insert, Tmz_select, Tck_view, Tck_insert, Tck_select,
    Twd_view, Twd_insert, Twd_select, Tpd_view, Tpd_insert, Tpd_select,
    Torgwd_view, Tfconv
};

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
};

// How one host window's copy of the pane differs from the others.
struct ViewerHostConfig {
    ViewerHost host = ViewerHost::Tck_view;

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
    int zoomUpKey = 0;              // Qt::Key, 0 for none
    int zoomDownKey = 0;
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
};

ViewerHostConfig viewerHostConfig(ViewerHost host);
