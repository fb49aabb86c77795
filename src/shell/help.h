#pragma once
#include <QString>

#include <functional>

// The help pages: HTML pages of our own under AppDir/Help, opened in the desktop's browser.
namespace Help {

// The page of a window's topic ("3_7" gives Help/3_7_h.htm); an empty topic gives the start page.
QString pagePath(const QString& appDir, const QString& topic);

// Brings AppDir/Help up to the program's pages: a missing page is written, and a page that is
// still exactly as some version of the program wrote it is replaced by the program's own. A page
// that matches no version the program ever wrote was edited by the office and is left alone.
void installPages(const QString& appDir);

// Installs the pages, then opens the topic's page. When the desktop has nothing to open it with
// (no browser, no xdg-open), a message box says so and names the page.
void open(const QString& appDir, const QString& topic);

// What opens a page, true when it did: the desktop's browser; tests put a recorder in its place
// (null: the browser again).
void setOpener(std::function<bool(const QString& pagePath)> opener);

} // namespace Help
