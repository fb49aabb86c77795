/*
 * Tests the .docx and .odt writers of DocExport, and PrinterChoice. Pictures are generated in a
 * temporary folder and exported. The resulting package is then unpacked with ZipEntries to check
 * its entries, the embedded image bytes and chosen XML attributes. PrinterChoice runs through an
 * injected runner that records each call instead of calling the print system.
 */
#include "platform/dberror.h"
#include "viewer/docexport.h"
#include "viewer/printerchoice.h"

#include "zipentries.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>


namespace {

// Reads the whole text; a parse error anywhere makes it not well formed.
bool wellFormed(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

// Returns the attribute from the first element with that qualified name, prefix included as in
// "w:jc", or an empty string if there is none.
QString attribute(const QByteArray& xml, const QString& element, const QString& name)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == element)
            return r.attributes().value(name).toString();
    return {};
}

} // namespace

class TestDocExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString picture(const QString& name, QSize size, const char* format, int dpi = 0)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(qRgb(40, 120, 200));
        if (dpi) {
            // Qt stores resolution per metre: 96 / 0.0254 ≈ 3779.5, which rounds to 3780.
            img.setDotsPerMeterX(qRound(dpi / 0.0254));
            img.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        const QString file = m_dir.filePath(name);
        if (!img.save(file, format))
            qFatal("cannot write %s", qPrintable(file));
        return file;
    }

private slots:
    // A JPEG goes in as it is, wider than the text area it is shrunk to it, centred.
    void docxHoldsTheJpeg()
    {
        // 960×480 pixels at 96 dpi is 10×5 inches, wider than the text area, so the picture is
        // scaled down while keeping its 2:1 ratio.
        const QString jpeg = picture("scan.jpg", QSize(960, 480), "JPG", 96);
        const QString docx = m_dir.filePath("scan.docx");
        DocExport::writeDocx(jpeg, docx);
        const auto parts = ZipEntries::read(docx).data;
        // QMap keys come back sorted, so this checks which parts exist, not their order in the
        // archive.
        QCOMPARE(parts.keys(), QStringList({"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                                            "word/document.xml", "word/media/image1.jpeg"}));
        QFile source(jpeg);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(parts["word/media/image1.jpeg"], source.readAll());
        // Skips the embedded JPEG, whose bytes begin with the start-of-image marker FF D8.
        for (const QByteArray& xml : parts)
            if (!xml.startsWith("\xff\xd8"))
                QVERIFY(wellFormed(xml));
        const QByteArray document = parts["word/document.xml"];
        QCOMPARE(attribute(document, "w:jc", "w:val"), QString("center"));
        QCOMPARE(attribute(document, "a:blip", "r:embed"), QString("rId1"));
        // The text area of A4 with one-inch margins: 9026 twips of 635 EMU.
        QCOMPARE(attribute(document, "wp:extent", "cx"), QString::number(9026 * 635));
        QCOMPARE(attribute(document, "wp:extent", "cy"), QString::number(9026 * 635 / 2));
        QVERIFY(parts["word/_rels/document.xml.rels"].contains("Target=\"media/image1.jpeg\""));
        QVERIFY(parts["[Content_Types].xml"].contains("Extension=\"jpeg\" ContentType=\"image/jpeg\""));
    }

    // A capture (a bitmap) goes in as PNG at its own size.
    void docxHoldsACaptureAsPng()
    {
        const QString bmp = picture("capture.bmp", QSize(96, 48), "BMP");
        const QString docx = m_dir.filePath("capture.docx");
        DocExport::writeDocx(bmp, docx);
        const auto parts = ZipEntries::read(docx).data;
        QImage embedded;
        QVERIFY(embedded.loadFromData(parts.value("word/media/image1.png"), "PNG"));
        QCOMPARE(embedded.size(), QSize(96, 48));
        // The 96 pixels become 914400 EMU, which is one inch.
        QCOMPARE(attribute(parts["word/document.xml"], "wp:extent", "cx"), QString::number(914400));
    }

    void odtPackage()
    {
        const QString bmp = picture("page.bmp", QSize(240, 120), "BMP");
        const QString odt = m_dir.filePath("page.odt");
        // The size is in millimetres for the frame, and shows up below as svg:width "24.00mm".
        DocExport::writeOdt(bmp, odt, QSizeF(24, 12));
        const ZipEntries zip = ZipEntries::read(odt);
        QCOMPARE(zip.names.value(0), QString("mimetype"));
        // The media type stands uncompressed at a fixed place, without an extra field.
        QFile f(odt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Reads the first local file header. In the zip format the compression method sits at
        // offset 8, the extra-field length at 28 and the name at 30, so with the 8-byte name the
        // data starts at 38, where OpenDocument readers expect the media type.
        const QByteArray head = f.read(80);
        QCOMPARE(head.mid(8, 2), QByteArray("\0\0", 2));     // stored
        QCOMPARE(head.mid(28, 2), QByteArray("\0\0", 2));    // no extra field
        QCOMPARE(head.mid(30, 8), QByteArray("mimetype"));
        // 39 bytes is exactly the length of the media type text.
        QCOMPARE(head.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
        const auto& parts = zip.data;
        QVERIFY(wellFormed(parts["content.xml"]) && wellFormed(parts["META-INF/manifest.xml"]));
        QCOMPARE(attribute(parts["content.xml"], "draw:frame", "svg:width"), QString("24.00mm"));
        QCOMPARE(attribute(parts["content.xml"], "draw:image", "xlink:href"), QString("Pictures/image1.png"));
        QVERIFY(parts["META-INF/manifest.xml"].contains("manifest:full-path=\"Pictures/image1.png\""));
        QVERIFY(parts.contains("Pictures/image1.png"));
    }

    void unreadablePictureFails()
    {
        QFile f(m_dir.filePath("broken.jpg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        const QString docx = m_dir.filePath("broken.docx");
        // The export must throw and leave no partly written .docx behind.
        QVERIFY_THROWS_EXCEPTION(AppError, DocExport::writeDocx(f.fileName(), docx));
        QVERIFY(!QFile::exists(docx));
    }

    // The choice goes to the print system as an argument list; a refusal is an error.
    void printerChoice()
    {
        QStringList calls;
        int exitCode = 0;
        PrinterChoice::setRunner([&](const QString& program, const QStringList& args, QString* output) {
            // Arguments are joined with | so that their boundaries stay visible; the name with its
            // blank and semicolon arrives as a single argument.
            calls << program + " " + args.join('|');
            *output = "lpoptions: Unknown printer or class.";
            return exitCode;
        });
        PrinterChoice::makeDefault("Office Laser; rm -rf");
        QCOMPARE(calls, QStringList{"lpoptions -d|Office Laser; rm -rf"});
        exitCode = 1;
        QVERIFY_THROWS_EXCEPTION(AppError, PrinterChoice::makeDefault("nowhere"));
        // A name starting with '-' is refused before the runner is called, which the count of two
        // below shows.
        QVERIFY_THROWS_EXCEPTION(AppError, PrinterChoice::makeDefault("-E"));
        QCOMPARE(calls.size(), 2);
        // Resets the runner so that no later call reaches a lambda whose captured locals are gone.
        PrinterChoice::setRunner(nullptr);
    }
};

QTEST_MAIN(TestDocExport)
#include "tst_docexport.moc"
