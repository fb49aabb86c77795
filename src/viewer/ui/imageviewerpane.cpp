/*
 * Builds the viewer pane: a wrapping tool row with the zoom box, the smoothing check, rotate and
 * tool buttons and magnifier controls, optional panels, the ImageView and a popup menu, each
 * shaped by the ViewerHostConfig. The pane owns the ViewerPage and LayerCollection the view paints
 * from. Zoom text goes through ZoomMath and is written back under m_applyingZoom so the box's own
 * signal does not re-enter. The magnifier is a centred PositionedLayer selected by a shared rubber
 * band, and PanMode decides whether a left drag pans the view.
 */
#include "viewer/ui/imageviewerpane.h"

#include "shell/appdir.h"
#include "shell/dialogs.h"
#include "shell/ui/childwindow.h"
#include "shell/ui/flowrow.h"
#include "shell/ui/guard.h"
#include "viewer/pagedecoder.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/waitcursor.h"
#include "viewer/viewerassets.h"
#include "viewer/zoommath.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// A horizontal slider whose hint serves as both tool tip and accessible name.
QSlider* trackBar(int min, int max, int position, const QString& hint)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setRange(min, max);
    s->setValue(position);
    s->setToolTip(hint);
    s->setAccessibleName(hint);
    return s;
}

// Long enough to set a value by dragging.
constexpr int kUsableSliderLength = 120;

// The caption and its control stay side by side when the tool row wraps.
void addLabelled(QLayout* layout, const QString& caption, QWidget* control)
{
    // The pair sits in its own widget so the flowing row moves caption and control as one item;
    // the label is the control's buddy for keyboard access.
    auto* pair = new QWidget;
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    row->addWidget(label);
    row->addWidget(control, 1);
    layout->addWidget(pair);
}

} // namespace

ImageViewerPane::ImageViewerPane(const ViewerHostConfig& config, QWidget* parent)
    : QWidget(parent), m_config(config)
{
    // A marker file named in the config wins; otherwise the stamp path under the program folder is
    // used.
    MarkerFile = m_config.markerFile.isEmpty() ? ViewerAssets::markerStampPath(appDir()) : m_config.markerFile;
    buildPane();
    connect(&m_page, &ViewerPage::loadFailed, this, &ImageViewerPane::showLoadFailure);
    // Each paint that covered the sheet tells the page its first view was shown; m_page is the
    // connection's context, so the link ends with the page.
    connect(ImgView, &ImageView::pagePainted, &m_page, [this] { m_page.firstViewShown(); });
}

// ImgView holds references to m_page and m_layers, members destroyed before QWidget deletes child
// widgets; deleting it in the body keeps the view from outliving them.
ImageViewerPane::~ImageViewerPane()
{
    // The view paints from the layers; it goes first.
    delete ImgView;
    ImgView = nullptr;
}

// Order: the config's folder, then the main window's, then the resolved one; a trailing slash is
// added, so callers append file names directly.
QString ImageViewerPane::appDir() const
{
    QString dir = m_config.appDir;
    const MainState* state = ChildWindow::stateOf(this);
    if (dir.isEmpty())
        dir = state ? state->AppDir : resolveAppDir();
    return dir.endsWith('/') ? dir : dir + '/';
}

// A negative config value defers to the main window's ViewerScale, or 0 when there is no main
// state; the result is used as a zoom list index.
int ImageViewerPane::viewerScale() const
{
    if (m_config.viewerScale >= 0)
        return m_config.viewerScale;
    const MainState* state = ChildWindow::stateOf(this);
    return state ? state->ViewerScale : 0;
}

void ImageViewerPane::buildPane()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    toolBar = new QWidget;
    // The tools wrap onto a second line rather than widen the window past a small screen.
    auto* row = new FlowRow(toolBar);
    row->setContentsMargins(2, 2, 2, 2);
    ScaleCombo = new QComboBox;
    ScaleCombo->setObjectName("ScaleCombo");
    // Typed text never becomes a list item, so the list stays the fixed zoom steps that ZoomStep
    // walks.
    ScaleCombo->setEditable(true);
    ScaleCombo->setInsertPolicy(QComboBox::NoInsert);
    // Each keystroke applies the zoom at once; completing "1" to "10%" would get in the way.
    ScaleCombo->setCompleter(nullptr);
    ScaleCombo->addItems(ZoomMath::zoomItems(m_config.fifteenPercent));
    ScaleCombo->setEditText("50%");
    ScaleCombo->setAccessibleName("배율");
    connect(ScaleCombo, &QComboBox::editTextChanged, this, guard([this] { ScaleComboChange(); }));
    if (m_config.zoomSwallowsKeys) {
        // Only the list and the keys choose the zoom here.
        ScaleCombo->lineEdit()->setReadOnly(true);
    }
    row->addWidget(ScaleCombo);

    ImageInterpolate = new QCheckBox("화면보정");
    ImageInterpolate->setObjectName("ImageInterpolate");
    ImageInterpolate->setToolTip("화면을 부드럽게 필터링");
    connect(ImageInterpolate, &QCheckBox::clicked, this, guard([this] { ImageInterpolateClick(); }));
    row->addWidget(ImageInterpolate);

    // Builds, names and connects one button and appends it to the tool row; a button with no
    // caption uses its hint as its accessible name.
    const auto button = [this, row](const QString& name, const QString& caption, const QString& hint, auto handler) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        if (caption.isEmpty())
            b->setAccessibleName(hint);
        connect(b, &QPushButton::clicked, this, guard(handler));
        row->addWidget(b);
        return b;
    };
    suiButton8 = button("suiButton8", "90˚", "90도 회전", [this] { Rotate90(); });
    suiButton9 = button("suiButton9", "180˚", "180도 회전", [this] { Rotate180(); });
    if (m_config.extraRotateButtons) {
        rotate90Second = button("suiButton16", "90도 회전", "90도 회전", [this] { Rotate90(); });
        rotate180Second = button("suiButton17", "180도 회전", "180도 회전", [this] { Rotate180(); });
    }
    magnifierStartButton = button(m_config.startMagnifierName, "돋보기", "돋보기 활성화", [this] { StartMagnifier(); });
    cancelToolButton = button(m_config.cancelToolName, "취소", "활성화 된 기능 취소", [this] { CancelTool(); });
    buildMagnifierControls(toolBar);
    buildTools(toolBar);
    outer->addWidget(toolBar);

    // Panels shown under the tool bar (a host may move them into its own side panel).
    auto* panels = new QHBoxLayout;
    panels->setContentsMargins(0, 0, 0, 0);
    for (QWidget* panel : {static_cast<QWidget*>(PnlMagn), static_cast<QWidget*>(imgpan),
                           static_cast<QWidget*>(markpan), static_cast<QWidget*>(prnpan),
                           static_cast<QWidget*>(overpan)}) {
        if (panel)
            panels->addWidget(panel);
    }
    panels->addStretch(1);
    outer->addLayout(panels);

    suiPanel1 = new QGroupBox("이미지 뷰어");
    suiPanel1->setObjectName("suiPanel1");
    auto* viewLayout = new QVBoxLayout(suiPanel1);
    viewLayout->setContentsMargins(2, 2, 2, 2);
    ImgView = new ImageView(m_page, m_layers);
    ImgView->setObjectName("ImgView");
    ImgView->setAccessibleName("이미지 뷰어");
    ImgView->setBackground(m_config.background);
    ImgView->viewport()->setCursor(m_config.crossCursor ? Qt::CrossCursor : Qt::PointingHandCursor);
    connect(ImgView, &ImageView::mousePressed, this, [this](Qt::MouseButton b, QPoint p) { ImgViewMouseDown(b, p); });
    connect(ImgView, &ImageView::mouseMoved, this, [this](QPoint p) { ImgViewMouseMove(p); });
    connect(ImgView, &ImageView::mouseReleased, this, [this](Qt::MouseButton b) { ImgViewMouseUp(b); });
    connect(ImgView, &ImageView::clicked, this, [this] { ImgViewClick(); });
    connect(ImgView, &ImageView::layerPressed, this, [this](ViewerLayer* layer) {
        if (layer->onMouseDown)
            layer->onMouseDown(layer);
    });
    viewLayout->addWidget(ImgView, 1);
    if (ImgBar)
        viewLayout->addWidget(ImgBar);
    outer->addWidget(suiPanel1, 1);

    // Built last: the menu connects to ImgView's menuRequested, so the view must exist by then.
    buildMenu();
}

void ImageViewerPane::buildMagnifierControls(QWidget* toolRow)
{
    QLayout* into = nullptr;
    // OnForm puts the controls straight into the tool row; otherwise they go in a group box that
    // is shown only for the Side setting.
    if (m_config.magnifierPanel == MagnifierPanel::OnForm) {
        into = toolRow->layout();
    } else {
        PnlMagn = new QGroupBox("돋보기 조절");
        PnlMagn->setObjectName("PnlMagn");
        into = new FlowRow(PnlMagn);
        PnlMagn->setVisible(m_config.magnifierPanel == MagnifierPanel::Side);
    }
    // Magnification 0 to 50 starting at 10, rotation -180 to 180 at 0, opacity 0 to 255 at 255:
    // the same values StartMagnifier restores.
    MagnMagnification = trackBar(0, 50, 10, "돋보기 배율 조절");
    MagnMagnification->setObjectName("MagnMagnification");
    MagnRotation = trackBar(-180, 180, 0, "돋보기 영역 회전");
    MagnRotation->setObjectName("MagnRotation");
    MagnOpacity = trackBar(0, 255, 255, "돋보기 투명도 조절");
    MagnOpacity->setObjectName("MagnOpacity");
    for (QSlider* s : {MagnMagnification, MagnRotation, MagnOpacity})
        s->setMinimumWidth(kUsableSliderLength);
    MagnInterpolate = new QCheckBox(" 부드럽게");
    MagnInterpolate->setObjectName("MagnInterpolate");
    MagnInterpolate->setToolTip("돋보기 영역을 부드럽게 필터링");
    addLabelled(into, "배율 :", MagnMagnification);
    addLabelled(into, "회전 :", MagnRotation);
    addLabelled(into, "투명 :", MagnOpacity);
    into->addWidget(MagnInterpolate);

    // The settings are read at every paint; in some hosts only the magnification repaints at once.
    const auto changed = [this](bool repaint) {
        // Every change copies all four controls into magnifierSettings; repaint decides whether
        // the view is asked to repaint now.
        readMagnifierControls();
        if (repaint)
            MagnOpacityChange();
    };
    // With onlyMagnificationRepaints, rotation, opacity and smoothing changes are stored and show
    // only at the next paint made for another reason.
    const bool all = !m_config.onlyMagnificationRepaints;
    connect(MagnMagnification, &QSlider::valueChanged, this, [changed] { changed(true); });
    connect(MagnRotation, &QSlider::valueChanged, this, [changed, all] { changed(all); });
    connect(MagnOpacity, &QSlider::valueChanged, this, [changed, all] { changed(all); });
    connect(MagnInterpolate, &QCheckBox::toggled, this, [changed, all] { changed(all); });
}

void ImageViewerPane::readMagnifierControls()
{
    magnifierSettings.magnification = MagnMagnification->value();
    magnifierSettings.rotation = MagnRotation->value();
    magnifierSettings.opacity = MagnOpacity->value();
    magnifierSettings.smooth = MagnInterpolate->isChecked();
}

void ImageViewerPane::buildMenu()
{
    // With no menu items no QMenu is made, and the view's menu requests stay unconnected.
    if (m_config.menu.isEmpty())
        return;
    PopupMenu = new QMenu(this);
    for (const ViewerMenuItem& item : m_config.menu) {
        QAction* action = PopupMenu->addAction(item.text);
        action->setData(int(item.command));
        const ViewerCommand command = item.command;
        // The preset and the three panel toggles show a tick; the preset's action is kept in
        // brightPresetAction.
        if (command == ViewerCommand::BrightPreset15 || command == ViewerCommand::ToggleImagePanel
            || command == ViewerCommand::ToggleMarkerPanel || command == ViewerCommand::ToggleOutputPanel)
            action->setCheckable(true);
        if (command == ViewerCommand::BrightPreset15)
            brightPresetAction = action;
        connect(action, &QAction::triggered, this, guard([this, command] { runCommand(command); }));
    }
    connect(ImgView, &ImageView::menuRequested, PopupMenu, [this](QPoint at) { PopupMenu->popup(at); });
}

QAction* ImageViewerPane::menuAction(ViewerCommand command) const
{
    if (!PopupMenu)
        return nullptr;
    for (QAction* a : PopupMenu->actions())
        if (a->data().toInt() == int(command))
            return a;
    return nullptr;
}

void ImageViewerPane::runCommand(ViewerCommand command)
{
    switch (command) {
    case ViewerCommand::Rotate90: Rotate90(); break;
    case ViewerCommand::Rotate180: Rotate180(); break;
    case ViewerCommand::StartMagnifier: StartMagnifier(); break;
    case ViewerCommand::ApplyLayers: ApplyLayers(); break;
    case ViewerCommand::CancelTool: CancelTool(); break;
    case ViewerCommand::CapturePrint: emit capturePrintRequested(); break;
    case ViewerCommand::FitToWidth: FitToWidth(); break;
    case ViewerCommand::ToggleImagePanel:
    case ViewerCommand::ToggleMarkerPanel:
    case ViewerCommand::ToggleOutputPanel: ToggleToolPanel(command); break;
    case ViewerCommand::BrightPreset15: BrightPreset15(); break;
    case ViewerCommand::ClearImage: ClearImage(); break;
    case ViewerCommand::OpenImageFile: OpenImageFile(); break;
    }
}

// --- Showing pages ------------------------------------------------------------------------

void ImageViewerPane::LoadFile(const QString& path)
{
    // The wait picture is read once, at the first load, and kept even when reading it failed.
    if (!m_waitPictureRead) {
        m_waitPictureRead = true;
        ImgView->setWaitPicture(waitPicture());
    }
    m_page.load(path);
    ImgView->setScroll(QPoint(0, 0));
}

void ImageViewerPane::ShowFile(const QString& path)
{
    LoadFile(path);
    // The configured zoom list index applies to every shown file, and the brightness box, when
    // present, returns to 0.
    SelectZoomItem(viewerScale());
    if (bright)
        bright->setText("0");
}

void ImageViewerPane::Reset()
{
    // Pan mode 1 lets a left drag pan the view; StartMagnifier sets 0.
    PanMode = 1;
}

QImage ImageViewerPane::waitPicture() const
{
    const QString file = ViewerAssets::waitPicturePath(appDir());
    // A missing or undecodable file gives a null image, which the view treats as no wait picture.
    if (!QFile::exists(file))
        return QImage();
    try {
        return PageDecoder::decodeImage(file);
    } catch (const AppError&) {
        return QImage();
    }
}

void ImageViewerPane::showLoadFailure(const QString& message)
{
    emit loadFailed(message);
    Dialogs::current().error(message);
}

QImage ImageViewerPane::currentPage()
{
    return m_page.image();
}

double ImageViewerPane::scale() const
{
    return ImgView->scale();
}

int ImageViewerPane::zoomPercent() const
{
    return ZoomMath::roundHalfEven(scale() * 100.0);
}

// --- Zoom ---------------------------------------------------------------------------------

void ImageViewerPane::setZoomText(const QString& text)
{
    // The flag makes ScaleComboChange ignore the editTextChanged this set causes.
    m_applyingZoom = true;
    ScaleCombo->setEditText(text);
    m_applyingZoom = false;
}

void ImageViewerPane::ScaleComboChange()
{
    if (m_applyingZoom)
        return;
    // ZoomMath reads the text against the current scale; when applies is false the view keeps its
    // scale and the box its text.
    const ZoomMath::ZoomEntry entry = ZoomMath::applyZoomText(ScaleCombo->currentText(), scale());
    if (!entry.applies)
        return;
    ImgView->setScale(entry.scale);
    // The box text is replaced by ZoomMath's form of it and the caret put where ZoomMath says, so
    // typing continues in place.
    setZoomText(entry.boxText);
    ScaleCombo->lineEdit()->setCursorPosition(entry.caret);
}

void ImageViewerPane::SelectZoomItem(int index)
{
    m_applyingZoom = true;
    // An index outside the list clears both selection and text; either way the change handler then
    // runs once with the guard off.
    ScaleCombo->setCurrentIndex(index >= 0 && index < ScaleCombo->count() ? index : -1);
    if (index < 0 || index >= ScaleCombo->count())
        ScaleCombo->setEditText(QString());
    m_applyingZoom = false;
    ScaleComboChange();
}

void ImageViewerPane::ZoomStep(int delta)
{
    // The item texts are gathered so ZoomMath can find the neighbour of the current text; with no
    // neighbour nothing changes.
    QStringList items;
    for (int i = 0; i < ScaleCombo->count(); ++i)
        items << ScaleCombo->itemText(i);
    if (const auto next = ZoomMath::steppedIndex(items, ScaleCombo->currentText(), delta))
        SelectZoomItem(*next);
}

bool ImageViewerPane::HandleFunctionKey(int key)
{
    // Key 0 is refused first, so a config key left at 0 never matches. Keys are compared in order:
    // zoom up, zoom down, magnifier, cancel.
    if (key == 0)
        return false;
    if (key == m_config.zoomUpKey)
        ZoomStep(+1);
    else if (key == m_config.zoomDownKey)
        ZoomStep(-1);
    else if (key == m_config.startMagnifierKey)
        StartMagnifier();
    else if (key == m_config.cancelToolKey)
        CancelTool();
    else
        return false;
    return true;
}

void ImageViewerPane::ImageInterpolateClick()
{
    ImgView->setSmooth(ImageInterpolate->isChecked());
    // Some hosts move the focus back to the zoom box after the click.
    if (m_config.interpolateFocusesZoom)
        ScaleCombo->setFocus();
}

// --- Rotation -----------------------------------------------------------------------------

void ImageViewerPane::Rotate90()
{
    if (isEmpty())
        return;
    withWaitCursor([this] { m_page.rotate90(); });
}

void ImageViewerPane::Rotate180()
{
    if (isEmpty())
        return;
    withWaitCursor([this] { m_page.rotate180(); });
}

// --- Magnifier and selection --------------------------------------------------------------

void ImageViewerPane::StartMagnifier()
{
    if (isEmpty())
        return;
    // Pan mode 0 stops left drags from panning while the magnifier is placed.
    PanMode = 0;
    // A slider already at the value fires no valueChanged, so the settings are read again
    // explicitly below.
    MagnOpacity->setValue(255);
    MagnMagnification->setValue(10);
    MagnRotation->setValue(0);
    readMagnifierControls();
    PositionedLayer* layer = CreateCenteredLayer();
    // The painter reads magnifierSettings at each paint, so later slider moves change the lens
    // without a new layer.
    layer->setPainter([this](PositionedLayer&, LayerPaintContext& c) {
        Magnifier::paint(c.painter, c.buffer, c.location, magnifierSettings);
    });
    SelectLayer(layer);
}

void ImageViewerPane::CancelTool()
{
    // Whatever layer is selected is removed, not only a magnifier; the rubber band lets go of it
    // through SelectLayer(nullptr) before removal, and panning returns.
    if (ViewerLayer* layer = SelectedLayer) {
        PanMode = 1;
        SelectLayer(nullptr);
        m_layers.remove(layer);
        afterLayersChanged();
    }
    if (m_config.cancelHidesMagnifierPanel && PnlMagn && !PnlMagn->isHidden())
        PnlMagn->hide();
    // Emitted on every cancel, even when nothing was selected.
    emit toolCancelled();
}

void ImageViewerPane::MagnOpacityChange()
{
    if (!isEmpty())
        afterLayersChanged();
}

PositionedLayer* ImageViewerPane::CreateCenteredLayer()
{
    // Sized from the view's real scale: the zoom box may be empty or not yet applied.
    const double h = ZoomMath::centeredLayerHalfSize(scale());
    const QPointF c = ImgView->viewportCenterInImage();
    auto* layer = m_layers.add<PositionedLayer>();
    // Example: centre (500, 400) and half size 100 give the square from (400, 300) to (600, 500)
    // in image pixels.
    layer->setLocation(QRectF(QPointF(c.x() - h, c.y() - h), QPointF(c.x() + h, c.y() + h)));
    layer->setReceivesMouse(true);
    layer->onMouseDown = [this](ViewerLayer* l) { OnLayerMouseDown(l); };
    afterLayersChanged();
    return layer;
}

void ImageViewerPane::SelectLayer(ViewerLayer* layer)
{
    if (layer == SelectedLayer)
        return;
    // The band is detached and hidden before the new selection, so a null layer leaves it inactive
    // but kept for reuse.
    if (RubberBand) {
        RubberBand->setChild(nullptr);
        RubberBand->setVisible(false);
        RubberBand->setReceivesMouse(false);
        afterLayersChanged();
    }
    SelectedLayer = layer;
    if (!layer)
        return;
    // Made on the first selection and reused afterwards, brought to the front each time a layer is
    // selected.
    if (!RubberBand)
        RubberBand = m_layers.add<RubberBandLayer>();
    else
        m_layers.bringToFront(RubberBand);
    RubberBand->setChild(layer);
    RubberBand->setVisible(true);
    RubberBand->setReceivesMouse(true);
    RubberBand->onResizing = symmetricResize;
    afterLayersChanged();
}

void ImageViewerPane::OnLayerMouseDown(ViewerLayer* layer)
{
    if (layer)
        SelectLayer(layer);
}

void ImageViewerPane::afterLayersChanged()
{
    ImgView->viewport()->update();
}

// --- Panning ------------------------------------------------------------------------------

void ImageViewerPane::ImgViewMouseDown(Qt::MouseButton button, QPoint position)
{
    // Only a left press in pan mode 1 starts a pan; the press point is the reference for the first
    // move.
    if (PanMode == 1 && button == Qt::LeftButton) {
        PanStart = position;
        Panning = true;
    }
}

void ImageViewerPane::ImgViewMouseMove(QPoint position)
{
    if (!Panning)
        return;
    // Scrolls by how far the pointer moved since the last event, against it: moving 10 pixels
    // right scrolls 10 left, so the page follows the pointer; the reference then moves to the new
    // point.
    ImgView->scrollBy(PanStart.x() - position.x(), PanStart.y() - position.y());
    PanStart = position;
    // repaint draws at once rather than waiting for the event loop, so the page keeps up with the
    // pointer while dragging.
    ImgView->viewport()->repaint();
}

void ImageViewerPane::ImgViewMouseUp(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        Panning = false;
}

void ImageViewerPane::ImgViewClick()
{
    // Every left release on the view, after a drag too, moves the focus to the zoom box.
    ScaleCombo->setFocus();
}
