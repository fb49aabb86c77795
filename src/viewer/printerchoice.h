#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// The printer choice of the viewing windows: the chosen printer becomes the user's default
// printer of the print system (CUPS, as `lpoptions -d NAME` sets it), so that every later print
// of this program, and of any program started afterwards, goes to it.
namespace PrinterChoice {

// Runs a program with an argument list (no shell) and returns its exit code, -1 when it could
// not be started; output receives what it wrote. Tests put a stand-in here; an empty function
// restores the real one.
using Runner = std::function<int(const QString& program, const QStringList& arguments, QString* output)>;
void setRunner(Runner runner);

// Makes the printer the user's default. Throws AppError when the print system refuses.
void makeDefault(const QString& printerName);

} // namespace PrinterChoice
