#pragma once
#include "viewer/drawingprint.h"

#include <QSize>
#include <QString>

#include <optional>

class ImageViewerPane;

// What a viewing window tells its print button ("도면 출력" or "출력", F9) at the click.
struct DrawingPrintClick {
    // The stored file of the selected row (archive root + folder + name), or the shown
    // attachment; empty when no row is selected.
    QString file;
    // The window's document list holds at least one row.
    bool listHasRows = true;
    // The survey drawing view with an attachment shown: that attachment's kind ("뒷면" asks).
    std::optional<QString> attachmentKind;
    // The page's document kind name (change resolutions: column 1 of the page list).
    QString documentKind;
    // The ratio check box (scprnck) is ticked.
    bool ratioTicked = false;
};

// The print button's handler: decides what is printed under the rule the pane's window carries
// (the empty page, the empty list, the question, the settings, the edited page through
// ScratchImage) and prints it with PrintDrawing. The settings are read at each print. A window whose rule reports printer
// failures shows "출력할 프린터 상태가 올바르지 않습니다!" and returns normally; elsewhere an error
// reaches the caller's guard. A file that cannot be read always does. The change-resolution
// view settles its fee box after the call, whether the printer failed or not.
//
//     PrintDrawingClick(m_viewer, {storedFile(row), hasRows, std::nullopt, QString(), scprnck->isChecked()});
// title: the print's name in the printer's queue (the kind and the lot); without one, the
// window's title and "도면 출력".
void PrintDrawingClick(ImageViewerPane* pane, const DrawingPrintClick& click, const QString& title = QString());

// Lays out one file for a page of pageSize pixels and prints it on the default printer; the
// layout is made for this print only. Throws AppError when the file cannot be read or the
// printer fails.
void PrintDrawing(const QString& file, QSize pageSize, const DrawingPrint::Options& options);

// The settings file the output actions of a viewing window read: the program's, or the one in
// the pane's program folder when no main window runs.
QString viewerSettingsFile(const ImageViewerPane* pane);
