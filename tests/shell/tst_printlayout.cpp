#include "shell/printlayout.h"
#include "shell/printpixels.h"

#include "pdfprints.h"

#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

class TestPrintLayout : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString pdf(const QString& name) const { return m_dir.filePath(name + ".pdf"); }

    static QImage picture(QSize size, QColor colour)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(colour);
        return img;
    }

private slots:
    void pageFit_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("fitted");
        const QRect lw(25, 25, 1065, 659);
        const QRect lh(25, 25, 736, 986);
        // Wider and higher: height-bound, centred across the box, at its top.
        QTest::newRow("4000x3000") << QSize(4000, 3000) << lw << QRect(25 + 93, 25, 879, 659);
        // Wider only: width-bound, at the top, full width.
        QTest::newRow("wide") << QSize(2130, 1000) << lw << QRect(25, 25, 1065, 500);
        QTest::newRow("higher only") << QSize(500, 1000) << lw << QRect(25 + 368, 25, 329, 659);
        // As wide as the box and higher: keeps its aspect like a narrower one.
        QTest::newRow("as wide, higher") << QSize(1065, 1318) << lw << QRect(25 + 266, 25, 532, 659);
        QTest::newRow("as wide, as high") << QSize(1065, 659) << lw << lw;
        // As high as the box and narrower: no side is larger than the box, so it fills the box.
        QTest::newRow("narrower, as high") << QSize(500, 659) << lw << lw;
        QTest::newRow("smaller fills") << QSize(300, 200) << lw << lw;
        QTest::newRow("square on portrait") << QSize(2000, 2000) << lh << QRect(25, 25, 736, 736);
        QTest::newRow("empty") << QSize(0, 0) << lw << lw;
    }

    void pageFit()
    {
        QFETCH(QSize, image);
        QFETCH(QRect, box);
        QFETCH(QRect, fitted);
        QCOMPARE(PageFit(image, box), fitted);
    }

    void orientation_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<bool>("certified");
        QTest::addColumn<QString>("layout");
        QTest::newRow("wide copy") << QSize(3000, 2000) << true << "Tprint_lw";
        QTest::newRow("tall copy") << QSize(2000, 3000) << true << "Tprint_lh";
        QTest::newRow("square copy") << QSize(2000, 2000) << true << "Tprint_lh";
        QTest::newRow("wide page") << QSize(3000, 2000) << false << "Tprint_w";
        QTest::newRow("square page") << QSize(10, 10) << false << "Tprint_h";
    }

    void orientation()
    {
        QFETCH(QSize, image);
        QFETCH(bool, certified);
        QFETCH(QString, layout);
        QCOMPARE(PrintLayout(PrintLayout::forImage(image, certified)).name(), layout);
    }

    // Millimetres from the band's corner, as the layouts were drawn.
    void partsInMillimetres_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QRectF>("mm");
        const int lw = int(PrintLayout::Kind::Tprint_lw), lh = int(PrintLayout::Kind::Tprint_lh);
        QTest::newRow("lw frame") << lw << "QRShape1" << QRectF(5.82, 5.82, 283.37, 176.21);
        QTest::newRow("lw image") << lw << "QRImage1" << QRectF(6.61, 6.61, 281.78, 174.36);
        QTest::newRow("lw text box") << lw << "QRShape6" << QRectF(66.41, 182.03, 222.78, 20.11);
        QTest::newRow("lw date") << lw << "DTLabel" << QRectF(166.42, 188.38, 50.27, 4.76);
        QTest::newRow("lh image") << lh << "QRImage1" << QRectF(6.61, 6.61, 194.73, 260.88);
        QTest::newRow("lh tel") << lh << "q_tel" << QRectF(25.40, 281.78, 39.95, 4.76);
        QTest::newRow("lh sentence") << lh << "Label1" << QRectF(68.00, 269.88, 132.56, 4.76);
        QTest::newRow("lh issuer") << lh << "Label2" << QRectF(68.53, 281.78, 129.65, 6.35);
    }

    void partsInMillimetres()
    {
        QFETCH(int, kind);
        QFETCH(QString, part);
        QFETCH(QRectF, mm);
        const PrintLayout layout{PrintLayout::Kind(kind)};
        const QRect design = part == "QRImage1" ? layout.imageBox() : layout.findPart(part)->design;
        const QRectF got = layout.rectMm(design).translated(-PrintLayout::kMarginMm, -PrintLayout::kMarginMm);
        for (const auto& [a, b] : {std::pair{got.left(), mm.left()}, {got.top(), mm.top()},
                                   {got.width(), mm.width()}, {got.height(), mm.height()}})
            QVERIFY2(qAbs(a - b) < 0.006, qPrintable(QString("%1 against %2").arg(a).arg(b)));
    }

    void footerFontsAndPlaceholders()
    {
        const PrintLayout lh(PrintLayout::Kind::Tprint_lh);
        QCOMPARE(lh.findPart("DTLabel")->pointSize, 14.0);
        QVERIFY(lh.findPart("Label2")->bold);
        QCOMPARE(lh.findPart("Label1")->text, QString("대장에 의하여 작성한 등본입니다."));
        QCOMPARE(PrintLayout(PrintLayout::Kind::Tprint_lw).findPart("DTLabel")->pointSize, 13.0);
        QVERIFY(PrintLayout(PrintLayout::Kind::Tprint_w).parts().isEmpty());
        QCOMPARE(PrintLayout(PrintLayout::Kind::Tprint_h).imageBox(), QRect(0, 0, 786, 1115));
    }

    // The labels are Korean: whatever family the machine offers, the face the label font resolves
    // to draws every character of every layout's texts itself, and a serif face is asked for.
    void labelFontDrawsTheKoreanTexts()
    {
        const QFont font = PrintLayout::labelFont(13, true);
        QCOMPARE(font.styleHint(), QFont::Serif);
        QVERIFY(font.bold());
        QCOMPARE(font.pointSizeF(), 13.0);
        // The face itself, not a fallback the painter would pick per character.
        const QRawFont face = QRawFont::fromFont(font);
        QVERIFY(face.isValid());
        QString texts;
        for (int kind = 0; kind < 4; ++kind) {
            const PrintLayout layout{PrintLayout::Kind(kind)};
            for (const auto& part : layout.parts())
                texts += part.text;
        }
        QVERIFY(texts.contains("등본"));
        for (const QChar c : std::as_const(texts))
            if (!c.isSpace())
                QVERIFY2(face.supportsCharacter(c), qPrintable(QString("%1 has no %2").arg(face.familyName(), c)));
    }

    // The scan goes onto the page at the print quality, whatever the device's own resolution:
    // a 1200 dpi printer gets no more of it than a 100 dpi one.
    void picturesAtThePrintQuality_data()
    {
        QTest::addColumn<int>("deviceDpi");
        QTest::addColumn<int>("pictureDpi");
        QTest::addColumn<int>("ppi");
        QTest::newRow("printer, not set") << 1200 << 0 << 300;
        QTest::newRow("printer, 300") << 1200 << 300 << 300;
        QTest::newRow("printer, 150") << 1200 << 150 << 150;
        QTest::newRow("printer, 900 prints at 600") << 1200 << 900 << 600;
        QTest::newRow("coarse device, 300") << 100 << 300 << 300;
    }

    void picturesAtThePrintQuality()
    {
        QFETCH(int, deviceDpi);
        QFETCH(int, pictureDpi);
        QFETCH(int, ppi);
        // Enough pixels for 600 dpi across the page.
        const QSize scan(7200, 5400);
        QImage img(scan, QImage::Format_Grayscale8);
        img.fill(128);
        PrintLayout layout(PrintLayout::Kind::Tprint_w);
        layout.setPicture(img);
        layout.setImageBox(PageFit(scan, layout.imageBox()));
        layout.pictureDpi = pictureDpi;
        const QString file = pdf(QString("quality%1-%2").arg(deviceDpi).arg(pictureDpi));
        {
            QPdfWriter writer(file);
            writer.setResolution(deviceDpi);
            layout.render(writer);
        }
        const QSizeF page = PdfCheck::pageSizePoints(file);
        QVERIFY(qAbs(page.width() - 841.89) < 0.5 && qAbs(page.height() - 595.28) < 0.5);
        const QList<PdfCheck::Image> images = PdfCheck::images(file);
        QCOMPARE(images.size(), 1);
        QVERIFY2(qAbs(images[0].ppiX - ppi) <= 1 && qAbs(images[0].ppiY - ppi) <= 1,
                 qPrintable(QString("%1 x %2 ppi").arg(images[0].ppiX).arg(images[0].ppiY)));
    }

    // A picture smaller than the print quality needs is not blown up.
    void smallPictureKeepsItsPixels()
    {
        PrintLayout layout(PrintLayout::Kind::Tprint_w);
        layout.setPicture(picture(QSize(400, 300), Qt::red));
        layout.setImageBox(PageFit(QSize(400, 300), layout.imageBox()));
        const QString file = pdf("small");
        printToPdf(layout, file);
        const QList<PdfCheck::Image> images = PdfCheck::images(file);
        QCOMPARE(images.size(), 1);
        QCOMPARE(QSize(images[0].width, images[0].height), QSize(400, 300));
    }

    // How each kind of page is stored: colour and grey as JPEG (grey pictures in neutral RGB,
    // as the PDF writer compresses no other grey), 1-bit pages as 1-bit, whatever the colour
    // option.
    void colourOption_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("neutral");
        QTest::newRow("colour") << PrintLayout::kColour << false << "rgb" << 8 << "jpeg" << false;
        QTest::newRow("monochrome") << PrintLayout::kMonochrome << false << "rgb" << 8 << "jpeg" << true;
        QTest::newRow("1-bit, monochrome") << PrintLayout::kMonochrome << true << "gray" << 1 << "image" << true;
        QTest::newRow("1-bit, colour") << PrintLayout::kColour << true << "gray" << 1 << "image" << true;
    }

    void colourOption()
    {
        QFETCH(int, option);
        QFETCH(bool, bitmap);
        QFETCH(QString, colour);
        QFETCH(int, bits);
        QFETCH(QString, encoding);
        QFETCH(bool, neutral);
        PrintLayout layout(PrintLayout::Kind::Tprint_h);
        QImage img = picture(QSize(200, 300), QColor(200, 30, 30));
        if (bitmap)
            img = img.convertToFormat(QImage::Format_Mono);
        layout.setPicture(img);
        layout.colorOption = option;
        const QString file = pdf(QTest::currentDataTag());
        printToPdf(layout, file);
        const QList<PdfCheck::Image> images = PdfCheck::images(file);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].color, colour);
        QCOMPARE(images[0].bitsPerComponent, bits);
        QCOMPARE(images[0].encoding, encoding);
        const QRectF box = layout.pictureRectMm();
        const QRgb middle = PdfCheck::render(file, 20, false).pixel(QPointF(box.center() / 25.4 * 20).toPoint());
        QCOMPARE(qRed(middle) == qGreen(middle) && qGreen(middle) == qBlue(middle), neutral);
    }

    // A layout printed at half its scale embeds the scan at half the size as well.
    void scaledLayout()
    {
        PrintLayout layout(PrintLayout::Kind::Tprint_w);
        layout.setPicture(picture(QSize(4000, 3000), Qt::red));
        layout.scalePercent = 50;
        const QString file = pdf("half");
        {
            QPdfWriter writer(file);
            writer.setResolution(100);
            layout.render(writer);
        }
        const QList<PdfCheck::Image> images = PdfCheck::images(file);
        QCOMPARE(images.size(), 1);
        QVERIFY(qAbs(images[0].width - layout.imageBoxMm().width() / 25.4 * 300 / 2) <= 1);
    }

    // Reduced 1-bit pages stay black on white and keep their ruled lines one scan pixel wide,
    // which a nearest-pixel reduction drops two times in three; any bit order or colour table.
    void bitmapReduction_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("whiteFirst");
        QTest::newRow("black first") << int(QImage::Format_Mono) << false;
        QTest::newRow("white first") << int(QImage::Format_Mono) << true;
        QTest::newRow("least bit first") << int(QImage::Format_MonoLSB) << false;
    }

    void bitmapReduction()
    {
        QFETCH(int, format);
        QFETCH(bool, whiteFirst);
        QImage page(2400, 3000, QImage::Format(format));
        const uint white = whiteFirst ? 0 : 1;
        page.setColorTable(whiteFirst ? QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)}
                                      : QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)});
        page.fill(white);
        for (int y = 10; y < page.height(); y += 37)
            for (int x = 0; x < page.width(); ++x)
                page.setPixel(x, y, 1 - white);
        const QImage out = PrintPixels::blackPixels(page, QSize(800, 1000));
        QCOMPARE(out.format(), QImage::Format_Mono);
        QCOMPARE(out.colorTable(), (QList<QRgb>{QColor(Qt::black).rgba(), QColor(Qt::white).rgba()}));
        int blackRows = 0;
        for (int y = 0; y < out.height(); ++y)
            blackRows += out.pixelIndex(400, y) == 0 ? 1 : 0;
        const int lines = (page.height() - 10 + 36) / 37;
        QVERIFY2(blackRows >= lines && blackRows <= 2 * lines, qPrintable(QString::number(blackRows)));
        QCOMPARE(out.pixelIndex(400, 4), 1);
    }

    // A capture prints at its own size, centred in the box, not stretched.
    void unstretchedPictureKeepsItsSize()
    {
        PrintLayout layout(PrintLayout::Kind::Tprint_w);
        layout.setPicture(picture(QSize(720, 578), Qt::blue));
        layout.stretch = false;
        const QRectF at = layout.pictureRectMm();
        QVERIFY(qAbs(at.width() - 720 * 25.4 / 96) < 1e-9);
        QVERIFY(qAbs(at.center().x() - layout.imageBoxMm().center().x()) < 1e-9);
        const QString file = pdf("capture");
        printToPdf(layout, file);
        const QList<PdfCheck::Image> images = PdfCheck::images(file);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].width, 720);
    }
};

QTEST_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
