#pragma once
#include <QSizeF>
#include <QString>

#include <functional>

// The word-processor exports of the viewing windows. A picture goes into a new document file:
// a Word document (.docx) holding it in a centred paragraph, or, for the HWP word processor, an
// OpenDocument text (.odt), which that word processor opens. Both are zip packages written here;
// the picture is embedded, never linked.
namespace DocExport {

// Writes a .docx with the picture (a JPEG file as it is, any other picture as PNG) inline in
// one centred paragraph of an A4 page, at its own size (from its resolution, 96 dpi when it
// tells none), shrunk to the text area when larger. Throws AppError when it cannot.
void writeDocx(const QString& pictureFile, const QString& path);

// Writes an .odt of one A4 page with the picture in one centred paragraph. sizeMm: the picture's
// size on the page; empty: its own size (as for writeDocx); either shrunk to the text area when
// larger. Throws AppError when it cannot.
void writeOdt(const QString& pictureFile, const QString& path, QSizeF sizeMm = QSizeF());

// Hands a document to the desktop's default program for it; true when a program took it. Tests
// put a stand-in here so that no program is started; an empty function restores the desktop's.
using Opener = std::function<bool(const QString& path)>;
void setOpener(Opener opener);
bool openDocument(const QString& path);

} // namespace DocExport
