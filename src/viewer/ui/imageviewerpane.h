#pragma once
#include "viewer/magnifier.h"
#include "viewer/viewerhost.h"
#include "viewer/viewerlayers.h"
#include "viewer/viewerpage.h"

#include <QPoint>
#include <QWidget>

class ImageView;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;

// The image viewer that every document window carries, with the tools of the viewing windows.
// One class for all 25 hosts: what differs between them comes from the ViewerHostConfig the host
// window's row of the window table carries.
//
// For a host:
//   - ShowFile(path) shows a document file (load, default zoom item, brightness count "0");
//     it throws AppError when the file cannot be read as a picture (the host decides whether
//     to catch it). ShowWaitPicture() puts up the wait picture before a slow load. Reset() is
//     the host's reset routine; ClearViewer() and ClearImage() empty the view.
//   - HandleFunctionKey(key) from the host's key handler runs the zoom and magnifier keys the
//     host has; the pop-up menu of the view is built from the config, and the host may add its
//     own items to PopupMenu.
//   - currentPage() is the page as shown (with its edits), for prints and exports;
//     SavePageToScratch() and CopyFileToScratch() fill ScratchImage; view()->render() is what
//     the view shows (captures); zoomPercent() is the zoom of the view's real scale (prints).
//   - Lot markers and other layers: layers(), CreateCenteredLayer(), SelectLayer(),
//     FlattenLayers() and PanMode; remove a layer through CancelTool() or the burn-ins only.
//   - Signals tell the host what it has to do itself: capturePrintRequested (the capture print
//     items), reloadRequested (the brightness preset turned off: reload the selected row),
//     toolCancelled (CancelTool ran: lot-marker hosts empty their boxes), loadFailed.
//
// Operations keep the names of the windows' handlers. Everything runs on the GUI thread; the
// handlers of the pane's own controls are guarded, so their errors end in the error box.
class ImageViewerPane : public QWidget {
    Q_OBJECT
public:
    explicit ImageViewerPane(const ViewerHostConfig& config, QWidget* parent = nullptr);
    ~ImageViewerPane() override;

    const ViewerHostConfig& config() const { return m_config; }
    // The program folder, with a trailing separator, and the default zoom item.
    QString appDir() const;
    int viewerScale() const;

    // --- Showing pages
    void ShowFile(const QString& path);
    void LoadFile(const QString& path);
    void Reset();
    // Shows "Lib\msg01.jpg" of the program folder at zoom item 9 ("100%") and paints it at once,
    // before a large file is loaded; false (and nothing shown) when the folder has none.
    bool ShowWaitPicture();
    // The same for "Lib\msg02.jpg", the volume registration windows' first paint.
    bool ShowOpeningPicture();
    bool isEmpty() const { return m_page.isEmpty(); }
    ViewerPage& page() { return m_page; }
    QImage currentPage();
    LayerCollection& layers() { return m_layers; }
    ImageView* view() const { return ImgView; }
    double scale() const;
    // The zoom shown, in per cent of the view's real scale.
    int zoomPercent() const;

    // --- The pane
    void ScaleComboChange();
    void SelectZoomItem(int index);
    void ZoomStep(int delta);
    bool HandleFunctionKey(int key);
    void ImageInterpolateClick();
    void Rotate90();
    void Rotate180();
    void StartMagnifier();
    void CancelTool();
    void MagnOpacityChange();
    PositionedLayer* CreateCenteredLayer();
    void SelectLayer(ViewerLayer* layer);
    void OnLayerMouseDown(ViewerLayer* layer);
    void ImgViewMouseDown(Qt::MouseButton button, QPoint position);
    void ImgViewMouseMove(QPoint position);
    void ImgViewMouseUp(Qt::MouseButton button);
    void ImgViewClick();

    // --- Tools of the viewing windows
    void ApplyLayers();
    void FlattenLayers();
    void ClearViewer();
    void PlaceMarkerStamp();
    void AdjustBrightness(int delta);
    void SpinButtonFactorUpClick();
    void SpinButtonFactorDownClick();
    void ToggleMagnifierPanel();
    void FitToWidth();
    void BrightPreset15();
    void ClearImage();
    void OpenImageFile();
    void ToggleToolPanel(ViewerCommand panel);
    void OverlayDrawing(const QString& drawingFile);
    void LayerOpacityChange();
    void LayerInterpolateClick();
    bool modifiedOutput() const;

    // --- ScratchImage
    QString scratchImagePath() const;
    void SavePageToScratch();
    void CopyFileToScratch(const QString& storedFile);

    // --- State kept for the host
    int PanMode = 1;
    bool Panning = false;
    QPoint PanStart;
    ViewerLayer* SelectedLayer = nullptr;
    RubberBandLayer* RubberBand = nullptr;
    QString MarkerFile;
    MagnifierSettings magnifierSettings;

    // --- Components (null where the host does not carry them)
    QWidget* toolBar = nullptr;
    QGroupBox* suiPanel1 = nullptr;
    ImageView* ImgView = nullptr;
    QComboBox* ScaleCombo = nullptr;
    QCheckBox* ImageInterpolate = nullptr;
    QGroupBox* PnlMagn = nullptr;
    QSlider* MagnMagnification = nullptr;
    QSlider* MagnRotation = nullptr;
    QSlider* MagnOpacity = nullptr;
    QCheckBox* MagnInterpolate = nullptr;
    QPushButton* magnifierStartButton = nullptr;
    QPushButton* cancelToolButton = nullptr;
    QPushButton* suiButton8 = nullptr;   // 90 degrees
    QPushButton* suiButton9 = nullptr;   // 180 degrees
    QPushButton* rotate90Second = nullptr;    // suiButton16 of Tidn_select
    QPushButton* rotate180Second = nullptr;   // suiButton17 of Tidn_select
    QMenu* PopupMenu = nullptr;

    QCheckBox* CheckBox1 = nullptr;      // "수정출력"
    QLineEdit* bright = nullptr;
    QWidget* SpinButtonFactor = nullptr;
    QPushButton* suiButton17 = nullptr;  // "마커"
    QPushButton* suiButton2 = nullptr;   // "적용"
    QPushButton* suiButton3 = nullptr;   // "돋보기 환경"
    QCheckBox* suiCheckBox1 = nullptr;   // "돋보기"
    QGroupBox* imgpan = nullptr;
    QGroupBox* markpan = nullptr;
    QGroupBox* prnpan = nullptr;
    QProgressBar* ImgBar = nullptr;
    QGroupBox* overpan = nullptr;
    QSlider* LayerOpacity = nullptr;
    QCheckBox* LayerInterpolate = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QAction* overlayAction = nullptr;    // "오버랩", for the host's drawing list menu
    QAction* brightPresetAction = nullptr;

signals:
    void capturePrintRequested();
    void reloadRequested();
    void toolCancelled();
    void loadFailed(const QString& message);

private:
    void buildPane();
    void buildMagnifierControls(QWidget* toolRow);
    void buildTools(QWidget* toolRow);
    void buildMenu();
    QAction* menuAction(ViewerCommand command) const;
    void runCommand(ViewerCommand command);
    void readMagnifierControls();
    void setZoomText(const QString& text);
    void tickModifiedOutput();
    int brightCount() const;
    void afterLayersChanged();
    void dropAllLayers();
    BitmapLayer* placeCenteredBitmap(const QString& file);
    QImage waitPicture() const;
    bool showNoticePicture(const QString& file);
    void showLoadFailure(const QString& message);

    ViewerHostConfig m_config;
    ViewerPage m_page;
    LayerCollection m_layers;
    bool m_applyingZoom = false;
    bool m_waitPictureRead = false;
    bool m_brightPresetOn = false;
    bool m_overlayOn = false;
    bool m_imagePanelOn = false;
    bool m_markerPanelOn = false;
    bool m_outputPanelOn = false;
};
