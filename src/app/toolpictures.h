#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

// The main tool bar's pictures of the document kinds, drawn by the program: a page for the
// filed documents, a folder for the drawings, each kind in its own colour and with the first
// letter of its name, so that a clerk tells them apart without the hints.
struct ToolPicture {
    enum class Shape { Page, Folder };
    Shape shape = Shape::Page;
    QColor colour;
    QString letter;   // empty: no picture drawn
};

namespace ToolPictures {

constexpr int kSize = 35;

QIcon draw(const ToolPicture& picture);

} // namespace ToolPictures
