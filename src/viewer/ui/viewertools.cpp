// The tools of the viewing windows: burn-in of layers, marker stamp, brightness, fit to width,
// opening any picture, the overlaid drawing, and the scratch image of prints and exports.
#include "viewer/ui/imageviewerpane.h"

#include "platform/dberror.h"
#include "shell/dialogs.h"
#include "shell/ui/guard.h"
#include "viewer/burnin.h"
#include "viewer/pagedecoder.h"
#include "viewer/scratchimage.h"
#include "viewer/ui/imageview.h"
#include "viewer/ui/waitcursor.h"
#include "viewer/viewerassets.h"
#include "viewer/zoommath.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

namespace {

// Makes a hidden group box with a horizontal layout; buildTools adds widgets to that layout, and
// ToggleToolPanel or OverlayDrawing later shows it.
QGroupBox* toolPanel(const QString& name, const QString& caption)
{
    auto* panel = new QGroupBox(caption);
    panel->setObjectName(name);
    new QHBoxLayout(panel);
    panel->hide();
    return panel;
}

QPushButton* toolButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

} // namespace

// Creates only the tools the host config asks for; all others stay null. The panels come first
// because the brightness unit, marker buttons and modified-output box go into them when they
// exist, else onto the tool row.
void ImageViewerPane::buildTools(QWidget* toolRow)
{
    // toolRow must already carry a layout; row is used without a check below.
    QLayout* row = toolRow->layout();
    if (m_config.imagePanel)
        imgpan = toolPanel("imgpan", "조정");
    if (m_config.markerPanel)
        markpan = toolPanel("markpan", "마커");
    if (m_config.outputPanel)
        prnpan = toolPanel("prnpan", "출력");

    // At most one magnifier toggle is made: the button flips PnlMagn through ToggleMagnifierPanel,
    // while the check box ties PnlMagn's visibility to its own checked state.
    if (m_config.magnifierToggle == MagnifierToggle::Button) {
        suiButton3 = toolButton("suiButton3", "돋보기 환경", "돋보기 환경");
        connect(suiButton3, &QPushButton::clicked, this, guard([this] { ToggleMagnifierPanel(); }));
        row->addWidget(suiButton3);
    } else if (m_config.magnifierToggle == MagnifierToggle::CheckBox) {
        suiCheckBox1 = new QCheckBox("돋보기");
        suiCheckBox1->setObjectName("suiCheckBox1");
        connect(suiCheckBox1, &QCheckBox::toggled, this, [this](bool on) {
            if (PnlMagn)
                PnlMagn->setVisible(on);
        });
        row->addWidget(suiCheckBox1);
    }

    // The box holds a step count, not a brightness value: each arrow click moves it by one and the
    // page by 5, so a count of 3 stands for +15 applied.
    if (m_config.brightness) {
        bright = new QLineEdit("0");
        bright->setObjectName("bright");
        bright->setToolTip("이미지 명도 조절");
        bright->setMaximumWidth(48);
        auto* label = new QLabel("명도:");
        label->setBuddy(bright);
        SpinButtonFactor = new QWidget;
        SpinButtonFactor->setObjectName("SpinButtonFactor");
        auto* spin = new QVBoxLayout(SpinButtonFactor);
        spin->setContentsMargins(0, 0, 0, 0);
        spin->setSpacing(0);
        auto* up = new QToolButton;
        up->setArrowType(Qt::UpArrow);
        up->setObjectName("SpinButtonFactorUp");
        up->setAccessibleName("명도 올림");
        auto* down = new QToolButton;
        down->setArrowType(Qt::DownArrow);
        down->setObjectName("SpinButtonFactorDown");
        down->setAccessibleName("명도 내림");
        spin->addWidget(up);
        spin->addWidget(down);
        connect(up, &QToolButton::clicked, this, guard([this] { SpinButtonFactorUpClick(); }));
        connect(down, &QToolButton::clicked, this, guard([this] { SpinButtonFactorDownClick(); }));
        // On the tool row the caption, the box and its arrows stay together when the row wraps.
        QWidget* unit = imgpan;
        if (!unit) {
            unit = new QWidget;
            row->addWidget(unit);
            (new QHBoxLayout(unit))->setContentsMargins(0, 0, 0, 0);
        }
        for (QWidget* part : {static_cast<QWidget*>(label), static_cast<QWidget*>(bright), SpinButtonFactor})
            unit->layout()->addWidget(part);
    }

    if (m_config.applyAndStamp) {
        QLayout* into = markpan ? markpan->layout() : row;
        suiButton17 = toolButton("suiButton17", "마커", "마커 활성화");
        suiButton2 = toolButton("suiButton2", "적용", "활성화 된 기능 적용");
        connect(suiButton17, &QPushButton::clicked, this, guard([this] { PlaceMarkerStamp(); }));
        connect(suiButton2, &QPushButton::clicked, this, guard([this] { ApplyLayers(); }));
        into->addWidget(suiButton17);
        into->addWidget(suiButton2);
    }

    if (m_config.modifiedOutputBox) {
        CheckBox1 = new QCheckBox(m_config.modifiedOutputCaption);
        CheckBox1->setObjectName("CheckBox1");
        CheckBox1->setToolTip("수정된 이미지 출력");
        (prnpan ? prnpan->layout() : row)->addWidget(CheckBox1);
    }

    if (m_config.fitToWidthButton) {
        BitBtn1 = new QToolButton;
        BitBtn1->setObjectName("BitBtn1");
        BitBtn1->setText("↔");
        BitBtn1->setToolTip("전체화면");
        BitBtn1->setAccessibleName("전체화면");
        connect(BitBtn1, &QToolButton::clicked, this, guard([this] { FitToWidth(); }));
        row->addWidget(BitBtn1);
    }

    if (m_config.progressBar) {
        ImgBar = new QProgressBar;
        ImgBar->setObjectName("ImgBar");
        ImgBar->setRange(0, 100);
        ImgBar->hide();
    }

    // The slider's 0 to 255 is written straight into the selected layer's masterAlpha; it starts
    // at 255 until OverlayDrawing sets 127.
    if (m_config.overlay) {
        overpan = toolPanel("overpan", "오버랩");
        LayerOpacity = new QSlider(Qt::Horizontal);
        LayerOpacity->setObjectName("LayerOpacity");
        LayerOpacity->setRange(0, 255);
        LayerOpacity->setValue(255);
        LayerInterpolate = new QCheckBox(" 보정");
        LayerInterpolate->setObjectName("LayerInterpolate");
        LayerInterpolate->setToolTip("오버랩 영역을 부드럽게 필터링");
        auto* label = new QLabel("투명 :");
        label->setBuddy(LayerOpacity);
        auto* layout = static_cast<QBoxLayout*>(overpan->layout());
        layout->addWidget(label);
        layout->addWidget(LayerOpacity);
        layout->addWidget(LayerInterpolate);
        connect(LayerOpacity, &QSlider::valueChanged, this, [this] { LayerOpacityChange(); });
        connect(LayerInterpolate, &QCheckBox::clicked, this, [this] { LayerInterpolateClick(); });
        overlayAction = new QAction("오버랩", this);
        overlayAction->setCheckable(true);
    }
}

bool ImageViewerPane::modifiedOutput() const
{
    return CheckBox1 && CheckBox1->isChecked();
}

void ImageViewerPane::tickModifiedOutput()
{
    if (CheckBox1 && !CheckBox1->isChecked())
        CheckBox1->setChecked(true);
}

// --- Burn-in ------------------------------------------------------------------------------

void ImageViewerPane::dropAllLayers()
{
    // Both pointers are reset before the clear so neither is left pointing at a removed layer.
    SelectedLayer = nullptr;
    RubberBand = nullptr;
    m_layers.clear();
    afterLayersChanged();
}

void ImageViewerPane::ApplyLayers()
{
    // With no page nothing happens and the layers stay; otherwise they are burned in, pan mode
    // returns to 1 and 수정출력 is ticked.
    if (isEmpty())
        return;
    FlattenLayers();
    PanMode = 1;
    tickModifiedOutput();
}

void ImageViewerPane::FlattenLayers()
{
    // Unlike ApplyLayers, this runs on an empty page too and resets PanMode only when the config
    // says so.
    SelectLayer(nullptr);
    withWaitCursor([this] { burnLayersIntoPage(m_page, m_layers, ImgView->background()); });
    dropAllLayers();
    if (m_config.flattenResetsPanMode)
        PanMode = 1;
}

void ImageViewerPane::ClearViewer()
{
    // Unlike FlattenLayers, the layers are dropped without being burned in, and the view's scale
    // goes back to 1.0 before the page is emptied.
    SelectLayer(nullptr);
    dropAllLayers();
    ImgView->setScale(1.0);
    // The empty view, not a black sheet of the former page's size: a registration that moved
    // the page away leaves nothing behind that looks like a page.
    m_page.clear();
}

void ImageViewerPane::ClearImage()
{
    // Empties only the page; layers, selection and scale are left as they are.
    m_page.clear();
}

// --- Marker stamp and overlay -------------------------------------------------------------

BitmapLayer* ImageViewerPane::placeCenteredBitmap(const QString& file)
{
    // Read before the layer is made, so that a file the reader refuses leaves no layer behind.
    const QImage bitmap = PageDecoder::decodeImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Centres the bitmap on the visible middle in image coordinates: a 200x100 marker with the
    // centre at (500, 400) gets the rectangle (400, 350, 200, 100).
    const QPointF c = ImgView->viewportCenterInImage();
    const double w = bitmap.width();
    const double h = bitmap.height();
    auto* layer = m_layers.add<BitmapLayer>();
    layer->bitmap = bitmap;
    layer->setLocation(QRectF(c.x() - w / 2, c.y() - h / 2, w, h));
    // Clicks on the layer go to OnLayerMouseDown, so the pane handles them like any other layer.
    layer->onMouseDown = [this](ViewerLayer* l) { OnLayerMouseDown(l); };
    afterLayersChanged();
    return layer;
}

void ImageViewerPane::PlaceMarkerStamp()
{
    // Needs a shown page and an existing MarkerFile; a missing file brings the setup message and
    // places nothing.
    if (isEmpty())
        return;
    if (!QFile::exists(MarkerFile)) {
        Dialogs::current().message("지정한 마커를 찾을 수 없습니다! 환경을 설정하십시오.");
        return;
    }
    // PanMode is 0 while the new stamp is selected; ApplyLayers sets it back to 1.
    PanMode = 0;
    SelectLayer(placeCenteredBitmap(MarkerFile));
}

void ImageViewerPane::OverlayDrawing(const QString& drawingFile)
{
    // A toggle: the first call places the drawing as a layer at opacity 127 and shows overpan; the
    // next call ignores drawingFile, cancels the tool and hides the panel.
    if (m_overlayOn) {
        CancelTool();
        m_overlayOn = false;
        if (overlayAction)
            overlayAction->setChecked(false);
        if (overpan)
            overpan->hide();
        return;
    }
    m_overlayOn = true;
    if (overlayAction)
        overlayAction->setChecked(true);
    if (overpan)
        overpan->show();
    PanMode = 0;
    SelectLayer(placeCenteredBitmap(drawingFile));
    // setValue emits valueChanged only when the value changes, so LayerOpacityChange is also
    // called directly for a slider already at 127.
    if (LayerOpacity) {
        LayerOpacity->setValue(127);
        LayerOpacityChange();
    }
}

void ImageViewerPane::LayerOpacityChange()
{
    // Applies the slider only to a selected BitmapLayer; no selection or another layer kind leaves
    // everything unchanged.
    if (auto* layer = dynamic_cast<BitmapLayer*>(SelectedLayer); layer && LayerOpacity) {
        layer->masterAlpha = LayerOpacity->value();
        afterLayersChanged();
    }
}

void ImageViewerPane::LayerInterpolateClick()
{
    if (auto* layer = dynamic_cast<BitmapLayer*>(SelectedLayer); layer && LayerInterpolate) {
        layer->smooth = LayerInterpolate->isChecked();
        afterLayersChanged();
    }
}

// --- Brightness ---------------------------------------------------------------------------

int ImageViewerPane::brightCount() const
{
    // Hosts without the box count as 0; text such as "1a" throws AppError, which the guarded arrow
    // handlers turn into the error box.
    const QString text = bright ? bright->text() : QString("0");
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(QString("'%1'은(는) 올바른 정수가 아닙니다.").arg(text));
    return n;
}

void ImageViewerPane::AdjustBrightness(int delta)
{
    // Each call adjusts the page as it now is, so steps add up: three up-clicks give +15 in total.
    withWaitCursor([this, delta] { m_page.adjustBrightness(delta); });
}

void ImageViewerPane::SpinButtonFactorUpClick()
{
    if (isEmpty())
        return;
    const int n = brightCount();
    if (n < 0)
        return;
    bright->setText(QString::number(n + 1));
    AdjustBrightness(+5);
    if (m_config.brightnessTicksModified)
        tickModifiedOutput();
}

void ImageViewerPane::SpinButtonFactorDownClick()
{
    if (isEmpty())
        return;
    const int n = brightCount();
    // The count cannot go below 0: at 0 a down-click changes neither the box nor the page.
    if (n <= 0)
        return;
    bright->setText(QString::number(n - 1));
    AdjustBrightness(-5);
    if (m_config.brightnessTicksModified)
        tickModifiedOutput();
}

void ImageViewerPane::BrightPreset15()
{
    // A toggle. On: the count shows 15, the page gets +70 at once and interpolation goes on. Off:
    // the count shows 0, reloadRequested asks the host to read the row again, and interpolation
    // goes off.
    m_brightPresetOn = !m_brightPresetOn;
    if (brightPresetAction)
        brightPresetAction->setChecked(m_brightPresetOn);
    if (m_brightPresetOn) {
        if (bright)
            bright->setText("15");
        AdjustBrightness(+70);
        // ImageInterpolate is used without a check, so hosts offering the preset must carry it;
        // ImageInterpolateClick is called after setChecked to apply the new state.
        if (!ImageInterpolate->isChecked()) {
            ImageInterpolate->setChecked(true);
            ImageInterpolateClick();
        }
        return;
    }
    if (bright)
        bright->setText("0");
    emit reloadRequested();
    if (ImageInterpolate->isChecked()) {
        ImageInterpolate->setChecked(false);
        ImageInterpolateClick();
    }
}

// --- Panels, fit, open --------------------------------------------------------------------

void ImageViewerPane::ToggleMagnifierPanel()
{
    if (PnlMagn)
        PnlMagn->setVisible(PnlMagn->isHidden());
}

void ImageViewerPane::ToggleToolPanel(ViewerCommand panel)
{
    // Flips the flag of imgpan, markpan or prnpan and mirrors it in the menu check and panel
    // visibility; other commands do nothing.
    bool* on = nullptr;
    QGroupBox* box = nullptr;
    switch (panel) {
    case ViewerCommand::ToggleImagePanel: on = &m_imagePanelOn; box = imgpan; break;
    case ViewerCommand::ToggleMarkerPanel: on = &m_markerPanelOn; box = markpan; break;
    case ViewerCommand::ToggleOutputPanel: on = &m_outputPanelOn; box = prnpan; break;
    default: return;
    }
    *on = !*on;
    if (QAction* action = menuAction(panel))
        action->setChecked(*on);
    if (box)
        box->setVisible(*on);
}

void ImageViewerPane::FitToWidth()
{
    // With no page shown there is no width to fit: the zoom stays.
    const auto percent = ZoomMath::fitToWidthPercent(ImgView->width(), m_page.size().width());
    // No value means nothing to fit; otherwise the per cent goes into the zoom text and is applied
    // through ScaleComboChange.
    if (!percent)
        return;
    setZoomText(QString::number(*percent) + "%");
    ScaleComboChange();
}

bool ImageViewerPane::ShowWaitPicture()
{
    // The wait picture is optional: without it the file that follows still opens.
    return showNoticePicture(ViewerAssets::waitPicturePath(appDir()));
}

bool ImageViewerPane::ShowOpeningPicture()
{
    return showNoticePicture(ViewerAssets::openingPicturePath(appDir()));
}

bool ImageViewerPane::showNoticePicture(const QString& file)
{
    // A missing file returns false and leaves the view as it was.
    if (!QFile::exists(file))
        return false;
    LoadFile(file);
    // At 100%, whichever item that is: the zoom lists without "15%" hold it one place earlier.
    const int hundred = ScaleCombo ? ScaleCombo->findText("100%") : -1;
    SelectZoomItem(hundred >= 0 ? hundred : 9);
    // repaint rather than update: the paint happens now, before the caller's slow load keeps the
    // event loop busy.
    ImgView->viewport()->repaint();
    return true;
}

void ImageViewerPane::OpenImageFile()
{
    // A cancelled dialog does nothing; any std::exception from the wait picture or the load ends
    // in the format message, and the bar is hidden either way.
    const QString file = Dialogs::current().openFile(
        "도면 이미지 선택", QString(),
        "All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)");
    if (file.isEmpty())
        return;
    const auto step = [this](int value) {
        if (ImgBar)
            ImgBar->setValue(value);
    };
    if (ImgBar) {
        step(0);
        ImgBar->show();
    }
    try {
        ShowWaitPicture();
        // Both steps are set before the load, so the bar already shows full while LoadFile runs.
        step(30);
        step(100);
        LoadFile(file);
        SelectZoomItem(9);
    } catch (const std::exception&) {
        Dialogs::current().message("올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!");
    }
    if (ImgBar)
        ImgBar->hide();
}

// --- ScratchImage -------------------------------------------------------------------------

QString ImageViewerPane::scratchImagePath() const
{
    // The scratch image lives under the program folder; SavePageToScratch writes the page as
    // shown, with its edits, and CopyFileToScratch copies a stored file there.
    return ScratchImage::path(appDir());
}

void ImageViewerPane::SavePageToScratch()
{
    ScratchImage::saveBitmap(currentPage(), appDir());
}

void ImageViewerPane::CopyFileToScratch(const QString& storedFile)
{
    ScratchImage::copyFile(storedFile, appDir());
}
