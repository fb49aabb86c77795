#pragma once
#include <QIcon>
#include <QString>

// The main tool bar's pictures of the document kinds, drawn by the program: a page for the
// filed documents, a folder for the drawings, each kind in its own colour and with the first
// letter of its name, so that a clerk tells them apart without the hints.
namespace ToolPictures {

constexpr int kSize = 35;

// The picture of a tool button ("ToolButton1"), or a null icon for a button that has none here.
QIcon of(const QString& toolButton);

} // namespace ToolPictures
