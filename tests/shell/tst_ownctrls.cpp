/*
 * Checks how TImageLabel and TGradRoundBtn paint and behave by grabbing each widget into an image
 * and reading its pixels, with key and mouse events for the accelerator and click paths.
 * inkColumns finds where the black text lies. blackOnWhite makes the text black at a fixed
 * 12-pixel size so that search gives steady results. solid supplies single-colour pictures for an
 * image list. The data functions give each row its expected pixel range or colour, which the tests
 * read through QFETCH.
 */
#include "shell/ui/ownctrls.h"

#include <QEnterEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The columns that hold text: pixels dark in every channel (the text is black; bevels, outline
// and backgrounds are lighter, pictures are coloured).
QPair<int, int> inkColumns(const QImage& img)
{
    // Both stay -1 when no pixel passes the test, so a blank image yields (-1, -1) and fails any
    // range check on its first column.
    int left = -1;
    int right = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y) {
            const QColor c = img.pixelColor(x, y);
            // All three channels must be below 90: a red picture pixel (255, 0, 0) fails on red
            // and is not taken for ink, while black text (0, 0, 0) passes.
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    return {left, right};
}

QImage shot(QWidget& w)
{
    return w.grab().toImage();
}

QPixmap solid(QSize size, const QColor& color)
{
    QPixmap p(size);
    p.fill(color);
    return p;
}

void blackOnWhite(QWidget& w)
{
    QPalette pal = w.palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    w.setPalette(pal);
    QFont f = w.font();
    // A pixel size rather than a point size keeps text widths, and so the expected ink columns,
    // the same whatever the screen's resolution.
    f.setPixelSize(12);
    w.setFont(f);
}

} // namespace

class TstOwnCtrls : public QObject {
    Q_OBJECT

private slots:
    void labelStartsTextAfterThePicture_data();
    void labelStartsTextAfterThePicture();
    void labelAutoSizeKeepsLeftEdgeAndListFloor_data();
    void labelAutoSizeKeepsLeftEdgeAndListFloor();
    void labelAcceleratorFocusesItsControl();
    void buttonCaptionPosition_data();
    void buttonCaptionPosition();
    void buttonColoursByState_data();
    void buttonColoursByState();
    void buttonIgnoresSettingsOutsideItsRange();
};

void TstOwnCtrls::labelStartsTextAfterThePicture_data()
{
    QTest::addColumn<int>("listWidth");   // 0: no list
    QTest::addColumn<int>("imageIndex");
    QTest::addColumn<int>("textStart");
    QTest::addColumn<bool>("glyphDrawn");
    // With a list, text starts 4 pixels past the picture width: 16 gives 20 and 24 gives 28;
    // without a list it starts at column 0.
    QTest::newRow("no list") << 0 << 0 << 0 << false;
    QTest::newRow("16-pixel list") << 16 << 0 << 20 << true;
    QTest::newRow("index -1 keeps the room") << 16 << -1 << 20 << false;
    QTest::newRow("24-pixel list") << 24 << 0 << 28 << true;
}

void TstOwnCtrls::labelStartsTextAfterThePicture()
{
    QFETCH(int, listWidth);
    QFETCH(int, imageIndex);
    QFETCH(int, textStart);
    QFETCH(bool, glyphDrawn);

    TImageList list(QSize(listWidth, 16));
    TImageLabel label;
    blackOnWhite(label);
    label.setColor(Qt::white);
    if (listWidth > 0) {
        list.add(solid(QSize(listWidth, 16), Qt::red));
        label.setImageList(&list);
    }
    label.setImageIndex(imageIndex);
    label.setCaption("HEIGHT 높이");

    const QImage img = shot(label);
    const int start = inkColumns(img).first;
    // Up to 2 pixels of slack allow for the blank side bearing before the first letter.
    QVERIFY2(start >= textStart && start <= textStart + 2, qPrintable(QString::number(start)));
    QVERIFY(inkColumns(img).second < img.width());
    if (listWidth > 0) {
        const int midY = img.height() / 2;
        QCOMPARE(img.pixelColor(2, midY) == QColor(Qt::red), glyphDrawn);   // the picture sits at x = 2
        // Column 1 must stay background, so nothing of the picture is painted left of x = 2.
        QCOMPARE(img.pixelColor(1, midY), QColor(Qt::white));
    }
}

void TstOwnCtrls::labelAutoSizeKeepsLeftEdgeAndListFloor_data()
{
    QTest::addColumn<int>("listHeight");   // 0: no list
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<int>("height");   // 0: as the text needs
    QTest::newRow("no list") << 0 << 12 << 0;
    // A 24-pixel-high list makes the label 26 high, taller than 12-pixel text; with 40-pixel text
    // over a 16-pixel list the text decides the height.
    QTest::newRow("list taller than the text") << 24 << 12 << 26;
    QTest::newRow("text taller than the list") << 16 << 40 << 0;
}

void TstOwnCtrls::labelAutoSizeKeepsLeftEdgeAndListFloor()
{
    QFETCH(int, listHeight);
    QFETCH(int, fontPixels);
    QFETCH(int, height);

    QWidget parent;
    parent.resize(600, 200);
    TImageList list(QSize(16, listHeight));
    TImageLabel label(&parent);
    blackOnWhite(label);
    QFont f = label.font();
    f.setPixelSize(fontPixels);
    label.setFont(f);
    label.setColor(Qt::white);
    label.setAlignment(TImageLabel::Alignment::Right);
    label.move(30, 40);
    if (listHeight > 0)
        label.setImageList(&list);
    label.setCaption("지번 Lot");
    // The size after the short caption is the baseline the longer caption must widen.
    const QSize shortSize = label.size();
    label.setCaption("지번 Lot number of the parcel");

    QCOMPARE(label.pos(), QPoint(30, 40));   // right-aligned text does not move the left edge
    QVERIFY(label.width() > shortSize.width());
    // With a zero in the row the text sets the height: at least one font line and less than one
    // and a half.
    if (height > 0)
        QCOMPARE(label.height(), height);
    else
        QVERIFY(label.height() >= QFontMetrics(f).height() && label.height() < QFontMetrics(f).height() * 3 / 2);
    // The label is as wide as picture room plus text: nothing cut off, nothing left over.
    const auto [left, right] = inkColumns(shot(label));
    // The space right of the last ink may be at most 3 + fontPixels / 8 pixels: 4 for 12-pixel
    // text, 8 for 40-pixel text.
    QVERIFY2(right < label.width() && label.width() - right <= 3 + fontPixels / 8,
             qPrintable(QString("%1 of %2").arg(right).arg(label.width())));
    QVERIFY(left >= label.glyphOffset());
}

void TstOwnCtrls::labelAcceleratorFocusesItsControl()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit;
    auto* label = new TImageLabel;
    auto* edit = new QLineEdit;
    layout->addWidget(other);
    layout->addWidget(label);
    layout->addWidget(edit);
    // The '&' marks U as the accelerator, so Alt+U should move focus to the label's focus control.
    label->setCaption("읍면명(&U)");
    label->setFocusControl(edit);
    window.show();
    window.activateWindow();
    // Key clicks reach the focus widget only in an active window, so the test waits for activation
    // before sending Alt+U.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    QTest::keyClick(&window, Qt::Key_U, Qt::AltModifier);
    // QTRY_VERIFY polls, because the focus change may arrive through the event loop after keyClick
    // returns.
    QTRY_VERIFY(edit->hasFocus());

    other->setFocus();
    label->setShowAccelChar(false);   // "&" is then an ordinary character
    QTest::keyClick(&window, Qt::Key_U, Qt::AltModifier);
    QVERIFY(other->hasFocus());
}

void TstOwnCtrls::buttonCaptionPosition_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("from");   // where the first ink may be
    QTest::addColumn<int>("to");
    // A caption wider than the button is not centred: its ink starts 2 to 4 pixels in, and an
    // offset of 5 moves that range to 7 to 9.
    QTest::newRow("wider than the button") << "담당관리자 권한 확인" << 0 << 2 << 4;
    QTest::newRow("wider, shifted") << "담당관리자 권한 확인" << 5 << 7 << 9;
}

void TstOwnCtrls::buttonCaptionPosition()
{
    QFETCH(QString, caption);
    QFETCH(int, offset);
    QFETCH(int, from);
    QFETCH(int, to);
    TGradRoundBtn btn;
    blackOnWhite(btn);
    btn.setCaption(caption);
    btn.setTextOffSetX(offset);
    const int left = inkColumns(shot(btn)).first;
    QVERIFY2(left >= from && left <= to, qPrintable(QString::number(left)));
}

void TstOwnCtrls::buttonColoursByState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QColor>("bevelRow");    // at the middle of row 1
    QTest::addColumn<QColor>("middleRow");   // at the middle of row 12 of 25
    const QColor highlight(0, 255, 0);
    // row 12 of 25 from (200, 220, 255) to (100, 100, 160): each channel top + 12 * (bottom - top) / 25, rounded
    QTest::newRow("normal") << "normal" << highlight << QColor(152, 162, 209);
    // (10, 20, 30) to (110, 220, 130)
    QTest::newRow("mouse over") << "hover" << highlight << QColor(58, 116, 78);
    // Pressed paints the whole face in the begin colour (200, 220, 255), so row 1 and row 12 read
    // the same.
    QTest::newRow("pressed: flat, no bevel") << "pressed" << QColor(200, 220, 255) << QColor(200, 220, 255);
}

void TstOwnCtrls::buttonColoursByState()
{
    QFETCH(QString, state);
    QFETCH(QColor, bevelRow);
    QFETCH(QColor, middleRow);
    TGradRoundBtn btn;
    // At 60 x 25, x = 30 is the middle column and row 12 is the middle of the 25 rows that the
    // expected gradient colours assume.
    btn.resize(60, 25);
    btn.setBeginColor(QColor(200, 220, 255));
    btn.setEndColor(QColor(100, 100, 160));
    btn.setMouseInBeginColor(QColor(10, 20, 30));
    btn.setMouseInEndColor(QColor(110, 220, 130));
    btn.setHighLightLineColor(QColor(0, 255, 0));
    btn.show();
    QVERIFY(QTest::qWaitForWindowExposed(&btn));
    QEvent leave(QEvent::Leave);   // wherever an earlier case left the pointer
    QCoreApplication::sendEvent(&btn, &leave);

    if (state == "hover") {
        // Sending QEnterEvent directly puts the button into its hover state without moving the
        // real pointer.
        QEnterEvent enter(QPointF(30, 12), QPointF(30, 12), QPointF(30, 12));
        QCoreApplication::sendEvent(&btn, &enter);
    } else if (state == "pressed") {
        QTest::mousePress(&btn, Qt::LeftButton, {}, QPoint(30, 12));
    }
    const QImage img = shot(btn);
    QCOMPARE(img.pixelColor(30, 1), bevelRow);
    QCOMPARE(img.pixelColor(30, 12), middleRow);

    if (state == "pressed") {
        QSignalSpy clicked(&btn, &TGradRoundBtn::clicked);
        QTest::mouseRelease(&btn, Qt::LeftButton, {}, QPoint(30, 12));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(shot(btn).pixelColor(30, 1), QColor(0, 255, 0));   // the bevel is back
    }
}

void TstOwnCtrls::buttonIgnoresSettingsOutsideItsRange()
{
    TGradRoundBtn btn;
    QCOMPARE(btn.size(), QSize(50, 25));
    // 7 is accepted; 11 and -1 are then ignored, so the value stays 7.
    btn.setRoundDegree(7);
    btn.setRoundDegree(11);
    btn.setRoundDegree(-1);
    QCOMPARE(btn.roundDegree(), 7);
    btn.setGradType(TGradRoundBtn::gtHorz);
    QCOMPARE(btn.gradType(), TGradRoundBtn::gtVert);
}

QTEST_MAIN(TstOwnCtrls)
#include "tst_ownctrls.moc"
