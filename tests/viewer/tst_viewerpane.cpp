// The viewer pane as hosts use it: zoom box and keys, panning, magnifiers, burn-in, brightness,
// fit to width, marker stamp, opening a file, clearing, the scratch image.
#include "scripteddialogs.h"
#include "viewer/ui/imageview.h"
#include "viewer/viewerassets.h"
#include "viewer/ui/imageviewerpane.h"
#include "viewer/viewerpage.h"
#include "windowviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Builds an RGB32 page whose red channel follows x mod 200 and green follows y mod 200, with blue
// fixed at 100, so pixels at different places can be told apart. For example, pixel (250, 10) is
// qRgb(50, 10, 100).
QImage gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 200, y % 200, 100));
    return image;
}

} // namespace

// Each slot builds its pane through makePane, and init and cleanup run around every slot. As a
// result, no state carries from one test to the next except what ScriptedDialogs keeps itself.
class TstViewerPane : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showFileAppliesTheDefaultZoom();
    void typedZoomAppliesPerKeystroke();
    void zoomKeysOfTheHost_data();
    void zoomKeysOfTheHost();
    void dragPansWithinLimits();
    void magnifierSizeFollowsTheRealScale();
    void twoMagnifiersAndCancel();
    void ctrlDragResizesAboutTheCentre();
    void applyBurnsInAndReturnsToPanning();
    void brightnessSpin();
    void brightnessSpinRejectsNonNumbers();
    void brightPresetTwiceReloads();
    void fitToWidth();
    void markerStamp();
    void drawnAssetsFillAMissingProgramFolder();
    void openImageFile();
    void overlayOfASecondDrawing();
    void clearViewerAndClearImage();
    void emptyViewIsTheSameInEveryWindow_data();
    void emptyViewIsTheSameInEveryWindow();
    void rotationLeavesLayers();
    void scratchImage();
    void popupMenuOfTheHost();
    void scanOpensWhileTheWindowGoesOn_data();
    void scanOpensWhileTheWindowGoesOn();

private:
    ImageViewerPane* makePane(const QString& host, int viewerScale = 9);
    QString writeImage(const QImage& image, const QString& name, const char* format = "png");

    // A fresh temporary folder for each test. It serves both as the pane's program folder (Tools/,
    // Lib/) and as the place where writeImage puts test pages.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the only pane. A second makePane in the same test destroys the previous pane, so a
    // pointer taken from the earlier call must not be used afterwards.
    std::unique_ptr<ImageViewerPane> m_pane;
    // Not owned here. Tests read shown messages through texts() and shown, and queue chosen files
    // through pickedPaths.
    ScriptedDialogs* m_dialogs = nullptr;
};

void TstViewerPane::init()
{
    // A new folder each time, so that assets installed or files written by one test are never
    // found by the next.
    m_dir = std::make_unique<QTemporaryDir>();
    m_dialogs = ScriptedDialogs::install();
}

void TstViewerPane::cleanup()
{
    // The pane goes first, so it is destroyed while the folder it was configured with still
    // exists.
    m_pane.reset();
    m_dir.reset();
}

ImageViewerPane* TstViewerPane::makePane(const QString& host, int viewerScale)
{
    // Starts from the named host window's settings. The program folder is then pointed at the
    // temporary folder, so Tools/ and Lib/ lookups such as MarkerFile resolve there.
    ViewerHostConfig config = viewerOfWindow(host);
    config.appDir = m_dir->path();
    config.viewerScale = viewerScale;   // 9: "100%" (or "200%" in the short lists)
    m_pane = std::make_unique<ImageViewerPane>(config);
    // A fixed size keeps viewport-centre, scroll-limit and fit-to-width numbers predictable.
    // Waiting for exposure gives the viewport its real size before any test measures it, and
    // qFatal stops the whole run if the pane never shows.
    m_pane->resize(900, 700);
    m_pane->show();
    if (!QTest::qWaitForWindowExposed(m_pane.get()))
        qFatal("pane not shown");
    return m_pane.get();
}

QString TstViewerPane::writeImage(const QImage& image, const QString& name, const char* format)
{
    // The format is passed explicitly, so a file name's extension need not match its content;
    // openImageFile writes BMP bytes under a .jpg name this way.
    const QString path = QDir(m_dir->path()).filePath(name);
    if (!image.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// ShowFile sets the zoom box to the item chosen by viewerScale and resets the brightness count to
// 0. Hosts with the short zoom list read item 9 as 200%.
void TstViewerPane::showFileAppliesTheDefaultZoom()
{
    ImageViewerPane* pane = makePane("Tcard_view");
    // Set before the file is shown, so the test can see ShowFile put it back to 0.
    pane->bright->setText("3");
    pane->ShowFile(writeImage(gradient(300, 200), "page.png"));
    QCOMPARE(pane->ScaleCombo->currentText(), QString("100%"));
    QCOMPARE(pane->scale(), 1.0);
    QCOMPARE(pane->bright->text(), QString("0"));

    // This call destroys the first pane, so `pane` is not touched after this point.
    ImageViewerPane* shortList = makePane("Thz_view");
    shortList->ShowFile(writeImage(gradient(300, 200), "page.png"));
    QCOMPARE(shortList->ScaleCombo->currentText(), QString("200%"));
    QCOMPARE(shortList->scale(), 2.0);
}

// Each keystroke in the zoom box is applied at once, and the box then shows the value with a
// percent sign. A 0 or an out-of-range value puts back the zoom already shown, and an empty box
// leaves the scale alone.
void TstViewerPane::typedZoomAppliesPerKeystroke()
{
    ImageViewerPane* pane = makePane("Tck_view");
    pane->ShowFile(writeImage(gradient(300, 200), "page.png"));
    QLineEdit* edit = pane->ScaleCombo->lineEdit();
    edit->selectAll();
    // The three digits arrive as separate keystrokes. After the last one the box reads 150% and
    // the view scale is 1.5.
    QTest::keyClicks(edit, "150");
    QCOMPARE(edit->text(), QString("150%"));
    QCOMPARE(pane->scale(), 1.5);
    edit->selectAll();
    QTest::keyClicks(edit, "0");   // 0 restores the shown zoom
    QCOMPARE(edit->text(), QString("150%"));
    QCOMPARE(pane->scale(), 1.5);
    edit->setText("2001 %");
    QCOMPARE(edit->text(), QString("150%"));
    edit->setText("");
    QCOMPARE(pane->scale(), 1.5);
}

// Each row gives a host, its zoom-in and zoom-out function keys, and whether that host also uses
// F5 for the magnifier. A key value of 0 marks a host with no zoom keys.
void TstViewerPane::zoomKeysOfTheHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");
    QTest::addColumn<bool>("magnifierKeys");
    QTest::newRow("Tck_view") << QString("Tck_view") << int(Qt::Key_F7) << int(Qt::Key_F8) << true;
    QTest::newRow("Tidn_select") << QString("Tidn_select") << int(Qt::Key_F5) << int(Qt::Key_F6) << false;
    QTest::newRow("Tck_insert") << QString("Tck_insert") << int(Qt::Key_F10) << int(Qt::Key_F11) << false;
    QTest::newRow("Tfconv") << QString("Tfconv") << 0 << 0 << false;
}

void TstViewerPane::zoomKeysOfTheHost()
{
    QFETCH(QString, host);
    QFETCH(int, up);
    QFETCH(int, down);
    QFETCH(bool, magnifierKeys);
    ImageViewerPane* pane = makePane(host);
    pane->ShowFile(writeImage(gradient(300, 200), "page.png"));
    // For a host without zoom keys, every key from F1 to F11 must be refused.
    if (up == 0) {
        for (int key = Qt::Key_F1; key <= Qt::Key_F11; ++key)
            QVERIFY(!pane->HandleFunctionKey(key));
        return;
    }
    // From item 9 (100%), one step up reaches 200%, and two steps down pass through 100% to 80%.
    // This shows that the items run 80%, 100%, 200% around item 9.
    QVERIFY(pane->HandleFunctionKey(up));
    QCOMPARE(pane->ScaleCombo->currentText(), QString("200%"));
    QVERIFY(pane->HandleFunctionKey(down));
    QVERIFY(pane->HandleFunctionKey(down));
    QCOMPARE(pane->ScaleCombo->currentText(), QString("80%"));
    QCOMPARE(pane->scale(), 0.8);
    // After a typed zoom not in the list, up selects the first item and down does nothing.
    pane->ScaleCombo->setEditText("150");
    QVERIFY(pane->HandleFunctionKey(down));
    QCOMPARE(pane->scale(), 1.5);
    QVERIFY(pane->HandleFunctionKey(up));
    QCOMPARE(pane->ScaleCombo->currentText(), QString("5%"));
    // F5 is accepted only where it is the magnifier key or, as in Tidn_select, the zoom-in key.
    // Where it is the magnifier key, it leaves a magnifier selected.
    QCOMPARE(pane->HandleFunctionKey(Qt::Key_F5), magnifierKeys || up == Qt::Key_F5);
    if (magnifierKeys)
        QVERIFY(pane->SelectedLayer);
}

// A 3000x2000 page at 100% is far larger than the 900x700 pane, so there is room to scroll both
// ways.
void TstViewerPane::dragPansWithinLimits()
{
    ImageViewerPane* pane = makePane("Tck_view");
    pane->ShowFile(writeImage(gradient(3000, 2000), "page.png"));
    QWidget* vp = pane->ImgView->viewport();
    // Dragging from (300,300) to (100,200) scrolls by the difference, giving (200,100). The image
    // point first grabbed stays under the cursor: view (100,200) maps back to image (300,300) at
    // scale 1.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(vp, QPoint(100, 200));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(100, 200));
    QCOMPARE(pane->ImgView->geometry().scroll(), QPoint(200, 100));
    QCOMPARE(pane->ImgView->geometry().viewToImage(QPointF(100, 200)), QPointF(300, 300));
    // Past the end the page stops at its edge.
    for (int i = 0; i < 20; ++i) {
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(400, 400));
        QTest::mouseMove(vp, QPoint(10, 10));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(10, 10));
    }
    QCOMPARE(pane->ImgView->geometry().scroll(), pane->ImgView->geometry().maxScroll());
    QCOMPARE(pane->ImgView->horizontalScrollBar()->value(), pane->ImgView->geometry().maxScroll().x());

    // With a tool active the drag does not pan; after cancelling it does.
    pane->ImgView->setScroll(QPoint(500, 500));
    pane->StartMagnifier();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(vp, QPoint(60, 60));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(pane->ImgView->geometry().scroll(), QPoint(500, 500));
    pane->CancelTool();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(vp, QPoint(60, 60));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(pane->ImgView->geometry().scroll(), QPoint(460, 460));
}

void TstViewerPane::magnifierSizeFollowsTheRealScale()
{
    ImageViewerPane* pane = makePane("Tck_view");
    pane->StartMagnifier();   // an empty page: nothing
    QCOMPARE(pane->layers().count(), 0);
    pane->ShowFile(writeImage(gradient(3000, 2000), "page.png"));
    pane->SelectZoomItem(5);   // 50%
    // The box may be empty or edited without being applied; the view's scale counts.
    pane->ScaleCombo->lineEdit()->blockSignals(true);
    pane->ScaleCombo->setEditText("");
    pane->ScaleCombo->lineEdit()->blockSignals(false);
    // Set to 40 beforehand to show that starting a magnifier puts the magnification back to 10.
    pane->MagnMagnification->setValue(40);
    pane->StartMagnifier();
    // PanMode 0 marks a tool in use; other tests show 1 after the tool is cancelled.
    QCOMPARE(pane->PanMode, 0);
    QCOMPARE(pane->MagnMagnification->value(), 10);
    QVERIFY(pane->SelectedLayer);
    const QRectF location = pane->SelectedLayer->location();
    QCOMPARE(location.size(), QSizeF(640, 640));   // 320 screen pixels at 50 per cent
    QCOMPARE(location.center(), pane->ImgView->viewportCenterInImage());
}

// The first magnifier is shifted 200 image pixels left, so the two magnifiers do not sit at the
// same place.
void TstViewerPane::twoMagnifiersAndCancel()
{
    ImageViewerPane* pane = makePane("Tck_view");
    pane->ShowFile(writeImage(gradient(3000, 2000), "page.png"));
    pane->StartMagnifier();
    ViewerLayer* first = pane->SelectedLayer;
    first->setLocation(first->location().translated(-200, 0));
    pane->StartMagnifier();
    ViewerLayer* second = pane->SelectedLayer;
    QVERIFY(first != second);
    QCOMPARE(pane->layers().count(), 3);   // two magnifiers and the rubber band
    QSignalSpy cancelled(pane, &ImageViewerPane::toolCancelled);
    // CancelTool frees only the selected magnifier. The first magnifier and the rubber band stay,
    // panning returns, and toolCancelled fires once.
    pane->CancelTool();
    QCOMPARE(pane->layers().count(), 2);
    QVERIFY(pane->layers().contains(first));
    QVERIFY(!pane->SelectedLayer);
    QCOMPARE(pane->PanMode, 1);
    QCOMPARE(cancelled.count(), 1);
    pane->CancelTool();   // nothing selected: nothing freed
    QCOMPARE(pane->layers().count(), 2);
    // A click on the remaining magnifier selects it.
    const QPointF centre = pane->ImgView->geometry().imageToView(first->location().center());
    QTest::mouseClick(pane->ImgView->viewport(), Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(pane->SelectedLayer, first);
    QCOMPARE(pane->RubberBand->child(), first);
}

void TstViewerPane::ctrlDragResizesAboutTheCentre()
{
    ImageViewerPane* pane = makePane("Tck_view");
    pane->ShowFile(writeImage(gradient(3000, 2000), "page.png"));
    pane->StartMagnifier();
    ViewerLayer* magnifier = pane->SelectedLayer;
    const QRectF before = magnifier->location();
    const ViewGeometry& g = pane->ImgView->geometry();
    // The magnifier's bottom-right corner in view coordinates is the point where the Ctrl-drag
    // grabs the frame.
    const QPoint corner = g.imageToView(before.bottomRight()).toPoint();
    QWidget* vp = pane->ImgView->viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::ControlModifier, corner);
    QTest::mouseMove(vp, corner + QPoint(20, 10));
    // Sent directly, so this move carries both the held left button and Ctrl, which the resize
    // path reads.
    QMouseEvent move(QEvent::MouseMove, QPointF(corner + QPoint(20, 10)), vp->mapToGlobal(QPointF(corner + QPoint(20, 10))),
                     Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::ControlModifier, corner + QPoint(20, 10));
    const QRectF after = magnifier->location();
    QCOMPARE(after.center(), before.center());
    // At scale 1, moving the corner by (20,10) grows every side about the fixed centre. Width
    // grows by 40 and height by 20.
    QCOMPARE(after.size(), before.size() + QSizeF(40, 20));
    QCOMPARE(pane->ImgView->geometry().scroll(), QPoint(0, 0));   // the frame drag did not pan
}

void TstViewerPane::applyBurnsInAndReturnsToPanning()
{
    ImageViewerPane* pane = makePane("Tcard_view");
    // A solid blue page makes any burned-in pixel show up as a non-blue one.
    QImage page(600, 400, QImage::Format_RGB32);
    page.fill(qRgb(0, 0, 255));
    pane->ShowFile(writeImage(page, "page.png"));
    pane->ApplyLayers();   // nothing to burn, but a page: the box is ticked all the same
    QVERIFY(pane->CheckBox1->isChecked());
    // Unticked here, so the later apply has to tick it again.
    pane->CheckBox1->setChecked(false);
    pane->StartMagnifier();
    QCOMPARE(pane->PanMode, 0);
    const QRect box = pane->SelectedLayer->location().toAlignedRect();
    // suiButton2 applies the layers. It burns them into the page, removes every layer including
    // the rubber band, returns to panning, and ticks CheckBox1.
    QTest::mouseClick(pane->suiButton2, Qt::LeftButton);
    QCOMPARE(pane->layers().count(), 0);
    QVERIFY(!pane->SelectedLayer);
    QVERIFY(!pane->RubberBand);
    QCOMPARE(pane->PanMode, 1);
    QVERIFY(pane->CheckBox1->isChecked());
    const QImage out = pane->currentPage();
    QCOMPARE(out.size(), QSize(600, 400));
    // A point on the magnifier box's top edge, clamped into the 600x400 page, must no longer be
    // blue. This shows the magnifier's frame was drawn into the page.
    const QPoint frame(std::clamp(box.center().x(), 0, 599), std::max(box.top(), 0));
    QVERIFY(out.pixel(frame) != qRgb(0, 0, 255));
}

void TstViewerPane::brightnessSpin()
{
    ImageViewerPane* pane = makePane("Tmz_view");
    QImage white(20, 20, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = writeImage(white, "white.png");
    pane->SpinButtonFactorUpClick();   // empty page: nothing
    QCOMPARE(pane->bright->text(), QString("0"));
    pane->ShowFile(path);
    pane->SpinButtonFactorDownClick();   // at 0: nothing
    QCOMPARE(pane->bright->text(), QString("0"));
    // CheckBox1 is ticked only once a step has actually changed the brightness.
    QVERIFY(!pane->CheckBox1->isChecked());
    // Two steps up and two steps down bring the count back to 0 but not the page: the white pixels
    // come back as 245, not 255.
    pane->SpinButtonFactorUpClick();
    pane->SpinButtonFactorUpClick();
    QCOMPARE(pane->bright->text(), QString("2"));
    QVERIFY(pane->CheckBox1->isChecked());
    pane->SpinButtonFactorDownClick();
    pane->SpinButtonFactorDownClick();
    QCOMPARE(pane->bright->text(), QString("0"));
    QCOMPARE(pane->currentPage().pixel(5, 5), qRgb(245, 245, 245));
    pane->bright->setText("-1");   // a typed negative count blocks both ways
    pane->SpinButtonFactorUpClick();
    pane->SpinButtonFactorDownClick();
    QCOMPARE(pane->bright->text(), QString("-1"));
    QCOMPARE(pane->currentPage().pixel(5, 5), qRgb(245, 245, 245));

    // The survey drawing view has no "수정출력" to tick.
    ImageViewerPane* ck = makePane("Tck_view");
    ck->ShowFile(path);
    ck->SpinButtonFactorDownClick();
    ck->SpinButtonFactorUpClick();
    // On Tck_view the spin buttons leave white pixels white, and this host has no CheckBox1 at
    // all.
    QCOMPARE(ck->currentPage().pixel(0, 0), qRgb(255, 255, 255));
    QVERIFY(!ck->CheckBox1);
}

void TstViewerPane::brightnessSpinRejectsNonNumbers()
{
    ImageViewerPane* pane = makePane("Tcard_view");
    pane->ShowFile(writeImage(gradient(20, 20), "page.png"));
    pane->bright->setText("abc");
    // The real tool button is found by object name and clicked. Text that is not an integer
    // produces one error message and leaves the text as typed.
    QTest::mouseClick(pane->findChild<QToolButton*>("SpinButtonFactorUp"), Qt::LeftButton);
    QCOMPARE(m_dialogs->texts("error"), QStringList{"'abc'은(는) 올바른 정수가 아닙니다."});
    QCOMPARE(pane->bright->text(), QString("abc"));
}

void TstViewerPane::brightPresetTwiceReloads()
{
    ImageViewerPane* pane = makePane("Tck_view");
    const QImage original = gradient(50, 40);
    const QString path = writeImage(original, "page.png");
    pane->ShowFile(path);
    // reloadRequested is answered by showing the same file again. This is what lets the second
    // trigger restore the original pixels.
    connect(pane, &ImageViewerPane::reloadRequested, pane, [pane, path] { pane->ShowFile(path); });
    // The first trigger checks the item, sets the count to 15, and turns on interpolation in both
    // the checkbox and the view. The gradient pixel qRgb(10,10,100) at (10,10) becomes
    // qRgb(80,80,170).
    pane->brightPresetAction->trigger();
    QVERIFY(pane->brightPresetAction->isChecked());
    QCOMPARE(pane->bright->text(), QString("15"));
    QVERIFY(pane->ImageInterpolate->isChecked());
    QVERIFY(pane->ImgView->smooth());
    QCOMPARE(pane->currentPage().pixel(10, 10), qRgb(80, 80, 170));
    // The second trigger undoes every setting, and through the reload the page equals the original
    // image again.
    pane->brightPresetAction->trigger();
    QVERIFY(!pane->brightPresetAction->isChecked());
    QCOMPARE(pane->bright->text(), QString("0"));
    QVERIFY(!pane->ImageInterpolate->isChecked());
    QVERIFY(!pane->ImgView->smooth());
    QCOMPARE(pane->currentPage(), original);
}

void TstViewerPane::fitToWidth()
{
    ImageViewerPane* pane = makePane("Ttotal_view");
    // Item 5 is 50%.
    pane->SelectZoomItem(5);
    pane->FitToWidth();   // no page: the zoom stays
    QCOMPARE(pane->scale(), 0.5);
    pane->ShowFile(writeImage(gradient(2000, 300), "wide.png"));
    // BitBtn1 fits the page width to the view width.
    QTest::mouseClick(pane->BitBtn1, Qt::LeftButton);
    // The zoom is the view width times 100 over the page width, in integer division. For example,
    // an 880-pixel view over 2000 pixels gives 44%.
    const int expected = pane->ImgView->width() * 100 / 2000;
    QCOMPARE(pane->ScaleCombo->currentText(), QString::number(expected) + "%");
    QCOMPARE(pane->scale(), expected / 100.0);
    // A page so narrow that the fit passes 2000 per cent keeps the zoom.
    pane->ShowFile(writeImage(gradient(20, 20), "narrow.png"));
    pane->FitToWidth();
    // A 20-pixel page would need about 4500% with this view, so the 100% set by ShowFile stays.
    QCOMPARE(pane->ScaleCombo->currentText(), QString("100%"));
}

void TstViewerPane::markerStamp()
{
    ImageViewerPane* pane = makePane("Tidn_view");
    // The marker path is built from the program folder given in makePane.
    QCOMPARE(pane->MarkerFile, QDir(m_dir->path()).filePath("Tools/NameMarker01.bmp"));
    pane->PlaceMarkerStamp();   // empty page: not even the message
    QVERIFY(m_dialogs->shown.isEmpty());
    pane->ShowFile(writeImage(gradient(400, 300), "page.png"));
    pane->PlaceMarkerStamp();
    // When the marker file is missing, the pane shows one message and adds no layer.
    QCOMPARE(m_dialogs->texts("message"), QStringList{"지정한 마커를 찾을 수 없습니다! 환경을 설정하십시오."});
    QCOMPARE(pane->layers().count(), 0);

    // A 30x20 red BMP is written at exactly the path the pane looks for.
    QDir(m_dir->path()).mkpath("Tools");
    QImage stamp(30, 20, QImage::Format_RGB32);
    stamp.fill(Qt::red);
    stamp.save(pane->MarkerFile, "bmp");
    // The stamp becomes a bitmap layer at its own pixel size, centred on the viewport. It ignores
    // the mouse and puts the pane in tool mode.
    pane->PlaceMarkerStamp();
    auto* layer = dynamic_cast<BitmapLayer*>(pane->SelectedLayer);
    QVERIFY(layer);
    QCOMPARE(pane->PanMode, 0);
    QVERIFY(!layer->receivesMouse());
    QCOMPARE(layer->location().size(), QSizeF(30, 20));
    QCOMPARE(layer->location().center(), pane->ImgView->viewportCenterInImage());
    // Applying burns the stamp in, so the page centre (200,150) turns red.
    pane->ApplyLayers();
    QCOMPARE(pane->currentPage().pixel(200, 150), qRgb(255, 0, 0));
}

void TstViewerPane::drawnAssetsFillAMissingProgramFolder()
{
    QDir(m_dir->path()).mkpath("Lib");
    // An 8x8 JPEG placed first under Lib/ shows that installMissing keeps files that already
    // exist.
    const QString ownWait = writeImage(gradient(8, 8), "Lib/msg01.jpg", "jpeg");
    // installMissing writes only the missing pictures. The marker stamp it writes is a BMP.
    ViewerAssets::installMissing(m_dir->path());
    QCOMPARE(QImageReader(ownWait).size(), QSize(8, 8));   // an existing picture stays
    QImageReader stamp(ViewerAssets::markerStampPath(m_dir->path()));
    QCOMPARE(stamp.format(), QByteArray("bmp"));

    ImageViewerPane* pane = makePane("Tcard_view");
    pane->ShowFile(writeImage(gradient(600, 400), "page.png"));
    // With the installed stamp in place, no message is shown and the layer takes the stamp's size.
    pane->PlaceMarkerStamp();
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(pane->SelectedLayer->location().size(), QSizeF(stamp.size()));
}

void TstViewerPane::openImageFile()
{
    ImageViewerPane* pane = makePane("Tck_view");
    // Item 3 is 20%.
    pane->SelectZoomItem(3);
    pane->OpenImageFile();   // cancelled: nothing
    QCOMPARE(pane->scale(), 0.2);
    // The first dialog shown is the file chooser with this caption.
    QCOMPARE(m_dialogs->shown.first().caption, QString("도면 이미지 선택"));

    // No wait picture in Lib/: the chosen file opens all the same, at item 9.
    const QString file = writeImage(gradient(70, 50), "other.jpg", "bmp");
    m_dialogs->pickedPaths << file;
    pane->OpenImageFile();
    QCOMPARE(pane->page().size(), QSize(70, 50));
    QCOMPARE(pane->ScaleCombo->currentText(), QString("100%"));
    QVERIFY(pane->ImgBar->isHidden());

    // A path that does not exist produces the format-or-missing message.
    m_dialogs->pickedPaths << QDir(m_dir->path()).filePath("missing.jpg");
    pane->OpenImageFile();
    QCOMPARE(m_dialogs->texts("message"), QStringList{"올바른 파일포맷이 아니거나 파일을 찾을 수 없습니다!"});

    // With the wait picture present it is shown before the file.
    ViewerAssets::installMissing(m_dir->path());
    QStringList shown;
    // Every page change is recorded by file name. The connection is cut again before `shown` is
    // compared.
    const auto watch = connect(&pane->page(), &ViewerPage::changed, pane,
                               [pane, &shown] { shown << pane->page().fileName(); });
    m_dialogs->pickedPaths << file;
    pane->OpenImageFile();
    disconnect(watch);
    QCOMPARE(shown, QStringList({ViewerAssets::waitPicturePath(m_dir->path()), file}));
    QCOMPARE(pane->ScaleCombo->currentText(), QString("100%"));
}

void TstViewerPane::overlayOfASecondDrawing()
{
    ImageViewerPane* pane = makePane("Tck_view");
    pane->ShowFile(writeImage(gradient(800, 600), "page.png"));
    const QString second = writeImage(gradient(200, 100), "second.png");
    // Overlaying opens the second drawing as a half-transparent bitmap layer (alpha 127) at its
    // own size. It also checks overlayAction, shows overpan and enters tool mode.
    pane->OverlayDrawing(second);
    QVERIFY(pane->overlayAction->isChecked());
    QVERIFY(!pane->overpan->isHidden());
    QCOMPARE(pane->PanMode, 0);
    auto* overlay = dynamic_cast<BitmapLayer*>(pane->SelectedLayer);
    QVERIFY(overlay);
    QCOMPARE(overlay->masterAlpha, 127);
    QCOMPARE(overlay->location().size(), QSizeF(200, 100));
    // The opacity control drives the layer's masterAlpha directly.
    pane->LayerOpacity->setValue(30);
    QCOMPARE(overlay->masterAlpha, 30);
    // The LayerInterpolate click turns smoothing on for the overlay.
    QTest::mouseClick(pane->LayerInterpolate, Qt::LeftButton);
    QVERIFY(overlay->smooth);
    // The item again drops the overlay, unchecks and hides.
    pane->OverlayDrawing(second);
    QCOMPARE(pane->layers().count(), 1);   // the hidden rubber band
    QVERIFY(!pane->overlayAction->isChecked());
    QVERIFY(pane->overpan->isHidden());
    // Cancelled directly, the overlay leaves the item checked and the panel shown.
    pane->OverlayDrawing(second);
    pane->CancelTool();
    QVERIFY(pane->overlayAction->isChecked());
    QVERIFY(!pane->overpan->isHidden());
}

void TstViewerPane::clearViewerAndClearImage()
{
    ImageViewerPane* pane = makePane("Tidn_view");
    pane->ShowFile(writeImage(gradient(120, 80), "page.png"));
    // Item 12 is 400%.
    pane->SelectZoomItem(12);
    pane->StartMagnifier();
    // ClearViewer removes every layer including the rubber band, empties the page and puts the
    // view scale back to 1.0. The zoom box keeps showing 400%.
    pane->ClearViewer();
    QCOMPARE(pane->layers().count(), 0);
    QVERIFY(!pane->RubberBand && !pane->SelectedLayer);
    QCOMPARE(pane->scale(), 1.0);
    QCOMPARE(pane->ScaleCombo->currentText(), QString("400%"));   // the box is not touched
    QVERIFY(pane->isEmpty());

    ImageViewerPane* ck = makePane("Tck_view");
    ck->ShowFile(writeImage(gradient(120, 80), "page.png"));
    ck->StartMagnifier();
    // ClearImage empties the page but keeps the magnifier and the rubber band, which is why two
    // layers remain.
    ck->ClearImage();
    QVERIFY(ck->isEmpty());
    QCOMPARE(ck->layers().count(), 2);
}

// The rows cover hosts whose pages are framed in black and hosts whose pages are framed in grey.
void TstViewerPane::emptyViewIsTheSameInEveryWindow_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("이동결의서 조회 (black around pages)") << QString("Tidn_view");
    QTest::newRow("측량결과도 등록 (black around pages)") << QString("Tck_insert");
    QTest::newRow("토지대장 등록 (grey around pages)") << QString("Tcard_insert");
    QTest::newRow("환지계획서 등록 (grey around pages)") << QString("Thz_insert");
}

// Whatever colour a window puts around its pages, its empty view, at the start and after the
// page is taken away, is the one empty view of every window.
void TstViewerPane::emptyViewIsTheSameInEveryWindow()
{
    QFETCH(QString, host);
    // Samples every seventh pixel in both directions against one colour. A null render never
    // passes.
    const auto allOf = [](const QImage& shown, QColor colour) {
        const QImage rgb = shown.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); y += 7)
            for (int x = 0; x < rgb.width(); x += 7)
                if (rgb.pixel(x, y) != colour.rgb())
                    return false;
        return !rgb.isNull();
    };
    ImageViewerPane* pane = makePane(host);
    QVERIFY(allOf(pane->view()->render(), ImageView::emptyViewColour()));
    pane->ShowFile(writeImage(gradient(120, 80), "page.png"));
    QVERIFY(!allOf(pane->view()->render(), ImageView::emptyViewColour()));
    pane->ClearViewer();
    QVERIFY(pane->isEmpty());
    QVERIFY(allOf(pane->view()->render(), ImageView::emptyViewColour()));
}

// Rotating with a tool active turns the page but leaves the layers where they were.
void TstViewerPane::rotationLeavesLayers()
{
    ImageViewerPane* pane = makePane("Tidn_select");
    // On this host the second 90-degree rotate button is the widget named suiButton16.
    QCOMPARE(pane->rotate90Second->objectName(), QString("suiButton16"));
    QImage tiny(3, 2, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    // The single marked pixel at (0,1) of the white 3x2 page traces each turn.
    tiny.setPixel(0, 1, qRgb(1, 2, 3));
    pane->ShowFile(writeImage(tiny, "tiny.png"));
    pane->StartMagnifier();
    const QRectF where = pane->SelectedLayer->location();
    // A clockwise quarter turn takes (x,y) to (H-1-y, x). The page becomes 2x3 and the mark moves
    // from (0,1) to (0,0).
    QTest::mouseClick(pane->rotate90Second, Qt::LeftButton);
    QCOMPARE(pane->page().size(), QSize(2, 3));
    QCOMPARE(pane->currentPage().pixel(0, 0), qRgb(1, 2, 3));
    QCOMPARE(pane->SelectedLayer->location(), where);
    // suiButton9 then takes the mark from (0,0) to (1,2) of the 2x3 page, which only a half turn
    // does.
    QTest::mouseClick(pane->suiButton9, Qt::LeftButton);
    QCOMPARE(pane->currentPage().pixel(1, 2), qRgb(1, 2, 3));
}

void TstViewerPane::scratchImage()
{
    ImageViewerPane* pane = makePane("Tck_view");
    const QString stored = writeImage(gradient(64, 32), "stored.jpg", "jpeg");
    pane->ShowFile(stored);
    // The 64x32 page becomes 32x64.
    pane->Rotate90();
    // Saves the page as currently shown, including the rotation, as a BMP at Tools/imgtemp.bmp.
    pane->SavePageToScratch();
    QCOMPARE(pane->scratchImagePath(), QDir(m_dir->path()).filePath("Tools/imgtemp.bmp"));
    QImageReader saved(pane->scratchImagePath());
    QCOMPARE(saved.format(), QByteArray("bmp"));
    QCOMPARE(saved.size(), QSize(32, 64));
    // CopyFileToScratch copies the file's bytes unchanged; it does not re-encode the page.
    pane->CopyFileToScratch(stored);
    QFile a(stored), b(pane->scratchImagePath());
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
}

void TstViewerPane::popupMenuOfTheHost()
{
    const auto texts = [](QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            out << a->text();
        return out;
    };
    // The Ttotal_view menu has these eleven items in this order. The index and last() lookups
    // below depend on it.
    QCOMPARE(texts(makePane("Ttotal_view")->PopupMenu),
             QStringList({"전체화면", "90도 회전", "180도 회전", "이미지 조정", "마커", "출력", "명도15 + 보정", "돋보기",
                          "기능 취소", "레이어 삭제", "파일열기"}));
    // makePane just stored the Ttotal_view pane here.
    ImageViewerPane* pane = m_pane.get();
    QVERIFY(pane->imgpan->isHidden());
    // The fourth item shows the image panel and stays checked.
    pane->PopupMenu->actions().at(3)->trigger();
    QVERIFY(!pane->imgpan->isHidden());
    QVERIFY(pane->PopupMenu->actions().at(3)->isChecked());
    // The brightness field sits in the image panel and suiButton17 sits in the marker panel.
    QCOMPARE(pane->bright->parentWidget(), pane->imgpan);
    QCOMPARE(pane->suiButton17->parentWidget(), pane->markpan);

    // On Tcard_view the last item has different text and asks the host to capture and print.
    ImageViewerPane* card = makePane("Tcard_view");
    QSignalSpy capture(card, &ImageViewerPane::capturePrintRequested);
    QCOMPARE(card->PopupMenu->actions().last()->text(), QString("마커 실행"));
    card->PopupMenu->actions().last()->trigger();
    QCOMPARE(capture.count(), 1);
    // Tck_select builds no popup menu.
    QVERIFY(!makePane("Tck_select")->PopupMenu);
}

// Generates main. It can come before the last two definitions because the slots are declared in
// the class.
QTEST_MAIN(TstViewerPane)
void TstViewerPane::scanOpensWhileTheWindowGoesOn_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("samePixelsAsQt");
    // A JPEG of the size decoded in the background without a reduced first view.
    QTest::newRow("JPEG") << QByteArray("jpeg") << QSize(4000, 2999) << false;
    // An LZW TIFF in strips of a row, decoded on several threads: larger, as it goes faster.
    QTest::newRow("TIFF") << QByteArray("tiff") << QSize(6000, 4500) << true;
}

void TstViewerPane::scanOpensWhileTheWindowGoesOn()
{
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(bool, samePixelsAsQt);
    // In colour and with grain, so that it takes the decoder a while.
    QImage scan(size, QImage::Format_RGB32);
    // A linear congruential sequence adds noise to every pixel. Red stays in 150..165, green in
    // 200..215 and blue in 60..75, so every scan pixel passes isPage.
    quint32 seed = 1;
    for (int y = 0; y < scan.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scan.scanLine(y));
        for (int x = 0; x < scan.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = qRgb(150 + int(seed >> 28), 200 + int((seed >> 24) & 15), 60 + int((seed >> 20) & 15));
        }
    }
    // The file extension follows the row's format.
    const QString path = QDir(m_dir->path()).filePath("scan." + format);
    QImageWriter writer(path, format);
    writer.setCompression(1);   // TIFF: LZW
    QVERIFY(writer.write(scan));
    ImageViewerPane* pane = makePane("Tck_view", 1);   // "10%": the whole sheet in view
    ImageView* view = pane->view();
    // Rows not decoded yet show the window's colour around pages, not the empty view.
    const QRgb background = view->background().rgb();
    const auto isPage = [](QRgb c) { return qGreen(c) > 180 && qBlue(c) < 100; };
    // If the background passed isPage, rows not yet decoded could not be told from decoded ones.
    QVERIFY(!isPage(background));

    // `ticks` counts timer runs on the window's thread. `ticksWhenComplete` records how many had
    // run when the page completed, and stays -1 until then.
    int ticks = 0;
    int ticksWhenComplete = -1;
    bool sawTopRowsOnly = false;
    QTimer ticker;
    // Once the size is known and the page is still incomplete, each tick renders the view. It sets
    // sawTopRowsOnly when a point 50 pixels in from the top shows the page while the same point 50
    // pixels from the bottom still shows the background.
    connect(&ticker, &QTimer::timeout, pane, [&] {
        ++ticks;
        // While the page comes in, the rows decoded so far are shown and the rest is not.
        if (!pane->page().isComplete() && !sawTopRowsOnly && pane->page().size() == scan.size()) {
            const QImage shown = view->render();
            const QPoint bottom = view->geometry().imageToView(QPointF(50, size.height() - 50)).toPoint();
            sawTopRowsOnly = isPage(shown.pixel(view->geometry().imageToView(QPointF(50, 50)).toPoint()))
                          && shown.pixel(bottom) == background;
        }
    });
    connect(&pane->page(), &ViewerPage::completed, pane, [&] { ticksWhenComplete = ticks; });
    // A zero interval fires on every turn of the event loop, so each tick shows that the window
    // stayed responsive.
    ticker.start(0);
    pane->ShowFile(path);
    // The window's thread read the header only: the page comes while its event loop turns.
    QCOMPARE(pane->page().size(), scan.size());
    QVERIFY(!pane->page().isComplete());
    // Waits up to 20 seconds for completion. A positive tick count then proves the loop turned
    // during decoding.
    QTRY_VERIFY_WITH_TIMEOUT(ticksWhenComplete >= 0, 20000);
    QVERIFY(ticksWhenComplete > 0);
    QVERIFY(sawTopRowsOnly);
    // Once the page is complete, the bottom rows show the page.
    QVERIFY(isPage(view->render().pixel(view->geometry().imageToView(QPointF(50, size.height() - 50)).toPoint())));
    // Only the TIFF row compares pixels exactly, against Qt's conversion of the source into the
    // canvas format; the JPEG row sets this check off.
    if (samePixelsAsQt)
        QCOMPARE(pane->page().image(), scan.convertToFormat(pane->page().canvas().format()));
}

#include "tst_viewerpane.moc"
