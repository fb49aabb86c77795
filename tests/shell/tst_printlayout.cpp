#include "shell/certifiedfooter.h"
#include "shell/pdfprint.h"
#include "shell/printlayout.h"
#include "shell/printpixels.h"

#include "pdfprints.h"

#include <QFontInfo>
#include <QPainter>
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

    // A line drawing in which any shift or resampling of the pixels shows: one-pixel lines on a
    // grain, and figures in a second shade.
    static QImage drawing(QSize size, bool colour)
    {
        QImage img(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const int v = 225 + (x * 7 + y * 13) % 23;
                line[x] = colour ? qRgb(v, v - 20, v - 60) : qRgb(v, v, v);
            }
        }
        QPainter p(&img);
        p.setPen(QPen(colour ? QColor(20, 40, 140) : QColor(30, 30, 30), 3));
        for (int x = 0; x < size.width(); x += 37)
            p.drawLine(x, 0, x + size.height() / 5, size.height());
        for (int y = 0; y < size.height(); y += 53)
            p.drawLine(0, y, size.width(), y);
        p.setBrush(QColor(120, 120, 120));
        for (int i = 0; i < 40; ++i)
            p.drawEllipse(QPoint(i * 131 % size.width(), i * 197 % size.height()), 60, 40);
        p.end();
        return colour ? img : img.convertToFormat(QImage::Format_Grayscale8);
    }

    // How pdfimages says a picture is stored: channels, bits and encoding.
    static QString storedAs(const PdfCheck::Image& image)
    {
        return QString("%1 %2-bit %3").arg(image.color).arg(image.bitsPerComponent).arg(image.encoding);
    }

    static PrintLayout certifiedCopy(const QImage& scan)
    {
        PrintLayout layout(PrintLayout::forImage(scan.size(), true));
        CertifiedCopyFooter(layout, "토지", FooterSettings{true, "한울도 나래군수", true},
                            [] { return StaffContact{"홍길동", "031-000-0000"}; }, QDate(2026, 3, 4));
        layout.setPicture(scan);
        layout.setImageBox(PageFit(scan.size(), layout.imageBox()));
        return layout;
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

    // The scan goes onto the page at the print quality ([print] prnqrt), never above 600 dpi.
    void picturesAtThePrintQuality_data()
    {
        QTest::addColumn<int>("pictureDpi");
        QTest::addColumn<int>("ppi");
        QTest::newRow("not set") << 0 << 300;
        QTest::newRow("300") << 300 << 300;
        QTest::newRow("150") << 150 << 150;
        QTest::newRow("900 prints at 600") << 900 << 600;
    }

    void picturesAtThePrintQuality()
    {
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
        const QString file = pdf(QString("quality%1").arg(pictureDpi));
        printToPdf(layout, file);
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

    // How each kind of page is stored: colour as JPEG in colour, a monochrome print as a
    // one-channel JPEG, 1-bit pages as 1-bit CCITT, whatever the colour option.
    void colourOption_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("neutral");
        QTest::newRow("colour") << PrintLayout::kColour << false << "rgb" << 8 << "jpeg" << false;
        QTest::newRow("monochrome") << PrintLayout::kMonochrome << false << "gray" << 8 << "jpeg" << true;
        QTest::newRow("1-bit, monochrome") << PrintLayout::kMonochrome << true << "gray" << 1 << "ccitt" << true;
        QTest::newRow("1-bit, colour") << PrintLayout::kColour << true << "gray" << 1 << "ccitt" << true;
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
        QCOMPARE(storedAs(images[0]), QString("%1 %2-bit %3").arg(colour).arg(bits).arg(encoding));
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
        printToPdf(layout, file);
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

    // The picture is reduced once to exactly the pixels of its box at the print's resolution and
    // placed on whole pixels there, so a renderer at that resolution draws it pixel for pixel;
    // grey stays one channel, 1-bit stays 1-bit, whatever the layout's scale.
    void pictureOnWholePixels_data()
    {
        QTest::addColumn<bool>("certified");
        QTest::addColumn<QSize>("scan");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("copy, grey, 300") << true << QSize(4312, 6162) << "grey" << 300 << 100 << true << "gray" << 8 << "jpeg";
        QTest::newRow("copy, grey, 600") << true << QSize(7000, 5000) << "grey" << 600 << 100 << true << "gray" << 8 << "jpeg";
        QTest::newRow("copy, colour, 300") << true << QSize(3508, 4961) << "colour" << 300 << 100 << true << "rgb" << 8 << "jpeg";
        QTest::newRow("page, 1-bit, 600") << false << QSize(7000, 5000) << "1-bit" << 600 << 100 << true << "gray" << 1 << "ccitt";
        QTest::newRow("page at 73%, grey, 300") << false << QSize(5000, 3500) << "grey" << 300 << 73 << true << "gray" << 8 << "jpeg";
        QTest::newRow("page, unstretched, 300") << false << QSize(4000, 2500) << "grey" << 300 << 100 << false << "gray" << 8 << "jpeg";
    }

    void pictureOnWholePixels()
    {
        QFETCH(bool, certified);
        QFETCH(QSize, scan);
        QFETCH(QString, kind);
        QFETCH(int, dpi);
        QFETCH(int, scale);
        QFETCH(bool, stretch);
        QFETCH(QString, colour);
        QFETCH(int, bits);
        QFETCH(QString, encoding);
        QImage img = drawing(scan, kind == "colour");
        if (kind == "1-bit")
            img = img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        PrintLayout layout = certified ? certifiedCopy(img) : PrintLayout(PrintLayout::forImage(scan, false));
        if (!certified) {
            layout.setPicture(img);
            layout.setImageBox(PageFit(scan, layout.imageBox()));
        }
        layout.pictureDpi = dpi;
        layout.scalePercent = scale;
        layout.stretch = stretch;
        layout.colorOption = kind == "colour" ? PrintLayout::kColour : PrintLayout::kMonochrome;
        const QString file = pdf(QTest::currentDataTag());
        printToPdf(layout, file);

        const QList<PdfCheck::Image> images = PdfCheck::images(file);
        QCOMPARE(images.size(), 1);
        QCOMPARE(storedAs(images[0]), QString("%1 %2-bit %3").arg(colour).arg(bits).arg(encoding));
        const QList<QRectF> places = PdfCheck::picturePlaces(file, dpi);
        QCOMPARE(places.size(), 1);
        const QRectF at = places[0];
        for (double edge : {at.left(), at.top(), at.right(), at.bottom()})
            QVERIFY2(qAbs(edge - std::round(edge)) < 0.01,
                     qPrintable(QString("picture at %1, %2, %3 x %4 pixels")
                                    .arg(at.x(), 0, 'f', 4).arg(at.y(), 0, 'f', 4)
                                    .arg(at.width(), 0, 'f', 4).arg(at.height(), 0, 'f', 4)));
        const QRect box = at.toRect();
        QCOMPARE(box, layout.pixelBox(layout.pictureRectMm(), dpi));
        // Reduced to the box's pixels; a picture smaller than its box keeps its own.
        QCOMPARE(QSize(images[0].width, images[0].height), box.size().boundedTo(scan));
    }

    // Drawn at the print's resolution, the page shows the scan reduced to its box, pixel for
    // pixel: only the JPEG's loss stands between them.
    void pageShowsTheScanPixelForPixel_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("colour");
        QTest::newRow("grey, 300") << 300 << false;
        QTest::newRow("grey, 600") << 600 << false;
        QTest::newRow("colour, 300") << 300 << true;
    }

    void pageShowsTheScanPixelForPixel()
    {
        QFETCH(int, dpi);
        QFETCH(bool, colour);
        const QImage scan = drawing(QSize(7000, 5000), colour);
        PrintLayout layout = certifiedCopy(scan);
        layout.pictureDpi = dpi;
        layout.colorOption = colour ? PrintLayout::kColour : PrintLayout::kMonochrome;
        const QString file = pdf(QTest::currentDataTag());
        printToPdf(layout, file);
        const QRect box = layout.pixelBox(layout.pictureRectMm(), dpi);
        const QImage printed = PdfCheck::render(file, dpi, !colour).copy(box);
        const QImage expected = scan.scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(printed.format());
        const double db = PdfCheck::psnr(printed, expected);
        QVERIFY2(db >= 30, qPrintable(QString("%1 dB").arg(db, 0, 'f', 1)));
    }

    // The footer is text in the label font, embedded: it prints the same on every printer and
    // can be searched in the PDF.
    void footerIsTextInTheEmbeddedLabelFont()
    {
        const QString file = pdf("footer");
        printToPdf(certifiedCopy(drawing(QSize(800, 1100), false)), file);
        const QString text = PdfCheck::text(file);
        for (const char* t : {"토지대장에 의하여 작성한 등본입니다.", "2026년 3월 4일", "한울도 나래군수", "홍길동",
                              "031-000-0000", "담당자", "연락처"})
            QVERIFY2(text.contains(QString::fromUtf8(t)), qPrintable(text));
        const QString family = QFontInfo(PrintLayout::labelFont(13, false)).family().remove(' ');
        const QList<PdfCheck::Font> fonts = PdfCheck::fonts(file);
        QVERIFY(!fonts.isEmpty());
        for (const PdfCheck::Font& f : fonts) {
            QVERIFY2(f.embedded, qPrintable(f.name));
            QVERIFY2(f.name.startsWith(family, Qt::CaseInsensitive), qPrintable(f.name + " / " + family));
        }
    }

    // The preview shows the PDF's own drawing: the page drawn for it and the PDF drawn by a PDF
    // renderer at the print's resolution agree all over, footer and frames included; and what
    // the preview's printer (1200 dpi, as QPrintPreviewDialog's) gets is that page as one
    // picture, with no drawing of its own.
    void previewIsThePdfsDrawing()
    {
        const QImage scan = drawing(QSize(3000, 2200), false);
        const PrintLayout layout = certifiedCopy(scan);
        const int dpi = layout.printedPictureDpi();
        const QString file = pdf("print"), shown = pdf("preview");
        printToPdf(layout, file);
        const QImage printed = PdfCheck::render(file, dpi, true);
        const QImage page = PdfPrint::page(layout, dpi).convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(page.size(), printed.size());
        const double db = PdfCheck::psnr(page, printed);
        QVERIFY2(db >= 30, qPrintable(QString("%1 dB").arg(db, 0, 'f', 1)));

        {
            QPdfWriter preview(shown);
            preview.setResolution(1200);
            layout.render(preview);
        }
        const QList<PdfCheck::Image> images = PdfCheck::images(shown);
        QCOMPARE(images.size(), 1);
        QCOMPARE(QSize(images[0].width, images[0].height), page.size());
        QVERIFY2(PdfCheck::text(shown).isEmpty(), qPrintable(PdfCheck::text(shown)));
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
