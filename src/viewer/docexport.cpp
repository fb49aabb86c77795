#include "viewer/docexport.h"

#include "platform/dberror.h"
#include "viewer/pagedecoder.h"
#include "viewer/storedread.h"

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>
#include <QXmlStreamWriter>

#include <minizip/zip.h>

#include <cmath>

namespace DocExport {

namespace {

// 914400 EMU per inch; with 1440 twips per inch this is 635 EMU per twip.
constexpr double kEmuPerInch = 914400.0;
// The Word page: A4 with margins of one inch (twips).
constexpr int kPageW = 11906, kPageH = 16838, kMargin = 1440;
// The OpenDocument page, stated in the document so that its text area does not hang on the
// reader's own default page: A4 with margins of 20 mm.
constexpr double kOdtPageWMm = 210, kOdtPageHMm = 297, kOdtMarginMm = 20;

// A zip package written entry by entry; a package that is not closed is removed.
class ZipPackage {
public:
    // Throws when minizip cannot create the package, so an object that exists always holds an open
    // zip.
    explicit ZipPackage(const QString& path) : m_path(path)
    {
        QFile::remove(path);
        m_zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
        if (!m_zip)
            throw AppError(QString("문서를 만들 수 없습니다: %1").arg(QDir::toNativeSeparators(path)));
    }
    // m_zip is still set only when close() was never reached, for example after add() threw. The
    // half-written package is then closed and deleted, so no broken document is left at the path.
    ~ZipPackage()
    {
        if (m_zip) {
            zipClose(m_zip, nullptr);
            QFile::remove(m_path);
        }
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // stored: without compression and without an extra field (the "mimetype" entry of an
    // OpenDocument package, which must stand first).
    void add(const char* name, const QByteArray& data, bool stored = false)
    {
        zip_fileinfo info{};
        const QDateTime now = QDateTime::currentDateTime();
        info.tmz_date.tm_sec = uInt(now.time().second());
        info.tmz_date.tm_min = uInt(now.time().minute());
        info.tmz_date.tm_hour = uInt(now.time().hour());
        info.tmz_date.tm_mday = uInt(now.date().day());
        info.tmz_date.tm_mon = uInt(now.date().month() - 1);
        info.tmz_date.tm_year = uInt(now.date().year());
        const int method = stored ? 0 : Z_DEFLATED;
        const int level = stored ? 0 : Z_DEFAULT_COMPRESSION;
        // Both the extra fields and the comment are empty. Method 0 with level 0 stores the data
        // as it is.
        bool ok = zipOpenNewFileInZip(m_zip, name, &info, nullptr, 0, nullptr, 0, nullptr, method, level) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(m_zip, data.constData(), unsigned(data.size())) == ZIP_OK;
        // The entry is closed even after a failed open or write, because the close is called
        // before ok is tested. Writing "ok && zipClose..." would skip the close and leave the
        // entry open.
        ok = zipCloseFileInZip(m_zip) == ZIP_OK && ok;
        if (!ok)
            throw AppError(QString("문서를 쓸 수 없습니다: %1").arg(QDir::toNativeSeparators(m_path)));
    }

    // Must be the last call: add() on a closed package has no zip to write into.
    void close()
    {
        const int rc = zipClose(m_zip, nullptr);
        // Cleared before the check so that the destructor neither closes again nor removes a
        // package that closed well.
        m_zip = nullptr;
        if (rc != ZIP_OK) {
            QFile::remove(m_path);
            throw AppError(QString("문서를 쓸 수 없습니다: %1").arg(QDir::toNativeSeparators(m_path)));
        }
    }

private:
    QString m_path;
    zipFile m_zip = nullptr;
};

// The picture as a package carries it: a JPEG file's own bytes, anything else as PNG.
struct Picture {
    QByteArray bytes;
    // Also used in part names and in the content-type default, so it must be a file extension a
    // reader accepts.
    QString extension;   // "jpeg" or "png"
    QString mediaType;
    QSize pixels;
    // Always overwritten by readPicture through dpiOf.
    double dpiX = 96, dpiY = 96;
};

// Whole dots per inch: a picture stores its resolution per metre, 96 dpi as 3780.
double dpiOf(int dotsPerMeter)
{
    // For example, 3780 dots per metre gives 96.012, rounded to 96. A picture that states no
    // resolution (0) falls back to 96.
    const int dpi = qRound(dotsPerMeter * 0.0254);
    return dpi >= 1 ? dpi : 96.0;
}

// JPEG keeps its own bytes, because re-encoding would lose quality. Every other readable format is
// decoded and written as PNG. Throws AppError when the file cannot be read or converted.
Picture readPicture(const QString& file)
{
    QImageReader reader(file);
    // The format comes from the bytes, not the file name, so a JPEG stored under another extension
    // still takes the JPEG path.
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    Picture p;
    if (format == "jpeg") {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw AppError(QString("이미지를 읽을 수 없습니다: %1").arg(QDir::toNativeSeparators(file)));
        p.bytes = f.readAll();
        p.extension = "jpeg";
        p.mediaType = "image/jpeg";
        // Taken from the header, without decoding the whole picture.
        p.pixels = reader.size();
        // Its resolution, from a reduced decode (which reads the same header).
        const QImage probe = PageDecoder::decodeReduced(file, 8);
        p.dpiX = dpiOf(probe.dotsPerMeterX());
        p.dpiY = dpiOf(probe.dotsPerMeterY());
        return p;
    }
    // A file that no decoder reads is handled in PageDecoder::decodeImage; only the PNG write
    // failure is checked here.
    const QImage image = PageDecoder::decodeImage(file);
    QBuffer buffer(&p.bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        throw AppError(QString("이미지를 변환할 수 없습니다: %1").arg(QDir::toNativeSeparators(file)));
    p.extension = "png";
    p.mediaType = "image/png";
    p.pixels = image.size();
    p.dpiX = dpiOf(image.dotsPerMeterX());
    p.dpiY = dpiOf(image.dotsPerMeterY());
    return p;
}

QSizeF ownSizeInches(const Picture& p)
{
    // For example, 1000 × 1500 pixels at 96 dpi gives 10.42 × 15.63 inches.
    return QSizeF(p.pixels.width() / p.dpiX, p.pixels.height() / p.dpiY);
}

// A picture larger than the page's text area is shrunk into it, keeping its sides' ratio: a word
// processor cuts off what stands beyond the page edge.
QSizeF fittedTo(QSizeF size, QSizeF textArea)
{
    // Only ever shrinks: a picture that already fits keeps its own size. scale() picks the largest
    // size inside the text area with the same ratio, so one side meets the area's edge.
    if (size.width() > textArea.width() || size.height() > textArea.height())
        size.scale(textArea, Qt::KeepAspectRatio);
    return size;
}

// The prefixed element names are written as they stand, so each root element must declare every
// prefix it uses through xmlns attributes.
QByteArray xml(const std::function<void(QXmlStreamWriter&)>& body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Written with standalone="yes"; the bytes are UTF-8.
    w.writeStartDocument("1.0", true);
    body(w);
    w.writeEndDocument();
    return out;
}

void attributes(QXmlStreamWriter& w, std::initializer_list<std::pair<const char*, QString>> list)
{
    for (const auto& [name, value] : list)
        w.writeAttribute(name, value);
}

void empty(QXmlStreamWriter& w, const char* name, std::initializer_list<std::pair<const char*, QString>> list)
{
    w.writeEmptyElement(name);
    attributes(w, list);
}

// cx and cy are in EMU. They go both into wp:extent, the space the run takes, and into a:ext, the
// drawn size, so the picture is neither cut nor stretched.
QByteArray docxDocument(const Picture& pic, qint64 cx, qint64 cy)
{
    const QString name = "image1." + pic.extension;
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement("w:document");
        attributes(w, {{"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
                       {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
                       {"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
                       {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
                       {"xmlns:pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"}});
        w.writeStartElement("w:body");
        w.writeStartElement("w:p");
        w.writeStartElement("w:pPr");
        empty(w, "w:jc", {{"w:val", "center"}});
        w.writeEndElement();
        w.writeStartElement("w:r");
        w.writeStartElement("w:drawing");
        w.writeStartElement("wp:inline");
        attributes(w, {{"distT", "0"}, {"distB", "0"}, {"distL", "0"}, {"distR", "0"}});
        empty(w, "wp:extent", {{"cx", QString::number(cx)}, {"cy", QString::number(cy)}});
        empty(w, "wp:docPr", {{"id", "1"}, {"name", "Picture 1"}});
        w.writeStartElement("wp:cNvGraphicFramePr");
        empty(w, "a:graphicFrameLocks", {{"noChangeAspect", "1"}});
        w.writeEndElement();
        w.writeStartElement("a:graphic");
        w.writeStartElement("a:graphicData");
        w.writeAttribute("uri", "http://schemas.openxmlformats.org/drawingml/2006/picture");
        w.writeStartElement("pic:pic");
        w.writeStartElement("pic:nvPicPr");
        empty(w, "pic:cNvPr", {{"id", "0"}, {"name", name}});
        w.writeEmptyElement("pic:cNvPicPr");
        w.writeEndElement();
        w.writeStartElement("pic:blipFill");
        // "rId1" must match the Id that writeDocx gives the image relationship in
        // word/_rels/document.xml.rels.
        empty(w, "a:blip", {{"r:embed", "rId1"}});
        w.writeStartElement("a:stretch");
        w.writeEmptyElement("a:fillRect");
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement("pic:spPr");
        w.writeStartElement("a:xfrm");
        empty(w, "a:off", {{"x", "0"}, {"y", "0"}});
        empty(w, "a:ext", {{"cx", QString::number(cx)}, {"cy", QString::number(cy)}});
        w.writeEndElement();
        w.writeStartElement("a:prstGeom");
        w.writeAttribute("prst", "rect");
        w.writeEmptyElement("a:avLst");
        w.writeEndElement();
        w.writeEndElement();   // pic:spPr
        w.writeEndElement();   // pic:pic
        w.writeEndElement();   // a:graphicData
        w.writeEndElement();   // a:graphic
        w.writeEndElement();   // wp:inline
        w.writeEndElement();   // w:drawing
        w.writeEndElement();   // w:r
        w.writeEndElement();   // w:p
        // Page size and margins are stated here in twips. The text area that writeDocx fits the
        // picture into is this page minus these margins.
        w.writeStartElement("w:sectPr");
        empty(w, "w:pgSz", {{"w:w", QString::number(kPageW)}, {"w:h", QString::number(kPageH)}});
        const QString m = QString::number(kMargin);
        empty(w, "w:pgMar", {{"w:top", m}, {"w:right", m}, {"w:bottom", m}, {"w:left", m}, {"w:header", "851"},
                             {"w:footer", "992"}, {"w:gutter", "0"}});
        w.writeEndElement();
        w.writeEndElement();   // w:body
        w.writeEndElement();   // w:document
    });
}

// Writes a relationships part with a single relationship. It is used both for the package root and
// for the document's image.
QByteArray relationships(const QString& id, const QString& type, const QString& target)
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement("Relationships");
        w.writeAttribute("xmlns", "http://schemas.openxmlformats.org/package/2006/relationships");
        empty(w, "Relationship", {{"Id", id}, {"Type", type}, {"Target", target}});
        w.writeEndElement();
    });
}

// Declares the picture's extension as a default type so that the media entry gets its media type.
// The document part gets its main type through an override.
QByteArray contentTypes(const Picture& pic)
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement("Types");
        w.writeAttribute("xmlns", "http://schemas.openxmlformats.org/package/2006/content-types");
        empty(w, "Default", {{"Extension", "rels"},
                             {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
        empty(w, "Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
        empty(w, "Default", {{"Extension", pic.extension}, {"ContentType", pic.mediaType}});
        empty(w, "Override",
              {{"PartName", "/word/document.xml"},
               {"ContentType", "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"}});
        w.writeEndElement();
    });
}

QString mm(double value)
{
    // Two decimals, e.g. 127.5 gives "127.50mm".
    return QString::number(value, 'f', 2) + "mm";
}

// The paragraph style P1 centres the paragraph. The frame is anchored as a character, so it sits
// in that paragraph like an inline picture. The image href must equal the entry name that writeOdt
// adds.
QByteArray odtContent(const Picture& pic, QSizeF sizeMm)
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement("office:document-content");
        attributes(w, {{"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
                       {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
                       {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
                       {"xmlns:draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
                       {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
                       {"xmlns:svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
                       {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
                       {"office:version", "1.2"}});
        w.writeStartElement("office:automatic-styles");
        w.writeStartElement("style:style");
        attributes(w, {{"style:name", "P1"}, {"style:family", "paragraph"}});
        empty(w, "style:paragraph-properties", {{"fo:text-align", "center"}});
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement("office:body");
        w.writeStartElement("office:text");
        w.writeStartElement("text:p");
        w.writeAttribute("text:style-name", "P1");
        w.writeStartElement("draw:frame");
        attributes(w, {{"draw:name", "image1"}, {"text:anchor-type", "as-char"}, {"svg:width", mm(sizeMm.width())},
                       {"svg:height", mm(sizeMm.height())}, {"draw:z-index", "0"}});
        empty(w, "draw:image", {{"xlink:href", "Pictures/image1." + pic.extension}, {"xlink:type", "simple"},
                                {"xlink:show", "embed"}, {"xlink:actuate", "onLoad"}});
        w.writeEndElement();   // draw:frame
        w.writeEndElement();   // text:p
        w.writeEndElement();   // office:text
        w.writeEndElement();   // office:body
        w.writeEndElement();
    });
}

// The master page "Standard" points at the page layout pm1: A4 with 20 mm margins, which leaves a
// 170 × 257 mm text area.
QByteArray odtStyles()
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement("office:document-styles");
        attributes(w, {{"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
                       {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
                       {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
                       {"office:version", "1.2"}});
        w.writeStartElement("office:automatic-styles");
        w.writeStartElement("style:page-layout");
        w.writeAttribute("style:name", "pm1");
        const QString margin = mm(kOdtMarginMm);
        empty(w, "style:page-layout-properties",
              {{"fo:page-width", mm(kOdtPageWMm)}, {"fo:page-height", mm(kOdtPageHMm)},
               {"style:print-orientation", "portrait"}, {"fo:margin-top", margin}, {"fo:margin-bottom", margin},
               {"fo:margin-left", margin}, {"fo:margin-right", margin}});
        w.writeEndElement();   // style:page-layout
        w.writeEndElement();   // office:automatic-styles
        w.writeStartElement("office:master-styles");
        empty(w, "style:master-page", {{"style:name", "Standard"}, {"style:page-layout-name", "pm1"}});
        w.writeEndElement();
        w.writeEndElement();
    });
}

// Lists every entry of the package except mimetype, each with its media type. The root entry
// repeats the text type written to the mimetype entry.
QByteArray odtManifest(const Picture& pic)
{
    return xml([&](QXmlStreamWriter& w) {
        w.writeStartElement("manifest:manifest");
        attributes(w, {{"xmlns:manifest", "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"},
                       {"manifest:version", "1.2"}});
        empty(w, "manifest:file-entry", {{"manifest:full-path", "/"}, {"manifest:version", "1.2"},
                                         {"manifest:media-type", "application/vnd.oasis.opendocument.text"}});
        empty(w, "manifest:file-entry", {{"manifest:full-path", "content.xml"}, {"manifest:media-type", "text/xml"}});
        empty(w, "manifest:file-entry", {{"manifest:full-path", "styles.xml"}, {"manifest:media-type", "text/xml"}});
        empty(w, "manifest:file-entry",
              {{"manifest:full-path", "Pictures/image1." + pic.extension}, {"manifest:media-type", pic.mediaType}});
        w.writeEndElement();
    });
}

// A function-local static, empty until setOpener is called.
Opener& opener()
{
    static Opener o;
    return o;
}

} // namespace

void writeDocx(const QString& pictureFile, const QString& path)
{
    const Picture pic = StoredRead::call<Picture>(pictureFile, [pictureFile] { return readPicture(pictureFile); });
    // The text area in inches: (11906 − 2880) / 1440 = 6.27 by (16838 − 2880) / 1440 = 9.69. For
    // example, 10.42 × 15.63 inches is limited by its width and becomes 6.27 × 9.40 inches, so cx
    // = 9026 × 635 = 5 731 510 EMU and cy is about 8 597 000 EMU.
    const QSizeF inches =
        fittedTo(ownSizeInches(pic), QSizeF((kPageW - 2 * kMargin) / 1440.0, (kPageH - 2 * kMargin) / 1440.0));
    const qint64 cx = std::llround(inches.width() * kEmuPerInch);
    const qint64 cy = std::llround(inches.height() * kEmuPerInch);

    // The package is opened only after the picture has been read and sized, so a picture that
    // cannot be read leaves any existing file at the path untouched.
    ZipPackage zip(path);
    zip.add("[Content_Types].xml", contentTypes(pic));
    zip.add("_rels/.rels",
            relationships("rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                          "word/document.xml"));
    zip.add("word/document.xml", docxDocument(pic, cx, cy));
    zip.add("word/_rels/document.xml.rels",
            relationships("rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image",
                          "media/image1." + pic.extension));
    // The media path is relative to the word folder, as the relationship target above is.
    zip.add(QString("word/media/image1." + pic.extension).toUtf8().constData(), pic.bytes);
    zip.close();
}

void writeOdt(const QString& pictureFile, const QString& path, QSizeF sizeMm)
{
    const Picture pic = StoredRead::call<Picture>(pictureFile, [pictureFile] { return readPicture(pictureFile); });
    // An empty size means the picture's own size. For example, 800 × 600 pixels at 96 dpi gives
    // 211.67 × 158.75 mm. That is wider than 170 mm, so it shrinks to 170 × 127.5 mm.
    if (sizeMm.isEmpty())
        sizeMm = ownSizeInches(pic) * 25.4;
    sizeMm = fittedTo(sizeMm, QSizeF(kOdtPageWMm - 2 * kOdtMarginMm, kOdtPageHMm - 2 * kOdtMarginMm));
    ZipPackage zip(path);
    // Added first and stored, as the OpenDocument package requires.
    zip.add("mimetype", "application/vnd.oasis.opendocument.text", true);
    zip.add("content.xml", odtContent(pic, sizeMm));
    zip.add("styles.xml", odtStyles());
    zip.add(QString("Pictures/image1." + pic.extension).toUtf8().constData(), pic.bytes);
    zip.add("META-INF/manifest.xml", odtManifest(pic));
    zip.close();
}


void setOpener(Opener o)
{
    // An empty function makes openDocument use the desktop again.
    opener() = std::move(o);
}

bool openDocument(const QString& path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace DocExport
