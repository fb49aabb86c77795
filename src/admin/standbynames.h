#pragma once
#include "admin/reportrow.h"
#include "platform/filemove.h"

#include <QList>
#include <QString>

// The renaming of a standby folder's scanned pages: every staged file gets a front number and "_"
// before its name, in its own folder. A file is never renamed over another one.
namespace StandbyNames {

// A page the conversion takes: its name ends in exactly ".JPG", ".jpg", ".BMP" or ".bmp".
bool IsStandbyImage(const QString& fileName);

struct Staged {
    QString folder;   // native, with a trailing separator
    QString name;
};

// frontNumber + "_" + name.
QString convertedName(const QString& frontNumber, const QString& name);

// A staged file that kept its name, and why: the new name was taken, or the rename failed (with
// the system's cause, so the clerk can tell a missing file from a full disk or a locked folder).
struct Unconverted {
    Staged file;
    FileMove::Result why = FileMove::Result::Failed;
    int error = 0;
};

// Renames every staged file, in order; returns those it could not rename.
QList<Unconverted> convert(const QList<Staged>& files, const QString& frontNumber,
                           const ReportProgress& progress = {});

// The message that ends a conversion: the completion, or the list of the files that kept their names.
QString outcomeMessage(const QList<Unconverted>& unconverted, const QString& frontNumber);

} // namespace StandbyNames
